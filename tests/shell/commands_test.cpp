// The command shell run directly on a loaded Master Directory: the prompt
// loop, help, W, R, Q, E and C and their replies.
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>
#include "fixture_wad.h"
#include "shell/commands.h"
#include "support/program.h"
#include "wad/wadfile.h"
#include "support/child_run.h"

namespace {

// The tests of the fixture feed typed lines to the shell and compare what it prints with texts
// composed here. SetUp writes one small main WAD and several patch WADs; Run then calls the
// shell's functions in a child process, while RunProgram starts the whole program. Both cut the
// output after the main WAD's loading line, so one expected text serves both ways. Transcript
// builds that text from the replies, and the last test checks a variant of the help on a real WAD.
const char* const Prompt = "\n[? for help]> ";

// The test on map numbers searches this text for the C and E lines with their padding, so a change
// to their wording or columns has to be made there too.
const char* const HelpText =
    "?                                 -- to display this text\n"
    "B[uild] <WadFile>                 -- to build a new main WAD file\n"
    "C[reate] [episode [level]]        -- to create and edit a new (empty) level\n"
    "D[ump] <DirEntry> [outfile]       -- to dump a directory entry in hex\n"
    "E[dit] [episode [level]]          -- to edit a game level saving results to\n"
    "                                          a patch wad file\n"
    "G[roup] <WadFile>                 -- to group all patch wads in a file\n"
    "I[nsert] <RawFile> <DirEntry>     -- to insert a raw file in a patch wad file\n"
    "L[ist] <WadFile> [outfile]        -- to list the directory of a wadfile\n"
    "M[aster] [outfile]                -- to list the master directory\n"
    "Q[uit]                            -- to quit\n"
    "R[ead] <WadFile>                  -- to read a new wad patch file\n"
    "S[ave] <DirEntry> <WadFile>       -- to save one object to a separate file\n"
    "V[iew] [SpriteName]               -- to display the sprites\n"
    "W[ads]                            -- to display the open wads\n"
    "X[tract] <DirEntry> <RawFile>     -- to save (extract) one object to a raw file\n";

// What the shell prints for the replies of a session that ends with Q.
std::string Transcript(const std::vector<std::string>& replies) {
  std::string s;
  // Piped input is not echoed, so the prompt is followed directly by the line end the shell
  // prints. The reply "X\n" gives "\n[? for help]> \nX\n", and a reply has to bring its own line
  // end because the next prompt starts with one.
  for (const auto& r : replies) s += std::string(Prompt) + "\n" + r;
  return s + Prompt + "\nGoodbye...\n";
}

// The files are written once per test, not once per case, so the cases looped over in one test
// share the directory.
class Shell : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    dir = MakeTestDir("commands");
    std::vector<FixtureEntry> main = {{"PLAYPAL", std::vector<uint8_t>(768, 1)}};
    // E1M1 and TEXTURE1 are in the main WAD, so a patch that holds them is reported as updating.
    // ABCDEFGH and MIXEDNEW are not, which gives the other message, about adding a new entry.
    for (auto& e : LevelEntries("E1M1", SquareRoom())) main.push_back(e);
    main.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB"})});
    WriteWadFile(dir + "/MAIN.WAD", "IWAD", main);
    WriteWadFile(dir + "/LEVEL.WAD", "PWAD", LevelEntries("E1M1", SquareRoom(0, 0, 64)));
    // LUMP.WAD and LUMP2.WAD replace the same entry, so reading one after the other leaves the
    // first with nothing in use.
    WriteWadFile(dir + "/LUMP.WAD", "PWAD", {{"TEXTURE1", EncodeTextureList({"A", "B"})}});
    WriteWadFile(dir + "/LUMP2.WAD", "PWAD", {{"TEXTURE1", EncodeTextureList({"C"})}});
    // Eight characters fill the name field of a WAD directory entry, leaving no room for a
    // terminating zero.
    WriteWadFile(dir + "/LONGLUMP.WAD", "PWAD", {{"ABCDEFGH", {1, 2, 3}}});
  }
  // Runs the program on MAIN.WAD with the input; the output starts after the main WAD's loading line.
  ChildRun RunProgram(const std::string& input) {
    ProgramRun r = RunQuarv(dir, {"-w", "MAIN.WAD"}, input);
    // The program prints its start-up texts first, so the loading line may stand anywhere here,
    // while Run wants it at the very start.
    EXPECT_NE(r.out.find("\nLoading main WAD file: MAIN.WAD...\n"), std::string::npos);
    return ChildRun{r.status, AfterMainWadLine(r.out, "MAIN.WAD")};
  }
  // Runs the shell on MAIN.WAD with the input; the output starts after the main WAD's loading line.
  ChildRun Run(const std::string& input) {
    // A fatal error ends the process, so the shell runs in a child and the test can still read the
    // exit status.
    ChildRun r = RunInChild(dir, input, [] {
      LoadMainWad("MAIN.WAD");
      CommandShell();
      ReleaseAllWads();
    });
    const std::string loading = "\nLoading main WAD file: MAIN.WAD...\n";
    EXPECT_EQ(r.out.substr(0, loading.size()), loading);
    // An ASSERT cannot be used in a function that returns a value, so the run goes on after a
    // mismatch. The output is then left whole, for the caller's comparison to show.
    if (r.out.rfind(loading, 0) == 0) r.out = r.out.substr(loading.size());
    return r;
  }
};

