/*
 * Builds small Doom levels in memory for tests, each call returning a fresh FixtureLevel whose
 * linedefs, sidedefs and sectors refer to each other by position in their vectors. Inserting or
 * reordering an element therefore means renumbering whatever points at it, also in the fixtures
 * that extend another one's result. Many walls use the texture GRSTNPB; WithDoomWalls swaps it for
 * STARTAN3, while FreedoomPatchTextures instead supplies a texture list that defines it, made from
 * patches in the Freedoom WAD.
 */
#include "support/fixture_levels.h"

#include <cstring>

#include "picture_fixtures.h"
#include "platform/bytes.h"

namespace {

// The casts are needed because list initialisation from int parameters would be a narrowing error;
// literals that fit, as in TwoSquares, need none.
Vertex V(int x, int y) { return Vertex{(int16_t)x, (int16_t)y}; }

// The texture goes on the middle of the wall even when the line has two sides, so in TwoRoomsLevel
// both faces of the shared wall carry it, unlike in TwoSquares.
SideDef Side(int sector) { return MakeSideDef(0, 0, "-", "-", "GRSTNPB", sector); }

}  // namespace

FixtureLevel TwoSquares() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 256}, {256, 256}, {256, 0}, {512, 256}, {512, 0}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                MakeLineDef(2, 3, 4, 0, 0, 2, 3),  MakeLineDef(3, 0, 1, 0, 0, 4, -1),
                MakeLineDef(2, 4, 1, 0, 0, 5, -1), MakeLineDef(4, 5, 1, 0, 0, 6, -1),
                MakeLineDef(5, 3, 1, 0, 0, 7, -1)};
  l.sideDefs = {MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0), MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0),
                MakeSideDef(0, 0, "-", "-", "-", 0),       MakeSideDef(0, 0, "-", "-", "-", 1),
                MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0), MakeSideDef(0, 0, "-", "-", "GRSTNPB", 1),
                MakeSideDef(0, 0, "-", "-", "GRSTNPB", 1), MakeSideDef(0, 0, "-", "-", "GRSTNPB", 1)};
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0), MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0)};
  l.things = {MakeThing(128, 128, 90, 1)};
  return l;
}

// Has the outline of TwoSquares, but the shared wall is linedef 3 and the sidedefs are grouped by
// room: 0 to 3 in sector 0, 4 to 7 in sector 1.
FixtureLevel TwoRoomsLevel() {
  FixtureLevel l;
  l.vertexes = {V(0, 0), V(0, 256), V(256, 256), V(256, 0), V(512, 256), V(512, 0)};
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

FixtureLevel TwoRooms() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {256, 0}, {256, 256}, {0, 256}, {512, 0}, {512, 256}};
  // The two sectors differ in every field, so mixing them up shows whichever one is looked at;
  // floor and ceiling each differ by 16.
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0),
               MakeSector(16, 112, "FLAT5", "FLAT1", 200, 9, 3)};
  l.sideDefs = {MakeSideDef(0, 0, "-", "-", "STARTAN3", 0), MakeSideDef(0, 0, "-", "-", "-", 0),
                MakeSideDef(0, 0, "-", "-", "-", 1),        MakeSideDef(0, 0, "-", "-", "STARTAN3", 0),
                MakeSideDef(0, 0, "-", "-", "STARTAN3", 0), MakeSideDef(0, 0, "-", "-", "STARTAN3", 1),
                MakeSideDef(0, 0, "-", "-", "STARTAN3", 1), MakeSideDef(0, 0, "-", "-", "STARTAN3", 1)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 4, 0, 0, 1, 2),
                MakeLineDef(2, 3, 1, 0, 0, 3, -1), MakeLineDef(3, 0, 1, 0, 0, 4, -1),
                MakeLineDef(1, 4, 1, 0, 0, 5, -1), MakeLineDef(4, 5, 1, 0, 0, 6, -1),
                MakeLineDef(5, 2, 1, 0, 0, 7, -1)};
  l.things = {MakeThing(128, 128, 90, 1), MakeThing(384, 128, 0, 2001)};
  return l;
}

