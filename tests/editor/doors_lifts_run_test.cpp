// Doors, lifts, the x alignment and a linedef joining two vertexes made in
// the real program: a fixture level in a patch WAD over Freedoom, the objects
// picked with the keys a user would press, F8 and its menu (or Ins), F2, and
// the saved patch WAD read back and played in the game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo_lump.h"
#include "editor_support.h"
#include "fixture_wad.h"
#include "support/engine_play.h"
#include "support/fixture_levels.h"
#include "support/program.h"

namespace {

using editortest::EditorRun;
using editortest::ReportedFailures;
using editortest::SavedLevel;

// A patch WAD of the level as E1M1 with the textures of FreedoomPatchTextures (none when
// textures is false); its path.
std::string WriteFixture(const std::string& tag, const FixtureLevel& level, bool textures = true) {
  std::string dir = MakeTestDir(tag + "-wad");
  RemoveTestDirIfAllPass(dir);
  std::string path = dir + "/FIXTURE.WAD";
  std::vector<FixtureEntry> entries = LevelEntries("E1M1", level);
  if (textures)
    for (const FixtureEntry& e : FreedoomPatchTextures()) entries.push_back(e);
  WriteWadFile(path, "PWAD", entries);
  return path;
}

// Runs the editor on E1M1 with the script and the arguments; its directory goes when all pass.
EditorRun RunKept(const std::string& tag, const std::string& script, const std::vector<std::string>& args) {
  EditorRun r = editortest::RunEditorScript(tag, script, "E 1 1\nQ\n", {}, args);
  RemoveTestDirIfAllPass(r.dir);
  return r;
}

// The keys that save the level as E1M1.WAD in the directory of the run with F2: past the
// warning about the missing player starts, the name typed over the one proposed (the fixture's
// file), and with rebuild the answer that rebuilds the nodes.
std::string SaveKeys(bool rebuild) {
  return std::string("key F2\nkey n\ntype E1M1.WAD\nkey Enter\n") + (rebuild ? "key y\n" : "");
}

// Runs the editor on the fixture with the script; the script's end saves the level and leaves.
EditorRun RunOnFixture(const std::string& tag, const FixtureLevel& level, const std::string& script,
                       bool rebuild = true, const std::vector<std::string>& args = {}, bool textures = true) {
  std::vector<std::string> all = {"-pw", WriteFixture(tag, level, textures)};
  all.insert(all.end(), args.begin(), args.end());
  return RunKept(tag, script + "snap after.png\n" + SaveKeys(rebuild) + "key Esc\n", all);
}

// The keys that make sector n the object under the pointer: Sectors mode, jump to it, and the
// pointer to the middle of the screen, where the jump put the sector.
std::string PickSector(int n) { return "key s\nkey j\ntype " + std::to_string(n) + "\nkey Enter\nmouse 319 239\n"; }

// A texture name field of a saved sidedef (upper at 4, lower at 12, normal at 20).
std::string SavedName(const SavedLevel& l, int sideDef, int at) {
  const char* p = (const char*)&l.sideDefs[30 * size_t(sideDef) + at];
  return std::string(p, strnlen(p, 8));
}
std::vector<std::string> SavedTextures(const SavedLevel& l, int sideDef) {
  return {SavedName(l, sideDef, 4), SavedName(l, sideDef, 12), SavedName(l, sideDef, 20)};
}
// Start, end, flags, type, tag, first and second sidedef of a saved linedef.
std::vector<int> SavedLineDef(const SavedLevel& l, int n) {
  std::vector<int> v;
  for (int at = 0; at < 14; at += 2) v.push_back(SavedLevel::Field(l.lineDefs, 14, n, at));
  return v;
}
// Floor, ceiling and tag of a saved sector.
std::vector<int> SavedSector(const SavedLevel& l, int n) {
  return {SavedLevel::Field(l.sectors, 26, n, 0), SavedLevel::Field(l.sectors, 26, n, 2),
          SavedLevel::Field(l.sectors, 26, n, 24)};
}

using Names = std::vector<std::string>;
using Fields = std::vector<int>;

TEST(DoorsLiftsRun, ADoorOfTwoSides) {
  if (!HaveFreedoom()) GTEST_SKIP();
  EditorRun r = RunOnFixture("door-run", DoorRooms(), PickSector(1) + "snap before.png\nkey F8\nkey 3\n");
  ExpectRanThrough(r);
  EXPECT_EQ(r.Beeps(), 0);
  SavedLevel l = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(l.found) << r.run.out;
  ASSERT_EQ(l.LineDefCount(), 14);
  EXPECT_EQ(SavedSector(l, 1), (Fields{0, 0, 0}));
  EXPECT_EQ(SavedLineDef(l, 3), (Fields{3, 4, 4, 1, 0, 3, 4}));
  EXPECT_EQ(SavedTextures(l, 3), (Names{"BIGDOOR2", "-", "-"}));
  EXPECT_EQ(SavedLineDef(l, 8), (Fields{8, 7, 4, 1, 0, 10, 9}));
  EXPECT_EQ(SavedTextures(l, 10), (Names{"GRSTNPB", "-", "-"}));
  EXPECT_EQ(SavedTextures(l, 9), (Names{"-", "-", "-"}));
  EXPECT_EQ(SavedLineDef(l, 6), (Fields{3, 7, 17, 0, 0, 7, -1}));
  EXPECT_EQ(SavedTextures(l, 7), (Names{"-", "-", "DOORTRAK"}));
  EXPECT_EQ(SavedLineDef(l, 7), (Fields{8, 4, 17, 0, 0, 8, -1}));
}

TEST(DoorsLiftsRun, ADoorOfThreeSidesAsksFirst) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // The passage's north wall gets a second side in room A: a third door side.
  FixtureLevel level = DoorRooms();
  level.lineDefs[6].secondSideDef = 16;
  level.lineDefs[6].flags = 4;
  level.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
  struct Case {
    const char* what;
    const char* answer;
    bool expertOn, made;
  } cases[] = {
      {"answered y", "key y\n", false, true},
      {"answered n", "key n\n", false, false},
      {"expert", "", true, true},
  };
  for (const Case& c : cases) {
    std::string script = PickSector(1) + "key F8\nkey 3\nsnap question.png\n" + c.answer;
    std::vector<std::string> args;
    if (c.expertOn) args.push_back("-expert");
    // Under expert the save asks nothing; a level left as it was is saved without a rebuild.
    EditorRun r = c.expertOn ? RunKept("door3-run", script + "key F2\ntype E1M1.WAD\nkey Enter\nkey Esc\n",
                                       {"-pw", WriteFixture("door3", level), "-expert"})
                             : RunOnFixture("door3-run", level, script, c.made);
    ExpectRanThrough(r);
    SavedLevel l = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
    ASSERT_TRUE(l.found) << c.what << r.run.out;
    EXPECT_EQ(SavedSector(l, 1), (Fields{0, c.made ? 0 : 128, 0})) << c.what;
    EXPECT_EQ(SavedLineDef(l, 6), c.made ? (Fields{7, 3, 4, 1, 0, 16, 7}) : (Fields{3, 7, 4, 0, 0, 7, 16})) << c.what;
    EXPECT_EQ(SavedTextures(l, 16), c.made ? (Names{"BIGDOOR2", "-", "-"}) : (Names{"-", "-", "-"})) << c.what;
  }
}

