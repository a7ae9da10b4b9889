// The frame of a run: the start-up texts, the log file, the tones of a fatal
// error and the out-of-memory messages, through the real program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <regex>
#include "base/options.h"
#include "support/startup_run.h"

namespace {

TEST(Startup, PrintsBannerConfigWarningAndHintBeforeLoadingTheMainWad) {
  std::string dir = StartupDir("hint");
  ProgramRun r = RunQuarv(dir, {}, "");
  EXPECT_EQ(r.out.rfind(BannerText, 0), 0u);
  EXPECT_EQ(StartupText(r), NoConfigText + StartupHintText());
}

TEST(Startup, HintFollowsTheReportsAndCanBeTurnedOff) {
  struct Case {
    std::string ini;
    std::vector<std::string> args;
    std::string startup;
  };
  const Case cases[] = {
      {"", {"-e"}, NoConfigText + "Expert mode ON.\n" + StartupHintText()},
      {"reminder1 = no\n", {}, ""},
      {"reminder1 = no\n", {"-reminder1"}, StartupHintText()},
      {"", {"+REMINDER1"}, NoConfigText},
  };
  for (const auto& c : cases) {
    std::string dir = StartupDir("hint-choice", c.ini);
    ProgramRun r = RunQuarv(dir, c.args, "");
    EXPECT_EQ(StartupText(r), c.startup) << c.ini;
  }
}

// --help and --version answer before anything else happens, wherever they stand.
TEST(Startup, LongHelpAndVersionAnswerAndEnd) {
  std::string dir = StartupDir("long-options", "expert = maybe\n");  // a configuration that would end the run
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"-e", "--version"}, {"--version", "--help"}}) {
    ProgramRun r = RunQuarv(dir, args, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "QUARV (Quarvel) 1.22\n") << args.back();
  }
  ProgramRun r = RunQuarv(dir, {"-w", "X.WAD", "--help"}, "");
  EXPECT_EQ(r.status, 0);
  // The usage as -? prints it comes first.
  ProgramRun usage = RunQuarv(StartupDir("long-options-usage"), {"-?"}, "");
  std::string usageText = usage.out.substr(usage.out.find("Usage:\n"));
  EXPECT_EQ(r.out.rfind(usageText, 0), 0u) << r.out;
  for (const char* text : {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=FILE", "QUARV_HEAP_BUDGET=BYTES", "TMP, TMPDIR",
                           "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                           "Configuration file: the file given with -config, else QUARV.INI in the current\n"
                           "directory, else $XDG_CONFIG_HOME/quarv/quarv.ini (~/.config/quarv/quarv.ini)",
                           "\"key.NAME = KEYS\"\nlines that bind keys"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  // Every option is explained under its short or its long name.
  for (const OptionEntry* o = OptionTable; o->kind != EndOfOptions; o++) {
    bool named = false;
    for (const char* name : {o->shortName, o->longName}) {
      if (name == nullptr) continue;
      std::string dashed = "-" + std::string(name);
      for (const std::string& form : {" " + dashed + " ", " " + dashed + ",", "(also " + dashed + ")"})
        named = named || r.out.find(form) != std::string::npos;
    }
    EXPECT_TRUE(named) << o->longName;
  }
  // And the manual's list of options has them all.
  std::string manual = ReadText(QUARV_SOURCE_DIR "/QUARV.TXT");
  std::string options = manual.substr(0, manual.find("Every setting QUARV takes is reported"));
  for (const OptionEntry* o = OptionTable; o->kind != EndOfOptions; o++)
    EXPECT_NE(options.find("-" + std::string(o->longName)), std::string::npos) << o->longName;
  // The manual and the news found beside the program (built in a folder of the sources).
  EXPECT_NE(r.out.find("The user's manual is " QUARV_SOURCE_DIR "/QUARV.TXT;\nwhat is new in this version is in "
                       QUARV_SOURCE_DIR "/README.1ST.\n"),
            std::string::npos)
      << r.out;
}

const std::string TimeForm = "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                             "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}";

