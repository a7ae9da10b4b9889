// Stairs and hidden stairs from the shapes menu (F9 inside a Sector): the
// steps' geometry, heights, textures and tags, the questions and refusals,
// the level checks, and end to end on Freedoom, saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands_support.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/level_checks.h"
#include "editor/undo.h"
#include "editor_support.h"
#include "level/level.h"
#include "objects/lookup.h"
#include "objects/stairs.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "base/options.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

using namespace commandtest;

char WallA[] = "-", WallB[] = "GRSTNPB", WallC[] = "STEP1", WallD[] = "WOODWL";
char* Walls[] = {WallA, WallB, WallC, WallD};
char FlatA[] = "FLAT1", FlatB[] = "FLOOR10", FlatC[] = "FLOOR12";
char* Flats[] = {FlatA, FlatB, FlatC};

// A room 0..512 square, floor FLOOR10 at 16, ceiling FLOOR12 at 144, light 144, with a player start.
FixtureLevel Room() {
  FixtureLevel room = SquareRoom(0, 0, 512);
  room.sectors[0] = MakeSector(16, 144, "FLOOR10", "FLOOR12", 144, 0, 0);
  for (SideDef& s : room.sideDefs) memcpy(s.normalTexture, "GRSTNPB\0", 8);
  return room;
}

class Stairs : public EditorCommands {
 protected:
  void SetUp() override {
    EditorCommands::SetUp();
    UseNameLists(Walls, 4, Flats, 3);
    ReplaceTextSetting(&uppertexture, "WOODWL");
    ReplaceTextSetting(&lowertexture, "STEP1");
    ReplaceTextSetting(&floortexture, "FLAT1");
    ReplaceTextSetting(&ceiltexture, "FLOOR12");
    Use(Room());
  }
  void TearDown() override {
    RestoreNameLists();
    ReplaceTextSetting(&uppertexture, "CTYSTCI1");
    ReplaceTextSetting(&lowertexture, "WOODWL");
    ReplaceTextSetting(&floortexture, "FLOOR10");
    ReplaceTextSetting(&ceiltexture, "FLOOR12");
    EditorCommands::TearDown();
  }
};

// The centre of a sector's vertexes (its linedefs' ends), for where a step lies.
void SectorCentre(const FixtureLevel& l, int s, int* x, int* y) {
  long sx = 0, sy = 0, n = 0;
  for (const LineDef& ld : l.lineDefs)
    for (int side : {ld.firstSideDef, ld.secondSideDef})
      if (side >= 0 && l.sideDefs[side].sector == s)
        for (int v : {ld.startVertex, ld.endVertex}) {
          sx += l.vertexes[v].x;
          sy += l.vertexes[v].y;
          n++;
        }
  *x = n ? (int)(sx / n) : 0;
  *y = n ? (int)(sy / n) : 0;
}

// Every new linedef is two-sided and has the step it bounds on its first side, on its right going
// from start to end; between two steps that is the lower one.
void ExpectStepLines(const FixtureLevel& l, int firstLine, int firstStep, int steps) {
  for (int n = firstLine; n < (int)l.lineDefs.size(); n++) {
    const LineDef& ld = l.lineDefs[n];
    EXPECT_EQ(ld.flags, 4) << n;
    ASSERT_GE(ld.firstSideDef, 0);
    ASSERT_GE(ld.secondSideDef, 0);
    const SideDef &front = l.sideDefs[ld.firstSideDef], &back = l.sideDefs[ld.secondSideDef];
    EXPECT_GE(front.sector, firstStep) << n;
    EXPECT_TRUE(back.sector == 0 || back.sector == front.sector + 1) << n;
    // The front sector's centre is on the right of the line.
    int cx, cy;
    SectorCentre(l, front.sector, &cx, &cy);
    const Vertex &a = l.vertexes[ld.startVertex], &b = l.vertexes[ld.endVertex];
    long cross = (long)(b.x - a.x) * (cy - a.y) - (long)(b.y - a.y) * (cx - a.x);
    EXPECT_LT(cross, 0) << n;
    for (const SideDef* s : {&front, &back}) {
      EXPECT_EQ(Name8(s->upperTexture), "WOODWL") << n;
      EXPECT_EQ(Name8(s->lowerTexture), "STEP1") << n;
      EXPECT_EQ(Name8(s->normalTexture), "-") << n;
    }
  }
  EXPECT_EQ((int)l.lineDefs.size() - firstLine, 3 * steps + 1);
}

