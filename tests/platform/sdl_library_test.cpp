// SDL2 is loaded only when the program first opens a window or the sound
// device: the dynamic loader's own trace (LD_DEBUG=files) shows which
// libraries a run loads, and a broken libSDL2-2.0.so.0 found first on
// LD_LIBRARY_PATH stands for one that cannot be loaded.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "support/program.h"

namespace {

bool LoadsSdl(const ProgramRun& r) { return r.err.find("libSDL2-2.0.so.0") != std::string::npos; }

// A directory holding a file by SDL's name that is no library.
std::string BrokenSdlDirectory(const std::string& dir) {
  std::string lib = dir + "/lib";
  std::filesystem::create_directories(lib);
  std::ofstream(lib + "/libSDL2-2.0.so.0", std::ios::binary) << "not a library\n";
  return lib;
}

TEST(SdlLibrary, TextShellWadCommandsAndHeadlessEditorNeverLoadIt) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* tag;
    std::string input;
    std::vector<std::string> env;
  };
  std::string editDir = MakeTestDir("sdl-headless-edit");
  std::ofstream(editDir + "/script.txt") << "key Tab\nkey Esc\nkey q\n";
  const Case cases[] = {
      {"sdl-quit", "Q\n", {"QUARV_DISPLAY="}},
      {"sdl-build", "B OUT.WAD\nQ\n", {"QUARV_DISPLAY="}},
      {"sdl-headless-edit", "E 1 1\nQ\n", {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + editDir + "/script.txt"}},
  };
  for (const Case& c : cases) {
    std::string dir = c.tag == std::string("sdl-headless-edit") ? editDir : MakeTestDir(c.tag);
    std::vector<std::string> env = c.env;
    env.push_back("LD_DEBUG=files");
    ProgramRun r = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, c.input, env);
    EXPECT_EQ(r.status, 0) << c.tag << "\n" << r.out;
    EXPECT_FALSE(LoadsSdl(r)) << c.tag;
    // The trace does show the libraries loaded: the check above looks where it should.
    EXPECT_NE(r.err.find("libpng16"), std::string::npos) << c.tag;
  }
}

TEST(SdlLibrary, OpeningTheWindowLoadsIt) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // A video driver that does not exist: the window cannot open, but SDL had to be loaded to find that out.
  std::string dir = MakeTestDir("sdl-window");
  ProgramRun r = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "E 1 1\nQ\n",
                          {"QUARV_DISPLAY=", "SDL_VIDEODRIVER=quarv-none", "LD_DEBUG=files"});
  EXPECT_EQ(r.status, 5) << r.out;
  EXPECT_NE(r.out.find("Program Error: *** graphics error: "), std::string::npos) << r.out;
  EXPECT_TRUE(LoadsSdl(r));
}

TEST(SdlLibrary, ALibraryThatCannotBeLoadedEndsGraphicsWithItsNameAndSilencesTones) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("sdl-broken");
  std::string lib = BrokenSdlDirectory(dir);
  ProgramRun r = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "E 1 1\nQ\n",
                          {"QUARV_DISPLAY=", "SDL_VIDEODRIVER=quarv-none", "LD_LIBRARY_PATH=" + lib, "QUARV_TONE_LOG=" + dir + "/tones.txt"});
  EXPECT_EQ(r.status, 5) << r.out;
  const std::string head = "Switching to graphics mode...\n\nProgram Error: *** graphics error: ";
  size_t at = r.out.find(head);
  ASSERT_NE(at, std::string::npos) << r.out;
  std::string reason = r.out.substr(at + head.size());
  EXPECT_NE(reason.find(lib + "/libSDL2-2.0.so.0"), std::string::npos) << reason;
  // After the reason, what to do about it.
  const std::string advice = " ***\n" "Run QUARV on a desktop, or with QUARV_DISPLAY=headless and a QUARV_SCRIPT for scripted use.\n";
  ASSERT_GE(reason.size(), advice.size()) << reason;
  EXPECT_EQ(reason.substr(reason.size() - advice.size()), advice) << reason;
  // The fatal error's two tones were asked for; with no library they sound nowhere.
  EXPECT_EQ(ReadText(dir + "/tones.txt"), "640 100\n640 100\n");
}

}  // namespace
