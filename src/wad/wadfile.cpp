// WAD files, the list of open WAD files and the Master Directory.
#include "wad/wadfile.h"
#include "wad/level_names.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "platform/bytes.h"
#include "platform/files.h"
#include "base/memory.h"
#include "base/fatal.h"

WadFile* OpenWadFiles = nullptr;
MasterEntry* MasterDirectory = nullptr;

namespace {

// The largest piece read with one call; larger reads are done in pieces.
constexpr int32_t MaxReadPiece = 65535;
// Directory records decoded per piece (4,095 records are 65,520 bytes).
constexpr int32_t DirectoryPieceRecords = MaxReadPiece / WadDirEntrySize;
// Copies and large writes go through pieces of this size.
constexpr int32_t BlockPiece = 32768;

// Closes a record's file and frees its directory (the record itself stays).
void CloseWadRecord(WadFile* wad) {
  if (wad->handle != nullptr) fclose(wad->handle);
  wad->handle = nullptr;
  ReleaseHugeBlock(wad->directory);
  wad->directory = nullptr;
  wad->entryCount = 0;
}

// Closes a record's file and frees everything it owns, the record last.
void FreeWadRecord(WadFile* wad) {
  CloseWadRecord(wad);
  ReleaseBlock(wad->fileName);
  ReleaseBlock(wad);
}

// The length of an open file in bytes; a file whose length cannot be told
// counts as unreadable.
int64_t WadFileLength(WadFile* wad) {
  if (fseek(wad->handle, 0, SEEK_END) != 0) AbortWithError("error reading from \"%s\"", wad->fileName);
  long length = ftell(wad->handle);
  if (length < 0) AbortWithError("error reading from \"%s\"", wad->fileName);
  return length;
}

// Reads the directory of entryCount records at directoryOffset, decoding
// the records in pieces.
void ReadDirectory(WadFile* wad) {
  int64_t length = WadFileLength(wad);
  if (wad->entryCount > 0 &&
      (int64_t)wad->directoryOffset + (int64_t)wad->entryCount * WadDirEntrySize > length) {
    AbortWithError("error reading from \"%s\"", wad->fileName);
  }
  SeekWad(wad, wad->directoryOffset);
  size_t total = (size_t)wad->entryCount * sizeof(WadDirEntry);
  wad->directory = (WadDirEntry*)AllocHugeBlock(total > 0 ? total : 1);
  uint8_t* piece = (uint8_t*)AllocBlock(DirectoryPieceRecords * WadDirEntrySize);
  for (int32_t done = 0; done < wad->entryCount;) {
    int32_t records = wad->entryCount - done;
    if (records > DirectoryPieceRecords) records = DirectoryPieceRecords;
    ReadWadBytes(wad, piece, records * WadDirEntrySize);
    for (int32_t i = 0; i < records; i++) {
      const uint8_t* p = piece + i * WadDirEntrySize;
      WadDirEntry* d = &wad->directory[done + i];
      d->start = GetLE32(p);
      d->size = GetLE32(p + 4);
      GetName8(p + 8, d->name);
    }
    done += records;
  }
  ReleaseBlock(piece);
}

// Appends a node at the end of the Master Directory, after tail (the last
// node, or null when the directory is empty), and returns it.
MasterEntry* AppendMasterEntry(MasterEntry* tail, WadFile* wad, const WadDirEntry& entry) {
  MasterEntry* node = (MasterEntry*)AllocBlock(sizeof(MasterEntry));
  node->next = nullptr;
  node->wad = wad;
  node->entry = entry;
  if (tail == nullptr) MasterDirectory = node;
  else tail->next = node;
  return node;
}

// The last node of the Master Directory, or null.
MasterEntry* LastMasterEntry() {
  MasterEntry* tail = MasterDirectory;
  while (tail != nullptr && tail->next != nullptr) tail = tail->next;
  return tail;
}


// The ten entries that follow a level marker, in game order.
const char* const LevelEntryNames[10] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                         "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

// The place of the name among the ten level entries, or -1.
int LevelEntryIndex(const char name[8]) {
  for (int k = 0; k < 10; k++)
    if (strncmp(name, LevelEntryNames[k], 8) == 0) return k;
  return -1;
}

// Whether the name is one of the ten entries that follow a level marker.
bool IsLevelEntryName(const char name[8]) { return LevelEntryIndex(name) >= 0; }

}  // namespace

void EntryNameText(const char name[8], char out[9]) {
  memcpy(out, name, 8);
  out[8] = '\0';
}

