// The saved levels played in a real game engine (Debian's chocolate-doom):
// every level of the Freedoom IWAD, loaded, marked changed and saved with a
// rebuild, is played from the saved patch WAD with a demo in which the player
// walks and turns about, so that the engine draws the level through the saved
// nodes on every tic. The engine runs without a display (SDL's dummy drivers)
// and with its own home directory, several levels at a time.
//
// The demo saves the game on its last tic. The player's state in that saved
// game shows where the walk led: where the engine finds the player's sector
// through the nodes decides the floor and ceiling the player meets, so a
// saved level given the IWAD's own BLOCKMAP (the grid origin of a BLOCKMAP
// changes how the engine traces slides along walls) must leave the player
// exactly where the IWAD's level does.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "demo_lump.h"
#include "fixture_wad.h"
#include "level/level_test_support.h"
#include "level/save.h"
#include "level/save_support.h"
#include "platform/bytes.h"
#include "base/options.h"
#include "level/geometry.h"
#include "objects/lookup.h"
#include "objects/stairs.h"
#include "support/engine_play.h"
#include "support/program.h"

namespace {

constexpr int DemoTics = 700;       // 20 seconds of play

// The engine ends a timed demo through its error exit (status 255) after the line
// "timed N gametics in M realtics"; a crash gives 128 + signal, the time limit 124, any
// other error of the engine its message without that line.
void ExpectPlayedThrough(const EnginePlay& play) {
  std::string line = "timed " + std::to_string(DemoTics) + " gametics in ";
  EXPECT_TRUE(play.status == 255 && play.output.find(line) != std::string::npos)
      << play.name << ": exit status " << play.status << "\n" << play.output;
}

// The player's state in the saved game of a play of the level (its marker and ten entries).
bool ReadPlayerState(const std::vector<uint8_t>& save, const std::vector<SavedEntry>& level,
                     std::vector<int32_t>* state) {
  return ::ReadPlayerState(save, level[8].size / 26, level[2].data, state);
}

// The marker and ten entries of the level in a list of entries, or nothing.
std::vector<SavedEntry> LevelIn(const std::vector<SavedEntry>& entries, const std::string& marker) {
  for (size_t i = 0; i + 11 <= entries.size(); i++)
    if (entries[i].name == marker) return std::vector<SavedEntry>(entries.begin() + i, entries.begin() + i + 11);
  return {};
}

// Writes the entries as a patch WAD.
void WriteLevelWad(const std::string& path, const std::vector<SavedEntry>& level) {
  std::vector<FixtureEntry> entries;
  for (const SavedEntry& e : level) entries.push_back({e.name, e.data});
  WriteWadFile(path, "PWAD", entries);
}

class EngineTest : public LevelTest {
 protected:
  std::string engine;
  void SetUp() override {
    LevelTest::SetUp();
    if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
    engine = EngineProgram();
    if (engine.empty()) GTEST_SKIP() << "no chocolate-doom";
  }

  // A play of the level in a fresh directory of its own, with the walking demo written there.
  EnginePlay NewPlay(int episode, int mission, const std::string& tag, bool heretic = false) {
    EnginePlay play;
    char name[24];
    snprintf(name, sizeof name, "E%dM%d", episode, mission);
    play.name = name;
    play.dir = MakeTestDir("engine-" + tag + "-" + name);
    play.demo = play.dir + "/WALK.LMP";
    std::vector<TicCommand> tics = WalkAroundTics(DemoTics - 1);
    tics.push_back(SaveGameTic(0));
    WriteBytes(play.demo, (heretic ? HereticDemoLump : DemoLump)(SinglePlayerDemoHeader(episode, mission), tics));
    if (heretic) play.iwad = HereticTestIwad();
    // The saved games of the largest levels pass the original game's limit.
    std::string config = "vanilla_savegame_limit 0\n";
    WriteBytes(play.dir + "/engine.cfg", std::vector<uint8_t>(config.begin(), config.end()));
    return play;
  }

  // Loads the level, marks its geometry changed and saves it with the full rebuild.
  void SaveRebuilt(int episode, int mission, const std::string& path) {
    LoadLevel((int16_t)episode, (int16_t)mission);
    GeometryModified = LevelModified = true;
    testing::internal::CaptureStdout();
    StartSaveScreen("");
    bool saved = SaveLevel(path.c_str());
    StopSaveScreen();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(saved) << path << "\n" << out;
    FreeLevel();
  }

