/*
 * Builds small levels by hand as plain vectors and copies one of them into the level globals.
 * Linedefs name their vertexes and sidedefs by position in those vectors, so reordering an entry
 * means renumbering the linedefs that use it. The builders touch no globals; a level takes effect
 * only once UseFixtureLevel has replaced the previous one.
 */
#include "level/nodes_fixtures.h"
#include <cstring>
#include "level/level.h"
#include "base/memory.h"

// The casts are required: brace initialisation refuses to narrow an int to int16_t.
static Vertex V(int x, int y) { return Vertex{(int16_t)x, (int16_t)y}; }

static SideDef Side(int sector) { return MakeSideDef(0, 0, "-", "-", "GRSTNPB", sector); }

FixtureLevel TwoRoomsLevel() {
  FixtureLevel l;
  l.vertexes = {V(0, 0), V(0, 256), V(256, 256), V(256, 0), V(512, 256), V(512, 0)};
  // Sidedefs 0 to 3 face the west room and 4 to 7 the east one. The shared linedef 3 runs south,
  // so its right side, sidedef 3, faces west and sidedef 4 faces east.
  l.sideDefs = {Side(0), Side(0), Side(0), Side(0), Side(1), Side(1), Side(1), Side(1)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                MakeLineDef(3, 0, 1, 0, 0, 2, -1), MakeLineDef(2, 3, 4, 0, 0, 3, 4),
                MakeLineDef(2, 4, 1, 0, 0, 5, -1), MakeLineDef(4, 5, 1, 0, 0, 6, -1),
                MakeLineDef(5, 3, 1, 0, 0, 7, -1)};
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0),
               MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0)};
  l.things = {MakeThing(128, 128, 90, 1, 7)};
  return l;
}

FixtureLevel PillarRoomLevel() {
  FixtureLevel l;
  l.vertexes = {V(0, 0), V(0, 512), V(512, 512), V(512, 0), V(192, 192), V(320, 192), V(320, 320), V(192, 320)};
  // The outer walls run clockwise and the pillar's counterclockwise, so each linedef has its right
  // side, the only one with a sidedef, towards the room.
  const int ends[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
  for (int i = 0; i < 8; i++) {
    l.lineDefs.push_back(MakeLineDef(ends[i][0], ends[i][1], 1, 0, 0, i, -1));
    l.sideDefs.push_back(Side(0));
  }
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0)};
  l.things = {MakeThing(64, 64, 90, 1, 7)};
  return l;
}

FixtureLevel LedgeRoomsLevel() {
  FixtureLevel l = TwoRoomsLevel();
  l.vertexes.push_back(V(200, 128));
  l.vertexes.push_back(V(261, 128));
  l.sideDefs.push_back(Side(0));
  // Vertexes 6 and 7 and sidedef 8 are the entries just appended, which relies on TwoRoomsLevel
  // having six vertexes and eight sidedefs.
  l.lineDefs.push_back(MakeLineDef(6, 7, 1, 0, 0, 8, -1));
  return l;
}

FixtureLevel DiagonalWallLevel() {
  FixtureLevel l;
  l.vertexes = {V(0, 0), V(0, 256), V(256, 256), V(256, 0)};
  l.sideDefs = {Side(0), Side(0), Side(0), Side(1), Side(1), Side(1)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                MakeLineDef(2, 0, 4, 0, 0, 2, 3), MakeLineDef(2, 3, 1, 0, 0, 4, -1),
                MakeLineDef(3, 0, 1, 0, 0, 5, -1)};
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0),
               MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0)};
  l.things = {MakeThing(64, 128, 90, 1, 7)};
  return l;
}

// Sets the count even for an empty vector, which gives a null array. The count is 16 bits wide, so
// a vector may hold at most 32767 entries.
template <typename T>
static T* CopyArray(const std::vector<T>& v, int16_t* count) {
  *count = (int16_t)v.size();
  if (v.empty()) return nullptr;
  T* a = (T*)AllocHugeBlock(v.size() * sizeof(T));
  memcpy(a, v.data(), v.size() * sizeof(T));
  return a;
}

void UseFixtureLevel(const FixtureLevel& level) {
  FreeLevel();
  LevelThings = CopyArray(level.things, &ThingCount);
  LevelLineDefs = CopyArray(level.lineDefs, &LineDefCount);
  LevelSideDefs = CopyArray(level.sideDefs, &SideDefCount);
  LevelVertexes = CopyArray(level.vertexes, &VertexCount);
  LevelSectors = CopyArray(level.sectors, &SectorCount);
  // Starting from inverted extremes lets the first vertex set all four bounds; without vertexes
  // they stay inverted.
  LevelMinX = LevelMinY = 32767;
  LevelMaxX = LevelMaxY = -32767;
  for (const Vertex& v : level.vertexes) {
    if (v.x < LevelMinX) LevelMinX = v.x;
    if (v.x > LevelMaxX) LevelMaxX = v.x;
    if (v.y < LevelMinY) LevelMinY = v.y;
    if (v.y > LevelMaxY) LevelMaxY = v.y;
  }
  LevelModified = GeometryModified = false;
}
