// Placeholder until level loading lands.
#include "level/level.h"

MasterEntry* LevelEntry = nullptr;
Thing* LevelThings = nullptr;
LineDef* LevelLineDefs = nullptr;
SideDef* LevelSideDefs = nullptr;
Vertex* LevelVertexes = nullptr;
Sector* LevelSectors = nullptr;
int16_t ThingCount = 0, LineDefCount = 0, SideDefCount = 0, VertexCount = 0, SectorCount = 0;
int16_t LevelMinX = 0, LevelMaxX = 0, LevelMinY = 0, LevelMaxY = 0;
bool LevelModified = false, GeometryModified = false;
char** WallTextureNames = nullptr;
int16_t WallTextureCount = 0;
char** FlatNames = nullptr;
int16_t FlatCount = 0;

void LoadLevel(int16_t episode, int16_t mission) {}
void FreeLevel() {}
void LoadWallTextureNames() {}
void FreeWallTextureNames() {}
void LoadFlatNames() {}
void FreeFlatNames() {}
int CompareNames(const void* a, const void* b) { return 0; }