  void OpenFreedoom(const std::string& mainWad = QUARV_FREEDOOM_WAD) {
    testing::internal::CaptureStdout();
    LoadMainWad(mainWad.c_str());
    testing::internal::GetCapturedStdout();
    expert = 1;
    splitfactor = 8;
  }

  // The three plays of a level added to plays: the original (in the main WAD iwad), the level
  // saved with a rebuild, and that level with the main WAD's BLOCKMAP; the saved level's entries
  // go to levels.
  void AddThreePlays(const std::vector<SavedEntry>& iwad, int episode, int mission, const std::string& tagPrefix,
                     bool heretic, std::vector<EnginePlay>* plays, std::vector<std::vector<SavedEntry>>* levels) {
    EnginePlay original = NewPlay(episode, mission, tagPrefix + "original", heretic);
    EnginePlay saved = NewPlay(episode, mission, tagPrefix + "saved", heretic);
    saved.wad = saved.dir + "/" + saved.name + ".WAD";
    SaveRebuilt(episode, mission, saved.wad);
    std::vector<SavedEntry> level = LevelIn(ReadSavedWad(saved.wad), saved.name);
    std::vector<SavedEntry> iwadLevel = LevelIn(iwad, saved.name);
    ASSERT_EQ(level.size(), 11u) << saved.name;
    ASSERT_EQ(iwadLevel.size(), 11u) << saved.name;
    EnginePlay mixed = NewPlay(episode, mission, tagPrefix + "mixed", heretic);
    mixed.wad = mixed.dir + "/" + mixed.name + ".WAD";
    level[10].data = iwadLevel[10].data;
    WriteLevelWad(mixed.wad, level);
    levels->push_back(level);
    plays->push_back(original);
    plays->push_back(saved);
    plays->push_back(mixed);
  }

  void TearDown() override {
    expert = 0;
    LevelTest::TearDown();
  }