TEST(Startup, DebugModeAppendsWelcomeAndEndLinesToTheLog) {
  std::string dir = StartupDir("log", "reminder1 = no\n");
  ProgramRun first = RunQuarv(dir, {"-d"}, "");
  ProgramRun second = RunQuarv(dir, {"-debug"}, "");
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(second.status, 0) << second.out;
  std::string log = ReadText(dir + "/QUARV.LOG");
  std::string run = TimeForm + ": Welcome to QUARV!\n" + TimeForm + ": The end!\n\n\n";
  EXPECT_TRUE(std::regex_match(log, std::regex(run + run))) << log;
}

TEST(Startup, NoLogWithoutDebugMode) {
  std::string dir = StartupDir("nolog", "reminder1 = no\n");
  for (auto args : {std::vector<std::string>{}, {"+d"}, {"-d", "+d"}}) {
    ProgramRun r = RunQuarv(dir, args, "");
    EXPECT_EQ(r.status, 0);
  }
  struct stat st;
  EXPECT_NE(stat((dir + "/QUARV.LOG").c_str(), &st), 0);
}

TEST(Startup, UnwritableLogIsWarnedAboutAndTheRunGoesOn) {
  std::string dir = StartupDir("badlog");
  mkdir((dir + "/QUARV.LOG").c_str(), 0755);  // a directory cannot be opened for appending
  ProgramRun r = RunQuarv(dir, {"-d"}, "");
  EXPECT_EQ(r.status, 0);
  // The warning has no line end of its own: the hint's first line end follows it.
  EXPECT_EQ(StartupText(r),
            NoConfigText + "Debug mode ON.\n" + "Warning: Could not open log file \"QUARV.LOG\"" + StartupHintText());
}

TEST(Startup, FatalErrorSoundsTheErrorToneTwiceUnlessQuieter) {
  struct Case {
    std::string ini;
    std::vector<std::string> args;
    std::string tones;
  };
  const Case cases[] = {
      {"", {"-x"}, "640 100\n640 100\n"},
      {"", {"-q", "-x"}, "640 100\n640 100\n"},  // quiet silences only the editor's tones
      {"", {"-qq", "-x"}, ""},
      {"", {"-qq", "+qq", "-x"}, "640 100\n640 100\n"},
      {"quieter = yes\n", {"-x"}, ""},
      {"quieter = yes\nbogus = 1\n", {}, ""},
      {"bogus = 1\n", {}, "640 100\n640 100\n"},
  };
  for (const auto& c : cases) {
    std::string dir = StartupDir("tones", c.ini);
    ProgramRun r = RunQuarv(dir, c.args, "", {"QUARV_TONE_LOG=" + dir + "/tones.txt"});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(ReadText(dir + "/tones.txt"), c.tones) << c.ini << (c.args.empty() ? "" : c.args[0]);
  }
}