TEST(DoorsLiftsRun, ALiftBetweenFloors0And64) {
  if (!HaveFreedoom()) GTEST_SKIP();
  EditorRun r = RunOnFixture("lift-run", LiftRooms(), PickSector(1) + "key F8\nkey 4\n");
  ExpectRanThrough(r);
  EXPECT_EQ(r.Beeps(), 0);
  SavedLevel l = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(l.found) << r.run.out;
  EXPECT_EQ(SavedSector(l, 1), (Fields{64, 120, 1}));
  EXPECT_EQ(SavedLineDef(l, 3), (Fields{3, 4, 4, 62, 1, 3, 4}));
  EXPECT_EQ(SavedTextures(l, 3), (Names{"GRSTNPB", "PLAT1", "-"}));
  EXPECT_EQ(SavedTextures(l, 4), (Names{"-", "-", "-"}));
  EXPECT_EQ(SavedLineDef(l, 8), (Fields{7, 8, 4, 88, 1, 9, 10}));
  EXPECT_EQ(SavedTextures(l, 9), (Names{"-", "PLAT1", "-"}));
  EXPECT_EQ(SavedTextures(l, 10), (Names{"GRSTNPB", "GRSTNPB", "-"}));
  EXPECT_EQ(SavedLineDef(l, 6), (Fields{3, 7, 1, 0, 0, 7, -1}));
  EXPECT_EQ(SavedTextures(l, 7), (Names{"-", "-", "STARTAN3"}));  // the wall texture setting
}