FixtureLevel TaggedTwoRooms() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {128, 0}, {128, 128}, {0, 128}, {256, 0}, {256, 128}};
  // Sectors 2 and 3 have no sidedefs; only tag 5, which linedef 2 also carries, ties them to the
  // level. The outline stays open, with three linedefs and vertex 3 unused, so this does not suit
  // code that needs closed rooms.
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0),
               MakeSector(16, 96, "FLAT14", "CEIL5_1", 200, 9, 666),
               MakeSector(0, 128, "F", "C", 160, 0, 5), MakeSector(0, 128, "F", "C", 160, 0, 5)};
  l.sideDefs = {MakeSideDef(0, 0, "-", "-", "STARTAN3", 0), MakeSideDef(16, -8, "UPPERTX", "LOWERTX", "-", 0),
                MakeSideDef(0, 0, "BIGDOOR2", "-", "-", 1), MakeSideDef(0, 0, "-", "-", "METAL1", 1)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 4, 1, 0, 1, 2),
                MakeLineDef(4, 5, 1, 0, 5, 3, -1)};
  return l;
}

FixtureLevel SharedWall() {
  FixtureLevel l, shape = TwoSquares();
  l.vertexes = shape.vertexes;
  l.lineDefs = shape.lineDefs;
  // The order of sectors must match the sidedefs of TwoSquares, because the borrowed linedefs
  // refer to them by index; numbers 2 and 3 are the faces of the shared wall.
  for (int s : {0, 0, 0, 1, 0, 1, 1, 1}) l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "W", s));
  l.sectors = {MakeSector(0, 128, "F0", "C0", 255, 0, 0), MakeSector(32, 128, "F1", "C1", 255, 0, 0)};
  return l;
}

FixtureLevel SmallTwoSquares() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 128}, {128, 128}, {128, 0}, {256, 128}, {256, 0}};
  l.lineDefs = {
      MakeLineDef(0, 1, 1, 0, 0, 0, -1),  // 0 west wall, north
      MakeLineDef(1, 2, 1, 0, 0, 1, -1),  // 1 north wall of room 0, east
      MakeLineDef(2, 3, 4, 0, 0, 2, 3),   // 2 shared wall, south
      MakeLineDef(3, 0, 1, 0, 0, 4, -1),  // 3 south wall of room 0, west
      MakeLineDef(2, 4, 1, 0, 0, 5, -1),  // 4 north wall of room 1, east
      MakeLineDef(4, 5, 1, 0, 0, 6, -1),  // 5 east wall, south
      MakeLineDef(5, 3, 1, 0, 0, 7, -1),  // 6 south wall of room 1, west
  };
  int sectors[] = {0, 0, 0, 1, 0, 1, 1, 1};
  for (int s : sectors) l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "WALL", s));
  // The sidedefs name only sectors 0 and 1, so the third sector has no wall.
  for (int i = 0; i < 3; i++) l.sectors.push_back(MakeSector(0, 128, "FLAT", "FLAT", 255, 0, 0));
  // The first and last things stand on the same spot and differ only in type; the middle one is in
  // room 1.
  l.things = {MakeThing(64, 64, 0, 1), MakeThing(200, 30, 0, 2), MakeThing(64, 64, 0, 3)};
  return l;
}

FixtureLevel SeparateRooms(int gap) {
  FixtureLevel l = SquareRoom(0, 0, 256), b = SquareRoom(256 + gap, 0, 256);
  for (const Vertex& v : b.vertexes) l.vertexes.push_back(v);
  for (LineDef d : b.lineDefs) {
    // Moves the indices past the first room's four vertexes and four sidedefs, so vertex 3 of the
    // second room becomes 7. The second sidedef is not moved, so this works only for one-sided
    // walls.
    d.startVertex += 4;
    d.endVertex += 4;
    d.firstSideDef += 4;
    l.lineDefs.push_back(d);
  }
  for (SideDef s : b.sideDefs) {
    s.sector = 1;
    l.sideDefs.push_back(s);
  }
  // This has to land at index 1, which the copied sidedefs name, so the first room must bring
  // exactly one sector. The second room's own sector is not copied.
  l.sectors.push_back(MakeSector(32, 160, "FLOOR20", "CEIL", 160, 0, 0));
  return l;
}

FixtureLevel PillarRoomLevel() {
  FixtureLevel l;
  l.vertexes = {V(0, 0), V(0, 512), V(512, 512), V(512, 0), V(192, 192), V(320, 192), V(320, 320), V(192, 320)};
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
  // TwoRoomsLevel ends at vertex 5 and sidedef 7, hence the numbers 6, 7 and 8 below. The wall
  // reaches x = 261, 5 units beyond the shared wall at x = 256, and no vertex marks the crossing.
  l.vertexes.push_back(V(200, 128));
  l.vertexes.push_back(V(261, 128));
  l.sideDefs.push_back(Side(0));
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
  // The room's centre (128, 128) lies on the diagonal, so the thing stands at x = 64, above the
  // line and inside sector 0.
  l.things = {MakeThing(64, 128, 90, 1, 7)};
  return l;
}

