// The whole start-up and shutdown sequence with real WAD files: the main WAD,
// the patch WADs of the settings in their order, the shell, and the log.
#include <gtest/gtest.h>
#include <regex>
#include "fixture_wad.h"
#include "support/startup_run.h"

namespace {

// The fixed 24-character form of C's asctime without its line end: a day below 10 is padded with a
// space ("Jan  2"), which is why the day's first place may be a blank. The seconds may start with
// 6 to admit a leap second.
const std::string TimeForm = "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                             "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}";

void WritePatch(const std::string& path, const std::string& entry) {
  WriteWadFile(path, "PWAD", {{entry, std::vector<uint8_t>(16, 1)}});
}

TEST(StartupSequence, OpensTheMainWadThenEveryPatchWadInUpperCaseInTheirOrder) {
  std::string dir = StartupDir("sequence", "reminder1 = no\nfile = one.wad two.wad\n");
  WritePatch(dir + "/one.wad", "ONE");
  WritePatch(dir + "/TWO.WAD", "TWO");
  WritePatch(dir + "/three.wad", "THREE");
  ProgramRun r = RunQuarv(dir, {"-pw", "three.wad", "-pw", "four.wad"}, "");
  EXPECT_EQ(r.status, 0) << r.out;
  std::string expected = BannerText +
                         "Patch WAD file: one.wad.\nPatch WAD file: two.wad.\n"
                         "Patch WAD file: three.wad.\nPatch WAD file: four.wad.\n"
                         "\nLoading main WAD file: HERETIC.WAD...\n"
                         "Loading patch WAD file: ONE.WAD...\n"
                         "   [Adding new entry ONE]\n"
                         "Loading patch WAD file: TWO.WAD...\n"
                         "   [Adding new entry TWO]\n"
                         "Loading patch WAD file: THREE.WAD...\n"
                         "   [Adding new entry THREE]\n"
                         "Warning: patch WAD file \"FOUR.WAD\" doesn't exist.  Ignored.\n";
  // Only the beginning is compared, because the shell's own output follows the loading messages.
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
}

TEST(StartupSequence, RunsTheShellAndLogsTheWholeRun) {
  std::string dir = StartupDir("sequence-log", "reminder1 = no\n");
  ProgramRun r = RunQuarv(dir, {"-d"}, "Q\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Goodbye..."), std::string::npos) << r.out;
  std::string log = ReadText(dir + "/QUARV.LOG");
  // regex_match has to cover the whole file, so one extra line in the log fails the test.
  EXPECT_TRUE(std::regex_match(log, std::regex(TimeForm + ": Welcome to QUARV!\n" + TimeForm + ": The end!\n\n\n")))
      << log;
}

TEST(StartupSequence, FatalErrorsOfTheWadFilesAreLoggedInDebugMode) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The three cases are a patch WAD given as the main one, the main WAD given as a patch, and a
  // file with a full 12-byte header but a wrong signature.
  const Case cases[] = {
      {{"-w", "PATCH.WAD"}, "\"PATCH.WAD\" is not the main WAD file"},
      {{"-pw", "heretic.wad"}, "\"HERETIC.WAD\" is not a patch WAD file"},
      {{"-w", "NOTAWAD.WAD"}, "\"NOTAWAD.WAD\" is not a valid WAD file"},
  };
  for (const auto& c : cases) {
    // The program appends to its log, so the exact comparison below needs a directory without the
    // QUARV.LOG of the previous case.
    std::string dir = StartupDir("sequence-fatal", "reminder1 = no\n");
    WritePatch(dir + "/PATCH.WAD", "X");
    WriteBytes(dir + "/NOTAWAD.WAD", {'J', 'U', 'N', 'K', 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<std::string> args = c.args;
    args.push_back("-d");
    ProgramRun r = RunQuarv(dir, args, "Q\n");
    EXPECT_EQ(r.status, 5) << r.out;
    std::string tail = FatalText(c.message);
    // Without this check a shorter output would make the subtraction wrap around and substr throw.
    ASSERT_GE(r.out.size(), tail.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    std::string log = ReadText(dir + "/QUARV.LOG");
    // The welcome line (24 characters of date and time, then the text), then the message.
    const size_t welcome = 24 + std::string(": Welcome to QUARV!\n").size();
    ASSERT_GE(log.size(), welcome) << log;
    EXPECT_TRUE(std::regex_match(log.substr(0, welcome), std::regex(TimeForm + ": Welcome to QUARV!\n"))) << log;
    // A fatal end writes the bare message: no time stamp before it and no "The end!" line after
    // it.
    EXPECT_EQ(log.substr(welcome), tail);
  }
}

TEST(StartupSequence, FreedoomIsAcceptedAsTheMainWad) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  // This directory gets no QUARV.INI, hence NoConfigText in the expected output; +reminder1 keeps
  // the hint out of it.
  std::string dir = MakeTestDir("freedoom");
  ProgramRun r = RunQuarv(dir, {"+reminder1", "-w", QUARV_FREEDOOM_WAD}, "Q\n");
  EXPECT_EQ(r.status, 0) << r.out;
  std::string expected = BannerText + NoConfigText + "Main WAD file: " QUARV_FREEDOOM_WAD ".\n" +
                         "\nLoading main WAD file: " QUARV_FREEDOOM_WAD "...\n";
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
  EXPECT_NE(r.out.find("Goodbye..."), std::string::npos);
}

}  // namespace