// A room of walls 48, 40, 48 and 40 long, clockwise from (0, 0), every wall DOORSTON (64 wide)
// at x offset 7, a player 1 start inside.
FixtureLevel SmallRoom() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 48}, {40, 48}, {40, 0}};
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(7, 0, "-", "-", "DOORSTON", 0));
  }
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0)};
  l.things = {MakeThing(20, 24, 0, 1)};
  return l;
}

// The keys that mark linedef n: LineDefs mode stays, jump to it, the pointer onto it, M.
std::string MarkLineDef(int n) { return "key j\ntype " + std::to_string(n) + "\nkey Enter\nmouse 319 239\nkey m\n"; }

TEST(DoorsLiftsRun, XOffsetsAlongMarkedLineDefs) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* what;
    int changedSide;          // -1, or the sidedef given another texture
    const char* texture;
    int gapAt;                // -1, or the linedef moved to start elsewhere (vertex 3)
    const char* keys;         // after F8 and the alignment item
    std::vector<int> offsets;  // of the four sidedefs afterwards
    int beeps;
  } cases[] = {
      {"checking textures", -1, "", -1, "key 1\n", {0, 48, 24, 7}, 0},
      {"with an initial offset", -1, "", -1, "key 2\ntype 10\nkey Enter\n", {10, 58, 34, 7}, 0},
      {"no reference texture", 0, "-", -1, "key 1\nkey Space\n", {7, 7, 7, 7}, 1},
      {"a texture that differs", 2, "GRSTNPB", -1, "key 1\nkey Space\n", {0, 48, 7, 7}, 1},
      {"the same without checking", 2, "GRSTNPB", -1, "key 3\n", {0, 48, 24, 7}, 0},
  };
  for (const Case& c : cases) {
    FixtureLevel level = SmallRoom();
    if (c.changedSide >= 0) memcpy(level.sideDefs[c.changedSide].normalTexture, std::string(c.texture).append(8, '\0').data(), 8);
    std::string script = "key l\n" + MarkLineDef(0) + MarkLineDef(1) + MarkLineDef(2) + "key F8\nkey 9\n" + c.keys;
    EditorRun r = RunOnFixture("align-run", level, script, false);
    ExpectRanThrough(r);
    EXPECT_EQ(r.Beeps(), c.beeps) << c.what;
    SavedLevel l = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
    ASSERT_TRUE(l.found) << c.what << r.run.out;
    std::vector<int> offsets;
    for (int i = 0; i < 4; i++) offsets.push_back(SavedLevel::Field(l.sideDefs, 30, i, 0));
    EXPECT_EQ(offsets, c.offsets) << c.what << " " << r.dir;
  }
}