// Needs length > 0 and 0 < y0 < y1 < 256, or points of the openings coincide or change order.
// DoorRooms passes 32, 96 and 160: e is 288 and far 544, giving two rooms 256 wide joined by a
// passage 32 long and 64 wide.
FixtureLevel PassageRooms(int length, int y0, int y1) {
  FixtureLevel l;
  int e = 256 + length, far = e + 256;
  l.vertexes = {V(0, 0),  V(0, 256),  V(256, 256), V(256, y1), V(256, y0),   V(256, 0),
                V(e, 256), V(e, y1), V(e, y0),   V(e, 0),    V(far, 256), V(far, 0)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1),  MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                MakeLineDef(2, 3, 1, 0, 0, 2, -1),  MakeLineDef(3, 4, 4, 0, 0, 3, 4),
                MakeLineDef(4, 5, 1, 0, 0, 5, -1),  MakeLineDef(5, 0, 1, 0, 0, 6, -1),
                MakeLineDef(3, 7, 1, 0, 0, 7, -1),  MakeLineDef(8, 4, 1, 0, 0, 8, -1),
                MakeLineDef(7, 8, 4, 0, 0, 9, 10),  MakeLineDef(7, 6, 1, 0, 0, 11, -1),
                MakeLineDef(6, 10, 1, 0, 0, 12, -1), MakeLineDef(10, 11, 1, 0, 0, 13, -1),
                MakeLineDef(11, 9, 1, 0, 0, 14, -1), MakeLineDef(9, 8, 1, 0, 0, 15, -1)};
  const int sectors[] = {0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  for (int i = 0; i < 16; i++) {
    bool bare = i == 3 || i == 4 || i == 7 || i == 9;
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", bare ? "-" : "GRSTNPB", sectors[i]));
  }
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0), MakeSector(0, 128, "FLAT1", "FLAT1", 160, 0, 0),
               MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0)};
  l.things = {MakeThing(128, 128, 0, 1)};
  return l;
}

FixtureLevel DoorRooms() { return PassageRooms(32, 96, 160); }

FixtureLevel LiftRooms() {
  FixtureLevel l = PassageRooms(128, 64, 192);
  l.sectors[0].ceilingHeight = 192;
  l.sectors[1].ceilingHeight = 72;
  l.sectors[2].floorHeight = 64;
  l.sectors[2].ceilingHeight = 192;
  // Sidedefs 3 and 10 face the passage from the rooms, whose ceilings at 192 are 120 above its 72,
  // so that strip needs an upper texture. The eight bytes are seven letters and the terminator.
  memcpy(l.sideDefs[3].upperTexture, "GRSTNPB", 8);
  memcpy(l.sideDefs[10].upperTexture, "GRSTNPB", 8);
  memcpy(l.sideDefs[4].lowerTexture, "GRSTNPB", 8);
  return l;
}

FixtureLevel TriangleOnItsCorner() {
  FixtureLevel l;
  // Vertex 4, the triangle's lowest corner, has the same y = 0 as the thing at the origin, so a
  // line drawn due east from the thing meets the triangle at that single point.
  l.vertexes = {{-384, -128}, {384, -128}, {384, 128}, {-384, 128}, {256, 0}, {224, 48}, {288, 48}};
  l.lineDefs = {MakeLineDef(0, 3, 1, 0, 0, 0, -1), MakeLineDef(3, 2, 1, 0, 0, 1, -1),
                MakeLineDef(2, 1, 1, 0, 0, 2, -1), MakeLineDef(1, 0, 1, 0, 0, 3, -1),
                MakeLineDef(6, 4, 4, 0, 0, 4, 7),  MakeLineDef(4, 5, 4, 0, 0, 5, 8),
                MakeLineDef(5, 6, 4, 0, 0, 6, 9)};
  for (int sector : {0, 0, 0, 0, 1, 1, 1, 0, 0, 0})
    l.sideDefs.push_back(MakeSideDef(0, 0, sector == 1 ? "STARTAN3" : "-", "STARTAN3", sector == 1 ? "-" : "STARTAN3",
                                     sector));
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0), MakeSector(32, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0)};
  l.things = {MakeThing(0, 0, 0, 2014)};
  return l;
}