WadFile* AttachWadFile(const char* fileName) {
  WadFile* wad = nullptr;
  if (OpenWadFiles != nullptr) {
    for (WadFile* w = OpenWadFiles->next; w != nullptr; w = w->next) {
      if (strcmp(w->fileName, fileName) == 0) {
        wad = w;
        break;
      }
    }
  }
  if (wad != nullptr) {
    CloseWadRecord(wad);
  } else {
    wad = (WadFile*)AllocBlock(sizeof(WadFile));
    memset(wad, 0, sizeof(WadFile));
    if (OpenWadFiles == nullptr) {
      OpenWadFiles = wad;
    } else {
      WadFile* last = OpenWadFiles;
      while (last->next != nullptr) last = last->next;
      last->next = wad;
    }
  }
  if (wad->fileName != fileName) {
    char* copy = CopyString(fileName);
    ReleaseBlock(wad->fileName);
    wad->fileName = copy;
  }

  wad->handle = OpenFile(wad->fileName, "rb");
  if (wad->handle == nullptr) {
    // Why, and for the main WAD (the first file) how to name another one.
    char advice[256];
    snprintf(advice, sizeof advice, "%s.\n%s", strerror(errno),
             wad == OpenWadFiles ? "Give the main WAD with -w FILE.\n" : "");
    SetFatalAdvice(advice);
    AbortWithError("error opening \"%s\"", wad->fileName);
  }
  uint8_t header[WadHeaderSize];
  ReadWadBytes(wad, header, 4);
  memcpy(wad->ident, header, 4);
  if (memcmp(wad->ident, "IWAD", 4) != 0 && memcmp(wad->ident, "PWAD", 4) != 0) {
    AbortWithError("\"%s\" is not a valid WAD file", wad->fileName);
  }
  ReadWadBytes(wad, header + 4, 8);
  wad->entryCount = GetLE32(header + 4);
  wad->directoryOffset = GetLE32(header + 8);
  if (wad->entryCount < 0) {
    wad->entryCount = 0;
    AbortWithError("\"%s\" is not a valid WAD file", wad->fileName);
  }
  ReadDirectory(wad);
  return wad;
}

void LoadMainWad(const char* fileName) {
  printf("\nLoading main WAD file: %s...\n", fileName);
  WadFile* wad = AttachWadFile(fileName);
  if (memcmp(wad->ident, "IWAD", 4) != 0) AbortWithError("\"%s\" is not the main WAD file", fileName);
  MasterEntry* tail = LastMasterEntry();
  for (int32_t i = 0; i < wad->entryCount; i++) tail = AppendMasterEntry(tail, wad, wad->directory[i]);
}

// The first entry of the name that is not one of a level's own entries (the run of level entry
// names after a level marker), or null.
static MasterEntry* FindEntryOfNoLevel(const char* name) {
  int inLevel = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) {
    if (IsLevelMarkerName(e->entry.name)) {
      inLevel = 10;
      continue;
    }
    if (inLevel > 0 && IsLevelEntryName(e->entry.name)) {
      inLevel--;
      continue;
    }
    inLevel = 0;
    if (strncmp(e->entry.name, name, 8) == 0) return e;
  }
  return nullptr;
}

void LoadPatchWad(const char* fileName) {
  if (!FileIsPresent(fileName)) {
    printf("Warning: patch WAD file \"%s\" doesn't exist.  Ignored.\n", fileName);
    return;
  }
  printf("Loading patch WAD file: %s...\n", fileName);
  WadFile* wad = AttachWadFile(fileName);
  if (memcmp(wad->ident, "PWAD", 4) != 0) AbortWithError("\"%s\" is not a patch WAD file", fileName);

  MasterEntry* tail = LastMasterEntry();
  int levelCounter = 0;
  // The entries of a level that is new to the Master Directory go with it, after
  // its marker: merged by name they would replace another level's entries.
  int newLevelEntries = 0;
  MasterEntry* current = nullptr;
  bool strayNoted = false;
  for (int32_t i = 0; i < wad->entryCount; i++) {
    const WadDirEntry& patch = wad->directory[i];
    char name[9];
    EntryNameText(patch.name, name);
    if (newLevelEntries > 0 && IsLevelEntryName(patch.name)) {
      tail = AppendMasterEntry(tail, wad, patch);
      newLevelEntries--;
      continue;
    }
    newLevelEntries = 0;
    if (levelCounter == 0 && IsLevelEntryName(patch.name)) {
      // A level entry that follows no level marker belongs to no level, as in the game: it
      // replaces no level's entry of its name, only one that also belongs to no level.
      if (!strayNoted)
        printf("   [Entry %s follows no level marker: it replaces no level's entry]\n", name);
      strayNoted = true;
      current = FindEntryOfNoLevel(patch.name);
      if (current == nullptr) current = tail = AppendMasterEntry(tail, wad, patch);
      current->wad = wad;
      current->entry = patch;
      continue;
    }
    if (levelCounter == 0) {
      MasterEntry* found = LookUpEntry(MasterDirectory, name);
      if (found == nullptr) {
        printf("   [Adding new entry %s]\n", name);
        tail = AppendMasterEntry(tail, wad, patch);
        current = tail;
        if (IsLevelMarkerName(patch.name)) newLevelEntries = 10;
      } else if (IsLevelMarkerName(patch.name)) {
        printf("   [Updating level %s]\n", name);
        levelCounter = 10;
        current = found;
      } else {
        printf("   [Updating entry %s]\n", name);
        current = found;
      }
    } else {
      current = current->next;
      if (current == nullptr || strncmp(current->entry.name, patch.name, 8) != 0) {
        AbortWithError("%s\" is not an understandable PWAD file (error with %s)", fileName, name);
      }
      levelCounter--;
    }
    current->wad = wad;
    current->entry = patch;
  }
}

