// The listing, dumping and writing commands of the shell, run in the real
// program: their replies, the files they write, the pauses driven by keys on
// standard input, and fatal errors on damaged files.
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "support/program.h"
#include "wadutil_fixtures.h"

namespace {

// Drives the program by script: a test lays out small WAD files in a directory of its own, feeds
// commands through standard input and cuts the captured output at the prompt, so that piece i is
// the reply to command i. The files left in the directory are then read back and compared with
// images, parsed directories or raw bytes computed in the test. Runs that end in a fatal error are
// judged differently, by exit status 5 and the tail of the output, because no further prompt
// follows to close the last piece.
const std::string Prompt = "\n[? for help]> \n";
const std::string Banner = "\nQUARV: Quarvel, ver 1.22.\n";

// The output of each command of a run, in order (without the prompt and the line end after it).
std::vector<std::string> CommandOutputs(const std::string& out) {
  // What the program prints before the first prompt is dropped, and what follows the last prompt
  // becomes the final piece. A script of two commands and q therefore gives three pieces, and
  // output without a prompt gives none.
  std::vector<std::string> pieces;
  size_t at = out.find(Prompt);
  while (at != std::string::npos) {
    size_t from = at + Prompt.size();
    // The search goes on behind the prompt just found. When there is no further one, at becomes
    // npos, which makes the next line take the rest of the text and ends the loop.
    at = out.find(Prompt, from);
    pieces.push_back(out.substr(from, at == std::string::npos ? std::string::npos : at - from));
  }
  return pieces;
}

// The names of the files in dir (without the test harness's own), sorted.
// The lines a WAD listing shows for the directory of a WAD image.
std::string ListingLinesOf(const ParsedWad& w) {
  std::string s;
  for (const ParsedEntry& e : w.directory) {
    char line[80];
    // The last column is the offset of the entry's last byte, so it is inclusive: start 28 and
    // size 33 give 28 + 33 - 1 = 60, shown as x0000003c. For a marker with start 0 and size 0 the
    // sum is -1, and the cast to uint32_t keeps it at the eight digits ffffffff where unsigned
    // long is wider.
    snprintf(line, sizeof line, "%-8s  %6ld  x%08lx  x%08lx\n", e.name.c_str(), (long)e.size,
             (unsigned long)(uint32_t)e.start, (unsigned long)(uint32_t)(e.start + e.size - 1));
    s += line;
  }
  return s;
}

// Gives a test its directory with three files. MAIN.WAD is the one the program opens at the start,
// PATCH.WAD is just a file on disk until a script opens it with r, and RAW.BIN is the raw data for
// the insert command. The directory checks below count on exactly these names, so a file added
// here has to be added there too.
class FileCommands : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("filecmds");
    WriteWadFile(dir_ + "/MAIN.WAD", "IWAD", UtilityMainEntries());
    WriteWadFile(dir_ + "/PATCH.WAD", "PWAD", UtilityPatchEntries());
    // The insert test builds the same 50000 bytes again with the same arguments to compare them,
    // so both places must change together.
    WriteBytes(dir_ + "/RAW.BIN", CountingBytes(50000, 3));
  }
  // Starts a new process, so open files and other program state do not carry over from one call to
  // the next; only the files in dir_ do.
  ProgramRun Run(const std::string& input, const std::string& mainWad = "MAIN.WAD") {
    return RunQuarv(dir_, {"-w", mainWad}, input);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

}  // namespace