  // The hidden stairs test in one engine.
  void RaiseHiddenStairs(bool heretic);
};

// Every level saved with a rebuild plays through; so do the IWAD's own levels (the harness
// itself), and the saved levels with the IWAD's BLOCKMAP leave the player exactly where the
// IWAD's levels do.
TEST_F(EngineTest, SavedLevelsPlayLikeTheOriginals) {
  OpenFreedoom();
  std::vector<SavedEntry> iwad = ReadSavedWad(QUARV_FREEDOOM_WAD);
  std::vector<EnginePlay> plays;  // original, saved, saved with the original BLOCKMAP
  std::vector<std::vector<SavedEntry>> levels;
  for (int episode = 1; episode <= 4; episode++)
    for (int mission = 1; mission <= 9; mission++)
      ASSERT_NO_FATAL_FAILURE(AddThreePlays(iwad, episode, mission, "", false, &plays, &levels));
  ASSERT_EQ(plays.size(), 3u * 36);
  PlayAll(engine, plays);
  for (size_t i = 0; i < plays.size(); i += 3) {
    const EnginePlay &original = plays[i], &saved = plays[i + 1], &mixed = plays[i + 2];
    ExpectPlayedThrough(original);
    ExpectPlayedThrough(saved);
    ExpectPlayedThrough(mixed);
    std::vector<int32_t> before, after;
    bool read = ReadPlayerState(original.savegame, levels[i / 3], &before);
    EXPECT_TRUE(read) << original.name << ": no saved game of the original";
    EXPECT_TRUE(ReadPlayerState(mixed.savegame, levels[i / 3], &after)) << mixed.name << ": no saved game";
    if (read) {
      EXPECT_EQ(after, before) << mixed.name << ": the player ends elsewhere";
    }
  }
}

// In chocolate-heretic on the Heretic-shaped main WAD: every level of its first episode saved
// with a rebuild plays through, and saved with the main WAD's BLOCKMAP it leaves the player
// exactly where the main WAD's own level does.
TEST_F(EngineTest, SavedLevelsPlayInChocolateHeretic) {
  std::string heretic = EngineProgram("chocolate-heretic");
  if (heretic.empty()) GTEST_SKIP() << "no chocolate-heretic";
  std::string mainWad = HereticTestIwad();
  ASSERT_FALSE(mainWad.empty());
  OpenFreedoom(mainWad);
  std::vector<SavedEntry> iwad = ReadSavedWad(mainWad);
  std::vector<EnginePlay> plays;  // original, saved, saved with the original BLOCKMAP
  std::vector<std::vector<SavedEntry>> levels;
  for (int mission = 1; mission <= 9; mission++)
    ASSERT_NO_FATAL_FAILURE(AddThreePlays(iwad, 1, mission, "heretic-", true, &plays, &levels));
  PlayAll(heretic, plays);
  for (size_t i = 0; i < plays.size(); i += 3) {
    const EnginePlay &original = plays[i], &saved = plays[i + 1], &mixed = plays[i + 2];
    ExpectPlayedThrough(original);
    ExpectPlayedThrough(saved);
    ExpectPlayedThrough(mixed);
    const std::vector<SavedEntry>& level = levels[i / 3];
    int32_t before[3], after[3];
    ASSERT_TRUE(ReadHereticPlayerPosition(original.savegame, level[8].size / 26, level[2].data, before))
        << original.name;
    ASSERT_TRUE(ReadHereticPlayerPosition(mixed.savegame, level[8].size / 26, level[2].data, after)) << mixed.name;
    EXPECT_EQ(std::vector<int32_t>(after, after + 3), std::vector<int32_t>(before, before + 3))
        << mixed.name << ": the player ends elsewhere";
  }
}

// Every level saved with the compact BLOCKMAP (the blockmap setting "compact") plays through:
// the engine reads each block's list from wherever its offset points, lists shared by many
// blocks and the grid from the map's lowest corner included.
TEST_F(EngineTest, SavedLevelsWithTheCompactBlockMapPlayThrough) {
  OpenFreedoom();
  ReplaceTextSetting(&blockmap, "compact");
  std::vector<EnginePlay> plays;
  for (int episode = 1; episode <= 4; episode++)
    for (int mission = 1; mission <= 9; mission++) {
      EnginePlay play = NewPlay(episode, mission, "compact");
      play.wad = play.dir + "/" + play.name + ".WAD";
      SaveRebuilt(episode, mission, play.wad);
      std::vector<SavedEntry> level = LevelIn(ReadSavedWad(play.wad), play.name);
      ASSERT_EQ(level.size(), 11u) << play.name;
      // The grid starts at the lowest vertex: not at the plain form's origin.
      ASSERT_GE(level[10].size, 8);
      ASSERT_GE(level[4].size, 4);
      int16_t lowest = 32767;
      for (int32_t at = 0; at + 4 <= level[4].size; at += 4) lowest = std::min(lowest, (int16_t)GetLE16(&level[4].data[at]));
      EXPECT_EQ((int16_t)GetLE16(&level[10].data[0]), lowest) << play.name;
      plays.push_back(play);
    }
  ReplaceTextSetting(&blockmap, "normal");
  PlayAll(engine, plays);
  for (const EnginePlay& play : plays) ExpectPlayedThrough(play);
}

// The harness can fail: a saved level whose nodes point past the sub-sectors crashes the engine.
TEST_F(EngineTest, BrokenNodesDoNotPlayThrough) {
  OpenFreedoom();
  EnginePlay play = NewPlay(1, 1, "broken");
  play.wad = play.dir + "/E1M1.WAD";
  SaveRebuilt(1, 1, play.wad);
  std::vector<uint8_t> wad = ReadBytes(play.wad);
  std::vector<SavedEntry> entries = ReadSavedWad(play.wad);
  ASSERT_EQ(entries.size(), 11u);
  ASSERT_EQ(entries[7].name, "NODES");
  ASSERT_GT(entries[7].size, 28 * 10);
  for (int32_t at = entries[7].start; at + 28 <= entries[7].start + entries[7].size; at += 28) {
    PutLE16(&wad[at + 24], 0xFFFF);
    PutLE16(&wad[at + 26], 0xFFFF);
  }
  WriteBytes(play.wad, wad);
  std::vector<EnginePlay> plays = {play};
  PlayAll(engine, plays);
  EXPECT_EQ(plays[0].output.find("timed " + std::to_string(DemoTics) + " gametics"), std::string::npos)
      << plays[0].output;
  EXPECT_NE(plays[0].status, 255) << plays[0].output;
}

// Nodes that put points on the wrong side play through, but lead the player elsewhere.
TEST_F(EngineTest, ReversedPartitionsLeadThePlayerElsewhere) {
  OpenFreedoom();
  EnginePlay original = NewPlay(1, 1, "original"), reversed = NewPlay(1, 1, "reversed");
  reversed.wad = reversed.dir + "/E1M1.WAD";
  SaveRebuilt(1, 1, reversed.wad);
  std::vector<SavedEntry> level = LevelIn(ReadSavedWad(reversed.wad), "E1M1");
  std::vector<SavedEntry> iwadLevel = LevelIn(ReadSavedWad(QUARV_FREEDOOM_WAD), "E1M1");
  ASSERT_EQ(level.size(), 11u);
  ASSERT_EQ(iwadLevel.size(), 11u);
  level[10].data = iwadLevel[10].data;
  std::vector<uint8_t>& nodes = level[7].data;
  for (size_t at = 0; at + 28 <= nodes.size(); at += 28) {
    PutLE16(&nodes[at + 4], -GetLE16(&nodes[at + 4]));
    PutLE16(&nodes[at + 6], -GetLE16(&nodes[at + 6]));
  }
  WriteLevelWad(reversed.wad, level);
  std::vector<EnginePlay> plays = {original, reversed};
  PlayAll(engine, plays);
  ExpectPlayedThrough(plays[0]);
  ExpectPlayedThrough(plays[1]);
  std::vector<int32_t> before, after;
  ASSERT_TRUE(ReadPlayerState(plays[0].savegame, level, &before));
  ASSERT_TRUE(ReadPlayerState(plays[1].savegame, level, &after));
  EXPECT_NE(after, before);
}

// Hidden stairs built by the editor in front of the player start rise in the game: the player
// walks across the near edge of the first step, a walk-over raise-stairs linedef (type 8) tagged
// to it, and in the game saved at the end every step's floor is 8 above the one before. A player
// who stands still raises nothing. In chocolate-doom on Freedoom, and in chocolate-heretic on
// the Heretic-shaped main WAD (whose levels are Freedoom's first three episodes).
TEST_F(EngineTest, HiddenStairsRiseWhenTheirLineIsCrossed) {
  for (bool heretic : {false, true}) {
    SCOPED_TRACE(heretic ? "chocolate-heretic" : "chocolate-doom");
    if (heretic) {
      FreeFlatNames();
      ReleaseAllWads();
    }
    RaiseHiddenStairs(heretic);
  }
}

void EngineTest::RaiseHiddenStairs(bool heretic) {
  std::string program = heretic ? EngineProgram("chocolate-heretic") : engine;
  if (program.empty()) return;
  std::string mainWad = heretic ? HereticTestIwad() : QUARV_FREEDOOM_WAD;
  ASSERT_FALSE(mainWad.empty());
  OpenFreedoom(mainWad);
  // Textures and flats of the game's own for the new sidedefs and sectors, until the test ends.
  struct Defaults {
    Defaults() {
      ReplaceTextSetting(&uppertexture, "STARTAN3");
      ReplaceTextSetting(&lowertexture, "STEP1");
      ReplaceTextSetting(&floortexture, "FLAT14");
      ReplaceTextSetting(&ceiltexture, "CEIL3_5");
    }
    ~Defaults() {
      ReplaceTextSetting(&uppertexture, "CTYSTCI1");
      ReplaceTextSetting(&lowertexture, "WOODWL");
      ReplaceTextSetting(&floortexture, "FLOOR10");
      ReplaceTextSetting(&ceiltexture, "FLOOR12");
    }
  } defaults;
  testing::internal::CaptureStdout();
  LoadFlatNames();
  testing::internal::GetCapturedStdout();
  constexpr int Steps = 4, Depth = 24, Width = 48, Gap = 32;  // the first step begins 32 ahead
  int episode = 0, mission = 0, firstStep = -1, surroundingFloor = 0;
  std::string wad;
  for (int level = 0; level < (heretic ? 27 : 36) && firstStep < 0; level++) {
    int e = 1 + level / 9, m = 1 + level % 9;
    LoadLevel((int16_t)e, (int16_t)m);
    RequireObjects({ObjectKind::Thing});
    int16_t x = 0, y = 0, angle = -1;
    for (int16_t n = 0; n < ThingCount; n++)
      if (LevelThings[n].type == 1) {
        x = LevelThings[n].x;
        y = LevelThings[n].y;
        angle = LevelThings[n].angle;
      }
    if (angle < 0 || angle % 90 != 0) {
      FreeLevel();
      continue;
    }
    static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    static const StairDirection ways[4] = {StairDirection::East, StairDirection::North, StairDirection::West,
                                           StairDirection::South};
    int way = angle / 90 % 4, reach = Gap + Steps * Depth;
    // The way from the player to the far end of the stairs is clear of linedefs.
    int16_t ex = (int16_t)(x + dx[way] * (reach + 8)), ey = (int16_t)(y + dy[way] * (reach + 8));
    int side = Width / 2 + 8;
    int16_t bx0 = (int16_t)(std::min(x, ex) - (dx[way] ? 0 : side)), bx1 = (int16_t)(std::max(x, ex) + (dx[way] ? 0 : side));
    int16_t by0 = (int16_t)(std::min(y, ey) - (dy[way] ? 0 : side)), by1 = (int16_t)(std::max(y, ey) + (dy[way] ? 0 : side));
    bool clear = true;
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    for (int16_t l = 0; l < LineDefCount && clear; l++) clear = !LineDefTouchesBox(l, bx0, by0, bx1, by1);
    int16_t around = FindObjectInBox(ObjectKind::Sector, x, y, x, y);
    int16_t cx = (int16_t)(x + dx[way] * (Gap + Steps * Depth / 2)), cy = (int16_t)(y + dy[way] * (Gap + Steps * Depth / 2));
    if (!clear || around < 0 || FindObjectInBox(ObjectKind::Sector, cx, cy, cx, cy) != around) {
      FreeLevel();
      continue;
    }
    RequireObjects({ObjectKind::Sector});
    surroundingFloor = LevelSectors[around].floorHeight;
    int16_t lines = LineDefCount, sectors = SectorCount;
    StairPlan plan = {Steps, 8, Depth, Width, ways[way], true};
    ASSERT_EQ(BuildStairs(cx, cy, around, plan), StairsRefusal::None);
    // The near edge of the first step, the first linedef of the stairs, raises them.
    RequireObjects({ObjectKind::LineDef, ObjectKind::Sector});
    LevelLineDefs[lines].type = 8;
    LevelLineDefs[lines].sectorTag = LevelSectors[sectors].lineDefTag;
    ASSERT_GT(LevelLineDefs[lines].sectorTag, 0);
    firstStep = sectors;
    episode = e;
    mission = m;
    char name[24];
    snprintf(name, sizeof name, "E%dM%d", e, m);
    EnginePlay probe = NewPlay(e, m, "stairs-level", heretic);
    wad = probe.dir + "/" + name + ".WAD";
    testing::internal::CaptureStdout();
    StartSaveScreen("");
    bool saved = SaveLevel(wad.c_str());
    StopSaveScreen();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved);
    FreeLevel();
  }
  ASSERT_GE(firstStep, 0) << "no level with room in front of its player start";

