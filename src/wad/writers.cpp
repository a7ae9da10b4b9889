#include "wad/writers.h"
#include <cstdint>
#include <cstring>
#include "platform/bytes.h"
#include "platform/pending_files.h"
#include "base/fatal.h"
#include "wad/entry_names.h"
#include "wad/wadfile.h"

namespace {

// The 12-byte header of a WAD file.
struct WadHeaderBytes {
  uint8_t bytes[12];
};
static_assert(sizeof(WadHeaderBytes) == 12);

// One 16-byte directory record as written to a file.
struct DirRecordBytes {
  uint8_t bytes[16];
};
static_assert(sizeof(DirRecordBytes) == 16);

void WriteHeader(FILE* out, const char* ident, int32_t entryCount, int32_t directoryOffset) {
  WadHeaderBytes h;
  memcpy(h.bytes, ident, 4);
  PutLE32(h.bytes + 4, entryCount);
  PutLE32(h.bytes + 8, directoryOffset);
  WriteBlock(out, h.bytes, sizeof h.bytes);
}

void WriteDirRecord(FILE* out, int32_t start, int32_t size, const char name[8]) {
  DirRecordBytes r;
  PutLE32(r.bytes, start);
  PutLE32(r.bytes + 4, size);
  PutName8(r.bytes + 8, name);
  WriteBlock(out, r.bytes, sizeof r.bytes);
}

// Copies an entry's data from its WAD file to out. A size that no file can
// hold is a read that cannot succeed.
void CopyEntryData(FILE* out, const MasterEntry* m) {
  if (m->entry.size < 0) AbortWithError("error reading from file");
  SeekWad(m->wad, m->entry.start);
  CopyBlock(out, m->wad->handle, m->entry.size);
}

// Data of consecutive entries that lie back to back in one file.
struct CopyRun {
  WadFile* wad;  // null when empty
  int32_t start, size;
};

// Copies the data of a run to out.
void CopyRunData(FILE* out, const CopyRun* run) {
  if (!run->wad) return;
  SeekWad(run->wad, run->start);
  CopyBlock(out, run->wad->handle, run->size);
}

// Whether the entry goes into the file being built.
bool IsWritten(const MasterEntry* m, bool compound) { return !compound || m->wad != OpenWadFiles; }

}  // namespace

void BuildWadFile(const char* fileName, bool compound) {
  if (compound)
    printf("Building a compound Patch Wad file \"%s\".\n", fileName);
  else
    printf("Building a new Main Wad file \"%s\" (size approx 10000K)\n", fileName);
  FILE* out = OpenPendingFile(fileName, "wb");
  if (!out) AbortWithError("unable to open file \"%s\"", fileName);
  WriteHeader(out, compound ? "PWAD" : "IWAD", 12, 12);

  // Entries whose data follow each other in the same file are copied in one
  // piece: the output is the same, with far fewer seeks and reads.
  int64_t position = 12;
  CopyRun run = {};
  for (MasterEntry* m = MasterDirectory; m; m = m->next) {
    if (!IsWritten(m, compound)) continue;
    if (m->entry.size < 0) AbortWithError("error reading from file");
    position += m->entry.size;
    if (position > INT32_MAX) AbortWithError("error writing to file");
    if (m->entry.size > 0) {
      if (run.wad == m->wad && (int64_t)run.start + run.size == m->entry.start) {
        run.size += m->entry.size;
      } else {
        CopyRunData(out, &run);
        run = CopyRun{m->wad, m->entry.start, m->entry.size};
      }
    }
    printf("Size: %dK\r", (int)(position / 1024));
  }
  CopyRunData(out, &run);
  int32_t directoryOffset = (int32_t)position;

  position = 12;
  int32_t count = 0;
  for (MasterEntry* m = MasterDirectory; m; m = m->next) {
    if (!IsWritten(m, compound)) continue;
    if (count % 100 == 0) printf("Outputting directory %04d...\r", (int)count);
    WriteDirRecord(out, m->entry.start != 0 ? (int32_t)position : 0, m->entry.size, m->entry.name);
    position += m->entry.size;
    count++;
  }

  if (fseek(out, 4, SEEK_SET) != 0) AbortWithError("error writing to file");
  uint8_t fields[8];
  PutLE32(fields, count);
  PutLE32(fields + 4, directoryOffset);
  WriteBlock(out, fields, sizeof fields);
  printf("%28s\r", "");
  if (!CommitPendingFile(out)) AbortWithError("error writing to file");
}

void SaveEntryAsPwad(FILE* out, const char* name) {
  MasterEntry* m = FindEntryIgnoringCase(name);
  if (!m) {
    printf("[Entry not in master directory]\n");
    return;
  }
  WriteHeader(out, "PWAD", 1, 12);
  WriteDirRecord(out, 28, m->entry.size, m->entry.name);
  CopyEntryData(out, m);
}

void ExtractEntryRaw(FILE* out, const char* name) {
  MasterEntry* m = FindEntryIgnoringCase(name);
  if (!m) {
    printf("[Entry not in master directory]\n");
    return;
  }
  CopyEntryData(out, m);
}

void InsertRawAsPwad(FILE* out, FILE* raw, const char* name) {
  char field[8];
  SetNameField(field, name);
  WriteHeader(out, "PWAD", 1, 12);
  if (fseek(raw, 0, SEEK_END) != 0) AbortWithError("error reading from raw file");
  long length = ftell(raw);
  if (length < 0 || length > INT32_MAX || fseek(raw, 0, SEEK_SET) != 0) AbortWithError("error reading from raw file");
  WriteDirRecord(out, 28, (int32_t)length, field);
  CopyBlock(out, raw, (int32_t)length);
}
