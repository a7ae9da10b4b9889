// Copies of objects, their file, and pasting them: what a copy takes along,
// where the pasted objects land and how they are numbered, the vertexes and
// linedefs they share with the level, the sectors their open sides face, the
// tags, the refusals, the damaged files, and cutting.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/options.h"
#include "level/level.h"
#include "objects/object_copy.h"
#include "objects/paste.h"
#include "platform/bytes.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

// A room from (x0, y0) to (x1, y1) drawn clockwise (its first sides face the inside) as sector s,
// appended to the level: walls W, floor 0, ceiling 128.
void AddRoom(FixtureLevel& l, int x0, int y0, int x1, int y1) {
  int v = (int)l.vertexes.size(), s = (int)l.sectors.size();
  l.vertexes.push_back({(int16_t)x0, (int16_t)y0});
  l.vertexes.push_back({(int16_t)x0, (int16_t)y1});
  l.vertexes.push_back({(int16_t)x1, (int16_t)y1});
  l.vertexes.push_back({(int16_t)x1, (int16_t)y0});
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(v + i, v + (i + 1) % 4, 1, 0, 0, (int)l.sideDefs.size(), -1));
    l.sideDefs.push_back(MakeSideDef(8 * i, 4, "-", "-", "W", s));
  }
  l.sectors.push_back(MakeSector(0, 128, "F", "C", 160, 0, 0));
}

FixtureLevel Rooms(std::initializer_list<std::vector<int>> boxes) {
  FixtureLevel l;
  for (const std::vector<int>& b : boxes) AddRoom(l, b[0], b[1], b[2], b[3]);
  return l;
}

// A room 0..512 (sector 0) with a platform 192..320 in its middle (sector 1: floor 32, tag 4),
// whose two-sided linedefs have the platform on their first side, and a second room 1024..1536
// (sector 2, floor -16).
FixtureLevel PlatformRooms() {
  FixtureLevel l = Rooms({{0, 0, 512, 512}});
  int v = (int)l.vertexes.size();
  l.vertexes.insert(l.vertexes.end(), {{192, 192}, {192, 320}, {320, 320}, {320, 192}});
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(v + i, v + (i + 1) % 4, 4, 0, 0, (int)l.sideDefs.size(),
                                     (int)l.sideDefs.size() + 1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 1));
    l.sideDefs.push_back(MakeSideDef(0, 16, "-", "STEP1", "-", 0));
  }
  l.sectors.push_back(MakeSector(32, 128, "FLAT5", "C", 200, 0, 4));
  AddRoom(l, 1024, 0, 1536, 512);
  l.sectors[2].floorHeight = -16;
  return l;
}

// Every reference of the level in range, and no two linedefs between the same two vertexes.
void ExpectSound(const FixtureLevel& l) {
  std::set<std::pair<int, int>> ends;
  for (size_t i = 0; i < l.lineDefs.size(); i++) {
    const LineDef& ld = l.lineDefs[i];
    ASSERT_GE(ld.startVertex, 0);
    ASSERT_LT(ld.startVertex, (int)l.vertexes.size());
    ASSERT_GE(ld.endVertex, 0);
    ASSERT_LT(ld.endVertex, (int)l.vertexes.size());
    for (int side : {ld.firstSideDef, ld.secondSideDef}) {
      ASSERT_GE(side, -1);
      ASSERT_LT(side, (int)l.sideDefs.size());
    }
    int a = std::min(ld.startVertex, ld.endVertex), b = std::max(ld.startVertex, ld.endVertex);
    EXPECT_TRUE(ends.insert({a, b}).second) << "linedef " << i << " lies on another";
  }
  for (const SideDef& s : l.sideDefs) {
    ASSERT_GE(s.sector, 0);
    ASSERT_LT(s.sector, (int)l.sectors.size());
  }
}