TEST(Startup, NormalRunSoundsNoTone) {
  std::string dir = StartupDir("no-tones");
  ProgramRun r = RunQuarv(dir, {}, "", {"QUARV_TONE_LOG=" + dir + "/tones.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadText(dir + "/tones.txt"), "");
}

// Without -config the configuration file is QUARV.INI here, else the user's own quarv.ini in
// $XDG_CONFIG_HOME/quarv (~/.config/quarv when that is unset or not an absolute path).
TEST(Startup, ConfigurationIsLookedForHereThenInTheUsersConfigDirectory) {
  struct Case {
    const char* here;  // QUARV.INI here, or null
    std::vector<std::string> args;
    std::vector<std::string> env;  // XDG_CONFIG_HOME and HOME, relative to the test's directory
    std::string startup;
  };
  // The user's files: xdg/quarv/quarv.ini turns expert mode on, home/.config/quarv/quarv.ini quiet mode.
  const Case cases[] = {
      {nullptr, {}, {"XDG_CONFIG_HOME=@/xdg", "HOME=@/home"}, "Expert mode ON.\n"},
      {nullptr, {}, {"XDG_CONFIG_HOME=@/xdg/", "HOME=@/home"}, "Expert mode ON.\n"},
      {"quieter = yes\n", {}, {"XDG_CONFIG_HOME=@/xdg"}, "Quieter mode ON.\n"},
      {nullptr, {}, {"XDG_CONFIG_HOME=", "HOME=@/home"}, "Quiet mode ON.\n"},
      {nullptr, {}, {"XDG_CONFIG_HOME=xdg", "HOME=@/home"}, "Quiet mode ON.\n"},
      {nullptr, {}, {"XDG_CONFIG_HOME=@/none", "HOME=@/home"}, NoConfigText},
      {nullptr, {"-config", "OTHER.INI"}, {"XDG_CONFIG_HOME=@/xdg"},
       "Warning: Configuration file not found (OTHER.INI)\n"},
  };
  for (const auto& c : cases) {
    std::string dir = StartupDir("config-lookup", c.here ? std::string(c.here) + "reminder1 = no\n" : "");
    for (const char* path : {"/xdg/quarv", "/home/.config/quarv"}) std::filesystem::create_directories(dir + path);
    WriteText(dir + "/xdg/quarv/quarv.ini", "expert = yes\nreminder1 = no\n");
    WriteText(dir + "/home/.config/quarv/quarv.ini", "quiet = yes\nreminder1 = no\n");
    std::vector<std::string> env;
    for (std::string e : c.env) {
      size_t at = e.find('@');
      if (at != std::string::npos) e.replace(at, 1, dir);
      env.push_back(e);
    }
    ProgramRun r = RunQuarv(dir, c.args, "", env);
    EXPECT_EQ(r.status, 0) << r.out;
    std::string startup = StartupText(r);
    if (c.startup == NoConfigText || c.startup.rfind("Warning", 0) == 0) startup = startup.substr(0, c.startup.size());
    EXPECT_EQ(startup, c.startup) << c.env[0];
  }
  // A fault in the user's file is reported with the file's whole name.
  std::string dir = StartupDir("config-lookup-fault");
  std::filesystem::create_directories(dir + "/xdg/quarv");
  WriteText(dir + "/xdg/quarv/quarv.ini", "expert\n");
  ProgramRun r = RunQuarv(dir, {}, "", {"XDG_CONFIG_HOME=" + dir + "/xdg"});
  EXPECT_EQ(r.status, 5);
  EXPECT_NE(r.out.find("invalid line in " + dir + "/xdg/quarv/quarv.ini (ends prematurely)"), std::string::npos)
      << r.out;
}

TEST(Startup, AllocationBeyondTheHeapBudgetEndsWithTheRoundedSize) {
  struct Case {
    std::string ini;
    std::vector<std::string> args;
    std::string budget;
    std::string message;
  };
  const Case cases[] = {
      // The copy of a configuration value: "X" and its terminator.
      {"main = X\n", {}, "1", "out of memory (cannot allocate 2 bytes)"},
      // A name of 1,500 characters is asked for as 4,096 bytes.
      {"", {"-pw", std::string(1500, 'A')}, "4095", "out of memory (cannot allocate 4096 bytes)"},
      // The copy of a patch WAD name fits, growing the list by one name does not.
      {"", {"-pw", "A.WAD"}, "6", "out of memory (cannot reallocate 8 bytes)"},
  };
  for (const auto& c : cases) {
    std::string dir = StartupDir("heap", "reminder1 = no\n" + c.ini);
    ProgramRun r = RunQuarv(dir, c.args, "", {"QUARV_HEAP_BUDGET=" + c.budget});
    EXPECT_EQ(r.status, 5) << c.message;
    std::string tail = FatalText(c.message);
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  }
}

}  // namespace
