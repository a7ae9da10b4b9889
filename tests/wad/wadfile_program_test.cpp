// The WAD layer seen through the program: main and patch WADs named on the
// command line and read at the prompt, the Freedoom IWAD, and damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include "fixture_wad.h"
#include "support/program.h"
#include "support/child_run.h"

namespace {

// The newline comes first because each prompt starts on a fresh line. What is typed never shows in
// the expected texts: input comes from a string, so a prompt is followed at once by the command's
// own output.
const std::string Prompt = "\n[? for help]> ";
// What a session prints from its last prompt to a normal end. It is expected both after a "q" and
// when the input simply runs out, as in the run whose only command is "w".
const std::string Bye = Prompt + "\nGoodbye...\n";

// Each byte is the one before plus 3, modulo 256: Bytes(4, 1) gives 1, 4, 7, 10. Other seeds give
// other contents for the same length.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; i++) v[i] = (uint8_t)(seed + i * 3);
  return v;
}

// Thirteen entries: PLAYPAL, the marker E1M1 with its ten level entries, and TEXTURE1. The patches
// below either replace one of these names or bring one that is not here, and the expected
// "Updating" and "Adding" lines depend on that.
std::vector<FixtureEntry> MainEntries() {
  std::vector<FixtureEntry> e = {{"PLAYPAL", Bytes(768, 1)}};
  for (auto& x : LevelEntries("E1M1", SquareRoom())) e.push_back(x);
  e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB"})});
  return e;
}

// The level comes first and the new entry after it, so the merge has to leave the level again when
// it meets QUARVNEW. The room is built with other arguments than the one in MainEntries.
std::vector<FixtureEntry> ReplacedE1M1AndNew() {
  auto e = LevelEntries("E1M1", SquareRoom(0, 0, 64));
  e.push_back({"QUARVNEW", Bytes(12, 2)});
  return e;
}

// Goes with ReplacedE1M1AndNew: the twelve entries give two lines, because a replaced level is
// reported by its marker alone. Change both together.
const std::string ReplacedE1M1AndNewReport = "   [Updating level E1M1]\n   [Adding new entry QUARVNEW]\n";

// One session goes through the prompt's "w" and "r" commands and ends with a fatal error, since
// the main WAD is read again as a patch and its ident is not PWAD. The "Loading" line still
// appears, as it is printed before the file is checked. The second run shows a plain quit with
// status 0.
TEST(WadProgram, FreedoomListsReadsAndQuits) {
  if (!HaveFreedoom()) GTEST_SKIP() << "freedoom1.wad is not installed";
  std::string dir = MakeTestDir("wadprog");
  WriteWadFile(dir + "/PATCH.WAD", "PWAD", ReplacedE1M1AndNew());
  std::string main = QUARV_FREEDOOM_WAD;
  std::string upperMain = main;
  // Names typed at the prompt come back in upper case, while the name given with -w is shown as it
  // was typed, so both spellings are needed. The cast matters because toupper is undefined for
  // negative char values.
  for (auto& c : upperMain) c = (char)toupper((unsigned char)c);
  ProgramRun r = RunQuarv(dir, {"-w", main},
                          "w\nr patch.wad\nw\nr missing.wad\nr " + main + "\n");
  EXPECT_EQ(r.status, 5);
  char wLine[200];
  // A name shorter than 20 characters is padded and a longer one is printed whole. The fixed part
  // takes 24 characters, so a path of up to 175 characters fits the buffer with its terminator.
  snprintf(wLine, sizeof wLine, "%-20s  IWAD  (Main wad file)\n", main.c_str());
  EXPECT_EQ(AfterMainWadLine(r.out, main),
            Prompt + "\n" + wLine +
            Prompt + "\nLoading patch WAD file: PATCH.WAD...\n" + ReplacedE1M1AndNewReport +
            Prompt + "\n" + wLine + "PATCH.WAD             PWAD  (Patch wad file for episode 1 level 1)\n" +
            Prompt + "\nWarning: patch WAD file \"MISSING.WAD\" doesn't exist.  Ignored.\n" +
            Prompt + "\nLoading patch WAD file: " + upperMain + "...\n" +
            FatalText("\"" + upperMain + "\" is not a patch WAD file"));

  ProgramRun q = RunQuarv(dir, {"-w", main}, "q\n");
  EXPECT_EQ(q.status, 0);
  EXPECT_EQ(AfterMainWadLine(q.out, main), Bye);
}