struct ShellCase {
  const char* what;
  // Without the final q, which the tests add.
  std::string input;
  std::vector<std::string> replies;  // one per line before the final q
};

std::vector<ShellCase> PromptLoopCases() {
  std::string w = "MAIN.WAD              IWAD  (Main wad file)\n";
  // Messages show the typed words in upper case, and only blanks part them, so a tab stays inside
  // its word. In "e 1x 0" the episode reads as 1 and passes, so the complaint is about level 0. A
  // patch read twice loses all its entries to its second copy, which is why W lists it once.
  std::vector<ShellCase> cases = {
      {"help", "?\n", {HelpText}},
      {"empty line", "\n", {"[Please enter a command or ? for help.]\n"}},
      {"blanks only", "     \n", {"[Please enter a command or ? for help.]\n"}},
      {"a tab is part of a token", "\t\n", {"[Unknown command \"\t\"!]\n"}},
      {"unknown word in upper case", "frob nicate\n", {"[Unknown command \"FROB\"!]\n"}},
      {"a word with a tab", "w\tx\n", {"[Unknown command \"W\tX\"!]\n"}},
      {"help takes only its sign", "help\n", {"[Unknown command \"HELP\"!]\n"}},
      {"wads", "w\n", {w}},
      {"wads, long word, leading blanks, extra tokens", "   Wads  now please\n", {w}},
      {"carriage return before the line end", "w\r\n", {w}},
      {"read without a name", "r\n", {"[Wad file name argument missing.]\n"}},
      {"read of a missing file", "read nosuch.wad\n",
       {"Warning: patch WAD file \"NOSUCH.WAD\" doesn't exist.  Ignored.\n"}},
      {"read of a level patch", "r level.wad\nw\n",
       {"Loading patch WAD file: LEVEL.WAD...\n   [Updating level E1M1]\n",
        w + "LEVEL.WAD             PWAD  (Patch wad file for episode 1 level 1)\n"}},
      {"read of a lump patch", "READ lump.wad extra\nw\n",
       {"Loading patch WAD file: LUMP.WAD...\n   [Updating entry TEXTURE1]\n",
        w + "LUMP.WAD              PWAD  (Patch wad file for TEXTURE1)\n"}},
      {"an eight-character first entry", "r longlump.wad\nw\n",
       {"Loading patch WAD file: LONGLUMP.WAD...\n   [Adding new entry ABCDEFGH]\n",
        w + "LONGLUMP.WAD          PWAD  (Patch wad file for ABCDEFGH)\n"}},
      {"a patch whose entries were all replaced is closed", "r lump.wad\nr lump2.wad\nw\n",
       {"Loading patch WAD file: LUMP.WAD...\n   [Updating entry TEXTURE1]\n",
        "Loading patch WAD file: LUMP2.WAD...\n   [Updating entry TEXTURE1]\n",
        w + "LUMP2.WAD             PWAD  (Patch wad file for TEXTURE1)\n"}},
      {"reading a patch twice keeps one record", "r lump.wad\nr lump.wad\nw\n",
       {"Loading patch WAD file: LUMP.WAD...\n   [Updating entry TEXTURE1]\n",
        "Loading patch WAD file: LUMP.WAD...\n   [Updating entry TEXTURE1]\n",
        w + "LUMP.WAD              PWAD  (Patch wad file for TEXTURE1)\n"}},
      {"edit with a bad episode", "e 4 1\n", {"[Invalid game episode number (4).]\n"}},
      {"edit with episode 0", "edit 0\n", {"[Invalid game episode number (0).]\n"}},
      {"edit with a word as episode", "e one\n", {"[Invalid game episode number (ONE).]\n"}},
      {"edit with a huge episode", "e 99999999999999999999\n",
       {"[Invalid game episode number (99999999999999999999).]\n"}},
      {"edit with a bad level", "e 1 0\n", {"[Invalid game level number (0).]\n"}},
      {"edit with level 10", "e 3 10\n", {"[Invalid game level number (10).]\n"}},
      {"create with a bad episode", "c -1\n", {"[Invalid game episode number (-1).]\n"}},
      {"create with a bad level", "CREATE 2 x9\n", {"[Invalid game level number (X9).]\n"}},
      {"the episode is read like atoi", "e 1x 0\n", {"[Invalid game level number (0).]\n"}},
  };
  return cases;
}