TEST(DoorsLiftsRun, XAlignmentStopsAtAGap) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // Linedefs 0 and 2 marked: 2 does not start where 0 ends.
  std::string script = "key l\n" + MarkLineDef(0) + MarkLineDef(2) + "key F8\nkey 9\nkey 1\nsnap gap.png\nkey Space\n";
  EditorRun r = RunOnFixture("align-gap-run", SmallRoom(), script, false);
  ExpectRanThrough(r);
  EXPECT_EQ(r.Beeps(), 1);
  SavedLevel l = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(l.found) << r.run.out;
  EXPECT_EQ(SavedLevel::Field(l.sideDefs, 30, 0, 0), 0);
  EXPECT_EQ(SavedLevel::Field(l.sideDefs, 30, 2, 0), 7);
}

TEST(DoorsLiftsRun, ADoorAndALiftOnFreedoomE1M1SaveLoadAndPassTheChecks) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // Sector 25 (floor 128, ceiling 200) joins sectors 26 and 54 with two two-sided linedefs;
  // sector 106 (floor 0, ceiling 128) lies between sector 101 (floor 0) and 107 (floor 64).
  // With the door's and the lift's textures added to Freedoom's list, the level checks report
  // nothing before or after; the saved level loads back as it was saved.
  std::string texturesDir = MakeTestDir("e1m1-textures");
  RemoveTestDirIfAllPass(texturesDir);
  std::string textures = texturesDir + "/TEXTURES.WAD";
  WriteWadFile(textures, "PWAD", FreedoomPatchTextures());
  const std::string checks =
      "key F10\nkey 2\nwait 1\nkey F10\nkey 3\nwait 1\nkey F10\nkey 4\nwait 1\nkey F10\nkey 5\nwait 1\n";
  EditorRun before = RunKept("e1m1-before", checks + "key q\n", {"-pw", textures, "-debug"});
  ExpectRanThrough(before);
  EXPECT_EQ(before.Beeps(), 0);
  EditorRun made = RunKept("e1m1-made",
                           PickSector(25) + "key F8\nkey 3\nsnap door.png\n" + PickSector(106) +
                               "key F8\nkey 4\nsnap lift.png\nkey F2\nkey Enter\nkey y\nkey Esc\n",
                           {"-pw", textures});
  ExpectRanThrough(made);
  EXPECT_EQ(made.Beeps(), 0);
  SavedLevel original = editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD);
  SavedLevel saved = editortest::ReadSavedLevel(made.dir + "/E1M1.WAD");
  ASSERT_TRUE(original.found);
  ASSERT_TRUE(saved.found) << made.run.out;
  // The first free tag of E1M1.
  int tag = 1;
  for (bool used = true; used; tag += used) {
    used = false;
    for (int i = 0; i < original.LineDefCount(); i++) used |= SavedLevel::Field(original.lineDefs, 14, i, 8) == tag;
    for (int i = 0; i < original.SectorCount(); i++) used |= SavedLevel::Field(original.sectors, 26, i, 24) == tag;
  }
  EXPECT_EQ(SavedSector(original, 25), (Fields{128, 200, SavedLevel::Field(original.sectors, 26, 25, 24)}));
  EXPECT_EQ(SavedSector(saved, 25), (Fields{128, 128, SavedLevel::Field(original.sectors, 26, 25, 24)}));
  EXPECT_EQ(SavedSector(saved, 106), (Fields{64, 128, tag}));
  // The door's sides have their second sides on the door, type 1 and flags 4; two lines have the
  // lift's tag.
  int doorSides = 0, liftSides = 0;
  for (int i = 0; i < saved.LineDefCount(); i++) {
    int second = SavedLevel::Field(saved.lineDefs, 14, i, 12);
    if (second >= 0 && SavedLevel::Field(saved.sideDefs, 30, second, 28) == 25) {
      doorSides++;
      EXPECT_EQ(SavedLevel::Field(saved.lineDefs, 14, i, 6), 1) << i;
      EXPECT_EQ(SavedLevel::Field(saved.lineDefs, 14, i, 4), 4) << i;
    }
    liftSides += SavedLevel::Field(saved.lineDefs, 14, i, 8) == tag;
  }
  EXPECT_EQ(doorSides, 2);
  EXPECT_EQ(liftSides, 2);
  // Loaded back over the textures: the checks, then a save under another name without changes.
  EditorRun after = RunKept("e1m1-after", checks + "key F2\ntype AGAIN.WAD\nkey Enter\nkey Esc\n",
                            {"-pw", textures, "-pw", made.dir + "/E1M1.WAD", "-debug"});
  ExpectRanThrough(after);
  EXPECT_EQ(after.Beeps(), 0);
  std::string beforeLog = ReadText(before.dir + "/QUARV.LOG"), afterLog = ReadText(after.dir + "/QUARV.LOG");
  EXPECT_NE(afterLog.find("\nVerifying texture names...\n"), std::string::npos) << afterLog;
  EXPECT_EQ(ReportedFailures(afterLog), ReportedFailures(beforeLog));
  SavedLevel again = editortest::ReadSavedLevel(after.dir + "/AGAIN.WAD");
  ASSERT_TRUE(again.found) << after.run.out;
  EXPECT_EQ(again.lineDefs, saved.lineDefs);
  EXPECT_EQ(again.sideDefs, saved.sideDefs);
  EXPECT_EQ(again.sectors, saved.sectors);
}