// A.WAD supplies TEXTURE1 first and C.WAD replaces it, which leaves A.WAD without any entry in
// use. That is why the "w" listing goes from MAIN.WAD straight to B.WAD, although A.WAD was loaded
// and reported.
TEST(WadProgram, PatchWadsOfTheCommandLineAreMergedInOrderAndOrphansClosed) {
  std::string dir = MakeTestDir("wadprog");
  WriteWadFile(dir + "/MAIN.WAD", "IWAD", MainEntries());
  WriteWadFile(dir + "/A.WAD", "PWAD", {{"TEXTURE1", EncodeTextureList({"A"})}});
  WriteWadFile(dir + "/B.WAD", "PWAD", ReplacedE1M1AndNew());
  WriteWadFile(dir + "/C.WAD", "PWAD", {{"TEXTURE1", EncodeTextureList({"C"})}});
  // Patch names reach the file system in upper case; files are found whatever their case.
  WriteWadFile(dir + "/lower.wad", "PWAD", {{"LOWERNEW", Bytes(3, 1)}});
  // Both forms are mixed on purpose: -file takes several names, -pw is repeated for each one, and
  // the files load in the order written. The missing one only warns, and the files after it still
  // load.
  ProgramRun r = RunQuarv(dir, {"-w", "MAIN.WAD", "-file", "a.wad", "b.wad", "gone.wad", "-pw", "c.wad", "-pw", "lower.wad"},
                          "w\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(AfterMainWadLine(r.out, "MAIN.WAD"),
            "Loading patch WAD file: A.WAD...\n   [Updating entry TEXTURE1]\n"
            "Loading patch WAD file: B.WAD...\n" + ReplacedE1M1AndNewReport +
            "Warning: patch WAD file \"GONE.WAD\" doesn't exist.  Ignored.\n"
            "Loading patch WAD file: C.WAD...\n   [Updating entry TEXTURE1]\n"
            "Loading patch WAD file: LOWER.WAD...\n   [Adding new entry LOWERNEW]\n" +
            Prompt + "\nMAIN.WAD              IWAD  (Main wad file)\n"
            "B.WAD                 PWAD  (Patch wad file for episode 1 level 1)\n"
            "C.WAD                 PWAD  (Patch wad file for TEXTURE1)\n"
            "LOWER.WAD             PWAD  (Patch wad file for LOWERNEW)\n" + Bye);
}

// A patch WAD with a level the main WAD lacks: the level is added with its
// entries, E1M1 keeps its own, and reading the patch again updates the level.
TEST(WadProgram, ANewLevelIsAddedWithItsEntries) {
  std::string dir = MakeTestDir("wadprog");
  WriteWadFile(dir + "/MAIN.WAD", "IWAD", MainEntries());
  WriteWadFile(dir + "/NEW.WAD", "PWAD", LevelEntries("E2M1", SquareRoom(0, 0, 64)));
  ProgramRun r = RunQuarv(dir, {"-w", "MAIN.WAD"}, "r new.wad\nr new.wad\nm\n ");  // a key for the pause
  EXPECT_EQ(r.status, 0);
  // The three prompts and both reports are searched as one piece, so no further line can hide
  // between them. The second load says "Updating level", which takes a marker already followed by
  // its own level entries.
  EXPECT_NE(r.out.find(Prompt + "\nLoading patch WAD file: NEW.WAD...\n   [Adding new entry E2M1]\n" + Prompt +
                       "\nLoading patch WAD file: NEW.WAD...\n   [Updating level E2M1]\n" + Prompt),
            std::string::npos)
      << r.out;
  // The Master Directory listing (without its pause): each marker followed by its ten entries from its own file.
  const std::string pause = "[Q to abort, any other key to continue]\r" + std::string(39, ' ') + "\r";
  // The pause can fall between any two rows, even inside a level, and would break the stepping
  // from newline to newline below. Every pass removes one occurrence, so the loop ends. The 39
  // blanks are the width of the pause text, which the program overwrites.
  for (size_t p = r.out.find(pause); p != std::string::npos; p = r.out.find(pause)) r.out.erase(p, pause.size());
  const char* levelNames[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS", "NODES", "SECTORS",
                              "REJECT", "BLOCKMAP"};
  // The first element spells out its type because braces alone would give the loop nothing to
  // deduce a type from.
  for (const auto& [marker, file] : {std::pair<std::string, std::string>{"E1M1", "MAIN.WAD"}, {"E2M1", "NEW.WAD"}}) {
    char head[40];
    // The leading newline ties the match to the start of a row. For E1M1 the text is a newline,
    // the name padded to 8, two blanks and MAIN.WAD padded to 20: 31 characters.
    snprintf(head, sizeof head, "\n%-8s  %-20s", marker.c_str(), file.c_str());
    size_t at = r.out.find(head);
    // This must stop the test: the steps below start from this position, and compare throws when
    // its position lies outside the string.
    ASSERT_NE(at, std::string::npos) << marker << r.out;
    for (const char* name : levelNames) {
      // The position rests on the newline that opens the current row, so the search has to start
      // one further on to reach the next row.
      at = r.out.find('\n', at + 1);
      char line[40];
      snprintf(line, sizeof line, "\n%-8s  %-20s", name, file.c_str());
      // Only the 31 characters of name and file are compared; whatever the row shows after them is
      // left open.
      EXPECT_EQ(r.out.compare(at, strlen(line), line), 0) << marker << " " << name << r.out;
    }
  }
}