// The cases share one run, which also shows that a refused command leaves the program at its
// prompt, ready for the next line.
TEST_F(FileCommands, ArgumentReplies) {
  struct Case {
    const char* line;
    const char* reply;
  } cases[] = {
      {"b", "[Wad file name argument missing.]\n"},
      {"build main.wad", "[File \"MAIN.WAD\" is opened and cannot be overwritten.]\n"},
      {"g", "[You need at least two open wad files if you want to group them.]\n"},
      {"group x.wad", "[You need at least two open wad files if you want to group them.]\n"},
      {"l", "[Wad file name argument missing.]\n"},
      {"list nope.wad", "[Wad file \"NOPE.WAD\" is not open.]\n"},
      {"d", "[Object name argument missing.]\n"},
      {"dump", "[Object name argument missing.]\n"},
      {"s", "[Object name argument missing.]\n"},
      {"s abcdefghi main.wad", "[Invalid object name.]\n"},
      {"save a.b", "[Invalid object name.]\n"},
      {"s data", "[Wad file name argument missing.]\n"},
      {"s data main.wad", "[This Wad file is already in use.  You may not overwrite it.]\n"},
      {"i", "[Raw file name argument missing.]\n"},
      {"insert raw.bin", "[Object name argument missing.]\n"},
      {"i raw.bin abcdefghi", "[Invalid object name.]\n"},
      {"i raw.bin x.y", "[Invalid object name.]\n"},
      {"i raw.bin main", "[This Wad file is already in use (MAIN.WAD).  You may not overwrite it.]\n"},
      {"x", "[Object name argument missing.]\n"},
      {"xtract", "[Object name argument missing.]\n"},
      {"extract", "[Object name argument missing.]\n"},
      {"x abcdefghi", "[Invalid object name.]\n"},
      {"x data", "[Raw file name argument missing.]\n"},
      {"x data main.wad", "[You may not overwrite an opened Wad file with raw data.]\n"},
      // A listing or dump file is not written over an open WAD file either.
      {"m main.wad", "[File \"MAIN.WAD\" is opened and cannot be overwritten.]\n"},
      {"l main.wad Main.Wad", "[File \"MAIN.WAD\" is opened and cannot be overwritten.]\n"},
      {"d data main.wad", "[File \"MAIN.WAD\" is opened and cannot be overwritten.]\n"},
      {"master2", "[Unknown command \"MASTER2\"!]\n"},
      {"bu x.wad", "[Unknown command \"BU\"!]\n"},
  };
  std::string input;
  // The table holds the lines without their line ends. Each one needs its own here, or two
  // commands would run together and shift the later replies.
  for (const Case& c : cases) input += std::string(c.line) + "\n";
  ProgramRun r = Run(input + "q\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> outputs = CommandOutputs(r.out);
  // One piece for each case and one for the closing q. This has to be an ASSERT, since the loop
  // below indexes outputs by case number.
  ASSERT_EQ(outputs.size(), std::size(cases) + 1) << r.out;
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(outputs[i], cases[i].reply) << cases[i].line;
  // The refusals must come before an output file is created: X.WAD, for example, named in the
  // group case, may not exist now.
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"MAIN.WAD", "PATCH.WAD", "RAW.BIN"}));
}

TEST_F(FileCommands, RepliesWithTwoOpenFiles) {
  // With a second WAD open, g gets past the check for two files and complains about its argument
  // instead. The last command has extra blanks before, between and after its words, which must not
  // change how it is split.
  ProgramRun r = Run("r patch.wad\ng\ng patch.wad\nb Patch.wad\n  s   e1m1   patch.wad  \nq\n");
  std::vector<std::string> outputs = CommandOutputs(r.out);
  // Five commands and q. Piece 0 is the reply to r, which is not checked here.
  ASSERT_EQ(outputs.size(), 6u) << r.out;
  EXPECT_EQ(outputs[1], "[Wad file name argument missing.]\n");
  EXPECT_EQ(outputs[2], "[File \"PATCH.WAD\" is opened and cannot be overwritten.]\n");
  EXPECT_EQ(outputs[3], "[File \"PATCH.WAD\" is opened and cannot be overwritten.]\n");
  EXPECT_EQ(outputs[4], "[This Wad file is already in use.  You may not overwrite it.]\n");
}

TEST_F(FileCommands, OpenFileNamesCompareIgnoringCase) {
  // The file is opened by a lower-case name while typed names come back in capitals, so the two
  // match only if the comparison ignores case.
  rename(Path("MAIN.WAD").c_str(), Path("main.wad").c_str());
  ProgramRun r = Run("b MAIN.WAD\nx data Main.Wad\nq\n", "main.wad");
  std::vector<std::string> outputs = CommandOutputs(r.out);
  ASSERT_EQ(outputs.size(), 3u) << r.out;
  EXPECT_EQ(outputs[0], "[File \"MAIN.WAD\" is opened and cannot be overwritten.]\n");
  EXPECT_EQ(outputs[1], "[You may not overwrite an opened Wad file with raw data.]\n");
  // Capitals sort before small letters, which puts main.wad last. A missed match would show as a
  // new MAIN.WAD beside it.
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"PATCH.WAD", "RAW.BIN", "main.wad"}));
}

static std::string Upper(std::string s) {
  // toupper is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative, hence the cast to unsigned char.
  for (char& c : s) c = (char)toupper((unsigned char)c);
  return s;
}

