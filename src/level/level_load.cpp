// Reading a level from the Master Directory into the level arrays, with the
// vertexes compacted to those the linedefs use; and freeing it again.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "level/level_records.h"
#include "level/swap.h"
#include "base/memory.h"
#include "base/fatal.h"
#include "wad/wadfile.h"

namespace {

// The most records an int16 count can hold.
constexpr int32_t MaxRecords = 32767;
// Vertex numbers are int16, so only the first 32,768 file vertexes can be named.
constexpr int32_t NameableVertexes = 32768;

// Whether an entry name is a level marker: "E", a character, "M", a character, and no more;
// or MAPxx for the games that number their maps.
bool IsLevelMarker(const char name[8]) {
  if (name[0] == 'E') return name[2] == 'M' && name[1] != '\0' && name[3] != '\0' && name[4] == '\0';
  return IsLevelMarkerName(name);
}

// The level's entry of that name: the first one after the marker and before
// the next level's marker, or null.
MasterEntry* FindLevelEntry(const char* name) {
  for (MasterEntry* e = LevelEntry->next; e != nullptr && !IsLevelMarker(e->entry.name); e = e->next) {
    if (strncmp(e->entry.name, name, 8) == 0) return e;
  }
  return nullptr;
}

// The number of whole records of an entry (0 when it is missing).
int32_t RecordCount(MasterEntry* e, int32_t recordSize) {
  if (e == nullptr || e->entry.size <= 0) return 0;
  return e->entry.size / recordSize;
}

// The record count of a level entry, which must fit the int16 counts.
int32_t CheckedRecordCount(MasterEntry* e, int32_t recordSize, const char* what, const char* levelName) {
  int32_t count = RecordCount(e, recordSize);
  if (count > MaxRecords) {
    // A size that runs past the end of the file is a damaged file, not a big level.
    int64_t end = (int64_t)e->entry.start + e->entry.size - 1;
    if (e->entry.start < 0 || end > INT32_MAX) AbortWithError("error reading from \"%s\"", e->wad->fileName);
    uint8_t last;
    SeekWad(e->wad, (int32_t)end);
    ReadWadBytes(e->wad, &last, 1);
    AbortWithError("level %s has too many %s (%ld, at most %ld)", levelName, what, (long)count, (long)MaxRecords);
  }
  return count;
}

// Reads the first count records of an entry in pieces and hands each piece
// (its bytes, the number of its first record and its record count) to take.
template <typename Take>
void ReadRecords(MasterEntry* e, int32_t count, int32_t recordSize, Take take) {
  uint8_t buffer[32768];
  const int32_t perPiece = (int32_t)sizeof buffer / recordSize;
  SeekWad(e->wad, e->entry.start);
  for (int32_t first = 0; first < count;) {
    int32_t n = count - first < perPiece ? count - first : perPiece;
    ReadWadBytes(e->wad, buffer, n * recordSize);
    take(buffer, first, n);
    first += n;
  }
}

// Marks a vertex number named by linedef number l used; a number outside the
// file's vertexes rejects the level.
void MarkVertexUsed(int16_t* used, int32_t usedSize, int32_t fileVertexes, int32_t l, int16_t v) {
  if (v < 0 || v >= usedSize) {
    AbortWithError("linedef %ld refers to vertex %d, but the Vertexes data hold %ld vertexes", (long)l, v,
                   (long)fileVertexes);
  }
  used[v] = 1;
}

}  // namespace

