// The saved levels played in a real game engine (Debian's chocolate-doom):
// every level of the Freedoom IWAD, loaded, marked changed and saved with a
// rebuild, is played from the saved patch WAD with a demo in which the player
// walks and turns about, so that the engine draws the level through the saved
// nodes on every tic. The engine runs without a display (SDL's dummy drivers)
// and with its own home directory, several levels at a time.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
#include "shell/options.h"

namespace {

constexpr int DemoTics = 700;       // 20 seconds of play
constexpr int EngineSeconds = 90;   // the time limit of one engine run
constexpr int EnginesAtOnce = 6;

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
};

pid_t StartEngine(const std::string& engine, const EnginePlay& play) {
  std::vector<std::string> args = {"timeout", "-k", "5", std::to_string(EngineSeconds), engine,
                                   "-iwad", QUARV_FREEDOOM_WAD};
  if (!play.wad.empty()) {
    args.push_back("-file");
    args.push_back(play.wad);
  }
  for (const char* a : {"-timedemo", play.demo.c_str(), "-nosound", "-nomusic", "-nogui"}) args.push_back(a);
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
    WriteBytes(play.demo, DemoLump(SinglePlayerDemoHeader(episode, mission), WalkAroundTics(DemoTics)));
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

// The harness itself: the IWAD's own levels play through.
TEST_F(EngineTest, OriginalLevelsPlayThrough) {
  std::vector<EnginePlay> plays;
  for (int episode = 1; episode <= 4; episode++)
    for (int mission = 1; mission <= 9; mission++) plays.push_back(NewPlay(episode, mission, "original"));
  PlayAll(engine, plays);
  for (const EnginePlay& play : plays) ExpectPlayedThrough(play);
}

TEST_F(EngineTest, SavedLevelsPlayThrough) {
  OpenFreedoom();
  std::vector<EnginePlay> plays;
  for (int episode = 1; episode <= 4; episode++)
    for (int mission = 1; mission <= 9; mission++) {
      EnginePlay play = NewPlay(episode, mission, "saved");
      play.wad = play.dir + "/" + play.name + ".WAD";
      SaveRebuilt(episode, mission, play.wad);
      plays.push_back(play);
    }
  ASSERT_EQ(plays.size(), 36u);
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

}  // namespace