TEST_F(Shell, RepliesOfThePromptLoop) {
  // Each case gets a process of its own, so a patch read in one case cannot show up in the W list
  // of the next.
  for (const auto& c : PromptLoopCases()) {
    ChildRun r = Run(c.input + "q\n");
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, Transcript(c.replies)) << c.what;
  }
}

TEST_F(Shell, RepliesOfThePromptLoopThroughTheProgram) {
  for (const auto& c : PromptLoopCases()) {
    ChildRun r = RunProgram(c.input + "q\n");
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, Transcript(c.replies)) << c.what;
  }
}

TEST_F(Shell, QuitEndsTheLoopAndEndOfInputEndsItInOrder) {
  struct EndCase {
    const char* what;
    std::string input;
    // The whole output rather than a list of replies, since these inputs bring their own ending.
    std::string out;
  };
  std::string bye = std::string(Prompt) + "\nGoodbye...\n";
  // After "quit now" the w that follows gets no reply. A lone "?" without a line end is run first;
  // the end of input is then met at a second prompt, which gives the same farewell as Q.
  std::vector<EndCase> cases = {
      {"q", "q\n", bye},
      {"quit in lower case, extra tokens", "quit now\nw\n", bye},
      {"Q without a line end", "Q", bye},
      {"end of input", "", bye},
      {"end of input after a command", "?\n", std::string(Prompt) + "\n" + HelpText + bye},
      {"a last line without its line end is run", "?", std::string(Prompt) + "\n" + HelpText + bye},
      {"QUITTING is no quit word", "quitting\n",
       std::string(Prompt) + "\n[Unknown command \"QUITTING\"!]\n" + bye},
  };
  for (bool program : {false, true}) {
    for (const auto& c : cases) {
      ChildRun r = program ? RunProgram(c.input) : Run(c.input);
      EXPECT_EQ(r.status, 0) << c.what << (program ? " (program)" : "");
      EXPECT_EQ(r.out, c.out) << c.what << (program ? " (program)" : "");
    }
  }
}

