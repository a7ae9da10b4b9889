// Doors and lifts made from a sector, heights spread over a row of sectors,
// and the texture offsets lined up along a chain of sidedefs. The questions
// and notices run on the headless screen, one scripted key each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/options.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/align.h"
#include "objects/doors_lifts.h"
#include "picture_fixtures.h"
#include "platform/script.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace {

// Whether the box on the screen is a centred notice or question of one or two lines.
bool BoxShows(const std::string& line1, const char* line2 = nullptr, bool question = false) {
  int w = std::max<int>(question ? 46 : 30, (int)line1.size());
  if (line2) w = std::max<int>(w, (int)strlen(line2));
  int x = (ScreenRight - 8 * w - 22) / 2;
  int y = (ScreenBottom + (line2 ? 0 : 10) - 53) / 2;
  return dialogtest::TextShownAt(x + 10, y + 8, line1.c_str(), 15) &&
         (line2 == nullptr || dialogtest::TextShownAt(x + 10, y + 18, line2, 15));
}

// The operations on the headless screen, with the settings they read at known values.
class DoorsLifts : public testing::Test {
 protected:
  void SetUp() override {
    expert = 0;
    ReplaceTextSetting(&walltexture, "WALLTEX");
    ReplaceTextSetting(&uppertexture, "UPPERTEX");
  }
  void TearDown() override {
    if (screenOpen) dialogtest::StopHeadless();
    FreeLevel();
    ReleaseAllWads();
    expert = 0;
  }
  // Installs the level and opens the screen with keys for the dialogs to come.
  void Use(const FixtureLevel& level, const std::string& script = "") {
    if (screenOpen) dialogtest::StopHeadless();
    dialogtest::StartHeadless(script, false);
    screenOpen = true;
    InstallLevel(level);
  }
  bool screenOpen = false;
};

// The three texture names of a sidedef, upper, lower and normal.
std::vector<std::string> Textures(int sd) {
  RequireObjects({ObjectKind::SideDef});
  const SideDef& s = LevelSideDefs[sd];
  return {Name8(s.upperTexture), Name8(s.lowerTexture), Name8(s.normalTexture)};
}

// Start vertex, end vertex, flags, type, tag, first and second sidedef of a linedef.
std::vector<int> LineDefFields(int n) {
  RequireObjects({ObjectKind::LineDef});
  const LineDef& l = LevelLineDefs[n];
  return {l.startVertex, l.endVertex, l.flags, l.type, l.sectorTag, l.firstSideDef, l.secondSideDef};
}

using Names = std::vector<std::string>;
using Fields = std::vector<int>;

