// F7 and File > Test in game, end to end: the level saved as F2 saves it and
// handed to a game engine with the open WADs; a stand-in engine records what
// it was given, and the real chocolate-doom plays a generated demo on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "demo_lump.h"
#include "editor_support.h"
#include "fixture_wad.h"
#include "support/engine_play.h"
#include "support/program.h"

namespace {

using editortest::SnapshotShowsText;

// A script standing in for the engine: its arguments go to args.txt, one a line, its name
// to engine.txt; it ends with the given status.
void WriteStandIn(const std::string& path, int status = 0) {
  std::ofstream f(path);
  f << "#!/bin/sh\necho \"$(basename \"$0\")\" > engine.txt\nprintf '%s\\n' \"$@\" > args.txt\nexit " << status
    << "\n";
  f.close();
  chmod(path.c_str(), 0755);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Runs the editor on E1M1 of the main WAD (or the level the shell commands name) with the
// script, in dir.
ProgramRun RunEditor(const std::string& dir, const std::vector<std::string>& args, const std::string& script,
                     const std::vector<std::string>& env = {}, const std::string& commands = "E 1 1\nQ\n") {
  WriteText(dir + "/script.txt", script);
  std::vector<std::string> allEnv = {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"};
  allEnv.insert(allEnv.end(), env.begin(), env.end());
  return RunQuarv(dir, args, commands, allEnv);
}

// A small Heretic-like main WAD (no TITLEPIC, no ENDOOM) with a level E1M1 that has its player start.
void WriteHereticLikeWad(const std::string& path) {
  std::vector<FixtureEntry> e = LevelEntries("E1M1", SquareRoom());
  e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB"})});
  WriteWadFile(path, "IWAD", e);
}

// E1M1, and E2M3 whose episode and mission differ: -warp names the episode, then the mission.
TEST(TestInGame, TheEngineGetsTheMainWadThePatchesAndTheSavedLevel) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* level;
    const char* commands;
    const char* episode;
    const char* mission;
  } cases[] = {{"E1M1", "E 1 1\nQ\n", "1", "1"}, {"E2M3", "E 2 3\nQ\n", "2", "3"}};
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("game-args");
    WriteStandIn(dir + "/engine.sh");
    // A patch WAD named in lower case on disk: the engine gets the name the file has.
    WriteWadFile(dir + "/extra.wad", "PWAD", {{"EXTRA", {1, 2, 3}}});
    WriteText(dir + "/QUARV.INI", "reminder1 = off\nengine = ./engine.sh\nengineargs = -nosound  -skill 2\n");
    ProgramRun r = RunEditor(dir, {"-w", QUARV_FREEDOOM_WAD, "-pw", "extra.wad"}, "key F7\nkey Enter\nkey Esc\n", {},
                             c.commands);
    EXPECT_EQ(r.status, 0) << c.level << r.out;
    const std::string saved = std::string(c.level) + ".WAD";
    EXPECT_NE(r.out.find("Loading patch WAD file: " + saved + "...\n"), std::string::npos) << r.out;
    std::vector<std::string> want = {"-iwad", QUARV_FREEDOOM_WAD, "-file", "extra.wad", saved,
                                     "-warp", c.episode, c.mission, "-nosound", "-skill", "2"};
    EXPECT_EQ(Lines(ReadText(dir + "/args.txt")), want) << c.level;
    EXPECT_EQ(ReadText(dir + "/engine.txt"), "engine.sh\n") << c.level;
  }
}

// The File menu's entry does the same; a save cancelled at the file name tests nothing.
TEST(TestInGame, FromTheFileMenuAndNotAfterACancelledSave) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("game-menu");
  WriteStandIn(dir + "/engine.sh");
  std::vector<std::string> args = {"-w", QUARV_FREEDOOM_WAD, "+reminder1", "-engine", "./engine.sh"};
  ProgramRun r = RunEditor(dir, args, "key F7\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(std::ifstream(dir + "/args.txt").good());
  EXPECT_FALSE(std::ifstream(dir + "/E1M1.WAD").good());
  r = RunEditor(dir, args, "key Alt+F\nkey t\nkey Enter\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Lines(ReadText(dir + "/args.txt")),
            (std::vector<std::string>{"-iwad", QUARV_FREEDOOM_WAD, "-file", "E1M1.WAD", "-warp", "1", "1"}));
}

// F7 saves under the name the level was saved under before in this run, without asking again; F2
// still asks.
TEST(TestInGame, TheFileNameChosenInThisRunIsTakenAgain) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("game-again");
  WriteText(dir + "/engine.sh", "#!/bin/sh\necho \"$4\" >> runs.txt\n");
  chmod((dir + "/engine.sh").c_str(), 0755);
  std::vector<std::string> args = {"-w", QUARV_FREEDOOM_WAD, "+reminder1", "-engine", "./engine.sh"};
  // The name typed at the first F7; a thing inserted; F7 again at once (an Esc for a question would
  // be taken by it and the editor would find the script used up); F2 asks, Enter takes the name.
  ProgramRun r = RunEditor(dir, args,
                           "key F7\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
                           "key Backspace\nkey Backspace\nkey Backspace\ntype MINE.WAD\nkey Enter\n"
                           "key Ins\nkey F7\nkey Ins\nkey F2\nkey Enter\nkey Esc\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadText(dir + "/runs.txt"), "MINE.WAD\nMINE.WAD\n");
  EXPECT_FALSE(std::ifstream(dir + "/E1M1.WAD").good());
  // Both things were inserted in the editor (no dialog took a key) and saved by F2.
  EXPECT_EQ(editortest::ReadSavedLevel(dir + "/MINE.WAD").ThingCount(),
            editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD).ThingCount() + 2);
}