// An open WAD file reached through another path or a link is refused like
// one named as it was opened: the file keeps its bytes.
TEST_F(FileCommands, AnOpenWadUnderAnotherNameIsNotOverwritten) {
  // The directory must exist for paths through SUB/.. to resolve on disk.
  mkdir(Path("SUB").c_str(), 0755);
  // The link's target is relative, so it is looked up in the directory that holds the link.
  ASSERT_EQ(symlink("PATCH.WAD", Path("LINK.WAD").c_str()), 0);
  const std::string opened = "[File \"%s\" is opened and cannot be overwritten.]\n";
  // Puts a name in the place of %s. The replies repeat the name as typed, in capitals, and not the
  // path it resolves to, so the expected text differs from case to case.
  auto named = [&](const std::string& name) {
    std::string reply = opened;
    return reply.replace(reply.find("%s"), 2, name);
  };
  // The insert case names only an object: the program adds .WAD to it, so LINK leads to LINK.WAD
  // and through the link to the open PATCH.WAD.
  struct Case {
    std::string line;
    std::string reply;
  } cases[] = {
      {"b ./main.wad", named("./MAIN.WAD")},
      {"b sub/../main.wad", named("SUB/../MAIN.WAD")},
      {"b " + dir_ + "/main.wad", named(Upper(dir_) + "/MAIN.WAD")},  // its directory found in any case
      {"g ./patch.wad", named("./PATCH.WAD")},
      {"g link.wad", named("LINK.WAD")},
      {"m ./patch.wad", named("./PATCH.WAD")},
      {"l main.wad ./main.wad", named("./MAIN.WAD")},
      {"d data link.wad", named("LINK.WAD")},
      {"s data ./main.wad", "[This Wad file is already in use.  You may not overwrite it.]\n"},
      {"s data link.wad", "[This Wad file is already in use.  You may not overwrite it.]\n"},
      {"i raw.bin link", "[This Wad file is already in use (LINK.WAD).  You may not overwrite it.]\n"},
      {"x data ./patch.wad", "[You may not overwrite an opened Wad file with raw data.]\n"},
      {"x data sub/../link.wad", "[You may not overwrite an opened Wad file with raw data.]\n"},
  };
  std::vector<uint8_t> mainBytes = ReadBytes(Path("MAIN.WAD")), patchBytes = ReadBytes(Path("PATCH.WAD"));
  // PATCH.WAD has to be open before the cases run, otherwise those that reach it by path or link
  // would be free to write. This extra command moves the replies by one, so case i is found at
  // outputs[i + 1].
  std::string input = "r patch.wad\n";
  for (const Case& c : cases) input += c.line + "\n";
  ProgramRun r = Run(input + "q\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> outputs = CommandOutputs(r.out);
  // The two extra pieces belong to the r in front and the q at the end.
  ASSERT_EQ(outputs.size(), std::size(cases) + 2) << r.out;
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(outputs[i + 1], cases[i].reply) << cases[i].line;
  EXPECT_EQ(ReadBytes(Path("MAIN.WAD")), mainBytes);
  EXPECT_EQ(ReadBytes(Path("PATCH.WAD")), patchBytes);
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"LINK.WAD", "MAIN.WAD", "PATCH.WAD", "RAW.BIN", "SUB"}));
}

TEST_F(FileCommands, InsertOfAMissingRawFileIsFatalBeforeTheWadIsLookedAt) {
  // The second line names an object whose WAD is the open main file. Were that looked at first,
  // the run would go on with the "already in use" reply; status 5 shows that the raw file is
  // opened earlier.
  for (const char* line : {"i nofile.bin newlump\n", "i nofile.bin main\n"}) {
    ProgramRun r = Run(line);
    EXPECT_EQ(r.status, 5) << line;
    EXPECT_TRUE(r.out.ends_with(FatalText("error opening input file \"NOFILE.BIN\""))) << r.out;
  }
}