TEST_F(DoorsLifts, ADoorOfTwoSidesIsMadeWithoutAQuestion) {
  Use(DoorRooms());
  TurnSectorIntoDoor(1);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(dialogtest::BeepCount(), 0);
  // Linedef 3 already had its second side in the door: DOORSTON where the outer side had no texture.
  EXPECT_EQ(LineDefFields(3), (Fields{3, 4, 4, 1, 0, 3, 4}));
  EXPECT_EQ(Textures(3), (Names{"DOORSTON", "-", "-"}));
  EXPECT_EQ(Textures(4), (Names{"-", "-", "-"}));
  // Linedef 8 faced the door with its first side: turned round, its outer side's GRSTNPB goes up.
  EXPECT_EQ(LineDefFields(8), (Fields{8, 7, 4, 1, 0, 10, 9}));
  EXPECT_EQ(Textures(10), (Names{"GRSTNPB", "-", "-"}));
  EXPECT_EQ(Textures(9), (Names{"-", "-", "-"}));
  // The tracks: impassable and lower unpegged, METL2 where there was no texture.
  EXPECT_EQ(LineDefFields(6), (Fields{3, 7, 17, 0, 0, 7, -1}));
  EXPECT_EQ(Textures(7), (Names{"-", "-", "METL2"}));
  EXPECT_EQ(LineDefFields(7), (Fields{8, 4, 17, 0, 0, 8, -1}));
  EXPECT_EQ(Textures(8), (Names{"-", "-", "GRSTNPB"}));
  // Closed; the rooms are untouched.
  RequireObjects({ObjectKind::Sector});
  EXPECT_EQ(LevelSectors[1].ceilingHeight, 0);
  EXPECT_EQ(LevelSectors[1].lineDefTag, 0);
  EXPECT_EQ(LevelSectors[0].ceilingHeight, 128);
  EXPECT_EQ(LineDefFields(2), (Fields{2, 3, 1, 0, 0, 2, -1}));
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

TEST_F(DoorsLifts, DoorTexturesOnTheOuterSide) {
  // The outer side's upper and normal textures before and after.
  struct Case {
    const char* upper;
    const char* normal;
    Names after;
  } cases[] = {
      {"-", "GRSTNPB", {"GRSTNPB", "-", "-"}},
      {"-", "-", {"DOORSTON", "-", "-"}},
      {"BRICK1", "GRSTNPB", {"BRICK1", "-", "-"}},
      {"BRICK1", "-", {"BRICK1", "-", "-"}},
      {"-", "ABCDEFGH", {"ABCDEFGH", "-", "-"}},  // eight characters, no terminator
  };
  for (const Case& c : cases) {
    FixtureLevel l = DoorRooms();
    memcpy(l.sideDefs[3].upperTexture, std::string(c.upper).append(8, '\0').data(), 8);
    memcpy(l.sideDefs[3].normalTexture, std::string(c.normal).append(8, '\0').data(), 8);
    Use(l);
    TurnSectorIntoDoor(1);
    EXPECT_EQ(Textures(3), c.after) << c.upper << " " << c.normal;
  }
}

TEST_F(DoorsLifts, ADoorOfThreeSidesIsMadeAfterTheQuestion) {
  // The north track becomes a third door side, towards room A.
  FixtureLevel l = DoorRooms();
  l.lineDefs[6].secondSideDef = 16;
  l.lineDefs[6].flags = 4;
  l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
  struct Case {
    const char* what;
    const char* script;
    bool expertOn, made;
  } cases[] = {
      {"answered y", "key y\n", false, true},
      {"answered Y", "key Y\n", false, true},
      {"answered n", "key n\n", false, false},
      {"Esc", "key Esc\n", false, false},
      {"expert", "", true, true},
  };
  for (const Case& c : cases) {
    Use(l, c.script);
    expert = c.expertOn;
    TurnSectorIntoDoor(1);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    if (!c.expertOn) {
      EXPECT_TRUE(BoxShows("The door will have more than two sides.", "Do you still want to create it?", true))
          << c.what;
    }
    EXPECT_EQ(dialogtest::BeepCount(), 0) << c.what;
    RequireObjects({ObjectKind::Sector});
    EXPECT_EQ(LevelSectors[1].ceilingHeight, c.made ? 0 : 128) << c.what;
    EXPECT_EQ(LevelModified, c.made) << c.what;
    // Linedef 6 had its first side in the door: turned round, a door side of type 1.
    EXPECT_EQ(LineDefFields(6), c.made ? (Fields{7, 3, 4, 1, 0, 16, 7}) : (Fields{3, 7, 4, 0, 0, 7, 16})) << c.what;
    if (c.made) {
      EXPECT_EQ(Textures(16), (Names{"DOORSTON", "-", "-"})) << c.what;
    }
  }
}

TEST_F(DoorsLifts, ADoorNeedsTwoSides) {
  struct Case {
    const char* what;
    int sector;
  } cases[] = {{"room A has one two-sided linedef", 0}, {"a sector of no linedef", 3}};
  for (const Case& c : cases) {
    FixtureLevel l = DoorRooms();
    l.sectors.push_back(MakeSector(0, 128, "FLAT1", "FLAT1", 160, 0, 0));
    Use(l, "key Space\n");
    TurnSectorIntoDoor((int16_t)c.sector);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(dialogtest::BeepCount(), 1) << c.what;
    EXPECT_TRUE(BoxShows("The door must be connected to two other Sectors.")) << c.what;
    EXPECT_FALSE(LevelModified) << c.what;
    EXPECT_EQ(CurrentLevel().lineDefs.size(), l.lineDefs.size());
    EXPECT_EQ(LineDefFields(3), (Fields{3, 4, 4, 0, 0, 3, 4})) << c.what;
  }
  // A sector number beyond the level changes nothing and asks nothing.
  Use(DoorRooms());
  TurnSectorIntoDoor(3);
  TurnSectorIntoDoor(-1);
  EXPECT_FALSE(LevelModified);
}

TEST_F(DoorsLifts, ALiftRisesToItsHighestNeighbour) {
  Use(LiftRooms());
  TurnSectorIntoLift(1);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(dialogtest::BeepCount(), 0);
  RequireObjects({ObjectKind::Sector});
  EXPECT_EQ(LevelSectors[1].floorHeight, 64);
  EXPECT_EQ(LevelSectors[1].ceilingHeight, 120);
  EXPECT_EQ(LevelSectors[1].lineDefTag, 1);
  // Towards the floor at 0: type 62, the lift side without a lower texture, METL2 outside.
  EXPECT_EQ(LineDefFields(3), (Fields{3, 4, 4, 62, 1, 3, 4}));
  EXPECT_EQ(Textures(3), (Names{"GRSTNPB", "METL2", "-"}));
  EXPECT_EQ(Textures(4), (Names{"-", "-", "-"}));
  // Towards the floor at 64: turned round twice (once to face the lift, once as the walk-over
  // side), type 88; the lift side gets METL2 below, the outer side's GRSTNPB moves down.
  EXPECT_EQ(LineDefFields(8), (Fields{7, 8, 4, 88, 1, 9, 10}));
  EXPECT_EQ(Textures(9), (Names{"-", "METL2", "-"}));
  EXPECT_EQ(Textures(10), (Names{"GRSTNPB", "GRSTNPB", "-"}));
  // The walls: impassable, the wall texture where there was none.
  EXPECT_EQ(LineDefFields(6), (Fields{3, 7, 1, 0, 0, 7, -1}));
  EXPECT_EQ(Textures(7), (Names{"-", "-", "WALLTEX"}));
  EXPECT_EQ(Textures(8), (Names{"-", "-", "GRSTNPB"}));
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

TEST_F(DoorsLifts, LiftHeightsTagsAndUpperTextures) {
  struct Case {
    const char* what;
    int liftFloor, liftCeiling, ceilingA;
    std::vector<int> usedTags;  // linedef tags of rooms A's walls
    int floor, ceiling, tag;
    const char* upperInside;  // sidedef 4's upper texture afterwards
  } cases[] = {
      {"the edge case", 0, 72, 192, {}, 64, 120, 1, "-"},
      {"heights above the neighbours' stay", 80, 300, 192, {}, 80, 300, 1, "UPPERTEX"},
      {"the first free tag", 0, 72, 192, {1, 2, 4}, 64, 120, 3, "-"},
      {"a neighbour's ceiling below the lift's", 0, 72, 100, {}, 64, 120, 1, "UPPERTEX"},
  };
  for (const Case& c : cases) {
    FixtureLevel l = LiftRooms();
    l.sectors[1].floorHeight = (int16_t)c.liftFloor;
    l.sectors[1].ceilingHeight = (int16_t)c.liftCeiling;
    l.sectors[0].ceilingHeight = (int16_t)c.ceilingA;
    for (size_t i = 0; i < c.usedTags.size(); i++) l.lineDefs[i].sectorTag = (int16_t)c.usedTags[i];
    Use(l);
    TurnSectorIntoLift(1);
    RequireObjects({ObjectKind::Sector, ObjectKind::LineDef});
    EXPECT_EQ(LevelSectors[1].floorHeight, c.floor) << c.what;
    EXPECT_EQ(LevelSectors[1].ceilingHeight, c.ceiling) << c.what;
    EXPECT_EQ(LevelSectors[1].lineDefTag, c.tag) << c.what;
    EXPECT_EQ(LevelLineDefs[3].sectorTag, c.tag) << c.what;
    EXPECT_EQ(LevelLineDefs[8].sectorTag, c.tag) << c.what;
    EXPECT_EQ(Textures(4)[0], c.upperInside) << c.what;
  }
}

TEST_F(DoorsLifts, ALiftCeilingStaysWithinSixteenBits) {
  // 56 above a neighbour's floor at 32,750 would wrap round to the bottom of the range.
  FixtureLevel l = LiftRooms();
  l.sectors[2].floorHeight = 32750;
  l.sectors[2].ceilingHeight = 32767;
  Use(l);
  TurnSectorIntoLift(1);
  RequireObjects({ObjectKind::Sector});
  EXPECT_EQ(LevelSectors[1].floorHeight, 32750);
  EXPECT_EQ(LevelSectors[1].ceilingHeight, 32767);
}

TEST_F(DoorsLifts, ALiftNeedsANeighbour) {
  // A room by itself, and a sector whose only two-sided linedef has both sides in it.
  FixtureLevel inner = SquareRoom();
  inner.lineDefs[0].secondSideDef = 0;
  for (const FixtureLevel& l : {SquareRoom(), inner}) {
    Use(l, "key Space\n");
    TurnSectorIntoLift(0);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    EXPECT_EQ(dialogtest::BeepCount(), 1);
    EXPECT_TRUE(BoxShows("The lift must be connected to at least one other Sector."));
    EXPECT_FALSE(LevelModified);
    RequireObjects({ObjectKind::Sector});
    EXPECT_EQ(LevelSectors[0].lineDefTag, 0);
  }
}

TEST_F(DoorsLifts, ReferencesToMissingObjectsAreLeftAlone) {
  // A linedef whose second sidedef does not exist is no door side, and a sidedef facing a
  // sector that does not exist is no neighbour.
  FixtureLevel l = LiftRooms();
  l.lineDefs[8].secondSideDef = 99;
  l.sideDefs[3].sector = 50;
  Use(l, "key Space\n");
  TurnSectorIntoLift(1);
  EXPECT_EQ(dialogtest::BeepCount(), 1);
  EXPECT_FALSE(LevelModified);
  Use(l, "key Space\n");
  TurnSectorIntoDoor(1);
  EXPECT_EQ(dialogtest::BeepCount(), 1);
  EXPECT_FALSE(LevelModified);
}

// Sectors with the given floors; each ceiling is its floor + 100.
FixtureLevel Sectors(const std::vector<int>& floors) {
  FixtureLevel l;
  for (int f : floors) l.sectors.push_back(MakeSector(f, f + 100, "FLOOR10", "FLOOR12", 160, 0, 0));
  return l;
}

std::vector<int> Floors() {
  RequireObjects({ObjectKind::Sector});
  std::vector<int> v;
  for (int i = 0; i < SectorCount; i++) v.push_back(LevelSectors[i].floorHeight);
  return v;
}

TEST(DistributeHeights, RunFromTheSectorSelectedLastToTheOneSelectedFirst) {
  struct Case {
    const char* what;
    std::vector<int> floors;
    std::vector<int> selected;  // in the order of marking
    std::vector<int> after;
    bool modified;
  } cases[] = {
      // The list runs from sector 3 (selected last) to sector 0.
      {"four in order", {0, 0, 0, 90}, {0, 1, 2, 3}, {0, 30, 60, 90}, true},
      {"quotients truncate toward zero", {-10, 5, 5, 0}, {0, 1, 2, 3}, {-10, -6, -3, 0}, true},
      {"marked in another order", {10, 0, 40, 0}, {2, 1, 3, 0}, {10, 30, 40, 20}, true},
      {"two are too few", {0, 90}, {0, 1}, {0, 90}, false},
      {"a number beyond the sectors changes nothing", {0, 0, 90}, {0, 1, 7}, {0, 0, 90}, false},
  };
  for (const Case& c : cases) {
    InstallLevel(Sectors(c.floors));
    SelectionChain list = nullptr;
    for (int n : c.selected) SelectObject(&list, (int16_t)n);
    DistributeFloorHeights(list);
    EXPECT_EQ(Floors(), c.after) << c.what;
    EXPECT_EQ(LevelModified, c.modified) << c.what;
    ClearSelection(&list);
    FreeLevel();
  }
}

TEST(DistributeHeights, CeilingsApartFromFloors) {
  InstallLevel(Sectors({0, 0, 0}));
  SelectionChain list = nullptr;
  for (int16_t n : {0, 1, 2}) SelectObject(&list, n);
  RequireObjects({ObjectKind::Sector});
  LevelSectors[2].ceilingHeight = 300;
  DistributeCeilingHeights(list);
  RequireObjects({ObjectKind::Sector});
  EXPECT_EQ(LevelSectors[0].ceilingHeight, 100);
  EXPECT_EQ(LevelSectors[1].ceilingHeight, 200);
  EXPECT_EQ(LevelSectors[2].ceilingHeight, 300);
  EXPECT_EQ(Floors(), (std::vector<int>{0, 0, 0}));
  ClearSelection(&list);
  FreeLevel();
}

TEST(AlignSideDefsY, OffsetsFollowTheFirstSideDefsReferenceHeight) {
  // Sector 0: floor 0, ceiling 128; sector 1: floor 0, ceiling 328. Sidedef 0 faces sector 0 and
  // sidedef 1 sector 1 on one-sided linedefs; linedef 2 faces sector 1 with sidedef 2 and sector 0
  // with sidedef 3, whose ceiling lies between sector 1's floor and ceiling.
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 64}, {64, 64}};
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0), MakeSector(0, 328, "FLOOR10", "FLOOR12", 160, 0, 0)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1), MakeLineDef(2, 0, 4, 0, 0, 2, 3)};
  for (int s : {0, 1, 1, 0}) l.sideDefs.push_back(MakeSideDef(5, 7, "-", "-", "-", s));
  InstallLevel(l);
  EXPECT_EQ(SideDefReferenceHeight(0), 128);
  EXPECT_EQ(SideDefReferenceHeight(1), 328);
  EXPECT_EQ(SideDefReferenceHeight(2), 128);
  EXPECT_EQ(SideDefReferenceHeight(99), 0);
  SelectionChain list = nullptr;
  for (int16_t n : {2, 1, 0}) SelectObject(&list, n);  // sidedef 0 at the head
  AlignSideDefsY(&list);
  EXPECT_EQ(list, nullptr);
  RequireObjects({ObjectKind::SideDef});
  EXPECT_EQ(LevelSideDefs[0].yOffset, 0);
  EXPECT_EQ(LevelSideDefs[1].yOffset, -72);  // 128 - 328 = -200, remainder -72
  EXPECT_EQ(LevelSideDefs[2].yOffset, 0);
  EXPECT_EQ(LevelSideDefs[3].yOffset, 7);
  EXPECT_EQ(LevelSideDefs[0].xOffset, 5);
  EXPECT_TRUE(LevelModified);
  FreeLevel();
}