// Eight steps of 8 by 32 by 64 going north, centred on the point: each a sector of its own with the
// surrounding floor plus its number of heights, the default flats and the surrounding light.
TEST_F(Stairs, DefaultFlightGoingNorth) {
  StairPlan plan = {8, 8, 32, 64, StairDirection::North, false};
  ASSERT_EQ(BuildStairs(256, 256, 0, plan), StairsRefusal::None);
  FixtureLevel l = CurrentLevel();
  ASSERT_EQ(l.vertexes.size(), 4u + 18);
  ASSERT_EQ(l.sectors.size(), 1u + 8);
  EXPECT_EQ(l.sideDefs.size(), 4u + 2 * 25);
  // The left side from the near end, then the right side: x 224 and 288, y 128 to 384.
  for (int k = 0; k <= 8; k++) {
    EXPECT_EQ(l.vertexes[4 + k].x, 224);
    EXPECT_EQ(l.vertexes[4 + k].y, 128 + 32 * k);
    EXPECT_EQ(l.vertexes[13 + k].x, 288);
    EXPECT_EQ(l.vertexes[13 + k].y, 128 + 32 * k);
  }
  for (int i = 1; i <= 8; i++) {
    const Sector& s = l.sectors[i];
    EXPECT_EQ(s.floorHeight, 16 + 8 * i) << i;
    EXPECT_EQ(s.ceilingHeight, std::max(144, 16 + 8 * i + 56)) << i;
    EXPECT_EQ(Name8(s.floorTexture), "FLAT1");
    EXPECT_EQ(Name8(s.ceilingTexture), "FLOOR12");
    EXPECT_EQ(s.lightLevel, 144);
    EXPECT_EQ(s.lineDefTag, 0);
    int cx, cy;
    SectorCentre(l, i, &cx, &cy);
    EXPECT_EQ(cx, 256);
    EXPECT_EQ(cy, 128 + 32 * i - 16);
  }
  ExpectStepLines(l, 4, 1, 8);
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

// Each direction lays the steps out its way; a negative height goes down, and odd sizes are taken
// down to multiples of 8.
TEST_F(Stairs, DirectionsHeightsAndSizes) {
  struct Case {
    StairDirection direction;
    int dx, dy;
  } cases[] = {{StairDirection::North, 0, 1}, {StairDirection::East, 1, 0},
               {StairDirection::South, 0, -1}, {StairDirection::West, -1, 0}};
  for (const Case& c : cases) {
    Use(Room());
    StairPlan plan = {3, -12, 45, 70, c.direction, false};
    ASSERT_EQ(BuildStairs(256, 256, 0, plan), StairsRefusal::None);
    FixtureLevel l = CurrentLevel();
    ASSERT_EQ(l.sectors.size(), 4u);
    int px = 0, py = 0;
    for (int i = 1; i <= 3; i++) {
      EXPECT_EQ(l.sectors[i].floorHeight, 16 - 12 * i);
      EXPECT_EQ(l.sectors[i].ceilingHeight, 144);
      int cx, cy;
      SectorCentre(l, i, &cx, &cy);
      if (i > 1) {  // 40 units on from the step before, along the direction
        EXPECT_EQ(cx - px, 40 * c.dx) << (int)c.direction;
        EXPECT_EQ(cy - py, 40 * c.dy) << (int)c.direction;
      }
      px = cx;
      py = cy;
    }
    int minX = 512, maxX = 0, minY = 512, maxY = 0;
    for (size_t v = 4; v < l.vertexes.size(); v++) {
      minX = std::min<int>(minX, l.vertexes[v].x);
      maxX = std::max<int>(maxX, l.vertexes[v].x);
      minY = std::min<int>(minY, l.vertexes[v].y);
      maxY = std::max<int>(maxY, l.vertexes[v].y);
    }
    EXPECT_EQ(c.dx ? maxX - minX : maxY - minY, 120) << (int)c.direction;  // 3 steps of 40
    EXPECT_EQ(c.dx ? maxY - minY : maxX - minX, 64) << (int)c.direction;   // 70 taken down to 64
    ExpectStepLines(l, 4, 1, 3);
  }
}

// Hidden stairs: every step at the surrounding floor, the first with the first free tag, all on a
// flat the surrounding sector does not have (the default floor, or when the room has that one, the
// first other flat of the list).
TEST_F(Stairs, HiddenStairsAreReadyToBeRaised) {
  FixtureLevel tagged = Room();
  tagged.lineDefs[0].sectorTag = 1;
  for (const char* roomFloor : {"FLOOR10", "FLAT1"}) {
    FixtureLevel room = tagged;
    memcpy(room.sectors[0].floorTexture, roomFloor, strlen(roomFloor) + 1);
    Use(room);
    StairPlan plan = {5, 99, 32, 64, StairDirection::East, true};
    ASSERT_EQ(BuildStairs(256, 256, 0, plan), StairsRefusal::None);
    FixtureLevel l = CurrentLevel();
    ASSERT_EQ(l.sectors.size(), 6u);
    std::string flat = std::string(roomFloor) == "FLAT1" ? "FLOOR10" : "FLAT1";
    for (int i = 1; i <= 5; i++) {
      EXPECT_EQ(l.sectors[i].floorHeight, 16) << i;
      EXPECT_EQ(Name8(l.sectors[i].floorTexture), flat) << roomFloor;
      EXPECT_EQ(l.sectors[i].lineDefTag, i == 1 ? 2 : 0) << i;
    }
    ExpectStepLines(l, 4, 1, 5);
  }
}

// Stairs that a wall of the level would cross, or that leave the map, are refused and add nothing.
TEST_F(Stairs, RefusedWhereTheyDoNotFit) {
  StairPlan plan = {8, 8, 32, 64, StairDirection::North, false};
  EXPECT_EQ(BuildStairs(256, 500, 0, plan), StairsRefusal::Crossing);
  EXPECT_EQ(BuildStairs(480, 256, 0, {2, 8, 32, 64, StairDirection::East, false}), StairsRefusal::Crossing);
  EXPECT_EQ(BuildStairs(256, 32700, 0, plan), StairsRefusal::NoRoom);
  EXPECT_EQ(CurrentLevel().lineDefs.size(), 4u);
  EXPECT_EQ(CurrentLevel().sectors.size(), 1u);
  EXPECT_FALSE(LevelModified);
}

// The level checks find nothing to report about either kind of stairs.
TEST_F(Stairs, TheLevelChecksFindNothingToReport) {
  for (bool hidden : {false, true}) {
    Use(Room(), "key Esc\nkey Esc\nkey Esc\nkey Esc\n");
    ASSERT_EQ(BuildStairs(256, 256, 0, {8, 16, 32, 64, StairDirection::West, hidden}), StairsRefusal::None);
    ASSERT_EQ(BuildStairs(96, 96, 0, {3, -8, 16, 48, StairDirection::South, hidden}), StairsRefusal::None);
    for (void (*check)() : {VerifySectorsClosed, VerifyCrossReferences, VerifyMissingTextures, VerifyTextureNames})
      check();
    EXPECT_EQ(ScriptActionsLeft(), 4) << hidden;
    EXPECT_EQ(Beeps(), 0) << hidden;
  }
}

// F9 inside the room: Stairs with every default taken with Enter, then with given values; Esc at
// any question adds nothing. The new linedefs are selected in LineDefs mode.
TEST_F(Stairs, TheShapesMenuAsksForTheStairs) {
  Use(Room(), "key 3\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n");
  CentreViewOn(256, 256);
  Press(KeyF9);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  FixtureLevel l = CurrentLevel();
  ASSERT_EQ(l.sectors.size(), 9u);
  EXPECT_EQ(l.sectors[8].floorHeight, 16 + 64);
  EXPECT_EQ(l.vertexes[21].y, 384);  // north
  EXPECT_EQ(ActiveMode, ObjectKind::LineDef);
  EXPECT_EQ(SortedSelectionNumbers(EditorSelection).size(), 25u);

  Use(Room(), "key 3\ntype 2\nkey Enter\ntype -24\nkey Enter\ntype 40\nkey Enter\ntype 96\nkey Enter\nkey 3\n");
  CentreViewOn(256, 256);
  Press(KeyF9);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  l = CurrentLevel();
  ASSERT_EQ(l.sectors.size(), 3u);
  EXPECT_EQ(l.sectors[1].floorHeight, -8);
  EXPECT_EQ(l.sectors[2].floorHeight, -32);
  int cx1, cy1, cx2, cy2;
  SectorCentre(l, 1, &cx1, &cy1);
  SectorCentre(l, 2, &cx2, &cy2);
  EXPECT_EQ(cy2 - cy1, -40);  // south
  EXPECT_EQ(cx2, cx1);

  for (const char* script : {"key 3\nkey Esc\n", "key 3\nkey Enter\nkey Enter\nkey Esc\n",
                             "key 3\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Esc\n"}) {
    Use(Room(), script);
    CentreViewOn(256, 256);
    Press(KeyF9);
    EXPECT_EQ(ScriptActionsLeft(), 0) << script;
    EXPECT_EQ(CurrentLevel().sectors.size(), 1u) << script;
    EXPECT_FALSE(LevelModified) << script;
  }
}

// Inserting stairs is one step of the undo history.
TEST_F(Stairs, InsertingStairsIsOneUndoStep) {
  Use(Room(), "key 4\ntype 3\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Space\n");
  CentreViewOn(256, 256);
  StartUndoHistory();
  Press(KeyF9);
  EndUndoStep();
  EXPECT_STREQ(UndoStepName(), "Insert Hidden stairs (3 steps)");
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(CurrentLevel().sectors.size(), 1u);
  EXPECT_EQ(CurrentLevel().lineDefs.size(), 4u);
  EndUndoHistory();
}

// Hidden stairs ask no height, and tell the first step's tag; a flight across a wall is refused
// with a notice.
TEST_F(Stairs, HiddenStairsTellTheirTagAndRefusalsShowANotice) {
  Use(Room(), "key 4\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Space\n");
  CentreViewOn(256, 256);
  Press(KeyF9);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  const char* line1 = "The first step (Sector #1) has the tag 1.";
  const char* line2 = "A LineDef of type 7 or 8 with this tag raises them.";
  int w = (int)strlen(line2);
  int x = (639 - 8 * w - 22) / 2, y = (479 - 53) / 2;
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 8, line1, 15));
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 18, line2, 15));
  EXPECT_EQ(CurrentLevel().sectors.size(), 9u);
  EXPECT_EQ(Beeps(), 0);

  Use(Room(), "key 3\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Space\n");
  CentreViewOn(256, 480);
  Press(KeyF9);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(Beeps(), 1);
  const char* refusal = "Error: the stairs do not fit here", *why = "A LineDef of the level crosses them";
  w = (int)strlen(why);
  x = (639 - 8 * w - 22) / 2;
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 8, refusal, 15));
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 18, why, 15));
  EXPECT_EQ(CurrentLevel().sectors.size(), 1u);
}