TEST_F(FileCommands, ListingsAndDumpsIntoFiles) {
  // With a file name given, the screen gets just one line and the report goes to the file. An
  // unknown entry is no fatal error here: the run goes on and the notice is written into NONE.TXT.
  ProgramRun r = Run("r patch.wad\nm master.txt\nl main.wad list.txt\nd data dump.txt\nd nope none.txt\nq\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> outputs = CommandOutputs(r.out);
  ASSERT_EQ(outputs.size(), 6u) << r.out;
  EXPECT_EQ(outputs[1], "Outputting master directory to \"MASTER.TXT\".\n");
  EXPECT_EQ(outputs[2], "Outputting directory of \"MAIN.WAD\" to \"LIST.TXT\".\n");
  EXPECT_EQ(outputs[3], "Outputting directory entry data to \"DUMP.TXT\".\n");
  EXPECT_EQ(outputs[4], "Outputting directory entry data to \"NONE.TXT\".\n");

  std::string master = ReadText(Path("MASTER.TXT"));
  // rfind with position 0 can match only at the start of the text, so a result of 0 means that
  // master begins with this string. E1M1 is listed from PATCH.WAD although the main file has an
  // entry of that name too: the file opened later wins.
  EXPECT_EQ(master.rfind(Banner + "The Master Directory\n====================\n\n"
                                  "NAME____  FILE________________  SIZE__  START____\n"
                                  "PLAYPAL   MAIN.WAD                  40  x0000000c\n"
                                  "E1M1      PATCH.WAD                  0  x00000000\n",
                         0),
            0u)
      << master;
  EXPECT_TRUE(master.ends_with("NEWENTRY  PATCH.WAD                  5  x000000f0\n\nEnd of file.\n")) << master;
  // The pause prompt is erased with carriage returns, so finding none shows that no pause was
  // written into the file.
  EXPECT_EQ(master.find('\r'), std::string::npos);

  std::string list = ReadText(Path("LIST.TXT"));
  ParsedWad mainDir = ParseWad(ReadBytes(Path("MAIN.WAD")));
  EXPECT_EQ(list, Banner + "WAD File Directory\n==================\n\nWad File: MAIN.WAD\n\n"
                           "NAME____  SIZE__  START____  END______\n" +
                      ListingLinesOf(mainDir) + "\nEnd of file.\n");

  // The 20 bytes fill one row of 16 and leave 4 for the second. The 36 spaces stand for the 12
  // missing bytes at three columns each. Of the five spaces before qr, three separate the columns
  // and two stand for the unprintable bytes 00 and 1F.
  EXPECT_EQ(ReadText(Path("DUMP.TXT")),
            Banner + "Contents of entry DATA (size = 20 bytes):\n"
                     "0000:  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP\n"
                     "0010:  00 1F 71 72" + std::string(36, ' ') + "     qr\n"
                     "\nEnd of file.\n");
  EXPECT_EQ(ReadText(Path("NONE.TXT")), Banner + "[Entry not in master directory]\n\nEnd of file.\n");
}

TEST_F(FileCommands, ListingIntoAnUnwritablePlaceIsFatal) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"m nodir/m.txt\n", "error opening output file \"NODIR/M.TXT\""},
      {"s data nodir/s.wad\n", "error opening output file \"NODIR/S.WAD\""},
      {"x data nodir\n", "error opening output file \"NODIR\""},  // NODIR is a directory here
      {"b nodir\n", "unable to open file \"NODIR\""},
  };
  mkdir(Path("nodir").c_str(), 0755);
  rmdir(Path("nodir").c_str());
  for (const Case& c : cases) {
    // Cases that name a file below nodir/ need the directory to be absent. The other two need
    // NODIR to be a directory, so that opening it as an output file fails.
    if (std::string(c.line).find("nodir/") == std::string::npos) mkdir(Path("NODIR").c_str(), 0755);
    ProgramRun r = Run(c.line);
    EXPECT_EQ(r.status, 5) << c.line;
    EXPECT_TRUE(r.out.ends_with(FatalText(c.message))) << r.out;
    // Clears the way for the next case, and simply fails where no directory was made. As rmdir
    // removes only an empty directory, a file left inside NODIR would show in the final check.
    rmdir(Path("NODIR").c_str());
  }
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"MAIN.WAD", "PATCH.WAD", "RAW.BIN"}));
}

// A listing or dump that cannot be written whole (here a link to a device
// that is always full) ends in the fatal error instead of a quiet success.
TEST_F(FileCommands, AReportThatCannotBeWrittenIsFatal) {
  // /dev/full can be opened but refuses written data, so these runs get past the check on opening
  // and test the one on writing.
  ASSERT_EQ(symlink("/dev/full", Path("FULL.TXT").c_str()), 0);
  for (const char* line : {"m full.txt\n", "l main.wad full.txt\n", "d data full.txt\n", "d nope full.txt\n"}) {
    ProgramRun r = Run(line);
    EXPECT_EQ(r.status, 5) << line;
    EXPECT_TRUE(r.out.ends_with(FatalText("error writing to file"))) << line << r.out;
  }
}