// In the game: the door and the lift made in the editor and saved are played in the engines
// (line types 1, 62 and 88 mean the same in Doom and Heretic) with a demo on the saved level, in
// the ways below; the game saved on the demo's last tic shows where the player got to.

// Tics of walking forward, of standing still, and of pressing use.
void Walk(std::vector<TicCommand>& tics, int n) {
  for (int i = 0; i < n; i++) tics.push_back({25, 0, 0, 0});
}
void Wait(std::vector<TicCommand>& tics, int n) {
  for (int i = 0; i < n; i++) tics.push_back({0, 0, 0, 0});
}
void Use(std::vector<TicCommand>& tics) { tics.push_back({0, 0, 0, 2}); }

struct PlayerPosition {
  bool found = false;
  int x = 0, y = 0, z = 0;  // map units
};

// How a made level is played: over Freedoom in chocolate-doom with the fixture's textures added
// (Heretic's names made of Freedoom's patches); with Freedoom's own wall texture (WithDoomWalls)
// and nothing added, the builders' textures coming from Doom's definition; or in
// chocolate-heretic over the Heretic-shaped main WAD, which holds the textures of Heretic's
// definition, the editor also running on it.
enum class Way { HereticNamesOverFreedoom, DoomWalls, Heretic };
const Way Ways[] = {Way::HereticNamesOverFreedoom, Way::DoomWalls, Way::Heretic};
const char* WayName(Way way) {
  return way == Way::HereticNamesOverFreedoom ? "Heretic's names over Freedoom"
         : way == Way::DoomWalls             ? "Doom's walls"
                                             : "chocolate-heretic";
}