// A chain of three linedefs of lengths 48, 40 and 48, 0 -> 1 -> 2 -> 3, each with two sidedefs
// (0..2 first, 3..5 second) of the given texture and x offset 7; vertex 4 lies apart.
FixtureLevel Chain(const char* texture) {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {48, 0}, {48, 40}, {0, 40}, {500, 500}};
  l.lineDefs = {MakeLineDef(0, 1, 4, 0, 0, 0, 3), MakeLineDef(1, 2, 4, 0, 0, 1, 4), MakeLineDef(2, 3, 4, 0, 0, 2, 5)};
  for (int i = 0; i < 6; i++) l.sideDefs.push_back(MakeSideDef(7, 0, "-", "-", texture, 0));
  l.sectors = {MakeSector(0, 128, "F", "C", 255, 0, 0)};
  return l;
}

std::vector<int> XOffsets() {
  RequireObjects({ObjectKind::SideDef});
  std::vector<int> v;
  for (int i = 0; i < SideDefCount; i++) v.push_back(LevelSideDefs[i].xOffset);
  return v;
}

class AlignX : public DoorsLifts {
 protected:
  void SetUp() override {
    DoorsLifts::SetUp();
    std::string dir = MakeTestDir("align-x");
    RemoveTestDirIfAllPass(dir);
    std::string wad = dir + "/main.wad";
    WriteWadFile(wad, "IWAD",
                 {{"TEXTURE1", EncodeTextures({{"W64", 64, 128, {}}, {"W32", 32, 128, {}}, {"W0", 0, 128, {}}})}});
    testing::internal::CaptureStdout();
    LoadMainWad(wad.c_str());
    testing::internal::GetCapturedStdout();
  }
  // The sidedefs of linedefs 0, 1 and 2, selected in that order, as the menu lists them: from
  // the linedef selected first, its second sidedef before its first.
  static SelectionChain Sides() { return SelectionOf({2, 5, 1, 4, 0, 3}); }
};