TEST_F(FileCommands, OutputFilesGoIntoAnExistingDirectoryOfAnyCase) {
  // The directory is made in small letters while the program capitalises what is typed. It must
  // find the existing sub instead of failing on SUB, yet the new files in it are named in
  // capitals.
  mkdir(Path("sub").c_str(), 0755);
  ProgramRun r = Run("m sub/master.txt\nx data sub/data.raw\nq\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(FilesIn(Path("sub")), (std::vector<std::string>{"DATA.RAW", "MASTER.TXT"}));
}

TEST_F(FileCommands, BuiltMainWadOpensAgainAndListsAsBuilt) {
  ProgramRun r = Run("r patch.wad\nb out.wad\nq\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> outputs = CommandOutputs(r.out);
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_EQ(outputs[1].rfind("Building a new Main Wad file \"OUT.WAD\" (size approx 10000K)\nSize: 0K\r", 0), 0u);
  // The progress text is 28 characters long, so 28 spaces between two carriage returns blank it
  // and put the cursor back at the start of the line.
  EXPECT_TRUE(outputs[1].ends_with("Outputting directory 0000...\r" + std::string(28, ' ') + "\r"));
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"MAIN.WAD", "OUT.WAD", "PATCH.WAD", "RAW.BIN"}));

  std::vector<uint8_t> out = ReadBytes(Path("OUT.WAD"));
  ParsedWad w = ParseWad(out);
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.count, 27);
  EXPECT_EQ(w.directory[2].name, "THINGS");
  EXPECT_EQ(EntryBytes(out, w.directory[2]), EncodeThings(SquareRoom(1024, 1024, 64).things));

  ProgramRun again = Run("l out.wad\nq\n", "OUT.WAD");
  ASSERT_EQ(again.status, 0) << again.out;
  std::string listing = CommandOutputs(again.out)[0];
  std::string lines = ListingLinesOf(w);
  // 27 entries: the listing pauses after the 18th line; the end of the input ends it there.
  size_t cut = 0;
  // Each round moves cut just past the next line end, so after 18 rounds it is the offset of the
  // 19th line, where the pause splits the listing.
  for (int i = 0; i < 18; i++) cut = lines.find('\n', cut) + 1;
  EXPECT_EQ(listing, "WAD File Directory\n==================\n\nWad File: OUT.WAD\n\n"
                     "NAME____  SIZE__  START____  END______\n" +
                         lines.substr(0, cut) + "[Q to abort, any other key to continue]\r" + std::string(39, ' ') +
                         "\r");
  // The space is the key that answers the pause, and the q behind it is read as the next command.
  // The remaining 9 lines follow without a second pause.
  ProgramRun keyed = Run("l out.wad\n q\n", "OUT.WAD");
  EXPECT_EQ(CommandOutputs(keyed.out)[0], "WAD File Directory\n==================\n\nWad File: OUT.WAD\n\n"
                                          "NAME____  SIZE__  START____  END______\n" +
                                              lines.substr(0, cut) + "[Q to abort, any other key to continue]\r" +
                                              std::string(39, ' ') + "\r" + lines.substr(cut));
}