// Edits the fixture in the editor with the keys, saves it, and plays the demo on the saved
// level the way given; where the player ended. With built, some sidedef of the saved level must
// have that texture.
PlayerPosition PlayEditedLevel(const std::string& tag, const FixtureLevel& level, const std::string& script,
                               const std::vector<TicCommand>& walk, Way way = Way::HereticNamesOverFreedoom,
                               const char* built = nullptr) {
  PlayerPosition p;
  EditorRun r = way == Way::DoomWalls  ? RunOnFixture(tag, WithDoomWalls(level), script, true, {}, false)
                : way == Way::Heretic ? RunOnFixture(tag, level, script, true, {"-w", HereticTestIwad()}, false)
                                      : RunOnFixture(tag, level, script);
  ExpectRanThrough(r);
  SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  EXPECT_TRUE(saved.found) << r.run.out;
  if (built != nullptr) {
    bool found = false;
    for (int sd = 0; sd < saved.SideDefCount(); sd++)
      for (const std::string& name : SavedTextures(saved, sd)) found |= name == built;
    EXPECT_TRUE(found) << WayName(way) << ": " << built;
  }
  EnginePlay play;
  play.name = tag;
  play.dir = r.dir;
  play.wad = r.dir + "/E1M1.WAD";
  if (way == Way::HereticNamesOverFreedoom) {
    play.wadsBefore = {r.dir + "/TEXTURES.WAD"};
    WriteWadFile(play.wadsBefore[0], "PWAD", FreedoomPatchTextures());
  }
  play.demo = r.dir + "/WALK.LMP";
  std::vector<TicCommand> tics = walk;
  tics.push_back(SaveGameTic(0));
  if (way == Way::Heretic) {
    play.iwad = HereticTestIwad();
    WriteBytes(play.demo, HereticDemoLump(SinglePlayerDemoHeader(1, 1), tics));
  } else {
    WriteBytes(play.demo, DemoLump(SinglePlayerDemoHeader(1, 1), tics));
  }
  std::vector<EnginePlay> plays = {play};
  PlayAll(way == Way::Heretic ? EngineProgram("chocolate-heretic") : EngineProgram(), plays);
  std::string line = "timed " + std::to_string(tics.size()) + " gametics in ";
  EXPECT_TRUE(plays[0].status == 255 && plays[0].output.find(line) != std::string::npos)
      << tag << ": exit status " << plays[0].status << "\n" << plays[0].output;
  if (way == Way::Heretic) {
    int32_t position[3];
    p.found = ReadHereticPlayerPosition(plays[0].savegame, saved.SectorCount(), saved.lineDefs, position);
    if (p.found) {
      p.x = position[0] >> 16;
      p.y = position[1] >> 16;
      p.z = position[2] >> 16;
    }
    return p;
  }
  std::vector<int32_t> state;
  p.found = ReadPlayerState(plays[0].savegame, saved.SectorCount(), saved.lineDefs, &state);
  if (p.found) {
    size_t at = state.size() - 11;
    p.x = state[at] >> 16;
    p.y = state[at + 1] >> 16;
    p.z = state[at + 2] >> 16;
  }
  return p;
}

// Makes the passage of the fixture a door (key 3) or a lift (key 4) in the editor, saves it, and
// plays the demo on the saved level the way given; where the player ended. The builder takes
// its texture from the game's definition: Heretic's, or Doom's on Freedoom.
PlayerPosition PlayMadeLevel(const std::string& tag, const FixtureLevel& level, const char* item,
                             const std::vector<TicCommand>& walk, Way way = Way::HereticNamesOverFreedoom) {
  bool door = std::string(item) == "key 3\n";
  const char* built = way == Way::Heretic ? (door ? "DOORSTON" : "METL2") : (door ? "BIGDOOR2" : "PLAT1");
  return PlayEditedLevel(tag, level, PickSector(1) + "key F8\n" + item, walk, way, built);
}

class DoorsLiftsInTheGame : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
    if (EngineProgram().empty()) GTEST_SKIP() << "no chocolate-doom";
    if (EngineProgram("chocolate-heretic").empty()) GTEST_SKIP() << "no chocolate-heretic";
    ASSERT_FALSE(HereticTestIwad().empty());
  }
};

