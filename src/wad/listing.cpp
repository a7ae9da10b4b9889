#include "wad/listing.h"
#include <cstdint>
#include "platform/textkeys.h"
#include "wad/entry_names.h"

namespace {

// An entry name as the reports show it: at most 8 characters, control bytes
// shown as blanks (as in a dump's characters), so that a damaged name cannot
// send control sequences to the terminal.
void ShownEntryName(const char field[8], char out[9]) {
  EntryNameText(field, out);
  for (char* c = out; *c; c++)
    if ((unsigned char)*c < 32) *c = ' ';
}

// The pause of the listings after one entry line; true when the user asks to stop.
bool ListingPause(FILE* out, int16_t* pageCounter) {
  if (out != stdout) return false;
  if (*pageCounter <= 21) {
    (*pageCounter)++;
    return false;
  }
  *pageCounter = 0;
  printf("[Q to abort, any other key to continue]");
  int key = ReadTextKey();
  printf("\r%39s\r", "");
  return key == 'Q' || key == 'q';
}

// What the user chose at a pause of the dump.
enum DumpChoice { DumpGoOn, DumpSkipEntry, DumpQuit };

// The pause of the dump after one line; shown is the count of bytes of this entry shown so far.
DumpChoice DumpPause(FILE* out, int16_t* pageCounter, int32_t shown, int32_t size) {
  if (out != stdout) return DumpGoOn;
  if (*pageCounter <= 21) {
    (*pageCounter)++;
    return DumpGoOn;
  }
  *pageCounter = 0;
  printf("[%d%% - Q to abort, S to skip this entry, any other key to continue]", (int)((int64_t)shown * 100 / size));
  int key = ReadTextKey();
  printf("\r%68s\r", "");
  if (key == 'Q' || key == 'q') return DumpQuit;
  if (key == 'S' || key == 's') return DumpSkipEntry;
  return DumpGoOn;
}

// Writes one dump line of count bytes (1 to 16) at offset within the entry. A
// short last line is padded in its hex part so that its characters line up
// with those of the full lines above.
void WriteDumpLine(FILE* out, int32_t offset, const uint8_t* bytes, int count) {
  fprintf(out, "%04X: ", (unsigned)offset);
  for (int i = 0; i < count; i++) fprintf(out, " %02X", bytes[i]);
  for (int i = count; i < 16; i++) fputs("   ", out);
  fputs("   ", out);
  for (int i = 0; i < count; i++) fputc(bytes[i] >= 32 ? bytes[i] : ' ', out);
  fputc('\n', out);
}

}  // namespace

void PrintMasterListing(FILE* out) {
  fputs("The Master Directory\n", out);
  fputs("====================\n\n", out);
  fputs("NAME____  FILE________________  SIZE__  START____\n", out);
  int16_t pageCounter = 3;
  for (MasterEntry* m = MasterDirectory; m; m = m->next) {
    char name[9];
    ShownEntryName(m->entry.name, name);
    fprintf(out, "%-8s  %-20s  %6ld  x%08lx\n", name, m->wad->fileName, (long)m->entry.size,
            (unsigned long)(uint32_t)m->entry.start);
    if (ListingPause(out, &pageCounter)) return;
  }
}

void PrintWadListing(FILE* out, WadFile* wad) {
  fputs("WAD File Directory\n", out);
  fputs("==================\n\n", out);
  fprintf(out, "Wad File: %s\n\n", wad->fileName);
  fputs("NAME____  SIZE__  START____  END______\n", out);
  int16_t pageCounter = 5;
  for (int32_t i = 0; i < wad->entryCount; i++) {
    const WadDirEntry& e = wad->directory[i];
    char name[9];
    ShownEntryName(e.name, name);
    uint32_t end = (uint32_t)e.start + (uint32_t)e.size - 1u;
    fprintf(out, "%-8s  %6ld  x%08lx  x%08lx\n", name, (long)e.size, (unsigned long)(uint32_t)e.start,
            (unsigned long)end);
    if (ListingPause(out, &pageCounter)) return;
  }
}

void HexDumpEntry(FILE* out, const char* name) {
  int16_t pageCounter = 5;
  bool found = false;
  for (MasterEntry* m = MasterDirectory; m; m = m->next) {
    if (!EntryNameMatches(m->entry.name, name)) continue;
    found = true;
    char stored[9];
    ShownEntryName(m->entry.name, stored);
    int32_t size = m->entry.size;
    fprintf(out, "Contents of entry %s (size = %ld bytes):\n", stored, (long)size);
    SeekWad(m->wad, m->entry.start);
    for (int32_t shown = 0; shown < size;) {
      uint8_t bytes[16];
      int count = size - shown < 16 ? (int)(size - shown) : 16;
      for (int i = 0; i < count; i++) ReadWadBytes(m->wad, &bytes[i], 1);
      WriteDumpLine(out, shown, bytes, count);
      shown += count;
      DumpChoice choice = DumpPause(out, &pageCounter, shown, size);
      if (choice == DumpQuit) return;
      if (choice == DumpSkipEntry) break;
    }
  }
  if (!found) fputs("[Entry not in master directory]\n", out);
}