FixtureLevel WithDoomWalls(FixtureLevel level) {
  // The level is the function's own copy, and the pointers lead into its sidedefs, so the names
  // change in place. STARTAN3 fills all eight bytes without a terminator, so such a name must be
  // read with a length limit.
  for (SideDef& sd : level.sideDefs)
    for (char* name : {sd.upperTexture, sd.lowerTexture, sd.normalTexture})
      if (strncmp(name, "GRSTNPB", 8) == 0) memcpy(name, "STARTAN3", 8);
  return level;
}

namespace {

// The data of the first entry of that name in a WAD image, or nothing.
std::vector<uint8_t> EntryOf(const std::vector<uint8_t>& wad, const char* name) {
  if (wad.size() < 12) return {};
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  // A directory entry takes 16 bytes; the search ends at the first one that would run past the
  // image, even if the header counts more.
  for (int32_t i = 0; i < count && size_t(dir) + 16 * size_t(i + 1) <= wad.size(); i++) {
    const uint8_t* d = &wad[size_t(dir) + 16 * size_t(i)];
    if (strncmp((const char*)d + 8, name, 8) != 0) continue;
    int32_t start = GetLE32(d), size = GetLE32(d + 4);
    // The signs are tested before the casts, which would turn -1 into a huge size. A match with
    // bad bounds gives nothing, and later entries of that name are not tried.
    if (start < 0 || size < 0 || size_t(start) + size_t(size) > wad.size()) return {};
    return std::vector<uint8_t>(wad.begin() + start, wad.begin() + start + size);
  }
  return {};
}

}  // namespace

std::vector<FixtureEntry> FreedoomPatchTextures() {
  std::vector<uint8_t> iwad = ReadBytes(QUARV_FREEDOOM_WAD);
  std::vector<uint8_t> names = EntryOf(iwad, "PNAMES"), list = EntryOf(iwad, "TEXTURE1");
  if (names.size() < 4 || list.size() < 4) return {};
  // The numbers of the patches of Freedoom's STARTAN3, DOOR3 and PLAT1 in its PNAMES.
  auto patch = [&](const char* name) {
    for (int32_t i = 0; i < GetLE32(&names[0]) && 4 + 8 * size_t(i + 1) <= names.size(); i++)
      if (strncmp((const char*)&names[4 + 8 * size_t(i)], name, 8) == 0) return (int)i;
    return -1;
  };
  int left = patch("SW19_2"), right = patch("SW19_1"), door = patch("DOOR2_5"), plate = patch("PLAT2_1");
  // A single missing patch gives up the whole list, since its -1 must not end up in a texture as a
  // patch number.
  if (left < 0 || right < 0 || door < 0 || plate < 0) return {};
  std::vector<uint8_t> added = EncodeTextures({
      {"GRSTNPB", 128, 128, {{0, 0, left}, {64, 0, right}}},
      {"DOORSTON", 64, 128, {{0, 0, door}, {0, 72, door}}},
      {"METL2", 64, 128, {{0, 0, plate}}},
      {"CTYSTCI1", 128, 128, {{0, 0, right}, {64, 0, left}}},
      {"WOODWL", 64, 128, {{0, 0, plate}}},
  });
  // Freedoom's list with these at its end: the offset table grows by theirs.
  int32_t count = GetLE32(&list[0]), more = GetLE32(&added[0]);
  std::vector<uint8_t> merged(4 + 4 * size_t(count + more));
  PutLE32(&merged[0], count + more);
  // Each offset counts from the start of the entry, so five more table slots push Freedoom's
  // records back by 20 bytes. If its list had 1000 bytes, the added records would begin at 1020.
  int32_t grown = 4 * more, oldEnd = (int32_t)list.size() + grown;
  for (int32_t i = 0; i < count; i++) PutLE32(&merged[4 + 4 * size_t(i)], GetLE32(&list[4 + 4 * size_t(i)]) + grown);
  // Subtracting the added list's own header of 4 + 4 * more leaves the place within its records:
  // with five textures a first record at 24 becomes 0, then oldEnd.
  for (int32_t i = 0; i < more; i++)
    PutLE32(&merged[4 + 4 * size_t(count + i)], GetLE32(&added[4 + 4 * size_t(i)]) - 4 - 4 * more + oldEnd);
  // Freedoom's records must go in first, because oldEnd assumes that they come before the added
  // ones.
  merged.insert(merged.end(), list.begin() + 4 + 4 * count, list.end());
  merged.insert(merged.end(), added.begin() + 4 + 4 * more, added.end());
  // A patch WAD's TEXTURE1 replaces the main WAD's as a whole, so the entry has to hold Freedoom's
  // textures too.
  return {{"TEXTURE1", merged}};
}