TEST_F(Shell, LongLinesAreRefusedWhole) {
  std::string tooLong = "[Command line too long (more than 119 characters); ignored.]\n";
  std::string w = "MAIN.WAD              IWAD  (Main wad file)\n";
  struct LongCase {
    const char* what;
    std::string line;
    std::string reply;
  };
  // "w" and 118 blanks make 119 characters, the longest line accepted; a carriage return before
  // the line end does not count towards them.
  std::vector<LongCase> cases = {
      {"119 characters", "w" + std::string(118, ' '), w},
      {"119 characters and a carriage return", "w" + std::string(118, ' ') + "\r", w},
      {"120 characters", "w" + std::string(119, ' '), tooLong},
      {"a long file name is not cut", "r " + std::string(200, 'a') + ".wad", tooLong},
      {"a very long line", std::string(100000, 'q'), tooLong},
  };
  for (bool program : {false, true}) {
    for (const auto& c : cases) {
      // The w after the long line shows that the line was dropped up to its end: a remainder read
      // as a command would add a reply and a prompt to the transcript.
      ChildRun r = program ? RunProgram(c.line + "\nw\nq\n") : Run(c.line + "\nw\nq\n");
      EXPECT_EQ(r.status, 0) << c.what << (program ? " (program)" : "");
      EXPECT_EQ(r.out, Transcript({c.reply, w})) << c.what << (program ? " (program)" : "");
    }
  }
}

TEST_F(Shell, ReadingTheMainWadEndsTheProgram) {
  for (bool program : {false, true}) {
    ChildRun r = program ? RunProgram("r main.wad\nq\n") : Run("r main.wad\nq\n");
    // The fatal error comes before the q is read, so the output ends with its text and has no
    // farewell.
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.out, std::string(Prompt) + "\nLoading patch WAD file: MAIN.WAD...\n" +
                         FatalText("\"MAIN.WAD\" is not a patch WAD file"));
  }
}

TEST_F(Shell, NamesTypedInAnyCaseFindFilesInAnyCase) {
  WriteWadFile(dir + "/mixed.Wad", "PWAD", {{"MIXEDNEW", {1}}});
  // There is no q here: the end of input prints the same farewell, so Transcript still fits.
  ChildRun r = RunProgram("r MiXeD.wAd\nw\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Transcript({"Loading patch WAD file: MIXED.WAD...\n   [Adding new entry MIXEDNEW]\n",
                               "MAIN.WAD              IWAD  (Main wad file)\n"
                               "MIXED.WAD             PWAD  (Patch wad file for MIXEDNEW)\n"}));
}

}  // namespace

namespace {

// On Freedoom Phase 2, whose levels are MAPxx, the help gives C and E one map number; the rest
// of the help is as for Heretic.
TEST(ShellOnMapNumbers, HelpGivesCreateAndEditOneMapNumber) {
  if (access(QUARV_FREEDOOM2_WAD, R_OK) != 0) GTEST_SKIP() << "no Freedoom Phase 2";
  std::string dir = MakeTestDir("shell-maps");
  ProgramRun r = RunQuarv(dir, {"+reminder1", "-w", QUARV_FREEDOOM2_WAD}, "?\nQ\n");
  EXPECT_EQ(r.status, 0);
  std::string help = HelpText;
  // Old and new text are both 34 characters long, 26 and 8 blanks against 14 and 20, which keeps
  // the dashes in their column. If the old text is not found, replace throws and the test fails.
  help.replace(help.find("C[reate] [episode [level]]        "), 34, "C[reate] [map]                    ");
  help.replace(help.find("E[dit] [episode [level]]          "), 34, "E[dit] [map]                      ");
  EXPECT_NE(r.out.find(help), std::string::npos) << r.out;
}

}  // namespace
