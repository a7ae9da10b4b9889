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
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "demo_lump.h"
#include "fixture_wad.h"
#include "level/level_test_support.h"
#include "level/save.h"
#include "level/save_support.h"
#include "platform/bytes.h"
#include "base/options.h"

namespace {

constexpr int DemoTics = 700;       // 20 seconds of play
constexpr int EngineSeconds = 90;   // the time limit of one engine run
constexpr int EnginesAtOnce = 8;    // the engine mostly waits (the screen wipe at the start)
const char* const SaveGameFile = "/.local/share/chocolate-doom/savegames/freedoom1.wad/doomsav0.dsg";

// The engine's program, or empty when it is not installed.
std::string EngineProgram() {
  std::vector<std::string> dirs = {"/usr/games"};
  if (const char* path = getenv("PATH")) {
    std::string p = path;
    for (size_t at = 0; at <= p.size();) {
      size_t end = p.find(':', at);
      if (end == std::string::npos) end = p.size();
      if (end > at) dirs.push_back(p.substr(at, end - at));
      at = end + 1;
    }
  }
  for (const std::string& d : dirs) {
    std::string program = d + "/chocolate-doom";
    if (access(program.c_str(), X_OK) == 0) return program;
  }
  return "";
}

// One play of a demo: the directory it runs in (its home), the patch WAD (none for the
// IWAD's own level) and what came of it.
struct EnginePlay {
  std::string name;  // the level
  std::string dir, wad, demo;
  int status = -1;   // exit status, or 128 + signal
  std::string output;
  std::vector<uint8_t> savegame;  // the game saved on the demo's last tic (empty when none)
};

pid_t StartEngine(const std::string& engine, const EnginePlay& play) {
  std::vector<std::string> args = {"timeout", "-k", "5", std::to_string(EngineSeconds), engine,
                                   "-iwad", QUARV_FREEDOOM_WAD};
  if (!play.wad.empty()) {
    args.push_back("-file");
    args.push_back(play.wad);
  }
  std::string config = play.dir + "/engine.cfg";
  for (const char* a : {"-timedemo", play.demo.c_str(), "-nosound", "-nomusic", "-nogui", "-extraconfig", config.c_str()})
    args.push_back(a);
  std::string outPath = play.dir + "/engine.out";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(play.dir.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("HOME", play.dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (play.dir + "/.local/share").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    execvp("timeout", argv.data());
    _exit(127);
  }
  return pid;
}

// Plays them all, a few at a time, and fills in their status and output.
void PlayAll(const std::string& engine, std::vector<EnginePlay>& plays) {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  fflush(stdout);
  fflush(stderr);
  while (next < plays.size() || !running.empty()) {
    while (next < plays.size() && running.size() < EnginesAtOnce) {
      pid_t pid = StartEngine(engine, plays[next]);
      if (pid < 0) {
        plays[next].status = -1;
        plays[next].output = "fork failed";
      } else {
        running[pid] = next;
      }
      next++;
    }
    if (running.empty()) continue;
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    EnginePlay& play = plays[it->second];
    running.erase(it);
    play.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    play.output = ReadText(play.dir + "/engine.out");
    play.savegame = ReadBytes(play.dir + SaveGameFile);
  }
}

// The engine ends a timed demo through its error exit (status 255) after the line
// "timed N gametics in M realtics"; a crash gives 128 + signal, the time limit 124, any
// other error of the engine its message without that line.
void ExpectPlayedThrough(const EnginePlay& play) {
  std::string line = "timed " + std::to_string(DemoTics) + " gametics in ";
  EXPECT_TRUE(play.status == 255 && play.output.find(line) != std::string::npos)
      << play.name << ": exit status " << play.status << "\n" << play.output;
}

// The player's state in a game saved by the engine (the original game's layout) on the level
// (its marker and ten entries): the fields of player one's record and of the player's thing
// that hold no addresses, and the sectors, linedefs and sidedefs as the play left them. The
// linedefs' flags leave out the one the engine sets on the linedefs it has drawn for the map:
// which linedefs the last pixel columns of a view just reach depends on where the nodes split
// them. False when the file is not of that layout.
bool ReadPlayerState(const std::vector<uint8_t>& save, const std::vector<SavedEntry>& level,
                     std::vector<int32_t>* state) {
  constexpr size_t PlayerAt = 52, PlayerSize = 280, ThingSize = 154;
  constexpr int DrawnForTheMap = 0x100;
  state->clear();
  if (save.size() < PlayerAt + PlayerSize || memcmp(&save[24], "version 109", 12) != 0) return false;
  // Player one's record, without its thing (0), message (216) and attacker (228) addresses.
  for (size_t at = 4; at < PlayerSize; at += 4)
    if (at != 216 && at != 228) state->push_back(GetLE32(&save[PlayerAt + at]));
  // Seven words per sector; per linedef its flags, type and tag, then five words per sidedef.
  size_t at = PlayerAt + PlayerSize;
  auto words = [&](int count, int firstMask) {
    for (int w = 0; w < count; w++, at += 2) {
      if (at + 2 > save.size()) return false;
      state->push_back(GetLE16(&save[at]) & (w == 0 ? firstMask : 0xFFFF));
    }
    return true;
  };
  for (int32_t k = 0; k < level[8].size / 26; k++)
    if (!words(7, 0xFFFF)) return false;
  std::vector<int> lineDefs = WordsOf(level[2].data);
  for (size_t k = 0; k + 7 <= lineDefs.size(); k += 7) {
    if (!words(3, 0xFFFF & ~DrawnForTheMap)) return false;
    for (int side = 5; side <= 6; side++)
      if (lineDefs[k + side] != -1 && !words(5, 0xFFFF)) return false;
  }
  // The things: a byte 1 each, then the record at the next multiple of four; a byte 0 ends them.
  while (at < save.size() && save[at] == 1) {
    at = (at + 1 + 3) & ~(size_t)3;
    if (at + ThingSize > save.size()) return false;
    const uint8_t* t = &save[at];
    if (GetLE32(t + 132) == 1) {  // the thing of player one: position, angle, floor, ceiling, speed
      for (int field : {12, 16, 20, 32, 56, 60, 72, 76, 80, 104, 108}) state->push_back(GetLE32(t + field));
      return true;
    }
    at += ThingSize;
  }
  return false;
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