  // The walk: 12 tics forward, then standing until the stairs have risen; the still play stands.
  auto play = [&](const std::string& tag, int walkTics) {
    EnginePlay p = NewPlay(episode, mission, tag, heretic);
    p.wad = wad;
    std::vector<TicCommand> tics(DemoTics - 1);
    for (int i = 0; i < walkTics; i++) tics[i].forwardmove = 25;
    tics.push_back(SaveGameTic(0));
    WriteBytes(p.demo, (heretic ? HereticDemoLump : DemoLump)(SinglePlayerDemoHeader(episode, mission), tics));
    return p;
  };
  std::vector<EnginePlay> plays = {play("stairs-walk", 12), play("stairs-still", 0)};
  PlayAll(program, plays);
  // After the header and player one's record: Doom's, or Heretic's (packed, and larger).
  const size_t SectorsAt = heretic ? 50 + 458 : 52 + 280;
  for (size_t i = 0; i < plays.size(); i++) {
    ExpectPlayedThrough(plays[i]);
    const std::vector<uint8_t>& save = plays[i].savegame;
    ASSERT_GE(save.size(), SectorsAt + 14 * (size_t)(firstStep + Steps)) << plays[i].name;
    ASSERT_EQ(memcmp(&save[24], heretic ? "version 130" : "version 109", 12), 0);
    for (int k = 0; k < Steps; k++) {
      int floor = GetLE16(&save[SectorsAt + 14 * (firstStep + k)]);
      EXPECT_EQ(floor, surroundingFloor + (i == 0 ? 8 * (k + 1) : 0)) << plays[i].name << " step " << k + 1;
    }
  }
}

}  // namespace