TEST_F(AlignX, OffsetsRunOnAlongTheChain) {
  struct Case {
    const char* what;
    const char* texture;
    const char* script;
    std::vector<int> offsets;
  } cases[] = {
      {"first sides", "W64", "key 1\n", {0, 48, 24, 7, 7, 7}},
      {"first sides, initial offset", "W64", "key 2\ntype 10\nkey Enter\n", {10, 58, 34, 7, 7, 7}},
      {"first sides, no checking", "W64", "key 3\n", {0, 48, 24, 7, 7, 7}},
      {"first sides, no checking, initial offset 64", "W64", "key 4\ntype 64\nkey Enter\n", {64, 48, 24, 7, 7, 7}},
      {"second sides", "W64", "key 5\n", {7, 7, 7, 0, 48, 24}},
      {"second sides, initial offset", "W64", "key 6\ntype 20\nkey Enter\n", {7, 7, 7, 20, 4, 44}},
      {"second sides, no checking", "W64", "key 7\n", {7, 7, 7, 0, 48, 24}},
      {"second sides, no checking, initial offset", "W64", "key 8\ntype 1\nkey Enter\n", {7, 7, 7, 1, 49, 25}},
      {"a narrower texture", "W32", "key 1\n", {0, 16, 24, 7, 7, 7}},
      {"a texture of unknown width", "NOSUCH", "key 1\n", {0, 0, 0, 7, 7, 7}},
      {"a texture of width 0", "W0", "key 1\n", {0, 0, 0, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    Use(Chain(c.texture), c.script);
    SelectionChain list = Sides();
    AlignSideDefsX(&list);
    EXPECT_EQ(list, nullptr) << c.what;
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(dialogtest::BeepCount(), 0) << c.what;
    EXPECT_EQ(XOffsets(), c.offsets) << c.what;
    EXPECT_TRUE(LevelModified) << c.what;
  }
}

TEST_F(AlignX, TheMenuAndTheInitialOffsetBox) {
  Use(Chain("W64"), "key 2\nkey Enter\n");
  SelectionChain list = Sides();
  // The menu at (250, 110) with its title, then the box; snapshots are taken before each key.
  ScriptLoadText(("snap " + dialogtest::DialogTestDir() + "/align_menu.png\nkey 2\nsnap " +
                  dialogtest::DialogTestDir() + "/align_offset.png\ntype 5\nkey Enter\n")
                     .c_str());
  AlignSideDefsX(&list);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(XOffsets(), (std::vector<int>{5, 53, 29, 7, 7, 7}));
  // What the screen shows last: the box over the menu.
  int x = (639 - (38 * 8 + 25)) / 2, y = (479 - 55) / 2;
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 8, "Enter initial offset between 0 and 64:", 15));
  // The menu of 47 columns does not fit at x = 250: it moves left to end at the edge of the screen.
  int menuX = 639 - (47 * 8 + 53);
  EXPECT_TRUE(dialogtest::TextShownAt(menuX + 10, 118, "Aligning textures 'X' menu:", 14));
  EXPECT_TRUE(dialogtest::TextShownAt(menuX + 26, 126 + 8, "-  SideDef 1,  Check for identical textures.     ", 0));
  EXPECT_TRUE(dialogtest::TextShownAt(menuX + 26, 126 + 78, "-  SideDef 2, As above, but with inital offset. ", 0));
}