// TwoSquares with a second sector of its own (tag 3) and a thing in it.
FixtureLevel Squares() {
  FixtureLevel l = TwoSquares();
  l.sectors[1] = MakeSector(16, 112, "FLAT5", "FLAT1", 200, 9, 3);
  l.things.push_back(MakeThing(400, 128, 0, 2001));
  return l;
}

class Paste : public ::testing::Test {
 protected:
  ObjectCopy copy;
  void SetUp() override {
    memset(&copy, 0, sizeof copy);
    InstallLevel(FixtureLevel());
  }
  void TearDown() override {
    FreeObjectCopy(&copy);
    InstallLevel(FixtureLevel());
  }
  // Copies the numbers from the level in the mode.
  void Copy(const FixtureLevel& from, ObjectKind mode, std::initializer_list<int> numbers, bool things = false) {
    InstallLevel(from);
    SelectionChain s = SelectionOf(numbers);
    CopyObjects(mode, s, things, &copy);
    ClearSelection(&s);
  }
  PasteRefusal PasteAt(int x, int y, int grid = 0, bool keepTags = false, SelectionChain* pasted = nullptr) {
    return PasteObjects(&copy, (int16_t)x, (int16_t)y, (int16_t)grid, keepTags, ObjectKind::Sector, pasted);
  }
};

// A sector copies its linedefs, their vertexes and both sides of each; the side of the shared
// wall that faces the other room is open; the records come through the file unchanged.
TEST_F(Paste, ASectorCopiesWhatBoundsItAndComesBackFromItsFile) {
  FixtureLevel two = Squares();
  Copy(two, ObjectKind::Sector, {1});
  ASSERT_EQ(copy.sectorCount, 1);
  EXPECT_EQ(memcmp(&copy.sectors[0], &two.sectors[1], sizeof(Sector)), 0);
  ASSERT_EQ(copy.lineDefCount, 4);  // the shared wall 2 and 4, 5, 6
  EXPECT_EQ(copy.vertexCount, 4);
  ASSERT_EQ(copy.sideDefCount, 5);
  EXPECT_EQ(copy.sideDefs[copy.lineDefs[0].firstSideDef].sector, OutsideSector);
  EXPECT_EQ(copy.sideDefs[copy.lineDefs[0].secondSideDef].sector, 0);
  EXPECT_EQ(copy.thingCount, 0);
  EXPECT_TRUE(ObjectCopyIsSound(&copy));

  std::string path = MakeTestDir("paste-file") + "/copy.wad";
  ASSERT_TRUE(WriteObjectCopy(path.c_str(), &copy));
  ObjectCopy back;
  memset(&back, 0, sizeof back);
  ASSERT_EQ(ReadObjectCopy(path.c_str(), &back), CopyFileResult::Read);
  ASSERT_EQ(back.lineDefCount, copy.lineDefCount);
  ASSERT_EQ(back.sideDefCount, copy.sideDefCount);
  EXPECT_EQ(memcmp(back.lineDefs, copy.lineDefs, sizeof(LineDef) * 4), 0);
  EXPECT_EQ(memcmp(back.sideDefs, copy.sideDefs, sizeof(SideDef) * 5), 0);
  EXPECT_EQ(memcmp(back.vertexes, copy.vertexes, sizeof(Vertex) * 4), 0);
  EXPECT_EQ(memcmp(back.sectors, copy.sectors, sizeof(Sector)), 0);
  FreeObjectCopy(&back);
  // The file is a PWAD with a level marker that other tools open as a level.
  std::vector<uint8_t> bytes = ReadBytes(path);
  EXPECT_EQ(std::string((const char*)bytes.data(), 4), "PWAD");
  EXPECT_EQ(GetLE32(&bytes[4]), 6);
}