TEST_F(FileCommands, GroupedSavedAndInsertedWadsOpenAgainAndListAsBuilt) {
  // The pieces used below are numbered by this script: 1 is the grouping, 3, 6 and 9 are the
  // listings, 4 the save, 7 the insert, 10 the list of open files and 11 the end. A command put in
  // the middle moves all later numbers.
  ProgramRun r = Run(
      "r patch.wad\ng group.wad\nr group.wad\nl group.wad\n"
      "s longname s.wad\nr s.wad\nl s.wad\n"
      "i raw.bin newlump\nr newlump.wad\nl newlump.wad\nw\nq\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> o = CommandOutputs(r.out);
  ASSERT_EQ(o.size(), 12u) << r.out;
  EXPECT_EQ(o[1].rfind("Building a compound Patch Wad file \"GROUP.WAD\".\n", 0), 0u) << o[1];
  // Grouping a single patch file must give the same image, byte for byte, as building a WAD from
  // that patch's entries.
  EXPECT_EQ(ReadBytes(Path("GROUP.WAD")), BuildWadImage("PWAD", UtilityPatchEntries()));
  EXPECT_EQ(o[4], "Saving directory entry data to \"S.WAD\".\n");
  EXPECT_EQ(o[7], "Including new object NEWLUMP in \"NEWLUMP.WAD\".\n");

  struct Check {
    int listing;
    const char* file;
  } checks[] = {{3, "GROUP.WAD"}, {6, "S.WAD"}, {9, "NEWLUMP.WAD"}};
  // These expected listings are computed from the written files themselves, so they prove
  // agreement between file and listing. The literal texts further down pin the actual numbers.
  for (const Check& c : checks) {
    ParsedWad w = ParseWad(ReadBytes(Path(c.file)));
    ASSERT_TRUE(w.ok) << c.file;
    EXPECT_EQ(o[c.listing], "WAD File Directory\n==================\n\nWad File: " + std::string(c.file) +
                                "\n\nNAME____  SIZE__  START____  END______\n" + ListingLinesOf(w))
        << c.file;
  }
  // In a saved file the data follows a 12-byte header and one 16-byte directory entry, so it
  // starts at 28, or x1c. With 33 bytes the last one is at 60, or x3c.
  EXPECT_EQ(o[6], "WAD File Directory\n==================\n\nWad File: S.WAD\n\n"
                  "NAME____  SIZE__  START____  END______\n"
                  "LONGNAME      33  x0000001c  x0000003c\n");
  // The same start of 28 with 50000 bytes ends at 50027, or xc36b.
  EXPECT_EQ(o[9], "WAD File Directory\n==================\n\nWad File: NEWLUMP.WAD\n\n"
                  "NAME____  SIZE__  START____  END______\n"
                  "NEWLUMP    50000  x0000001c  x0000c36b\n");
  std::vector<uint8_t> inserted = ReadBytes(Path("NEWLUMP.WAD"));
  ASSERT_EQ(inserted.size(), 28u + 50000u);
  EXPECT_EQ(std::vector<uint8_t>(inserted.begin() + 28, inserted.end()), CountingBytes(50000, 3));
  // PATCH.WAD was opened first but is not expected here: after the grouping it is no longer among
  // the open files, and GROUP.WAD stands in the list once.
  EXPECT_EQ(o[10], "MAIN.WAD              IWAD  (Main wad file)\n"
                   "GROUP.WAD             PWAD  (Patch wad file for episode 1 level 1)\n"
                   "S.WAD                 PWAD  (Patch wad file for LONGNAME)\n"
                   "NEWLUMP.WAD           PWAD  (Patch wad file for NEWLUMP)\n");
}

TEST_F(FileCommands, ExtractAndSaveOfMarkersAndMissingEntries) {
  // The last command reads MARKER.RAW, which the second one writes, so their order matters. It
  // feeds an empty raw file to the insert.
  ProgramRun r = Run("x data data.raw\nx e1m1 marker.raw\nx nope nope.raw\ns e1m1 marker.wad\ns nope nope.wad\n"
                     "i marker.raw empty\nq\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> o = CommandOutputs(r.out);
  ASSERT_EQ(o.size(), 7u) << r.out;
  EXPECT_EQ(o[0], "Saving directory entry data to \"DATA.RAW\".\n");
  // A missing entry is reported after the line that announces the file, and the run goes on.
  EXPECT_EQ(o[2], "Saving directory entry data to \"NOPE.RAW\".\n[Entry not in master directory]\n");
  EXPECT_EQ(o[4], "Saving directory entry data to \"NOPE.WAD\".\n[Entry not in master directory]\n");
  EXPECT_EQ(o[5], "Including new object EMPTY in \"EMPTY.WAD\".\n");
  // The length has to be given because the data contains a zero byte, at which a plain C string
  // would end: 16 letters, 00, 1F, q and r make 20.
  EXPECT_EQ(ReadText(Path("DATA.RAW")), std::string("ABCDEFGHIJKLMNOP\0\x1fqr", 20));
  // The files of missing entries stay behind empty, as does the raw file of a marker.
  EXPECT_EQ(ReadBytes(Path("MARKER.RAW")).size(), 0u);
  EXPECT_EQ(ReadBytes(Path("NOPE.RAW")).size(), 0u);
  EXPECT_EQ(ReadBytes(Path("NOPE.WAD")).size(), 0u);
  ParsedWad marker = ParseWad(ReadBytes(Path("MARKER.WAD")));
  // A header of 12 bytes and one directory entry of 16, with no data behind them.
  ASSERT_EQ(ReadBytes(Path("MARKER.WAD")).size(), 28u);
  EXPECT_EQ(marker.directory[0].name, "E1M1");
  EXPECT_EQ(marker.directory[0].size, 0);
  // The marker's start is the place where its data would begin, which is also the end of the file.
  EXPECT_EQ(marker.directory[0].start, 28);
  ASSERT_EQ(ReadBytes(Path("EMPTY.WAD")).size(), 28u);
  EXPECT_EQ(ParseWad(ReadBytes(Path("EMPTY.WAD"))).directory[0].name, "EMPTY");
}

TEST_F(FileCommands, InsertingAFileIntoItselfKeepsItsData) {
  WriteBytes(Path("SELF.WAD"), {9, 8, 7});
  // The object name SELF gives the output name SELF.WAD, the very file the raw data comes from.
  // Emptying the output before the input is read would lose the three bytes.
  ProgramRun r = Run("i self.wad self\nq\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // 28 bytes of header and directory and the 3 raw bytes, so the first raw byte is at offset 28.
  EXPECT_EQ(ReadBytes(Path("SELF.WAD")).size(), 31u);
  EXPECT_EQ(ReadBytes(Path("SELF.WAD"))[28], 9);
}

// In a directory closed to writing an existing file is written in place; a
// raw file inserted into itself must not be, since that would empty it before
// it is read. The run is refused and the file keeps its bytes.
TEST_F(FileCommands, InsertingAFileIntoItselfInADirectoryClosedToWritingKeepsItsData) {
  // Permission bits do not hold root back, so a test run as root hands the files to an
  // unprivileged user and becomes that user in a child process. Otherwise it is enough to take the
  // write permission from the directory.
  WriteBytes(Path("SELF.WAD"), {9, 8, 7});
  // The runner may write the files (its own input and output among them) but not the directory.
  bool asRoot = geteuid() == 0;
  for (const char* name : {"SELF.WAD", ".stdin", ".stdout", ".stderr"}) {
    // The runner's own files must exist beforehand, since they cannot be created once the
    // directory is closed. SELF.WAD is skipped here because it already has its data.
    if (name[0] == '.') WriteBytes(Path(name), {});
    if (asRoot) {
      ASSERT_EQ(chown(Path(name).c_str(), 65534, 65534), 0);
    }
  }
  if (!asRoot) {
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  }
  // Text still waiting in the buffer would be copied into the child by fork and could be printed
  // twice.
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    // The group has to change first: after setuid the process no longer has the right to call
    // setgid.
    if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // The build tree or the test directory may be closed to that user.
    if (access(QUARV_PROGRAM, X_OK) != 0 || access(dir_.c_str(), X_OK) != 0) _exit(77);
    // _exit ends the child without running the test program's exit handlers, and its exit code
    // carries the status of the run to the parent.
    _exit(Run("i self.wad self\nq\n").status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Opened again before the skip and the checks, so that the directory does not stay closed
  // whichever way the test ends.
  chmod(dir_.c_str(), 0755);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "the program cannot be run as another user";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << status;
  // The child's ProgramRun is lost with its process, so the output is taken from the file the
  // runner wrote.
  std::string out = ReadText(Path(".stdout"));
  EXPECT_TRUE(out.ends_with("Including new object SELF in \"SELF.WAD\".\n" +
                            FatalText("error opening output file \"SELF.WAD\""))) << out;
  EXPECT_EQ(ReadBytes(Path("SELF.WAD")), (std::vector<uint8_t>{9, 8, 7}));
}

TEST_F(FileCommands, PausesTakeKeysFromStandardInput) {
  std::vector<FixtureEntry> many;
  // Sixty entries, E100 to E159, of one byte each. Their data is packed behind the 12-byte header,
  // so E119 starts at 12 + 19 = 31, the x0000001f expected below.
  for (int i = 0; i < 60; i++) many.push_back({"E" + std::to_string(100 + i), {(uint8_t)i}});
  many.push_back({"BIG", CountingBytes(640)});
  WriteWadFile(Path("MANY.WAD"), "IWAD", many);
  const std::string erase = "\r" + std::string(39, ' ') + "\r";
  // q at the first pause of the master listing: 20 entry lines below the headings; then W runs.
  ProgramRun r = Run("m\nqw\nq\n", "MANY.WAD");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> o = CommandOutputs(r.out);
  ASSERT_EQ(o.size(), 3u) << r.out;
  std::string head = "The Master Directory\n====================\n\nNAME____  FILE________________  SIZE__  START____\n";
  ASSERT_EQ(o[0].rfind(head, 0), 0u);
  std::string body = o[0].substr(head.size());
  // Four heading lines and 20 entries make 24 lines before the pause. The listing of a single WAD
  // has six heading lines and stops after 18 entries, which is 24 again.
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 20);
  EXPECT_TRUE(body.ends_with("E119      MANY.WAD                   1  x0000001f\n"
                             "[Q to abort, any other key to continue]" + erase))
      << body;
  EXPECT_EQ(o[1], "MANY.WAD              IWAD  (Main wad file)\n");

  // The dump: s skips to the end of the entry, q ends it.
  ProgramRun d = Run("d big\nqd big\nsd e100\nq\n", "MANY.WAD");
  o = CommandOutputs(d.out);
  ASSERT_EQ(o.size(), 4u) << d.out;
  // The pause comes after 18 rows of 16 bytes, and 288 of 640 bytes are 45%.
  const std::string dumpPrompt =
      "[45% - Q to abort, S to skip this entry, any other key to continue]\r" + std::string(68, ' ') + "\r";
  EXPECT_TRUE(o[0].ends_with("0110:  10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F   " + std::string(16, ' ') +
                             "\n" + dumpPrompt))
      << o[0];
  // Only one entry is dumped, so skipping it and quitting leave the same output.
  EXPECT_EQ(o[0], o[1]);
  // 45 spaces stand for the 15 missing bytes, three separate the columns, and the last one shows
  // the unprintable byte 00.
  EXPECT_EQ(o[2], "Contents of entry E100 (size = 1 bytes):\n0000:  00" + std::string(45, ' ') + "   " +
                      std::string(1, ' ') + "\n");
}

TEST_F(FileCommands, DamagedEntriesEndInTheFatalErrorAndLeaveNoFile) {
  // LONGNAME claims more data than the file holds.
  std::vector<uint8_t> image = BuildWadImage("IWAD", UtilityMainEntries());
  // Only the size is changed and the start stays, so the directory itself can still be read and
  // the error appears when the data is.
  SetWadDirEntry(image, 25, WadEntryStart(image, 25), 100000);
  WriteBytes(Path("BAD.WAD"), image);
  // An existing target for the failing build and save. It must keep its bytes, so a half-written
  // result may not take its place.
  WriteBytes(Path("OLD.WAD"), {1, 2, 3});
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"b out.wad\n", "error reading from file"},
      {"b old.wad\n", "error reading from file"},
      {"s longname s.wad\n", "error reading from file"},
      {"x longname x.raw\n", "error reading from file"},
      {"s longname old.wad\n", "error reading from file"},
      {"d longname\n ", "error reading from \"BAD.WAD\""},  // a key at the first pause
      {"d longname dump.txt\n", "error reading from \"BAD.WAD\""},
  };
  for (const Case& c : cases) {
    ProgramRun r = Run(c.line, "BAD.WAD");
    EXPECT_EQ(r.status, 5) << c.line;
    EXPECT_TRUE(r.out.ends_with(FatalText(c.message))) << c.line << r.out;
    std::vector<std::string> files = FilesIn(dir_);
    // A dump file may stay behind with the part written before the error, so it is left out of the
    // comparison. Failed builds, saves and extracts must leave nothing.
    files.erase(std::remove(files.begin(), files.end(), "DUMP.TXT"), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"BAD.WAD", "MAIN.WAD", "OLD.WAD", "PATCH.WAD", "RAW.BIN"})) << c.line;
    EXPECT_EQ(ReadBytes(Path("OLD.WAD")), (std::vector<uint8_t>{1, 2, 3}));
  }
}