TEST_F(AlignX, NothingChangesWhenTheAlignmentIsAbandoned) {
  struct Case {
    const char* what;
    const char* texture;
    const char* script;
    int beeps;
  } cases[] = {
      {"menu dismissed", "W64", "key Esc\n", 0},
      {"Esc in the offset box", "W64", "key 2\ntype 12\nkey Esc\n", 0},
      {"an offset beyond the width is refused", "W64", "key 2\ntype 65\nkey Enter\nkey Esc\n", 1},
      {"no offset fits a texture of unknown width", "NOSUCH", "key 2\nkey Enter\nkey Esc\n", 1},
      {"an arrow key ends the field but not the box", "W64", "key 2\nkey Down\nkey Esc\n", 1},
  };
  for (const Case& c : cases) {
    Use(Chain(c.texture), c.script);
    SelectionChain list = Sides();
    AlignSideDefsX(&list);
    EXPECT_EQ(list, nullptr) << c.what;
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(dialogtest::BeepCount(), c.beeps) << c.what;
    EXPECT_EQ(XOffsets(), (std::vector<int>{7, 7, 7, 7, 7, 7})) << c.what;
    EXPECT_FALSE(LevelModified) << c.what;
  }
}

TEST_F(AlignX, TheChainStopsWithAMessage) {
  struct Case {
    const char* what;
    std::function<void(FixtureLevel&)> change;
    const char* message;
    std::vector<int> offsets;
    bool modified;
  } cases[] = {
      {"no reference texture", [](FixtureLevel& l) { strncpy(l.sideDefs[0].normalTexture, "-", 8); },
       "No texture for SideDef #0.", {7, 7, 7, 7, 7, 7}, false},
      {"a texture that differs", [](FixtureLevel& l) { strncpy(l.sideDefs[1].normalTexture, "W32", 8); },
       "No texture for SideDef #1.", {0, 7, 7, 7, 7, 7}, true},
      {"case matters", [](FixtureLevel& l) { strncpy(l.sideDefs[2].normalTexture, "w64", 8); },
       "No texture for SideDef #2.", {0, 48, 7, 7, 7, 7}, true},
      {"a gap", [](FixtureLevel& l) { l.lineDefs[2].startVertex = 4; },
       "LineDef #2 is not contiguous with the previous LineDef, please reselect.", {0, 48, 7, 7, 7, 7}, true},
  };
  for (const Case& c : cases) {
    FixtureLevel l = Chain("W64");
    c.change(l);
    Use(l, "key 1\nkey Space\n");
    SelectionChain list = Sides();
    AlignSideDefsX(&list);
    EXPECT_EQ(list, nullptr) << c.what;
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(dialogtest::BeepCount(), 1) << c.what;
    EXPECT_TRUE(BoxShows(c.message)) << c.what;
    EXPECT_EQ(XOffsets(), c.offsets) << c.what;
    EXPECT_EQ(LevelModified, c.modified) << c.what;
  }
}