TEST_F(DoorsLiftsInTheGame, ThePlayerOpensTheDoorAndWalksIntoTheFarRoom) {
  // From (128, 128) east to the closed door at x = 256, use, wait for it to open, walk on.
  std::vector<TicCommand> tics;
  Walk(tics, 40);
  Use(tics);
  Wait(tics, 70);
  Walk(tics, 90);
  for (Way way : Ways) {
    PlayerPosition p = PlayMadeLevel("door-game", DoorRooms(), "key 3\n", tics, way);
    ASSERT_TRUE(p.found) << WayName(way);
    EXPECT_GT(p.x, 288 + 16) << "room B begins at x = 288";
    EXPECT_LE(p.x, 544 - 16);
    EXPECT_NEAR(p.y, 128, 16);
  }
  // Without the use the door stays shut and the player stays in room A.
  tics.clear();
  Walk(tics, 40);
  Wait(tics, 71);
  Walk(tics, 90);
  for (Way way : {Way::HereticNamesOverFreedoom, Way::Heretic}) {
    PlayerPosition p = PlayMadeLevel("door-game-shut", DoorRooms(), "key 3\n", tics, way);
    ASSERT_TRUE(p.found) << WayName(way);
    EXPECT_LE(p.x, 256 - 16) << WayName(way);
  }
}

TEST_F(DoorsLiftsInTheGame, ThePlayerRidesTheLiftUpIntoTheHighRoom) {
  // From the low room east to the lift at x = 256 (standing 64 high), use: it comes down, the
  // player walks on and against the high room's step, the lift goes up after its wait and the
  // player walks on into the high room.
  std::vector<TicCommand> tics;
  Walk(tics, 40);
  Use(tics);
  Walk(tics, 220);
  for (Way way : Ways) {
    PlayerPosition p = PlayMadeLevel("lift-game", LiftRooms(), "key 4\n", tics, way);
    ASSERT_TRUE(p.found) << WayName(way);
    EXPECT_GT(p.x, 384 + 16) << WayName(way) << ": the high room begins at x = 384";
    EXPECT_EQ(p.z, 64) << WayName(way);
  }
  // Without the use the player stays below the lift in the low room.
  tics.clear();
  Walk(tics, 261);
  for (Way way : {Way::HereticNamesOverFreedoom, Way::Heretic}) {
    PlayerPosition p = PlayMadeLevel("lift-game-idle", LiftRooms(), "key 4\n", tics, way);
    ASSERT_TRUE(p.found) << WayName(way);
    EXPECT_LE(p.x, 256 - 16) << WayName(way);
    EXPECT_EQ(p.z, 0) << WayName(way);
  }
}

}  // namespace

namespace {

// A room from (0, 0) to (512, 256) whose north and south walls each end at x = 256 and go on
// from there (vertexes 2 and 5), with the player 1 start at (128, 128) facing east.
FixtureLevel SplitWallsRoom() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 256}, {256, 256}, {512, 256}, {512, 0}, {256, 0}};
  for (int i = 0; i < 6; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 6, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  }
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0)};
  l.things = {MakeThing(128, 128, 0, 1)};
  return l;
}

// Vertexes 2 and 5 marked and joined with Ins, and the new linedef across the room (impassable)
// given a first sidedef (the game cannot load a linedef without one): it stops the player who
// walks east; the level saved without it lets the player through.
TEST_F(DoorsLiftsInTheGame, ALineDefJoiningTwoMarkedVertexesBlocksThePlayer) {
  std::vector<TicCommand> tics;
  Walk(tics, 60);
  const std::string mark = "key j\ntype 2\nkey Enter\nmouse 319 239\nkey m\nkey j\ntype 5\nkey Enter\nmouse 319 239\nkey m\n";
  PlayerPosition p = PlayEditedLevel("join-game", SplitWallsRoom(), "key v\n" + mark + "key Ins\nkey Enter\nkey 2\n", tics);
  ASSERT_TRUE(p.found);
  EXPECT_LE(p.x, 256 - 16);
  EXPECT_GT(p.x, 128 + 64) << "the player walked";
  // A lone vertex put in far outside the room instead: saved with a rebuild as well.
  p = PlayEditedLevel("join-game-none", SplitWallsRoom(), "key v\nmouse 5 460\nkey Ins\n", tics);
  ASSERT_TRUE(p.found);
  EXPECT_GT(p.x, 256 + 16);
}

}  // namespace