// A directory is no file: as configuration file and as patch WAD it counts as
// missing, as a raw file it cannot be opened.
TEST(WadProgram, ADirectoryIsTakenForAFileThatCannotBeOpened) {
  std::string dir = MakeTestDir("wadprog");
  WriteWadFile(dir + "/MAIN.WAD", "IWAD", MainEntries());
  mkdir((dir + "/FOLDER.WAD").c_str(), 0755);
  // The directory is named four times: as configuration file, as command-line patch, as patch at
  // the prompt and as raw input. The first three only warn and the program goes on, so status 5
  // comes from the "i" command alone.
  ProgramRun r = RunQuarv(dir, {"-config", "FOLDER.WAD", "-w", "MAIN.WAD", "-pw", "folder.wad"},
                          "r folder.wad\nw\ni folder.wad lump\n");
  EXPECT_EQ(r.status, 5);
  // Position 0 means that the output begins with this text, before any WAD is loaded.
  EXPECT_EQ(r.out.find("\nQUARV: Quarvel, ver 1.22.\nWarning: Configuration file not found (FOLDER.WAD)\n"), 0u)
      << r.out;
  EXPECT_EQ(AfterMainWadLine(r.out, "MAIN.WAD"),
            "Warning: patch WAD file \"FOLDER.WAD\" doesn't exist.  Ignored.\n" + Prompt +
                "\nWarning: patch WAD file \"FOLDER.WAD\" doesn't exist.  Ignored.\n" + Prompt +
                "\nMAIN.WAD              IWAD  (Main wad file)\n" + Prompt + "\n" +
                FatalText("error opening input file \"FOLDER.WAD\""));
}

TEST(WadProgram, FreedoomPhase2WithItsLargeDirectoryLoads) {
  std::string main = QUARV_FREEDOOM_WAD;
  size_t at = main.rfind("freedoom1.wad");
  ASSERT_NE(at, std::string::npos);
  // 13 is the length of "freedoom1.wad", so only the file name changes and the directory stays.
  main.replace(at, 13, "freedoom2.wad");
  if (access(main.c_str(), R_OK) != 0) GTEST_SKIP() << "freedoom2.wad is not installed";
  std::string dir = MakeTestDir("wadprog");
  // DEMO1 holds no bytes at all. Entries are matched by name, so an empty one still replaces the
  // main WAD's DEMO1.
  WriteWadFile(dir + "/P.WAD", "PWAD", {{"DEMO1", {}}, {"QUARVNEW", Bytes(4, 1)}});
  ProgramRun r = RunQuarv(dir, {"-w", main, "-pw", "p.wad"}, "q\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(AfterMainWadLine(r.out, main),
            "Loading patch WAD file: P.WAD...\n   [Updating entry DEMO1]\n   [Adding new entry QUARVNEW]\n" + Bye);
}

// MAPxx is a level marker only in a game that numbers its maps (Freedoom Phase 2's, Doom II):
// there a patch's MAP01 replaces the level with its ten entries; elsewhere it is an entry.
TEST(WadProgram, MapNumberedLevelsArePatchedAsLevelsOnlyWhereTheGameNumbersItsMaps) {
  std::string doom2 = QUARV_FREEDOOM2_WAD;
  if (!HaveFreedoom() || access(doom2.c_str(), R_OK) != 0) GTEST_SKIP() << "Freedoom is not installed";
  // The same marker name is tried on both kinds of game. In the first case eleven entries must
  // give a single line; in the second MAP01 is reported like any other new name.
  struct Case {
    std::string main;
    std::vector<FixtureEntry> patch;
    std::string report;
  } cases[] = {
      {doom2, LevelEntries("MAP01", SquareRoom()), "   [Updating level MAP01]\n"},
      {QUARV_FREEDOOM_WAD, {{"MAP01", {}}, {"QUARVNEW", Bytes(4, 1)}},
       "   [Adding new entry MAP01]\n   [Adding new entry QUARVNEW]\n"},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("wadprog");
    WriteWadFile(dir + "/P.WAD", "PWAD", c.patch);
    ProgramRun r = RunQuarv(dir, {"-w", c.main, "-pw", "p.wad"}, "q\n");
    EXPECT_EQ(r.status, 0) << c.main;
    EXPECT_EQ(AfterMainWadLine(r.out, c.main), "Loading patch WAD file: P.WAD...\n" + c.report + Bye) << c.main;
  }
}