void LoadLevel(int16_t episode, int16_t mission) {
  RequireObjects({});
  char levelName[16];
  LevelNameOf(episode, mission, levelName);
  ShowBusyNotice(-1, -1, "Reading data for level %s...", levelName);
  LevelVertexesRenumbered = false;
  LevelEntry = LookUpEntry(MasterDirectory, levelName);
  if (LevelEntry == nullptr) AbortWithError("level data not found");

  // The used-flag table of the file vertexes a linedef can name.
  MasterEntry* vertexEntry = FindLevelEntry("VERTEXES");
  const int32_t fileVertexes = RecordCount(vertexEntry, sizeof(Vertex));
  const int32_t usedSize = fileVertexes < NameableVertexes ? fileVertexes : NameableVertexes;
  int16_t* used = nullptr;
  if (usedSize > 0) {
    used = (int16_t*)AllocHugeBlock((size_t)usedSize * sizeof(int16_t));
    memset(used, 0, (size_t)usedSize * sizeof(int16_t));
  }

  MasterEntry* e = FindLevelEntry("THINGS");
  int32_t count = CheckedRecordCount(e, sizeof(Thing), "things", levelName);
  if (count > 0) {
    LevelThings = (Thing*)AllocHugeBlock((size_t)count * sizeof(Thing));
    ThingCount = (int16_t)count;
    ReadRecords(e, count, sizeof(Thing), [](const uint8_t* p, int32_t first, int32_t n) {
      for (int32_t i = 0; i < n; i++) DecodeThing(p + i * sizeof(Thing), &LevelThings[first + i]);
    });
  }

  e = FindLevelEntry("LINEDEFS");
  count = CheckedRecordCount(e, sizeof(LineDef), "linedefs", levelName);
  if (count > 0) {
    LevelLineDefs = (LineDef*)AllocHugeBlock((size_t)count * sizeof(LineDef));
    LineDefCount = (int16_t)count;
    ReadRecords(e, count, sizeof(LineDef), [&](const uint8_t* p, int32_t first, int32_t n) {
      for (int32_t i = 0; i < n; i++) {
        LineDef* l = &LevelLineDefs[first + i];
        DecodeLineDef(p + i * sizeof(LineDef), l);
        MarkVertexUsed(used, usedSize, fileVertexes, first + i, l->startVertex);
        MarkVertexUsed(used, usedSize, fileVertexes, first + i, l->endVertex);
      }
    });
  }

  e = FindLevelEntry("SIDEDEFS");
  count = CheckedRecordCount(e, sizeof(SideDef), "sidedefs", levelName);
  if (count > 0) {
    LevelSideDefs = (SideDef*)AllocHugeBlock((size_t)count * sizeof(SideDef));
    SideDefCount = (int16_t)count;
    ReadRecords(e, count, sizeof(SideDef), [](const uint8_t* p, int32_t first, int32_t n) {
      for (int32_t i = 0; i < n; i++) DecodeSideDef(p + i * sizeof(SideDef), &LevelSideDefs[first + i]);
    });
  }

  // The used vertexes, in file order, and the map bounds over them.
  int32_t usedCount = 0;
  for (int32_t v = 0; v < usedSize; v++) usedCount += used[v];
  if (usedCount > MaxRecords) {
    AbortWithError("level %s has too many %s (%ld, at most %ld)", levelName, "vertexes", (long)usedCount,
                   (long)MaxRecords);
  }
  if (usedCount > 0) {
    LevelVertexes = (Vertex*)AllocHugeBlock((size_t)usedCount * sizeof(Vertex));
    VertexCount = (int16_t)usedCount;
    LevelMinX = 32767;
    LevelMinY = 32767;
    LevelMaxX = -32767;
    LevelMaxY = -32767;
    int32_t appended = 0;
    ReadRecords(vertexEntry, usedSize, sizeof(Vertex), [&](const uint8_t* p, int32_t first, int32_t n) {
      for (int32_t i = 0; i < n; i++) {
        if (!used[first + i]) continue;
        if (appended >= usedCount) break;
        Vertex* v = &LevelVertexes[appended++];
        DecodeVertex(p + i * sizeof(Vertex), v);
        if (v->x < LevelMinX) LevelMinX = v->x;
        if (v->x > LevelMaxX) LevelMaxX = v->x;
        if (v->y < LevelMinY) LevelMinY = v->y;
        if (v->y > LevelMaxY) LevelMaxY = v->y;
      }
    });
    if (appended != usedCount) AbortWithError("inconsistency in the Vertexes data\n");
  }

  // File vertex k becomes the number of used vertexes before it.
  if (usedSize > 0) {
    int16_t next = 0;
    for (int32_t v = 0; v < usedSize; v++) {
      if (used[v]) {
        if (next != v) LevelVertexesRenumbered = true;
        used[v] = next++;
      } else {
        used[v] = -1;
      }
    }
    RequireObjects({ObjectKind::LineDef});
    for (int32_t l = 0; l < LineDefCount; l++) {
      LevelLineDefs[l].startVertex = used[LevelLineDefs[l].startVertex];
      LevelLineDefs[l].endVertex = used[LevelLineDefs[l].endVertex];
    }
    RequireObjects({});
    ReleaseHugeBlock(used);
  }

  e = FindLevelEntry("SECTORS");
  count = CheckedRecordCount(e, sizeof(Sector), "sectors", levelName);
  if (count > 0) {
    LevelSectors = (Sector*)AllocHugeBlock((size_t)count * sizeof(Sector));
    SectorCount = (int16_t)count;
    ReadRecords(e, count, sizeof(Sector), [](const uint8_t* p, int32_t first, int32_t n) {
      for (int32_t i = 0; i < n; i++) DecodeSector(p + i * sizeof(Sector), &LevelSectors[first + i]);
    });
  }
}

// Frees one level array; an array on disk is dropped with its file rather
// than read back only to be freed.
template <typename Record>
static void FreeLevelArray(ObjectKind kind, Record*& array, int16_t& count) {
  DiscardSwappedArray(kind);
  count = 0;
  ReleaseHugeBlock(array);
  array = nullptr;
}

void FreeLevel() {
  FreeLevelArray(ObjectKind::Thing, LevelThings, ThingCount);
  FreeLevelArray(ObjectKind::Vertex, LevelVertexes, VertexCount);
  FreeLevelArray(ObjectKind::LineDef, LevelLineDefs, LineDefCount);
  FreeLevelArray(ObjectKind::SideDef, LevelSideDefs, SideDefCount);
  FreeLevelArray(ObjectKind::Sector, LevelSectors, SectorCount);
  DiscardSwapFilesBeingRead();
  RequireObjects({});
}

void ConnectLevelToFatalErrors() {
  CallAfterFatalMessage(FreeLevel);
  CallAfterFatalMessage(FreeWallTextureNames);
  CallAfterFatalMessage(FreeFlatNames);
}
