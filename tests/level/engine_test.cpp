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
#include <string>
#include <vector>
#include "demo_lump.h"
#include "fixture_wad.h"
#include "level/level_test_support.h"
#include "level/save.h"
#include "level/save_support.h"
#include "platform/bytes.h"
#include "base/options.h"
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
  EnginePlay NewPlay(int episode, int mission, const std::string& tag) {
    EnginePlay play;
    char name[8];
    snprintf(name, sizeof name, "E%dM%d", episode, mission);
    play.name = name;
    play.dir = MakeTestDir("engine-" + tag + "-" + name);
    play.demo = play.dir + "/WALK.LMP";
    std::vector<TicCommand> tics = WalkAroundTics(DemoTics - 1);
    tics.push_back(SaveGameTic(0));
    WriteBytes(play.demo, DemoLump(SinglePlayerDemoHeader(episode, mission), tics));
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

  void OpenFreedoom() {
    testing::internal::CaptureStdout();
    LoadMainWad(QUARV_FREEDOOM_WAD);
    testing::internal::GetCapturedStdout();
    expert = 1;
    splitfactor = 8;
  }

  void TearDown() override {
    expert = 0;
    LevelTest::TearDown();
  }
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
    for (int mission = 1; mission <= 9; mission++) {
      EnginePlay original = NewPlay(episode, mission, "original");
      EnginePlay saved = NewPlay(episode, mission, "saved");
      saved.wad = saved.dir + "/" + saved.name + ".WAD";
      SaveRebuilt(episode, mission, saved.wad);
      std::vector<SavedEntry> level = LevelIn(ReadSavedWad(saved.wad), saved.name);
      std::vector<SavedEntry> iwadLevel = LevelIn(iwad, saved.name);
      ASSERT_EQ(level.size(), 11u) << saved.name;
      ASSERT_EQ(iwadLevel.size(), 11u) << saved.name;
      EnginePlay mixed = NewPlay(episode, mission, "mixed");
      mixed.wad = mixed.dir + "/" + mixed.name + ".WAD";
      level[10].data = iwadLevel[10].data;
      WriteLevelWad(mixed.wad, level);
      levels.push_back(level);
      plays.push_back(original);
      plays.push_back(saved);
      plays.push_back(mixed);
    }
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

}  // namespace
