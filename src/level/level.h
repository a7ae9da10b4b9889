// The in-memory level: five arrays of records laid out byte for byte as on
// disk, their counts, the map bounds and the change flags; and the sorted
// wall texture and flat name lists.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

struct MasterEntry;

#pragma pack(push, 1)
struct Thing {
  int16_t x, y;
  int16_t angle;
  int16_t type;
  int16_t appearFlags;
};
struct LineDef {
  int16_t startVertex, endVertex;
  int16_t flags;
  int16_t type;
  int16_t sectorTag;
  int16_t firstSideDef, secondSideDef;
};
struct SideDef {
  int16_t xOffset, yOffset;
  char upperTexture[8];
  char lowerTexture[8];
  char normalTexture[8];
  int16_t sector;
};
struct Vertex {
  int16_t x, y;
};
struct Sector {
  int16_t floorHeight, ceilingHeight;
  char floorTexture[8];
  char ceilingTexture[8];
  int16_t lightLevel;
  int16_t type;
  int16_t lineDefTag;
};
#pragma pack(pop)
static_assert(sizeof(Thing) == 10);
static_assert(sizeof(LineDef) == 14);
static_assert(sizeof(SideDef) == 30);
static_assert(sizeof(Vertex) == 4);
static_assert(sizeof(Sector) == 26);

extern MasterEntry* LevelEntry;
extern Thing* LevelThings;
extern LineDef* LevelLineDefs;
extern SideDef* LevelSideDefs;
extern Vertex* LevelVertexes;
extern Sector* LevelSectors;
extern int16_t ThingCount, LineDefCount, SideDefCount, VertexCount, SectorCount;
// The five record arrays, n from 0 to 4 in file order: things, linedefs, sidedefs, vertexes,
// sectors. Swapping, undo, the recovery copies and the saver treat them alike through this
// table: each array's kind, record size and entry name.
constexpr int LevelArrayCount = 5;
struct LevelArrayKind {
  ObjectKind kind;
  uint32_t recordSize;
  const char* entryName;
};
inline constexpr LevelArrayKind LevelArrays[LevelArrayCount] = {
    {ObjectKind::Thing, sizeof(Thing), "THINGS"},       {ObjectKind::LineDef, sizeof(LineDef), "LINEDEFS"},
    {ObjectKind::SideDef, sizeof(SideDef), "SIDEDEFS"}, {ObjectKind::Vertex, sizeof(Vertex), "VERTEXES"},
    {ObjectKind::Sector, sizeof(Sector), "SECTORS"},
};
// The bytes of one record of each of the five arrays together.
inline constexpr uint32_t LevelRecordBytesTogether =
    sizeof(Thing) + sizeof(LineDef) + sizeof(SideDef) + sizeof(Vertex) + sizeof(Sector);
// The array number of a kind, or -1 for the kinds that are not kept in a record array.
int LevelArrayOfKind(ObjectKind kind);
// The place of record array n's address and of its count.
void** LevelArrayPlace(int n);
int16_t* LevelArrayCountPlace(int n);
// The bytes record array n holds now (its count times its record size, 0 when empty).
uint32_t LevelArrayBytes(int n);
extern int16_t LevelMinX, LevelMaxX, LevelMinY, LevelMaxY;
extern bool LevelModified, GeometryModified;
// Set by LoadLevel when dropping unused vertexes changed the number of a used one; the level's
// old VERTEXES and SEGS then no longer match its LINEDEFS, so saving treats the geometry as
// changed until a save has rebuilt the nodes.
extern bool LevelVertexesRenumbered;
// How many saves of the level have been written in this run (SaveLevel counts them).
extern int32_t LevelSavesWritten;

extern char** WallTextureNames;
extern int16_t WallTextureCount;
extern char** FlatNames;
extern int16_t FlatCount;

// Reads level ExMy from the Master Directory into the level state.
void LoadLevel(int16_t episode, int16_t mission);
// Frees the five arrays and sets their counts to 0.
void FreeLevel();
// Builds the sorted list of wall texture names ("-" included).
void LoadWallTextureNames();
// Frees the wall texture name list.
void FreeWallTextureNames();
// Builds the sorted list of flat names.
void LoadFlatNames();
// Frees the flat name list.
void FreeFlatNames();
// Makes a fatal error free the level (and delete its swap files) and the name lists after its message.
void ConnectLevelToFatalErrors();
// The sort comparison of two entries of a name array (strcmp of the names).
int CompareNames(const void* a, const void* b);