void ConformLevelEntries(MasterEntry* marker) {
  if (marker == nullptr) return;
  // The level's own entries: the run of level entry names after the marker,
  // each name once.
  MasterEntry* found[10] = {};
  MasterEntry* rest = marker->next;
  while (rest != nullptr) {
    int k = LevelEntryIndex(rest->entry.name);
    if (k < 0 || found[k] != nullptr) break;
    found[k] = rest;
    rest = rest->next;
  }
  MasterEntry* link = marker;
  for (int k = 0; k < 10; k++) {
    MasterEntry* node = found[k];
    if (node == nullptr) {
      node = (MasterEntry*)AllocBlock(sizeof(MasterEntry));
      node->wad = marker->wad;
      node->entry.start = 0;
      node->entry.size = 0;
      memcpy(node->entry.name, LevelEntryNames[k], strlen(LevelEntryNames[k]));
    }
    link->next = node;
    link = node;
  }
  link->next = rest;
}

void ReleaseOrphanWads() {
  // The main WAD stays first in the list even when patches replaced all of it.
  if (OpenWadFiles == nullptr) return;
  WadFile** link = &OpenWadFiles->next;
  while (*link != nullptr) {
    WadFile* wad = *link;
    bool used = false;
    for (MasterEntry* e = MasterDirectory; e != nullptr && !used; e = e->next) used = e->wad == wad;
    if (used) {
      link = &wad->next;
    } else {
      *link = wad->next;
      FreeWadRecord(wad);
    }
  }
}

void ReleaseAllWads() {
  while (OpenWadFiles != nullptr) {
    WadFile* wad = OpenWadFiles;
    OpenWadFiles = wad->next;
    FreeWadRecord(wad);
  }
  while (MasterDirectory != nullptr) {
    MasterEntry* e = MasterDirectory;
    MasterDirectory = e->next;
    ReleaseBlock(e);
  }
}

MasterEntry* LookUpEntry(MasterEntry* start, const char* name) {
  for (MasterEntry* e = start; e != nullptr; e = e->next) {
    if (strncmp(e->entry.name, name, 8) == 0) return e;
  }
  return nullptr;
}

void SeekWad(WadFile* wad, int32_t offset) {
  if (wad->handle == nullptr || offset < 0 || fseek(wad->handle, offset, SEEK_SET) != 0) {
    AbortWithError("error reading from \"%s\"", wad->fileName);
  }
}

void ReadWadBytes(WadFile* wad, void* buffer, int32_t count) {
  if (wad->handle == nullptr || count < 0) AbortWithError("error reading from \"%s\"", wad->fileName);
  uint8_t* p = (uint8_t*)buffer;
  while (count > 0) {
    int32_t piece = count > MaxReadPiece ? MaxReadPiece : count;
    if (fread(p, 1, (size_t)piece, wad->handle) != (size_t)piece) {
      AbortWithError("error reading from \"%s\"", wad->fileName);
    }
    p += piece;
    count -= piece;
  }
}

bool FileIsPresent(const char* fileName) {
  FILE* f = OpenFile(fileName, "rb");
  if (f == nullptr) return false;
  fclose(f);
  return true;
}

void WriteBlock(FILE* out, const void* buffer, int32_t count) {
  if (count < 0) AbortWithError("error writing to file");
  const uint8_t* p = (const uint8_t*)buffer;
  while (count > BlockPiece) {
    if (fwrite(p, 1, BlockPiece, out) != (size_t)BlockPiece) AbortWithError("error writing to file");
    p += BlockPiece;
    count -= BlockPiece;
  }
  if (count > 0 && fwrite(p, 1, (size_t)count, out) != (size_t)count) AbortWithError("error writing to file");
}

void CopyBlock(FILE* out, FILE* in, int32_t count) {
  if (count < 0) AbortWithError("error reading from file");
  // One copy buffer for the whole run: the copy never holds more than a piece,
  // and a building of a main WAD calls this once for every run of entries.
  static uint8_t buffer[BlockPiece + 2];
  while (count > 0) {
    int32_t piece = count > BlockPiece ? BlockPiece : count;
    if (fread(buffer, 1, (size_t)piece, in) != (size_t)piece) AbortWithError("error reading from file");
    if (fwrite(buffer, 1, (size_t)piece, out) != (size_t)piece) AbortWithError("error writing to file");
    count -= piece;
  }
}

void ConnectWadsToFatalErrors() { CallAfterFatalMessage(ReleaseAllWads); }
