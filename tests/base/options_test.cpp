// The settings as a user meets them: the reports and errors of the command
// line and of the configuration file, through the real program.
#include <gtest/gtest.h>
#include "support/startup_run.h"

namespace {

// One command line and the report lines it must print. The first test puts the reports after the
// configuration warning and ends there; the usage test puts them between that warning and the
// usage text.
struct ReportCase {
  // Must hold at least one argument, because the failure messages read args[0].
  std::vector<std::string> args;
  std::string reports;  // printed after the configuration warning
};

// +reminder1 first: the hint would follow the reports otherwise.
std::vector<std::string> WithoutHint(std::vector<std::string> args) {
  // It goes in front because later options win: the "-reminder1" case becomes "+reminder1
  // -reminder1" and still shows the hint. The option prints no report of its own, so the expected
  // texts need no extra line. The vector is a copy, so the case table stays as it is.
  args.insert(args.begin(), "+reminder1");
  return args;
}

// Each case is a run of its own, compared as a whole, so a missing, extra or misplaced line fails.
// Heights wrap at 16 bits: 70000 - 65536 = 4464, and -32769 + 65536 = 32767. A "-file" list may be
// empty when another option follows it, as in "-file -e"; with nothing at all behind it, it is an
// error, which the next test covers.
TEST(CommandLine, ReportsEveryValueItSets) {
  const ReportCase cases[] = {
      {{"-d"}, "Debug mode ON.\n"},
      {{"+d"}, "Debug mode OFF.\n"},
      {{"-debug"}, "Debug mode ON.\n"},
      {{"-q"}, "Quiet mode ON.\n"},
      {{"+quiet"}, "Quiet mode OFF.\n"},
      {{"-qq"}, "Quieter mode ON.\n"},
      {{"+quieter"}, "Quieter mode OFF.\n"},
      {{"-e"}, "Expert mode ON.\n"},
      {{"+expert"}, "Expert mode OFF.\n"},
      {{"-sb"}, "Mouse buttons swapped.\n"},
      {{"+swapbuttons"}, "Mouse buttons restored.\n"},
      {{"-fc"}, "Fake cursor ON.\n"},
      {{"+fakecursor"}, "Fake cursor OFF.\n"},
      {{"-cc"}, "Cirrus hardware cursor ON.\n"},
      {{"+cirruscursor"}, "Cirrus hardware cursor OFF.\n"},
      {{"-c"}, "Alternate Things color set.\n"},
      {{"+color2"}, "Normal Things color set.\n"},
      {{"-i"}, "Info bar shown.\n"},
      {{"+infobar"}, "Info bar hidden.\n"},
      {{"-a"}, "Additive selection box.\n"},
      {{"+addselbox"}, "Select objects in box only.\n"},
      {{"-s0"}, "Select 0 by default.\n"},
      {{"+select0"}, "No default selection.\n"},
      {{"-reminder1"}, StartupHintText()},  // no report; the hint shows
      // Names in any mix of capitals.
      {{"-D"}, "Debug mode ON.\n"},
      {{"-QQ"}, "Quieter mode ON.\n"},
      {{"-DeBuG"}, "Debug mode ON.\n"},
      {{"-Main", "HERETIC.WAD"}, "Main WAD file: HERETIC.WAD.\n"},
      {{"-MAIN", "HERETIC.WAD"}, "Main WAD file: HERETIC.WAD.\n"},
      {{"-w", "HERETIC.WAD"}, "Main WAD file: HERETIC.WAD.\n"},
      {{"+w", "HERETIC.WAD"}, "Main WAD file: HERETIC.WAD.\n"},  // the sign only matters for booleans
      {{"-bgi", "VGA"}, "Default video driver: VGA.\n"},
      {{"+config", "NONE.INI"}, "Config file: NONE.INI.\n"},
      {{"-walltexture", "STARTAN3"}, "Default wall texture: STARTAN3.\n"},
      {{"-lowertexture", "A"}, "Default lower wall texture: A.\n"},
      {{"-uppertexture", "B"}, "Default upper wall texture: B.\n"},
      {{"-floortexture", "C"}, "Default floor texture: C.\n"},
      {{"-ceiltexture", "D"}, "Default ceiling texture: D.\n"},
      // Integers, read as atoi reads them and kept in 16 bits.
      {{"-z", "12"}, "Initial zoom factor: 12.\n"},
      {{"-zoom", "12abc"}, "Initial zoom factor: 12.\n"},
      {{"-z", "20"}, "Initial zoom factor: 20.\n"},
      {{"-v", "abc"}, "Default video mode: 0.\n"},
      {{"-v", "-3"}, "Default video mode: -3.\n"},
      {{"-video", "  +4"}, "Default video mode: 4.\n"},
      {{"-sf", "7"}, "Split factor: 7.\n"},
      {{"-splitfactor", ""}, "Split factor: 0.\n"},
      {{"-floorheight", "70000"}, "Default floor height: 4464.\n"},
      {{"-ceilheight", "-32769"}, "Default ceiling height: 32767.\n"},
      // Patch WADs.
      {{"-pw", "a.wad", "-pw", "b.wad"}, "Patch WAD file: a.wad.\nPatch WAD file: b.wad.\n"},
      {{"-pwad", "a.wad"}, "Patch WAD file: a.wad.\n"},
      {{"-file", "a.wad", "b.wad"}, "Patch WAD file: a.wad.\nPatch WAD file: b.wad.\n"},
      {{"-file", "a.wad", "b.wad", "-e"}, "Patch WAD file: a.wad.\nPatch WAD file: b.wad.\nExpert mode ON.\n"},
      {{"-file", "-e"}, "Expert mode ON.\n"},
      // Several options, in the order given; later ones win.
      {{"-d", "-z", "3", "+d", "-z", "4"}, "Debug mode ON.\nInitial zoom factor: 3.\nDebug mode OFF.\nInitial zoom factor: 4.\n"},
  };
  for (const auto& c : cases) {
    // No configuration text is given, so the run starts with the missing-file warning that
    // NoConfigText stands for.
    std::string dir = StartupDir("cmdline");
    ProgramRun r = RunQuarv(dir, WithoutHint(c.args), "");
    // The second argument is added to the label only when there is one, since many cases have a
    // single argument and args[1] would then be out of range.
    EXPECT_EQ(StartupText(r), NoConfigText + c.reports) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
  }
}

// A command line that must end the program. Options take effect one by one as they are read, so
// those ahead of the bad one still leave their reports.
struct ErrorCase {
  std::vector<std::string> args;
  std::string before;   // reports printed before the error
  // The bare message, without the frame that FatalText puts around it. Option names and values
  // appear in it as they were typed, as in "-zoom" or "-CONFIG".
  std::string message;  // the fatal message
};

// Names must match in full: "-ma" does not stand for "-main", nor "-Debugging" for "-debug". An
// option ends a "-file" list, so in "-file a.wad +e b.wad" the last name is an argument by itself
// and is refused. "-z abc" reads as 0 and fails the range of 1 to 20, while "-v abc" in the test
// above is accepted as 0.
TEST(CommandLine, StopsOnEveryKindOfBadArgument) {
  const ErrorCase cases[] = {
      {{"x"}, "", "options must start with '-' or '+'"},
      {{""}, "", "options must start with '-' or '+'"},
      {{"-d", "HERETIC.WAD"}, "Debug mode ON.\n", "options must start with '-' or '+'"},
      {{"-d", "-x"}, "Debug mode ON.\n", "invalid argument: \"-x\""},
      {{"-file", "a.wad", "+e", "b.wad"}, "Patch WAD file: a.wad.\nExpert mode OFF.\n", "options must start with '-' or '+'"},
      {{"-x"}, "", "invalid argument: \"-x\""},
      {{"-"}, "", "invalid argument: \"-\""},
      {{"-z", "0"}, "", "invalid value for option -z: \"0\" (1 to 20)"},
      {{"-zoom", "25"}, "", "invalid value for option -zoom: \"25\" (1 to 20)"},
      {{"-z", "abc"}, "", "invalid value for option -z: \"abc\" (1 to 20)"},
      {{"--d"}, "", "invalid argument: \"--d\""},
      {{"+h"}, "", "invalid argument: \"+h\""},
      {{"-Debugging"}, "", "invalid argument: \"-Debugging\""},
      {{"-ma"}, "", "invalid argument: \"-ma\""},
      {{"-e", "-w"}, "Expert mode ON.\n", "missing argument after \"-w\""},
      {{"-main"}, "", "missing argument after \"-main\""},
      {{"-z"}, "", "missing argument after \"-z\""},
      {{"-bgi"}, "", "missing argument after \"-bgi\""},
      {{"-pw"}, "", "missing argument after \"-pw\""},
      {{"-file"}, "", "missing argument after \"-file\""},
      {{"-config"}, "", "missing argument after \"-config\""},
      {{"-CONFIG"}, "", "missing argument after \"-CONFIG\""},
  };
  for (const auto& c : cases) {
    std::string dir = StartupDir("cmdline-error");
    // The arguments go in without WithoutHint: a fatal error ends the run before the hint would be
    // printed.
    ProgramRun r = RunQuarv(dir, c.args, "");
    // A fatal error ends the program with status 5, whereas the usage text ends it with 0.
    EXPECT_EQ(r.status, 5) << c.message;
    EXPECT_EQ(StartupText(r), NoConfigText + c.before + FatalText(c.message));
    // The log is opened after the whole command line has been read.
    EXPECT_EQ(ReadText(dir + "/QUARV.LOG"), "");
  }
}

TEST(CommandLine, PrintsTheUsageAndEndsOnAskingForHelp) {
  // Compared character by character with the program's output, so a change to an option's help
  // text must be made here as well.
  const std::string usage =
      "Usage:\n"
      "QUARV [-w <main_wad_file>] [-d] [-sb] [-c] [-q] [-qq] [-e] [-a] [-i] [-z <zoom>] [-bgi <driver>] [-v <mode>] "
      "[-fc] [-config <ini_file>] [-pw <pwad_file>] [-file <pwad_files>...]\n"
      "   -w    Gives the name of the main wad file (also -main).  Default is HERETIC.WAD\n"
      "   -d    Enter debug mode (also -debug).\n"
      "   -c    Use the alternate Things color set (also -color2).\n"
      "   -q    Suppresses some sounds (also -quiet).\n"
      "   -qq   Suppresses all sounds (also -quieter).\n"
      "   -e    Stops prompts for confirmation (also -expert).\n"
      "   -a    To have an additive selection box (also -addselbox).\n"
      "   -i    Show the info bar in the editors (also -infobar).\n"
      "   -z    Set the initial zoom factor for the editors (also -zoom).\n"
      "   -v    Set the default video mode number (also -video).\n"
      "   -bgi  Set the default video driver (*.BGI file).\n"
      "   -fc   Use a \"fake\" mouse cursor (also -fakecursor).\n"
      "   -sb   Swaps the mouse buttons (also -swapbuttons).\n"
      "   -pw   To add one patch wad file to be loaded; may be repeated (also -pwad).\n"
      "   -file To add a list of patch wad files to be loaded.\n"
      "   -config Gives the name of the config file.\n"
      "Put a '+' instead of a '-' before boolean options to reverse their effect.\n";
  // The reports here are those printed before the usage. In "-e -? -x" the last argument would be
  // a fatal error with status 5 if it were read, so status 0 shows that reading stopped at "-?".
  const ReportCase cases[] = {
      {{"-?"}, ""},
      {{"-h"}, ""},
      {{"-H"}, ""},
      {{"-help"}, ""},
      {{"-HeLp"}, ""},
      {{"-e", "-?", "-x"}, "Expert mode ON.\n"},  // nothing after the usage is read
  };
  for (const auto& c : cases) {
    std::string dir = StartupDir("usage");
    ProgramRun r = RunQuarv(dir, c.args, "");
    EXPECT_EQ(r.status, 0) << c.args[0];
    // This compares the raw output, banner included, where the other tests use StartupText. It
    // also shows that nothing, not even the hint, follows the usage.
    EXPECT_EQ(r.out, BannerText + NoConfigText + c.reports + usage) << c.args[0];
  }
}

// A configuration file, the command line used with it, and all the reports expected from both,
// those of the file first.
struct ConfigCase {
  // Only the lines under test; the loop puts a line in front that turns the hint off.
  std::string ini;
  std::vector<std::string> args;
  std::string reports;
};

// " W1.WAD W2.WAD ..." and their reports.
std::string ManyWadNames(int count) {
  std::string names;
  // Each name brings its own leading blank, so the result can follow "file =" directly. With 150
  // names the text is 2292 characters long (9 of 14, 90 of 15 and 51 of 16), which makes one long
  // configuration line.
  for (int i = 1; i <= count; i++) names += " LEVELS/W" + std::to_string(i) + ".WAD";
  return names;
}
std::string ManyWadReports(int count) {
  std::string reports;
  // Must build the same names in the same order as ManyWadNames, since the program reports patch
  // WADs in the order given.
  for (int i = 1; i <= count; i++) reports += "Patch WAD file: LEVELS/W" + std::to_string(i) + ".WAD.\n";
  return reports;
}

TEST(ConfigFile, ReportsEveryValueItSetsBeforeTheCommandLine) {
  const ConfigCase cases[] = {
      {"debug = yes\n", {}, "Debug mode ON.\n"},
      {"DEBUG=on\n", {}, "Debug mode ON.\n"},
      {"Debug =\tTRUE\n", {}, "Debug mode ON.\n"},
      {"  \tquiet= 1\n", {}, "Quiet mode ON.\n"},
      {"expert = no\n", {}, "Expert mode OFF.\n"},
      {"expert = OFF\n", {}, "Expert mode OFF.\n"},
      {"expert = False\n", {}, "Expert mode OFF.\n"},
      {"expert = 0\n", {}, "Expert mode OFF.\n"},
      {"fakecursor = yes\n", {}, "Fake cursor ON.\n"},  // reported even when it is the default
      {"main = X.WAD  \n", {}, "Main WAD file: X.WAD  .\n"},  // trailing blanks belong to the value
      {"main =\n", {}, "Main WAD file: .\n"},
      {"main=a b\n", {}, "Main WAD file: a b.\n"},
      {"zoom = 3x\n", {}, "Initial zoom factor: 3.\n"},
      {"zoom = 1\n", {}, "Initial zoom factor: 1.\n"},
      {"video = x\n", {}, "Default video mode: 0.\n"},
      {"ceilheight = -8\n", {}, "Default ceiling height: -8.\n"},
      {"walltexture = STARTAN3\n", {}, "Default wall texture: STARTAN3.\n"},
      {"pwad = a b\n", {}, "Patch WAD file: a b.\n"},
      {"file = a.wad  b.wad\tc.wad \n", {},
       "Patch WAD file: a.wad.\nPatch WAD file: b.wad.\nPatch WAD file: c.wad.\n"},
      {"file =\n", {}, ""},
      // Comments in the first column and empty lines are skipped.
      {"# comment\n\n#debug = maybe\ndebug = yes\n", {}, "Debug mode ON.\n"},
      // Line ends of DOS text files.
      {"debug = yes\r\n\r\nmain = A.WAD\r\n", {}, "Debug mode ON.\nMain WAD file: A.WAD.\n"},
      // The last line needs no line end.
      {"debug = yes", {}, "Debug mode ON.\n"},
      // CRs before the line end belong to it.
      {"debug = yes\r\r\nexpert = on\r", {}, "Debug mode ON.\nExpert mode ON.\n"},
      // Long lines are read whole.
      {"main = " + std::string(1100, 'A') + "\n", {}, "Main WAD file: " + std::string(1100, 'A') + ".\n"},
      {"file =" + ManyWadNames(150) + "\nexpert = on\n", {}, ManyWadReports(150) + "Expert mode ON.\n"},
      {"reminder1 = no\n", {}, ""},
      // The command line comes second and wins.
      {"expert = yes\n", {"+e"}, "Expert mode ON.\nExpert mode OFF.\n"},
      {"pwad = a.wad\n", {"-pw", "b.wad"}, "Patch WAD file: a.wad.\nPatch WAD file: b.wad.\n"},
  };
  for (const auto& c : cases) {
    // Turning the hint off in the file leaves the command line exactly as the case gives it. Being
    // first, the line is overridden by any later "reminder1" in the case.
    std::string ini = "reminder1 = off\n" + c.ini;
    std::string dir = StartupDir("config", ini);
    ProgramRun r = RunQuarv(dir, c.args, "");
    // NoConfigText is absent here because the configuration file exists.
    EXPECT_EQ(StartupText(r), c.reports) << c.ini;
  }
}

TEST(ConfigFile, StopsOnEveryKindOfBadLine) {
  // The text of the file, then the fatal message. A line that stops right after the name, or holds
  // only blanks, "ends prematurely"; once a blank follows the name, as in "debug ", the complaint
  // is the missing '='. A '#' starts a comment only in the first column, so "  #x" is read as an
  // option name.
  const std::pair<std::string, std::string> cases[] = {
      {"   \n", "invalid line in QUARV.INI (ends prematurely)"},
      {"\t\r\n", "invalid line in QUARV.INI (ends prematurely)"},
      {"debug\n", "invalid line in QUARV.INI (ends prematurely)"},
      {"  #x\n", "invalid line in QUARV.INI (ends prematurely)"},
      {"debug yes\n", "invalid line in QUARV.INI (no '=')"},
      {"debug \n", "invalid line in QUARV.INI (no '=')"},
      {"  # main = x\n", "invalid line in QUARV.INI (no '=')"},
      {"d = yes\n", "Invalid option in QUARV.INI: \"d\""},  // short names only on the command line
      {"Debugging = yes\n", "Invalid option in QUARV.INI: \"Debugging\""},
      {"= yes\n", "Invalid option in QUARV.INI: \"\""},
      {"expert =\n", "invalid value for option expert: \"\""},
      {"Expert = maybe\n", "invalid value for option Expert: \"maybe\""},
      {"expert = yes \n", "invalid value for option expert: \"yes \""},
      {"expert = 2\n", "invalid value for option expert: \"2\""},
      // The zoom is 1 to 20.
      {"zoom = 0\n", "invalid value for option zoom: \"0\" (1 to 20)"},
      {"Zoom = 21\n", "invalid value for option Zoom: \"21\" (1 to 20)"},
      {"zoom = x\n", "invalid value for option zoom: \"x\" (1 to 20)"},
      // Lines are read whole up to 65,535 characters; a longer one is refused by its number.
      {"\nmain = " + std::string(65536, 'A') + "\n", "line 3 of QUARV.INI is too long (more than 65535 characters)"},
      // A file that is not text ends at its first NUL byte, whatever follows.
      {"# x\nexpert = o" + std::string(1, '\0') + "n\n", "QUARV.INI is not a text file (line 3 holds a NUL byte)"},
      {std::string(5000, '\0'), "QUARV.INI is not a text file (line 2 holds a NUL byte)"},
  };
  for (const auto& c : cases) {
    // The valid first line must take effect before the bad one is met, which the last check of the
    // loop confirms by its report.
    std::string dir = StartupDir("config-error", "debug = on\n" + c.first);
    ProgramRun r = RunQuarv(dir, {}, "");
    EXPECT_EQ(r.status, 5) << c.second;
    std::string text = StartupText(r);
    std::string tail = FatalText(c.second);
    // Stops the test when the output is shorter than the message: the unsigned subtraction below
    // would wrap round and substr would throw.
    ASSERT_GE(text.size(), tail.size()) << c.second;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.second;
    // With 0 as its position, rfind can match only at the very start, so this asks whether the
    // text begins with the report.
    EXPECT_EQ(text.rfind("Debug mode ON.\n", 0), 0u) << text;
  }
}

// A device that never ends (NUL bytes only) ends the reading at once.
TEST(ConfigFile, ADeviceOfNulBytesIsRefused) {
  std::string dir = StartupDir("config-zero");
  // Needs a system that has /dev/zero. The device has no end and no line ends, so a reader that
  // waited for either would never return.
  ProgramRun r = RunQuarv(dir, {"-config", "/dev/zero"}, "");
  EXPECT_EQ(r.status, 5);
  // The fatal message stands alone, without a "Config file:" report: the chosen file is read
  // before the command line's options are carried out.
  EXPECT_EQ(StartupText(r), FatalText("/dev/zero is not a text file (line 1 holds a NUL byte)"));
}

// "-CONFIG" and "+config" are accepted and reported, yet QUARV.INI is the file that is read. With
// two "-config" options the first one chooses the file and the second is only reported. A
// "-config" without a value leaves QUARV.INI in use, and the error comes later, once the options
// before it have been reported.
TEST(ConfigFile, IsChosenOnlyByExactlyMinusConfigWithAValue) {
  struct Case {
    std::vector<std::string> args;
    // The whole expected text, including the warning when the chosen file is missing. In that case
    // neither file is read, so "+reminder1" on the command line has to turn the hint off.
    std::string startup;
  };
  const Case cases[] = {
      {{"-config", "MY.INI"}, "Expert mode ON.\nConfig file: MY.INI.\n"},
      {{"-config", "my.ini"}, "Expert mode ON.\nConfig file: my.ini.\n"},  // found in any letter case
      {{"-CONFIG", "MY.INI"}, "Quiet mode ON.\nConfig file: MY.INI.\n"},
      {{"+config", "MY.INI"}, "Quiet mode ON.\nConfig file: MY.INI.\n"},
      {{"-config", "MY.INI", "-config", "QUARV.INI"},
       "Expert mode ON.\nConfig file: MY.INI.\nConfig file: QUARV.INI.\n"},
      {{"-e", "-config"}, "Quiet mode ON.\nExpert mode ON.\n" + FatalText("missing argument after \"-config\"")},
      {{"-config", "NONE.INI", "+reminder1"}, "Warning: Configuration file not found (NONE.INI)\nConfig file: NONE.INI.\n"},
  };
  for (const auto& c : cases) {
    // The two files set different options, so the first report tells which was read: "Quiet mode
    // ON." for QUARV.INI, "Expert mode ON." for MY.INI. Both turn the hint off.
    std::string dir = StartupDir("config-choice", "reminder1 = no\nquiet = yes\n");
    FILE* f = fopen((dir + "/MY.INI").c_str(), "w");
    fputs("reminder1 = no\nexpert = yes\n", f);
    // Closing the file writes out the buffered text, so it must happen before the program runs and
    // reads it.
    fclose(f);
    ProgramRun r = RunQuarv(dir, c.args, "");
    EXPECT_EQ(StartupText(r), c.startup) << c.args[0] << " " << c.args.back();
  }
}

}  // namespace
