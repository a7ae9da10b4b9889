// The global level state and the name lists.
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
bool LevelVertexesRenumbered = false;

char** WallTextureNames = nullptr;
int16_t WallTextureCount = 0;
char** FlatNames = nullptr;
int16_t FlatCount = 0;