TEST_F(FileCommands, ARawFileThatCannotBeReadIsFatal) {
  mkdir(Path("ADIR").c_str(), 0755);
  // A directory opens on this system but holds no bytes: it counts as a file that cannot be opened.
  ProgramRun d = Run("i adir lump\n");
  EXPECT_EQ(d.status, 5) << d.out;
  EXPECT_TRUE(d.out.ends_with(FatalText("error opening input file \"ADIR\""))) << d.out;
  // A file larger than any entry can be (sparse: it takes no room).
  ASSERT_EQ(truncate((WriteBytes(Path("HUGE.BIN"), {}), Path("HUGE.BIN")).c_str(), 3ll << 30), 0);
  // 3 GiB is 3221225472 bytes, more than the 2147483647 that a signed 32-bit entry size can hold.
  ProgramRun r = Run("i huge.bin lump\n");
  EXPECT_EQ(r.status, 5) << r.out;
  EXPECT_TRUE(r.out.ends_with(FatalText("error reading from raw file"))) << r.out;
  // Neither failed insert may leave a LUMP.WAD.
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"ADIR", "HUGE.BIN", "MAIN.WAD", "PATCH.WAD", "RAW.BIN"}));
}

TEST_F(FileCommands, FreedoomBuildsIntoAPackedCopyThatOpensAgain) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  // PLAYPAL is long enough to make the dump pause, so the q serves as the key there. The end of
  // the input then ends the run, still with status 0.
  ProgramRun r = RunQuarv(dir_, {"-w", QUARV_FREEDOOM_WAD}, "b out.wad\nd playpal\nq\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::vector<uint8_t> source = ReadBytes(QUARV_FREEDOOM_WAD), out = ReadBytes(Path("OUT.WAD"));
  ParsedWad s = ParseWad(source), w = ParseWad(out);
  ASSERT_TRUE(s.ok && w.ok);
  ASSERT_EQ(w.count, s.count);
  // The offset at which the next entry's data must begin, starting right behind the 12-byte
  // header.
  int32_t position = 12;
  for (int32_t i = 0; i < w.count; i++) {
    ASSERT_EQ(w.directory[i].name, s.directory[i].name) << i;
    ASSERT_EQ(w.directory[i].size, s.directory[i].size) << i;
    // An entry with start 0 keeps it in the copy. Any other must begin exactly where the data
    // before it ended, so the copy has no gaps.
    ASSERT_EQ(w.directory[i].start, s.directory[i].start == 0 ? 0 : position) << i;
    // Compared inside ASSERT_TRUE so that a failure does not print both byte vectors, which can be
    // very long.
    ASSERT_TRUE(EntryBytes(out, w.directory[i]) == EntryBytes(source, s.directory[i])) << i;
    position += w.directory[i].size;
  }
  EXPECT_EQ(w.directoryOffset, position);
  // The directory of 16 bytes for each entry follows the data directly and ends the file.
  EXPECT_EQ(out.size(), (size_t)position + 16u * w.count);
  std::vector<std::string> o = CommandOutputs(r.out);
  EXPECT_EQ(o[1].rfind("Contents of entry PLAYPAL (size = 10752 bytes):\n0000:  ", 0), 0u) << o[1].substr(0, 200);

  // Listing into a file avoids the pauses, so the whole directory can be compared at once.
  ProgramRun again = Run("l out.wad list.txt\nq\n", "OUT.WAD");
  ASSERT_EQ(again.status, 0) << again.out.substr(0, 2000);
  EXPECT_EQ(ReadText(Path("LIST.TXT")), Banner + "WAD File Directory\n==================\n\nWad File: OUT.WAD\n\n"
                                                 "NAME____  SIZE__  START____  END______\n" +
                                             ListingLinesOf(w) + "\nEnd of file.\n");
}
