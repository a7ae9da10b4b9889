// The sorted list of wall texture names: "-" and the names of the textures
// of TEXTURE1 and TEXTURE2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "level/level.h"
#include "level/name_lists.h"
#include "platform/bytes.h"
#include "base/memory.h"
#include "base/fatal.h"
#include "wad/wadfile.h"

namespace {

constexpr int32_t MaxNames = 32767;

// Reads count bytes at offset within an entry, in pieces.
void ReadEntryBytes(MasterEntry* e, int32_t offset, uint8_t* buffer, int32_t count) {
  int64_t position = (int64_t)e->entry.start + offset;
  if (position < 0 || position > INT32_MAX) AbortWithError("error reading from \"%s\"", e->wad->fileName);
  SeekWad(e->wad, (int32_t)position);
  while (count > 0) {
    int32_t piece = count > 32768 ? 32768 : count;
    ReadWadBytes(e->wad, buffer, piece);
    buffer += piece;
    count -= piece;
  }
}

// Appends the texture names of one texture list entry to WallTextureNames.
// What the entry's count or offsets promise beyond its end is skipped and
// reported once.
void AddTextureNames(const char* entryName) {
  MasterEntry* e = LookUpEntry(MasterDirectory, entryName);
  if (e == nullptr) return;
  const int32_t size = e->entry.size;
  int32_t promised = 0, readable = 0;
  if (size >= 4) {
    uint8_t countBytes[4];
    ReadEntryBytes(e, 0, countBytes, 4);
    promised = GetLE32(countBytes) & 0xFFFF;
    readable = (size - 4) / 4 < promised ? (size - 4) / 4 : promised;
  }
  if (readable > MaxNames - WallTextureCount) readable = MaxNames - WallTextureCount;
  int32_t added = 0;
  if (readable > 0) {
    uint8_t* offsets = (uint8_t*)AllocHugeBlock((size_t)readable * 4);
    ReadEntryBytes(e, 4, offsets, readable * 4);
    // The offset table ends where the first texture record begins: a count
    // that runs on into the records does not make their bytes offsets.
    int32_t tableLength = 0, firstRecord = size;
    while (tableLength < readable && 4 + 4 * tableLength < firstRecord) {
      int32_t offset = GetLE32(offsets + tableLength * 4);
      if (offset >= 4 + 4 * (tableLength + 1) && offset <= size - 8 && offset < firstRecord) firstRecord = offset;
      tableLength++;
    }
    WallTextureNames = (char**)ReallocHugeBlock(WallTextureNames, (size_t)(WallTextureCount + tableLength) * sizeof(char*));
    for (int32_t i = 0; i < tableLength; i++) {
      int32_t offset = GetLE32(offsets + i * 4);
      if (offset < 4 + 4 * tableLength || offset > size - 8) continue;
      char raw[8];
      ReadEntryBytes(e, offset, (uint8_t*)raw, 8);
      WallTextureNames[WallTextureCount++] = NewName8(raw);
      added++;
    }
    ReleaseHugeBlock(offsets);
  }
  if (size < 4) {
    printf("Warning: %s is too short to hold a texture count; its textures are ignored.\n", entryName);
  } else if (added < promised) {
    printf("Warning: %s is damaged: %ld of its %ld texture names could not be read.\n", entryName,
           (long)(promised - added), (long)promised);
  }
}

}  // namespace

char* NewName8(const char raw[8]) {
  char* name = (char*)AllocBlock(9);
  memcpy(name, raw, 8);
  name[8] = '\0';
  return name;
}

void FreeNameList(char** names, int16_t count) {
  if (names == nullptr) return;
  for (int16_t i = 0; i < count; i++) ReleaseBlock(names[i]);
  ReleaseHugeBlock(names);
}

int CompareNames(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

void LoadWallTextureNames() {
  printf("Reading wall texture names\n");
  WallTextureNames = (char**)AllocHugeBlock(sizeof(char*));
  WallTextureNames[0] = CopyString("-");
  WallTextureCount = 1;
  AddTextureNames("TEXTURE1");
  AddTextureNames("TEXTURE2");
  qsort(WallTextureNames, (size_t)WallTextureCount, sizeof(char*), CompareNames);
}

void FreeWallTextureNames() {
  FreeNameList(WallTextureNames, WallTextureCount);
  WallTextureNames = nullptr;
  WallTextureCount = 0;
}