// What each mode copies: linedefs copy the sectors they bound wholly, vertexes the linedefs
// between them, and the things standing in copied sectors come along when asked.
TEST_F(Paste, EachModeCopiesItsShare) {
  struct Case {
    ObjectKind mode;
    std::vector<int> numbers;
    bool things;
    int lines, vertexes, sectors, thingCount;
  } cases[] = {
      {ObjectKind::LineDef, {2, 4, 5, 6}, false, 4, 4, 1, 0},  // sector 1's linedefs: sector 1
      {ObjectKind::LineDef, {4, 5}, false, 2, 3, 0, 0},        // part of them: no sector
      {ObjectKind::Vertex, {2, 3, 4, 5}, true, 4, 4, 1, 1},    // with the thing in sector 1
      {ObjectKind::Vertex, {0, 4}, false, 0, 2, 0, 0},         // no linedef between them
      {ObjectKind::Sector, {0, 1}, true, 7, 6, 2, 2},
      {ObjectKind::Thing, {1}, false, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    InstallLevel(Squares());
    SelectionChain s = nullptr;
    for (int n : c.numbers) SelectObject(&s, (int16_t)n);
    CopyObjects(c.mode, s, c.things, &copy);
    ClearSelection(&s);
    EXPECT_EQ(copy.lineDefCount, c.lines) << (int)c.mode << " " << c.numbers.size();
    EXPECT_EQ(copy.vertexCount, c.vertexes) << (int)c.mode << " " << c.numbers.size();
    EXPECT_EQ(copy.sectorCount, c.sectors) << (int)c.mode << " " << c.numbers.size();
    EXPECT_EQ(copy.thingCount, c.thingCount) << (int)c.mode << " " << c.numbers.size();
    EXPECT_TRUE(ObjectCopyIsSound(&copy));
  }
}

// Pasted in empty space: numbered after the existing objects, the box's centre at the point,
// every property kept but the tag, which is free; the open side finds no sector and goes, and its
// linedef becomes a wall with a texture.
TEST_F(Paste, InEmptySpaceTheCopyIsWholeAndItsOpenSidesGo) {
  FixtureLevel two = Squares();
  Copy(two, ObjectKind::Sector, {1}, true);
  InstallLevel(two);
  SelectionChain pasted = nullptr;
  ASSERT_EQ(PasteAt(2000, 1000, 0, false, &pasted), PasteRefusal::None);
  FixtureLevel l = CurrentLevel();
  ExpectSound(l);
  ASSERT_EQ(l.sectors.size(), 3u);
  Sector expected = two.sectors[1];
  expected.lineDefTag = 1;  // 3 is taken by the original
  EXPECT_EQ(memcmp(&l.sectors[2], &expected, sizeof(Sector)), 0);
  EXPECT_EQ(SelectionNumbers(pasted), std::vector<int>{2});
  ClearSelection(&pasted);
  ASSERT_EQ(l.lineDefs.size(), 7u + 4);
  ASSERT_EQ(l.vertexes.size(), 6u + 4);
  EXPECT_EQ(l.sideDefs.size(), 8u + 4);
  // The box 256..512 by 0..256 has its centre (384, 128) at (2000, 1000).
  EXPECT_EQ(l.vertexes[6].x, 256 + 1616);
  EXPECT_EQ(l.vertexes[6].y, 256 + 872);
  ASSERT_EQ(l.things.size(), 3u);
  EXPECT_EQ(l.things[2].x, 400 + 1616);
  EXPECT_EQ(l.things[2].type, 2001);
  for (int n = 7; n < 11; n++) {
    const LineDef& ld = l.lineDefs[n];
    EXPECT_EQ(ld.secondSideDef, -1) << n;
    EXPECT_EQ(l.sideDefs[ld.firstSideDef].sector, 2) << n;
    EXPECT_EQ(ld.flags & 5, 1) << n;  // impassible, not two-sided
    EXPECT_NE(Name8(l.sideDefs[ld.firstSideDef].normalTexture), "-") << n;
  }
  // The old shared wall, now the pasted room's west wall, takes the default wall texture.
  EXPECT_EQ(Name8(l.sideDefs[l.lineDefs[7].firstSideDef].normalTexture), walltexture);
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

// A grid keeps pasted geometry on the grid: the copy moves by whole grid steps.
TEST_F(Paste, OnAGridTheCopyMovesByWholeSteps) {
  struct Case {
    int x, y, grid, dx, dy;
  } cases[] = {{1000, 1000, 0, 1000 - 128, 1000 - 128}, {1000, 1000, 64, 1024 - 128, 1024 - 128},
               {-1000, 37, 256, -1024 - 256, 0 - 256}};
  for (const Case& c : cases) {
    Copy(Rooms({{0, 0, 256, 256}}), ObjectKind::Sector, {0});
    ASSERT_EQ(PasteAt(c.x, c.y, c.grid), PasteRefusal::None);
    FixtureLevel l = CurrentLevel();
    ASSERT_EQ(l.vertexes.size(), 8u);
    EXPECT_EQ(l.vertexes[4].x, c.dx) << c.grid;
    EXPECT_EQ(l.vertexes[4].y, c.dy) << c.grid;
  }
}

// Tags of the copy go to free tags, the same tag to the same new one; the setting keeps them.
TEST_F(Paste, TagsAreRenumberedTogetherUnlessKept) {
  FixtureLevel two = Squares();  // sector 1 has tag 3
  two.lineDefs[4].sectorTag = 3;
  two.lineDefs[5].sectorTag = 7;
  two.lineDefs[0].sectorTag = 1;
  for (bool keep : {false, true}) {
    Copy(two, ObjectKind::Sector, {1});
    InstallLevel(two);
    ASSERT_EQ(PasteAt(3000, 0, 0, keep), PasteRefusal::None);
    FixtureLevel l = CurrentLevel();
    // 1, 3 and 7 are in use: 3 becomes 2 and 7 becomes 4.
    EXPECT_EQ(l.sectors[2].lineDefTag, keep ? 3 : 2);
    std::multiset<int> lineTags;
    for (size_t n = 7; n < l.lineDefs.size(); n++) lineTags.insert(l.lineDefs[n].sectorTag);
    EXPECT_EQ(lineTags, keep ? std::multiset<int>({0, 0, 3, 7}) : std::multiset<int>({0, 0, 2, 4}));
  }
}

// A room pasted against a corridor shares its vertexes and the wall between them becomes one
// two-sided linedef: when the walls match, when the corridor's wall is longer (it is split where
// the room's corners land) and when it is shorter (the room's wall is split at its corners).
TEST_F(Paste, ARoomAgainstACorridorSharesVertexesAndLinedefs) {
  struct Case {
    const char* name;
    std::vector<int> corridor;
    size_t vertexes, lineDefs;
  } cases[] = {
      {"same length", {0, 0, 256, 256}, 4 + 2, 4 + 3},
      {"longer corridor wall", {0, -256, 256, 512}, 4 + 4, 4 + 4 + 2 - 1},
      {"shorter corridor wall", {0, 64, 256, 192}, 4 + 4, 4 + 4 + 2 - 1},
  };
  for (const Case& c : cases) {
    Copy(Rooms({{0, 0, 256, 256}}), ObjectKind::Sector, {0});
    InstallLevel(Rooms({c.corridor}));
    ASSERT_EQ(PasteAt(384, 128), PasteRefusal::None) << c.name;
    FixtureLevel l = CurrentLevel();
    ExpectSound(l);
    EXPECT_EQ(l.vertexes.size(), c.vertexes) << c.name;
    EXPECT_EQ(l.lineDefs.size(), c.lineDefs) << c.name;
    int twoSided = 0;
    for (const LineDef& ld : l.lineDefs) {
      if (ld.secondSideDef < 0) continue;
      twoSided++;
      EXPECT_EQ(ld.flags, 4) << c.name;
      const Vertex &a = l.vertexes[ld.startVertex], &b = l.vertexes[ld.endVertex];
      EXPECT_EQ(a.x, 256) << c.name;
      EXPECT_EQ(b.x, 256) << c.name;
      EXPECT_EQ(std::min(a.y, b.y), std::max(0, c.corridor[1])) << c.name;
      EXPECT_EQ(std::max(a.y, b.y), std::min(256, c.corridor[3])) << c.name;
      std::set<int> sectors = {l.sideDefs[ld.firstSideDef].sector, l.sideDefs[ld.secondSideDef].sector};
      EXPECT_EQ(sectors, std::set<int>({0, 1})) << c.name;
      // The wall's texture moved to the upper and lower textures: the way is open.
      for (int side : {ld.firstSideDef, ld.secondSideDef}) {
        EXPECT_EQ(Name8(l.sideDefs[side].normalTexture), "-") << c.name;
        EXPECT_EQ(Name8(l.sideDefs[side].upperTexture), "W") << c.name;
        EXPECT_EQ(Name8(l.sideDefs[side].lowerTexture), "W") << c.name;
      }
    }
    EXPECT_EQ(twoSided, 1) << c.name;
  }
}

// A pasted door's line of action joined to a plain wall gives the wall its type and tag, and its
// front faces where the door's did: the corridor when the door opens from there, the pasted room
// when its line runs the other way (the wall is turned round, its sides with it).
TEST_F(Paste, AJoinedWallTakesThePastedLinesActionFacingTheSameWay) {
  struct Case {
    const char* name;
    bool frontInside;  // the door's line faces its own sector with its first side
  } cases[] = {{"opened from the corridor", false}, {"opened from the room", true}};
  for (const Case& c : cases) {
    // The corridor (sector 0) with a door (sector 1, tag 6) east of it behind a two-sided line of
    // type 1 tagged 6; the copy is the door alone, the corridor's side of that line open.
    FixtureLevel source = Rooms({{0, 0, 256, 256}, {256, 0, 384, 256}});
    LineDef& shared = source.lineDefs[2];  // the corridor's east wall, (256, 256) to (256, 0)
    source.lineDefs.erase(source.lineDefs.begin() + 4);  // the door's own west wall
    shared.flags = 4;
    shared.type = 1;
    shared.sectorTag = 6;
    shared.secondSideDef = 4;
    source.sideDefs[4].sector = 1;
    if (c.frontInside) {
      std::swap(shared.startVertex, shared.endVertex);
      std::swap(shared.firstSideDef, shared.secondSideDef);
    }
    source.sectors[1].lineDefTag = 6;
    Copy(source, ObjectKind::Sector, {1});
    InstallLevel(Rooms({{0, 0, 256, 256}}));
    ASSERT_EQ(PasteAt(320, 128), PasteRefusal::None) << c.name;
    FixtureLevel l = CurrentLevel();
    ExpectSound(l);
    ASSERT_EQ(l.lineDefs.size(), 4u + 3) << c.name;
    const LineDef& wall = l.lineDefs[2];
    EXPECT_EQ(wall.type, 1) << c.name;
    EXPECT_EQ(wall.flags, 4) << c.name;
    ASSERT_GE(wall.secondSideDef, 0) << c.name;
    // The fresh tag, the door sector's as well.
    EXPECT_EQ(wall.sectorTag, 1) << c.name;
    EXPECT_EQ(l.sectors[1].lineDefTag, 1) << c.name;
    EXPECT_EQ(l.sideDefs[wall.firstSideDef].sector, c.frontInside ? 1 : 0) << c.name;
    EXPECT_EQ(l.sideDefs[wall.secondSideDef].sector, c.frontInside ? 0 : 1) << c.name;
    EXPECT_EQ(l.vertexes[wall.startVertex].y, c.frontInside ? 0 : 256) << c.name;
  }
}

// A platform's open sides face the sector it lands in, with their own textures; outside every
// sector they go and the platform becomes a room of its own, walled with what the open sides showed.
TEST_F(Paste, APlatformsOpenSidesFaceTheSectorItLandsIn) {
  FixtureLevel level = PlatformRooms();
  Copy(level, ObjectKind::Sector, {1});
  ASSERT_EQ(copy.sideDefCount, 8);
  InstallLevel(level);
  ASSERT_EQ(PasteAt(1280, 256), PasteRefusal::None);
  FixtureLevel l = CurrentLevel();
  ExpectSound(l);
  ASSERT_EQ(l.sectors.size(), 4u);
  EXPECT_EQ(l.sectors[3].floorHeight, 32);
  for (size_t n = level.lineDefs.size(); n < l.lineDefs.size(); n++) {
    const LineDef& ld = l.lineDefs[n];
    ASSERT_GE(ld.secondSideDef, 0);
    EXPECT_EQ(ld.flags, 4);
    EXPECT_EQ(l.sideDefs[ld.firstSideDef].sector, 3);
    EXPECT_EQ(l.sideDefs[ld.secondSideDef].sector, 2);
    EXPECT_EQ(Name8(l.sideDefs[ld.secondSideDef].lowerTexture), "STEP1");
    EXPECT_EQ(l.sideDefs[ld.secondSideDef].yOffset, 16);
  }
  // Outside every sector.
  InstallLevel(level);
  ASSERT_EQ(PasteAt(4000, 256), PasteRefusal::None);
  l = CurrentLevel();
  ExpectSound(l);
  EXPECT_EQ(l.sideDefs.size(), level.sideDefs.size() + 4);
  for (size_t n = level.lineDefs.size(); n < l.lineDefs.size(); n++) {
    const LineDef& ld = l.lineDefs[n];
    EXPECT_EQ(ld.secondSideDef, -1);
    EXPECT_EQ(ld.flags, 1);
    EXPECT_EQ(l.sideDefs[ld.firstSideDef].sector, 3);
    // The wall takes the step's texture of the side that went.
    EXPECT_EQ(Name8(l.sideDefs[ld.firstSideDef].normalTexture), "STEP1");
  }
}

// A paste past the format's limits changes nothing.
TEST_F(Paste, RefusalsLeaveTheLevelAsItWas) {
  FixtureLevel full = Rooms({{0, 0, 256, 256}});
  for (int i = 0; (int)full.vertexes.size() < 32765; i++) full.vertexes.push_back({(int16_t)(-4000 - i % 100), 0});
  // Every tag in use, by linedefs and sectors together, with room for the copy's records.
  FixtureLevel tagged = Rooms({{0, 0, 256, 256}});
  for (int t = 1; t <= 16383; t++) tagged.lineDefs.push_back(MakeLineDef(0, 1, 1, 0, t, -1, -1));
  for (int t = 16384; t <= 32767; t++) tagged.sectors.push_back(MakeSector(0, 0, "F", "C", 0, 0, t));
  struct Case {
    const char* name;
    FixtureLevel level;
    int x;
    PasteRefusal refusal;
  } cases[] = {
      {"beyond the map's edge", Rooms({{0, 0, 256, 256}}), 32700, PasteRefusal::OutsideMap},
      {"too many vertexes", full, 1000, PasteRefusal::TooMany},
      {"every tag in use", tagged, 1000, PasteRefusal::NoFreeTags},
  };
  FixtureLevel source = Squares();
  for (const Case& c : cases) {
    Copy(source, ObjectKind::Sector, {1});
    InstallLevel(c.level);
    FixtureLevel before = CurrentLevel();
    EXPECT_EQ(PasteAt(c.x, 0), c.refusal) << c.name;
    FixtureLevel after = CurrentLevel();
    EXPECT_EQ(EncodeVertexes(after.vertexes), EncodeVertexes(before.vertexes)) << c.name;
    EXPECT_EQ(EncodeLineDefs(after.lineDefs), EncodeLineDefs(before.lineDefs)) << c.name;
    EXPECT_EQ(EncodeSideDefs(after.sideDefs), EncodeSideDefs(before.sideDefs)) << c.name;
    EXPECT_EQ(EncodeSectors(after.sectors), EncodeSectors(before.sectors)) << c.name;
    EXPECT_FALSE(LevelModified) << c.name;
  }
  FreeObjectCopy(&copy);
  EXPECT_EQ(PasteAt(0, 0), PasteRefusal::Empty);
}

// A file whose references or entries do not hold is refused whole.
TEST_F(Paste, DamagedCopyFilesAreRefused) {
  std::string dir = MakeTestDir("paste-damaged");
  Copy(Squares(), ObjectKind::Sector, {1});
  std::string good = dir + "/good.wad";
  ASSERT_TRUE(WriteObjectCopy(good.c_str(), &copy));
  std::vector<uint8_t> image = ReadBytes(good);
  // Where the entries lie: the directory's records in file order, THINGS first.
  auto entryStart = [&](int n) { return GetLE32(&image[GetLE32(&image[8]) + 16 * (n + 1)]); };
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"a linedef's end past the vertexes", [&](std::vector<uint8_t>& b) { PutLE16(&b[entryStart(1) + 2], 4); }},
      {"a linedef's sidedef past the sidedefs", [&](std::vector<uint8_t>& b) { PutLE16(&b[entryStart(1) + 10], 5); }},
      {"a sidedef's sector past the sectors", [&](std::vector<uint8_t>& b) { PutLE16(&b[entryStart(2) + 28], 1); }},
      {"LINEDEFS of part of a record",
       [&](std::vector<uint8_t>& b) { PutLE32(&b[GetLE32(&b[8]) + 16 * 2 + 4], 15); }},
      {"an entry beyond the file", [&](std::vector<uint8_t>& b) { PutLE32(&b[GetLE32(&b[8]) + 16 * 3], 100000); }},
      {"the directory beyond the file", [&](std::vector<uint8_t>& b) { PutLE32(&b[8], 100000); }},
      {"no WAD", [&](std::vector<uint8_t>& b) { memcpy(&b[0], "JUNK", 4); }},
      {"cut short", [&](std::vector<uint8_t>& b) { b.resize(8); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = image;
    c.damage(bytes);
    std::string path = dir + "/damaged.wad";
    WriteBytes(path, bytes);
    EXPECT_EQ(ReadObjectCopy(path.c_str(), &copy), CopyFileResult::Damaged) << c.name;
    EXPECT_TRUE(ObjectCopyIsEmpty(&copy)) << c.name;
  }
  EXPECT_EQ(ReadObjectCopy((dir + "/none.wad").c_str(), &copy), CopyFileResult::Missing);
}

// Cutting a sector takes its linedefs and vertexes along, but a wall it shares stays as the
// other room's wall; cutting linedefs takes the sector they bound.
TEST_F(Paste, CuttingRemovesWhatWasCopied) {
  InstallLevel(Squares());
  SelectionChain s = SelectionOf({1});
  RemoveCopiedObjects(ObjectKind::Sector, s, false);
  ClearSelection(&s);
  FixtureLevel l = CurrentLevel();
  ExpectSound(l);
  EXPECT_EQ(l.sectors.size(), 1u);
  EXPECT_EQ(l.vertexes.size(), 4u);
  ASSERT_EQ(l.lineDefs.size(), 4u);
  EXPECT_EQ(l.things.size(), 2u);
  const LineDef& wall = l.lineDefs[2];
  EXPECT_EQ(wall.secondSideDef, -1);
  EXPECT_EQ(wall.flags, 1);
  EXPECT_EQ(l.sideDefs[wall.firstSideDef].sector, 0);
  EXPECT_EQ(Name8(l.sideDefs[wall.firstSideDef].normalTexture), walltexture);

  InstallLevel(Squares());
  s = SelectionOf({4, 5, 6, 2});
  RemoveCopiedObjects(ObjectKind::LineDef, s, true);
  ClearSelection(&s);
  l = CurrentLevel();
  ExpectSound(l);
  EXPECT_EQ(l.sectors.size(), 1u);
  EXPECT_EQ(l.lineDefs.size(), 3u);
  EXPECT_EQ(l.things.size(), 1u);  // the thing in the room went with it
}

}  // namespace