TEST_F(AlignX, SidedefsOfTheOtherSideAreSkipped) {
  // Only second sides listed while the first sides are followed: nothing to align.
  Use(Chain("W64"), "key 1\n");
  SelectionChain list = SelectionOf({5, 4, 3});
  AlignSideDefsX(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(XOffsets(), (std::vector<int>{7, 7, 7, 7, 7, 7}));
  EXPECT_FALSE(LevelModified);
  // A sidedef that no linedef uses, and a number beyond the sidedefs, are skipped too.
  FixtureLevel l = Chain("W64");
  l.sideDefs.push_back(MakeSideDef(7, 0, "-", "-", "W64", 0));
  Use(l, "key 1\n");
  list = SelectionOf({2, 1, 0, 99, 6});
  AlignSideDefsX(&list);
  EXPECT_EQ(XOffsets(), (std::vector<int>{0, 48, 24, 7, 7, 7, 7}));
}

}  // namespace

namespace {

// The level records as bytes, for comparing two runs.
std::vector<uint8_t> LevelBytes() {
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  FixtureLevel l = CurrentLevel();
  std::vector<uint8_t> bytes = EncodeLineDefs(l.lineDefs);
  for (const std::vector<uint8_t>& part : {EncodeSideDefs(l.sideDefs), EncodeSectors(l.sectors), EncodeVertexes(l.vertexes)})
    bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

}  // namespace

TEST_F(AlignX, DoorsLiftsAndAlignmentBringBackTheArraysTheyUse) {
  // With every array written out to a temporary file first, each gives the same level.
  struct Case {
    const char* what;
    FixtureLevel level;
    const char* script;
    std::function<void()> run;
  } cases[] = {
      {"door", DoorRooms(), "", [] { TurnSectorIntoDoor(1); }},
      {"lift", LiftRooms(), "", [] { TurnSectorIntoLift(1); }},
      {"x alignment", Chain("W64"), "key 6\ntype 10\nkey Enter\n",
       [] {
         SelectionChain list = Sides();
         AlignSideDefsX(&list);
       }},
  };
  std::string dir = MakeTestDir("doors-swapped");
  RemoveTestDirIfAllPass(dir);
  setenv("TMP", dir.c_str(), 1);
  for (const Case& c : cases) {
    Use(c.level, c.script);
    c.run();
    std::vector<uint8_t> inMemory = LevelBytes();
    Use(c.level, c.script);
    RequireObjects({});
    EvictAllArrays();
    ASSERT_EQ(LevelLineDefs, nullptr);
    c.run();
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(LevelBytes(), inMemory) << c.what;
  }
  unsetenv("TMP");
}