struct FatalCase {
  const char* what;
  // The second element must be the main WAD's name, because the loop reads args[1] to find the
  // loading line.
  std::vector<std::string> args;
  std::string input;
  std::string afterMain;  // expected output after the main WAD's loading line (empty: the main WAD itself fails)
  std::string message;
  std::string advice = "";  // printed after the message
};

// Every case runs in the same directory with files prepared once, so no case may change them. The
// messages fall into groups: a wrong ident or a negative count makes a file "not valid", a valid
// ident of the wrong kind is named as such, and whatever runs past the end of the file is a read
// error.
TEST(WadProgram, WrongAndDamagedFilesEndWithTheirMessage) {
  std::string dir = MakeTestDir("wadprog");
  auto good = BuildWadImage("IWAD", MainEntries());
  WriteBytes(dir + "/MAIN.WAD", good);
  // The same entries as MAIN.WAD under the ident PWAD, so the ident is the only thing to object
  // to.
  WriteWadFile(dir + "/PATCHAS.WAD", "PWAD", MainEntries());
  auto truncated = good;
  truncated.resize(good.size() - 3);
  WriteBytes(dir + "/CUT.WAD", truncated);
  WriteBytes(dir + "/TINY.WAD", {'I', 'W', 'A', 'D', 3});
  WriteBytes(dir + "/TEXT.WAD", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
  auto lying = good;
  // The one copy serves three files in turn. Each call sets both count and offset, so nothing of
  // the previous damage remains.
  SetWadHeader(lying, -7, WadDirectoryOffset(good));
  WriteBytes(dir + "/NEG.WAD", lying);
  // With 16 bytes per directory entry, 2^30 entries need 2^34 bytes. Computed in 32 bits that
  // would be 0, and the directory would seem empty instead of failing to read.
  SetWadHeader(lying, 1 << 30, WadDirectoryOffset(good));
  WriteBytes(dir + "/HUGE.WAD", lying);
  SetWadHeader(lying, WadEntryCount(good), (int32_t)good.size() + 64);
  WriteBytes(dir + "/FAR.WAD", lying);
  auto order = LevelEntries("E1M1", SquareRoom());
  // Index 0 is the marker, so 7 is NODES and 8 is SECTORS. After the swap SECTORS stands where
  // NODES belongs, and the message names SECTORS, the entry that was met.
  std::swap(order[7], order[8]);
  WriteWadFile(dir + "/ORDER.WAD", "PWAD", order);
  auto patch = BuildWadImage("PWAD", ReplacedE1M1AndNew());
  patch.resize(patch.size() - 1);
  WriteBytes(dir + "/PCUT.WAD", patch);

  // A file that exists but is empty opens normally and fails at the first read, so its message
  // differs from that of a missing file.
  WriteBytes(dir + "/EMPTY.WAD", {});
  mkdir((dir + "/FOLDER.WAD").c_str(), 0755);

  std::vector<FatalCase> cases = {
      // The system's reason, and how to name the main WAD.
      {"missing main WAD", {"-w", "NONE.WAD"}, "", "", "error opening \"NONE.WAD\"",
       "No such file or directory.\nGive the main WAD with -w FILE.\n"},
      {"a directory as main WAD", {"-w", "FOLDER.WAD"}, "", "", "error opening \"FOLDER.WAD\"",
       "Is a directory.\nGive the main WAD with -w FILE.\n"},
      {"an empty file", {"-w", "EMPTY.WAD"}, "", "", "error reading from \"EMPTY.WAD\""},
      {"an empty patch read at the prompt", {"-w", "MAIN.WAD"}, "r empty.wad\n",
       Prompt + "\nLoading patch WAD file: EMPTY.WAD...\n", "error reading from \"EMPTY.WAD\""},
      {"patch WAD as main", {"-w", "PATCHAS.WAD"}, "", "", "\"PATCHAS.WAD\" is not the main WAD file"},
      {"directory cut short", {"-w", "CUT.WAD"}, "", "", "error reading from \"CUT.WAD\""},
      {"shorter than its header", {"-w", "TINY.WAD"}, "", "", "error reading from \"TINY.WAD\""},
      {"a text file", {"-w", "TEXT.WAD"}, "", "", "\"TEXT.WAD\" is not a valid WAD file"},
      {"negative count", {"-w", "NEG.WAD"}, "", "", "\"NEG.WAD\" is not a valid WAD file"},
      {"absurd count", {"-w", "HUGE.WAD"}, "", "", "error reading from \"HUGE.WAD\""},
      {"directory beyond the end", {"-w", "FAR.WAD"}, "", "", "error reading from \"FAR.WAD\""},
      {"main WAD as patch on the command line", {"-w", "MAIN.WAD", "-pw", "main.wad"}, "",
       "Loading patch WAD file: MAIN.WAD...\n", "\"MAIN.WAD\" is not a patch WAD file"},
      {"damaged patch on the command line", {"-w", "MAIN.WAD", "-pw", "neg.wad"}, "",
       "Loading patch WAD file: NEG.WAD...\n", "\"NEG.WAD\" is not a valid WAD file"},
      {"level out of order read at the prompt", {"-w", "MAIN.WAD"}, "r order.wad\n",
       Prompt + "\nLoading patch WAD file: ORDER.WAD...\n   [Updating level E1M1]\n",
       "ORDER.WAD\" is not an understandable PWAD file (error with SECTORS)"},
      {"patch directory cut short read at the prompt", {"-w", "MAIN.WAD"}, "r pcut.wad\n",
       Prompt + "\nLoading patch WAD file: PCUT.WAD...\n", "error reading from \"PCUT.WAD\""},
  };
  for (const auto& c : cases) {
    // The added "q" ends the session normally if the expected error does not come; the run then
    // shows status 0 instead of 5.
    ProgramRun r = RunQuarv(dir, c.args, c.input + "q\n");
    EXPECT_EQ(r.status, 5) << c.what;
    std::string mainName = c.args[1];
    // AfterMainWadLine returns the whole output when this line is missing, so its absence is
    // reported separately here.
    EXPECT_NE(r.out.find("\nLoading main WAD file: " + mainName + "...\n"), std::string::npos) << c.what;
    EXPECT_EQ(AfterMainWadLine(r.out, mainName), c.afterMain + FatalText(c.message) + c.advice) << c.what;
  }
}

TEST(WadProgram, DamagedCopiesOfFreedoomEndWithTheirMessage) {
  if (!HaveFreedoom()) GTEST_SKIP() << "freedoom1.wad is not installed";
  std::string dir = MakeTestDir("wadprog");
  auto image = ReadBytes(QUARV_FREEDOOM_WAD);
  int32_t count = WadEntryCount(image), offset = WadDirectoryOffset(image);
  struct Damage {
    const char* what;
    size_t length;  // the copy is cut to this length
    // The values written into the header, whether or not they are true. The cases that only cut
    // the file keep the real ones.
    int32_t count, offset;
    std::string message;
  };
  // The directory ends with the file, so one entry too many already reaches past the end. An
  // offset 8 bytes before the end leaves room for only half of a 16-byte entry.
  std::vector<Damage> cases = {
      {"cut to a third", image.size() / 3, count, offset, "error reading from \"X.WAD\""},
      {"cut by one byte", image.size() - 1, count, offset, "error reading from \"X.WAD\""},
      {"cut inside the header", 7, count, offset, "error reading from \"X.WAD\""},
      {"count lies high", image.size(), count + 1, offset, "error reading from \"X.WAD\""},
      {"count of two thousand million", image.size(), 2000000000, offset, "error reading from \"X.WAD\""},
      {"count lies negative", image.size(), -count, offset, "\"X.WAD\" is not a valid WAD file"},
      {"offset lies past the end", image.size(), count, (int32_t)image.size() - 8, "error reading from \"X.WAD\""},
      {"offset lies negative", image.size(), count, -16, "error reading from \"X.WAD\""},
  };
  for (const auto& c : cases) {
    auto copy = image;
    // The header is set before the cut, because the copy of 7 bytes is too short to hold the
    // 12-byte header.
    SetWadHeader(copy, c.count, c.offset);
    copy.resize(c.length);
    WriteBytes(dir + "/X.WAD", copy);
    ProgramRun r = RunQuarv(dir, {"-w", "X.WAD"}, "w\nq\n");
    EXPECT_EQ(r.status, 5) << c.what;
    EXPECT_EQ(AfterMainWadLine(r.out, "X.WAD"), FatalText(c.message)) << c.what;
  }
  // Each case overwrites the same file, so one removal clears the large copies.
  remove((dir + "/X.WAD").c_str());
}

}  // namespace