// End to end on Freedoom: a new level with a room of 1024 by 1024 and a player start, Stairs with
// their defaults in its middle and Hidden stairs with given values east of them, saved with a
// rebuild and read back.
TEST(StairsRun, NewLevelOnFreedoom) {
  if (!HaveFreedoom()) {
    GTEST_SKIP();
  }
  std::string script =
      "key Ins\n"                                                          // a player 1 start at (0, 0)
      "key F9\nkey 1\ntype 1024\nkey Enter\ntype 1024\nkey Enter\n"        // the room
      "key F9\nkey 3\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"  // stairs at (0, 0)
      "key Right\nkey Right\n"                                        // 320 units east at 1/8
      "key F9\nkey 4\ntype 5\nkey Enter\ntype 24\nkey Enter\ntype 48\nkey Enter\nkey 2\nkey Space\n"
      "key F2\nkey Enter\nkey q\n";
  editortest::EditorRun r = editortest::RunEditorScript(
      "stairs-new", script, "C 1 1\nQ\n", {},
      {"-e", "-walltexture", "STARTAN3", "-uppertexture", "STARTAN3", "-lowertexture", "STEP1", "-floortexture",
       "FLAT14", "-ceiltexture", "CEIL3_5"});
  EXPECT_EQ(r.run.status, 0) << r.run.out << r.run.err;
  EXPECT_EQ(r.Beeps(), 0);
  editortest::SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  using editortest::SavedLevel;
  ASSERT_EQ(saved.SectorCount(), 1 + 8 + 5);
  ASSERT_EQ(saved.LineDefCount(), 4 + 25 + 16);
  for (int i = 1; i <= 8; i++) {
    EXPECT_EQ(SavedLevel::Field(saved.sectors, 26, i, 0), 8 * i) << i;
    EXPECT_EQ(SavedLevel::Field(saved.sectors, 26, i, 24), 0) << i;
  }
  for (int i = 9; i <= 13; i++) {
    EXPECT_EQ(SavedLevel::Field(saved.sectors, 26, i, 0), 0) << i;
    EXPECT_EQ(SavedLevel::Field(saved.sectors, 26, i, 24), i == 9 ? 1 : 0) << i;
    EXPECT_NE(std::string((const char*)&saved.sectors[26 * i + 4], 8).substr(0, 6), "FLAT14") << i;
  }
  // The hidden steps lead east from around (320, 0), 24 units each and 48 wide: their linedefs
  // (the last 16) span 120 by 48.
  int minX = 32767, maxX = -32768, minY = 32767, maxY = -32768;
  for (int n = saved.LineDefCount() - 16; n < saved.LineDefCount(); n++)
    for (int end : {0, 2}) {
      int v = SavedLevel::Field(saved.lineDefs, 14, n, end);
      minX = std::min<int>(minX, SavedLevel::Field(saved.vertexes, 4, v, 0));
      maxX = std::max<int>(maxX, SavedLevel::Field(saved.vertexes, 4, v, 0));
      minY = std::min<int>(minY, SavedLevel::Field(saved.vertexes, 4, v, 2));
      maxY = std::max<int>(maxY, SavedLevel::Field(saved.vertexes, 4, v, 2));
    }
  EXPECT_EQ(maxX - minX, 120);
  EXPECT_EQ(maxY - minY, 48);
  EXPECT_GT(minX, 32);
  EXPECT_LT(maxX, 512);
  EXPECT_EQ(saved.entryNames.size(), 11u);
}

}  // namespace