// Without the setting: chocolate-doom for a Doom-format main WAD such as Freedoom,
// chocolate-heretic for Heretic's, found on the PATH.
TEST(TestInGame, TheDefaultEngineFollowsTheMainWad) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string bin = MakeTestDir("game-engines");
  WriteStandIn(bin + "/chocolate-doom");
  WriteStandIn(bin + "/chocolate-heretic");
  std::string path = "PATH=" + bin + ":/usr/bin:/bin";
  std::string dir = MakeTestDir("game-doom");
  ProgramRun r = RunEditor(dir, {"+reminder1", "-w", QUARV_FREEDOOM_WAD}, "key F7\nkey Enter\nkey Esc\n", {path});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadText(dir + "/engine.txt"), "chocolate-doom\n");
  dir = MakeTestDir("game-heretic");
  WriteHereticLikeWad(dir + "/HERETIC.WAD");
  r = RunEditor(dir, {"+reminder1", "-e"}, "key F7\nkey Enter\nkey Esc\n", {path});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadText(dir + "/engine.txt"), "chocolate-heretic\n");
  EXPECT_EQ(Lines(ReadText(dir + "/args.txt")),
            (std::vector<std::string>{"-iwad", "HERETIC.WAD", "-file", "E1M1.WAD", "-warp", "1", "1"}));
}

// The real engine of the game plays a demo on the saved level and ends (a timed demo ends
// through the engine's error exit, which the editor reports); the editor then goes on:
// chocolate-doom on Freedoom, chocolate-heretic on the Heretic-shaped main WAD.
TEST(TestInGame, TheGamesEnginePlaysTheSavedLevel) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* engine;
    bool heretic;
  } cases[] = {{"chocolate-doom", false}, {"chocolate-heretic", true}};
  for (const Case& c : cases) {
    if (EngineProgram(c.engine).empty()) continue;
    std::string iwad = c.heretic ? HereticTestIwad() : QUARV_FREEDOOM_WAD;
    ASSERT_FALSE(iwad.empty());
    std::string dir = MakeTestDir("game-real");
    constexpr int Tics = 105;
    DemoHeader header = SinglePlayerDemoHeader(1, 1);
    std::vector<uint8_t> demo =
        c.heretic ? HereticDemoLump(header, WalkAroundTics(Tics)) : DemoLump(header, WalkAroundTics(Tics));
    std::ofstream(dir + "/WALK.LMP", std::ios::binary).write((const char*)demo.data(), (std::streamsize)demo.size());
    WriteText(dir + "/QUARV.INI", "reminder1 = off\nengineargs = -timedemo WALK.LMP -nosound -nomusic -nogui\n");
    ProgramRun r = RunEditor(dir, {"-w", iwad}, "key F7\nkey Enter\nkey Esc\nkey q\n",
                             {"PATH=/usr/bin:/bin:/usr/games", "HOME=" + dir, "XDG_DATA_HOME=" + dir + "/.local/share",
                              "XDG_CONFIG_HOME=" + dir + "/.config", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                              "DISPLAY="});
    EXPECT_EQ(r.status, 0) << c.engine << "\n" << r.out;
    // The engine's messages go where the editor's go (the timing line is on standard error).
    EXPECT_NE(r.out.find("Playing demo WALK.LMP."), std::string::npos) << c.engine << "\n" << r.out;
    EXPECT_NE(r.err.find("timed " + std::to_string(Tics) + " gametics in "), std::string::npos) << c.engine << "\n" << r.err;
    EXPECT_NE(r.out.find(" adding E1M1.WAD\n"), std::string::npos) << c.engine << "\n" << r.out;
    EXPECT_NE(r.out.find("Goodbye...\n"), std::string::npos) << c.engine << "\n" << r.out;
  }
}

// The two lines of a notice box as it is centred on the 640x480 screen.
bool NoticeShows(const std::string& png, const std::string& line1, const std::string& line2) {
  int w = std::max({int(line1.size()), int(line2.size()), 30});
  int x = (639 - 8 * w - 22) / 2, y = (479 - 53) / 2;
  return SnapshotShowsText(png, x + 10, y + 8, line1) && SnapshotShowsText(png, x + 10, y + 18, line2);
}

// An engine that cannot be found, or that ends with an error, is told about in a notice.
TEST(TestInGame, NoticesNameTheSettingAndTheEnginesStatus) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* engine;
    std::string line1, line2;
  } cases[] = {
      {"no-such-engine", "The game engine \"no-such-engine\" was not found.",
       "Name it with the setting \"engine\" (QUARV.INI or -engine)."},
      {"./engine.sh", "The game ended with exit status 3.", "Its messages are on the terminal QUARV runs in."},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("game-notice");
    WriteStandIn(dir + "/engine.sh", 3);
    ProgramRun r = RunEditor(dir, {"-w", QUARV_FREEDOOM_WAD, "+reminder1", "-engine", c.engine},
                             "key F7\nkey Enter\nsnap notice.png\nkey Esc\nkey Esc\n", {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(NoticeShows(dir + "/notice.png", c.line1, c.line2)) << c.line1;
    // The level was saved all the same.
    EXPECT_TRUE(std::ifstream(dir + "/E1M1.WAD").good()) << c.engine;
  }
}

}  // namespace
