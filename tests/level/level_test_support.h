// Shared pieces of the level tests: a fixture that opens a WAD built for the
// test as the main WAD and frees everything afterwards, and a check of fatal
// errors raised inside the test process.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "level/level.h"
#include "level/swap.h"
#include "support/program.h"
#include "wad/wadfile.h"

class LevelTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    dir = MakeTestDir("level");
    ResetSwapSlots();
  }
  void TearDown() override {
    FreeLevel();
    FreeWallTextureNames();
    FreeFlatNames();
    LevelEntry = nullptr;
    ReleaseAllWads();
  }
  // Writes the entries as an IWAD and opens it as the main WAD.
  void OpenWad(const std::vector<FixtureEntry>& entries) {
    std::string path = dir + "/TEST.WAD";
    WriteWadFile(path, "IWAD", entries);
    OpenWadFile(path);
  }
  void OpenWadFile(const std::string& path) {
    fflush(stdout);
    LoadMainWad(path.c_str());
  }
};

// The text as a regular expression that matches exactly it.
inline std::string RegexEscaped(const std::string& text) {
  std::string regex;
  for (char c : text) {
    if (strchr("\\^$.|?*+()[]{}", c) != nullptr) regex += '\\';
    regex += c;
  }
  return regex;
}

// A regular expression that matches the framed text of a fatal error whose
// message matches messageRegex.
inline std::string FatalRegex(const std::string& messageRegex) {
  return RegexEscaped("\nProgram Error: *** ") + messageRegex + RegexEscaped(" ***\n");
}

// Runs statement in a child process with standard output sent to standard
// error, and expects exit status 5 with the framed message.
#define EXPECT_FATAL(statement, message)                                                   \
  EXPECT_EXIT(                                                                             \
      {                                                                                    \
        fflush(stdout);                                                                    \
        dup2(2, 1);                                                                        \
        statement;                                                                         \
      },                                                                                   \
      ::testing::ExitedWithCode(5), FatalRegex(RegexEscaped(message)))
