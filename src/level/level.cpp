// The global level state and the name lists.
#include "level/level.h"

// The level's marker entry; LoadLevel looks for the level's data in the entries that follow it.
MasterEntry* LevelEntry = nullptr;
Thing* LevelThings = nullptr;
LineDef* LevelLineDefs = nullptr;
SideDef* LevelSideDefs = nullptr;
Vertex* LevelVertexes = nullptr;
Sector* LevelSectors = nullptr;
int16_t ThingCount = 0, LineDefCount = 0, SideDefCount = 0, VertexCount = 0, SectorCount = 0;
// LoadLevel narrows these over the used vertexes only, and leaves them alone when there are none.
int16_t LevelMinX = 0, LevelMaxX = 0, LevelMinY = 0, LevelMaxY = 0;
bool LevelModified = false, GeometryModified = false;
bool LevelVertexesRenumbered = false;
int32_t LevelSavesWritten = 0;

int LevelArrayOfKind(ObjectKind kind) {
  for (int n = 0; n < LevelArrayCount; n++)
    if (LevelArrays[n].kind == kind) return n;
  return -1;
}

uint32_t LevelArrayBytes(int n) {
  int16_t count = *LevelArrayCountPlace(n);
  // Three linedefs give 3 * 14 = 42 bytes.
  return count > 0 ? (uint32_t)count * LevelArrays[n].recordSize : 0;
}

// The case numbers must follow the order of LevelArrays, since callers combine a place from here
// with the record size there. Any other n, even the -1 of LevelArrayOfKind, ends up at the
// sectors, so check it first.
void** LevelArrayPlace(int n) {
  switch (n) {
    case 0: return (void**)&LevelThings;
    case 1: return (void**)&LevelLineDefs;
    case 2: return (void**)&LevelSideDefs;
    case 3: return (void**)&LevelVertexes;
    default: return (void**)&LevelSectors;
  }
}

// Keep the same order as in LevelArrayPlace, or an array is paired with another's count.
int16_t* LevelArrayCountPlace(int n) {
  switch (n) {
    case 0: return &ThingCount;
    case 1: return &LineDefCount;
    case 2: return &SideDefCount;
    case 3: return &VertexCount;
    default: return &SectorCount;
  }
}

char** WallTextureNames = nullptr;
int16_t WallTextureCount = 0;
char** FlatNames = nullptr;
int16_t FlatCount = 0;
