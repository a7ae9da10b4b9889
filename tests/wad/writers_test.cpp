/*
 * Tests the functions that write WAD files: BuildWadFile, which writes a whole WAD from the loaded
 * Master Directory, and those that write one entry or raw data to a stream. The Writers tests load
 * small fixture WADs in a directory of their own, then compare the written bytes with images made
 * by the fixture code, or parse them and check data and packing. Fatal errors run in a child
 * process, so the parent can look at what is left on disk. The PendingFiles tests cover files that
 * take their name when committed, including links, closed directories and a signal that ends the
 * program.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <cstdio>
#include <string>
#include "platform/bytes.h"
#include "platform/pending_files.h"
#include "wad/writers.h"
#include "wadutil_support.h"

namespace {

// The working directory is moved into the test's own, so bare names such as OUT.WAD land there. It
// belongs to the whole process, which is why TearDown must go back; the loaded WADs are globals
// too and are released first.
class Writers : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("writers");
    ASSERT_NE(getcwd(savedDir_, sizeof savedDir_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ReleaseAllWads();
    chdir(savedDir_);
  }
  // Runs a writer on a fresh stream and returns what it wrote.
  template <typename F>
  std::vector<uint8_t> WrittenBy(F writer) {
    // The writer gets an open stream and must leave it open, as StreamText still flushes, rewinds
    // and reads it. tmpfile gives a binary stream, so zero bytes come back unchanged.
    FILE* f = tmpfile();
    writer(f);
    std::string s = StreamText(f);
    fclose(f);
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  std::string dir_;
  char savedDir_[PATH_MAX];
};

// The names of the files in the current directory, sorted.
std::vector<std::string> FilesHere() { return FilesIn("."); }

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The 28 bytes before the data of a one-entry patch WAD.
std::vector<uint8_t> OneEntryHead(int32_t size, const char* name) {
  // 12 bytes of header and 16 of one directory entry make 28. The header gives a count of 1 and a
  // directory at 12, ahead of the data, where BuildWadFile puts it last; the entry holds the
  // data's start, 28, then its size, and the name from byte 20.
  std::vector<uint8_t> h(28);
  memcpy(h.data(), "PWAD", 4);
  PutLE32(&h[4], 1);
  PutLE32(&h[8], 12);
  PutLE32(&h[12], 28);
  PutLE32(&h[16], size);
  SetNameField((char*)&h[20], name);
  return h;
}

}  // namespace

TEST_F(Writers, MainWadRightAfterStartupIsThePackedMainWad) {
  OpenUtilityWads(false);
  StdoutCatcher quiet(".");
  BuildWadFile("OUT.WAD", false);
  quiet.Finish();
  // The fixture is packed in directory order with the directory last, as the built file must be.
  EXPECT_EQ(ReadBytes("OUT.WAD"), BuildWadImage("IWAD", UtilityMainEntries()));
}

TEST_F(Writers, ProgressLines) {
  OpenUtilityWads(true);
  struct Case {
    bool compound;
    std::string heading;
    // One Size line is printed per entry written: the main WAD's 26 entries and the patch's new
    // one make 27, while the patch alone gives eleven for its level and one more.
    int entries;
  } cases[] = {
      {false, "Building a new Main Wad file \"OUT.WAD\" (size approx 10000K)\n", 27},
      {true, "Building a compound Patch Wad file \"OUT.WAD\".\n", 12},
  };
  for (const Case& c : cases) {
    StdoutCatcher out(".");
    BuildWadFile("OUT.WAD", c.compound);
    std::string text = out.Finish();
    std::string expected = c.heading;
    for (int i = 0; i < c.entries; i++) expected += "Size: 0K\r";
    // The directory message is 28 characters long; the blanks wipe it from the terminal line
    // before the last return.
    expected += "Outputting directory 0000...\r" + std::string(28, ' ') + "\r";
    EXPECT_EQ(text, expected) << c.compound;
  }
}

TEST_F(Writers, ProgressCountsKilobytesAndHundredsOfEntries) {
  std::vector<FixtureEntry> e;
  // The data comes to 2000 + 249 * 10 = 4490 bytes. Sizes are cut to whole units of 1024, so the
  // first entry shows 1K and the last 4K; the directory line appears at entries 0, 100 and 200.
  for (int i = 0; i < 250; i++) e.push_back({"E" + std::to_string(i), CountingBytes(i == 0 ? 2000 : 10)});
  WriteWadFile("MANY.WAD", "IWAD", e);
  StdoutCatcher out(".");
  LoadMainWad("MANY.WAD");
  BuildWadFile("OUT.WAD", false);
  std::string text = out.Finish();
  EXPECT_NE(text.find("(size approx 10000K)\nSize: 1K\rSize: 1K\r"), std::string::npos);
  EXPECT_NE(text.find("Size: 4K\rOutputting directory 0000...\rOutputting directory 0100...\r"
                      "Outputting directory 0200...\r                            \r"),
            std::string::npos);
  ParsedWad w = ParseWad(ReadBytes("OUT.WAD"));
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.count, 250);
  EXPECT_EQ(w.directoryOffset, 12 + 2000 + 249 * 10);
}

TEST_F(Writers, MainWadAfterPatchHoldsThePatchLevelAndNewEntriesLast) {
  OpenUtilityWads(true);
  StdoutCatcher quiet(".");
  BuildWadFile("OUT.WAD", false);
  quiet.Finish();
  std::vector<uint8_t> out = ReadBytes("OUT.WAD"), patch = ReadBytes("PATCH.WAD"), main = ReadBytes("MAIN.WAD");
  ParsedWad w = ParseWad(out), p = ParseWad(patch), m = ParseWad(main);
  ASSERT_TRUE(w.ok && p.ok && m.ok);
  EXPECT_EQ(w.ident, "IWAD");
  ASSERT_EQ(w.count, m.count + 1);
  // E1M1 and its ten entries come from the patch, in the main WAD's place.
  for (int i = 0; i < 11; i++) {
    EXPECT_EQ(w.directory[1 + i].name, p.directory[i].name);
    EXPECT_EQ(EntryBytes(out, w.directory[1 + i]), EntryBytes(patch, p.directory[i])) << i;
  }
  for (int i = 12; i < m.count; i++) EXPECT_EQ(EntryBytes(out, w.directory[i]), EntryBytes(main, m.directory[i])) << i;
  EXPECT_EQ(w.directory.back().name, "NEWENTRY");
  EXPECT_EQ(EntryBytes(out, w.directory.back()), CountingBytes(5, 0x61));
  // Packed after the header, directory last.
  int32_t position = 12;
  for (const ParsedEntry& e : w.directory) {
    if (e.size) {
      EXPECT_EQ(e.start, position) << e.name;
    }
    position += e.size;
  }
  EXPECT_EQ(w.directoryOffset, position);
  EXPECT_EQ(out.size(), (size_t)position + 16 * w.count);
}

TEST_F(Writers, CompoundWadHoldsExactlyThePatchEntries) {
  OpenUtilityWads(true);
  StdoutCatcher quiet(".");
  BuildWadFile("GROUP.WAD", true);
  quiet.Finish();
  std::vector<uint8_t> out = ReadBytes("GROUP.WAD");
  // The patch itself is packed in the same order, so the compound file equals it.
  EXPECT_EQ(out, BuildWadImage("PWAD", UtilityPatchEntries()));
}

TEST_F(Writers, StartZeroStaysZeroAndOtherEmptyEntriesGetTheirPosition) {
  std::vector<uint8_t> image = BuildWadImage("IWAD", {{"A", {1, 2, 3}}, {"MARK", {}}, {"B", {4}}, {"ZERO", {}}});
  SetEntryStart(image, 1, 13);  // an empty entry that points into the data
  WriteBytes("S.WAD", image);
  StdoutCatcher quiet(".");
  LoadMainWad("S.WAD");
  BuildWadFile("OUT.WAD", false);
  quiet.Finish();
  ParsedWad w = ParseWad(ReadBytes("OUT.WAD"));
  ASSERT_TRUE(w.ok);
  ASSERT_EQ(w.count, 4);
  // 12 + 3 = 15. MARK takes no space, so B starts there too; ZERO had start 0 and keeps it,
  // although the position is 16 by then.
  EXPECT_EQ(w.directory[1].start, 15);  // the running position after A
  EXPECT_EQ(w.directory[3].start, 0);
  EXPECT_EQ(w.directory[2].start, 15);
}

TEST_F(Writers, EntriesInAnyOrderOrSharingDataAreCopiedEach) {
  // Data laid out as A B C; the directory lists C, A, A again, a gap-free B
  // after A, and an entry reaching into the middle of B.
  std::vector<uint8_t> image = BuildWadImage("IWAD", {{"A", CountingBytes(40000, 1)}, {"B", CountingBytes(30, 2)},
                                                      {"C", CountingBytes(7, 3)}, {"A2", {0}}, {"HALF", {0}}, {"E", {}}});
  // The three offsets must be read before the entries are rewritten: the next line puts C's start
  // into entry 0, where A's stood.
  int32_t a = WadEntryStart(image, 0), b = WadEntryStart(image, 1), c = WadEntryStart(image, 2);
  SetWadDirEntry(image, 0, c, 7);
  SetWadDirEntry(image, 1, a, 40000);
  SetWadDirEntry(image, 2, a, 40000);
  SetWadDirEntry(image, 3, b, 30);
  SetWadDirEntry(image, 4, b + 10, 10);
  WriteBytes("O.WAD", image);
  StdoutCatcher quiet(".");
  LoadMainWad("O.WAD");
  BuildWadFile("OUT.WAD", false);
  quiet.Finish();
  std::vector<uint8_t> out = ReadBytes("OUT.WAD");
  ParsedWad w = ParseWad(out), source = ParseWad(image);
  ASSERT_TRUE(w.ok);
  ASSERT_EQ(w.count, 6);
  int32_t position = 12;
  // Data shared in the source is written out again for each entry, so the output holds 7 + 40000 +
  // 40000 + 30 + 10 = 80047 bytes of data.
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(EntryBytes(out, w.directory[i]), EntryBytes(image, source.directory[i])) << i;
    if (w.directory[i].size) {
      EXPECT_EQ(w.directory[i].start, position) << i;
    }
    position += w.directory[i].size;
  }
  EXPECT_EQ(out.size(), (size_t)position + 6 * 16);
}

// Names are raised to capitals before the lookup, as LookUpEntry itself tells cases apart: e1m1
// finds and writes E1M1. That marker has no data, and the level's entries don't come along with
// it.
TEST_F(Writers, OneEntryPatchWads) {
  OpenUtilityWads(true);
  struct Case {
    const char* name;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"DATA", OneEntryHead(20, "DATA")},
      {"e1m1", OneEntryHead(0, "E1M1")},                // a marker: 28 bytes
      {"longname", OneEntryHead(33, "LONGNAME")},       // 8 characters, no terminator
      {"THINGS", OneEntryHead(10, "THINGS")},           // the first THINGS: the patch's E1M1
      {"NEWENTRY", OneEntryHead(5, "NEWENTRY")},
  };
  cases[0].expected.insert(cases[0].expected.end(), {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
                                                     'O', 'P', 0, 0x1f, 'q', 'r'});
  std::vector<uint8_t> longData = CountingBytes(33, 0x30);
  cases[2].expected.insert(cases[2].expected.end(), longData.begin(), longData.end());
  std::vector<uint8_t> things = EncodeThings(SquareRoom(1024, 1024, 64).things);
  cases[3].expected.insert(cases[3].expected.end(), things.begin(), things.end());
  std::vector<uint8_t> added = CountingBytes(5, 0x61);
  cases[4].expected.insert(cases[4].expected.end(), added.begin(), added.end());
  for (const Case& c : cases) {
    StdoutCatcher out(".");
    std::vector<uint8_t> written = WrittenBy([&](FILE* f) { SaveEntryAsPwad(f, c.name); });
    EXPECT_EQ(out.Finish(), "");
    EXPECT_EQ(written, c.expected) << c.name;
  }
}

TEST_F(Writers, EntryToRawAndRawToPatchWad) {
  OpenUtilityWads(false);
  // The length 20 is given because the data holds a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(WrittenBy([](FILE* f) { ExtractEntryRaw(f, "Data"); }),
            Bytes(std::string("ABCDEFGHIJKLMNOP\0\x1fqr", 20)));
  EXPECT_TRUE(WrittenBy([](FILE* f) { ExtractEntryRaw(f, "EMPTY"); }).empty());

  struct Case {
    std::vector<uint8_t> raw;
    const char* name;
  } cases[] = {
      {CountingBytes(100000), "BIGRAW"},  // more than one piece of the copy
      {{}, "NOTHING"},
      {{1, 2, 3}, "EIGHTCHR"},
  };
  for (const Case& c : cases) {
    WriteBytes("RAW.BIN", c.raw);
    FILE* raw = fopen("RAW.BIN", "rb");
    // The size isn't passed in, so the writer has to find it from the raw stream, yet it stands
    // ahead of the data in the output.
    std::vector<uint8_t> written = WrittenBy([&](FILE* f) { InsertRawAsPwad(f, raw, c.name); });
    fclose(raw);
    std::vector<uint8_t> expected = OneEntryHead((int32_t)c.raw.size(), c.name);
    expected.insert(expected.end(), c.raw.begin(), c.raw.end());
    EXPECT_EQ(written, expected) << c.name;
  }
}

TEST_F(Writers, NoEntryOfTheNameWritesNothing) {
  OpenUtilityWads(false);
  for (auto writer : {SaveEntryAsPwad, ExtractEntryRaw}) {
    StdoutCatcher out(".");
    std::vector<uint8_t> written = WrittenBy([&](FILE* f) { writer(f, "NOSUCH"); });
    EXPECT_EQ(out.Finish(), "[Entry not in master directory]\n");
    EXPECT_TRUE(written.empty());
  }
}

// A main WAD whose LONGNAME entry claims more data than the file holds.
void OpenDamagedWad() {
  std::vector<uint8_t> image = BuildWadImage("IWAD", UtilityMainEntries());
  int32_t dir = GetLE32(&image[8]);
  // Entry 25 is the last, LONGNAME; its size field lies 4 bytes into the 16-byte entry. Loading
  // doesn't read the data, so the damage shows when a writer copies it, after the other entries
  // have been written.
  PutLE32(&image[dir + 16 * 25 + 4], 100000);
  WriteBytes("BAD.WAD", image);
  StdoutCatcher quiet(".");
  LoadMainWad("BAD.WAD");
}

TEST_F(Writers, FatalErrorLeavesNoHalfWrittenFile) {
  OpenDamagedWad();
  // EXPECT_EXIT runs the call in a child that has the loaded WADs too, so the parent survives and
  // can list the directory. The empty pattern accepts whatever goes to standard error.
  EXPECT_EXIT(BuildWadFile("OUT.WAD", false), testing::ExitedWithCode(5), "");
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"BAD.WAD"}));
  // An older file of the name stays as it was.
  WriteBytes("OUT.WAD", {1, 2, 3});
  EXPECT_EXIT(BuildWadFile("OUT.WAD", false), testing::ExitedWithCode(5), "");
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"BAD.WAD", "OUT.WAD"}));
  EXPECT_EQ(ReadBytes("OUT.WAD"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(Writers, BuildReplacesAnOlderFileAndKeepsItsPermissions) {
  OpenUtilityWads(false);
  WriteBytes("OUT.WAD", {1, 2, 3});
  chmod("OUT.WAD", 0640);
  StdoutCatcher quiet(".");
  BuildWadFile("OUT.WAD", false);
  quiet.Finish();
  EXPECT_EQ(ReadBytes("OUT.WAD"), BuildWadImage("IWAD", UtilityMainEntries()));
  struct stat st;
  ASSERT_EQ(stat("OUT.WAD", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"MAIN.WAD", "OUT.WAD"}));
}

TEST_F(Writers, BuildToANameThatCannotBeWrittenIsFatal) {
  OpenUtilityWads(false);
  mkdir("ADIR", 0755);
  EXPECT_EXIT(BuildWadFile("ADIR", false), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(BuildWadFile("NODIR/OUT.WAD", false), testing::ExitedWithCode(5), "");
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"ADIR", "MAIN.WAD"}));
}

TEST(PendingFiles, AppearOnlyWhenCommitted) {
  std::string dir = MakeTestDir("pending");
  std::string name = dir + "/NEW.BIN";
  FILE* f = OpenPendingFile(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("data", f);
  // Flushed so that the bytes have left the buffer; the name must still be missing, as the data is
  // held elsewhere until the commit.
  fflush(f);
  EXPECT_NE(access(name.c_str(), F_OK), 0);
  EXPECT_TRUE(CommitPendingFile(f));
  EXPECT_EQ(ReadText(name), "data");

  f = OpenPendingFile(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("other", f);
  DiscardPendingFiles();
  EXPECT_EQ(ReadText(name), "data");
  DIR* d = opendir(dir.c_str());
  int count = 0;
  while (dirent* e = readdir(d)) count += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(count, 1);

  EXPECT_EQ(OpenPendingFile(dir.c_str(), "wb"), nullptr);  // a directory
  EXPECT_EQ(OpenPendingFile((dir + "/NO/X.BIN").c_str(), "wb"), nullptr);
}

TEST(PendingFiles, ALinkIsWrittenThrough) {
  std::string dir = MakeTestDir("pending");
  WriteBytes(dir + "/TARGET.BIN", {1});
  ASSERT_EQ(symlink("TARGET.BIN", (dir + "/LINK.BIN").c_str()), 0);
  FILE* f = OpenPendingFile((dir + "/LINK.BIN").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("new", f);
  EXPECT_TRUE(CommitPendingFile(f));
  EXPECT_EQ(ReadText(dir + "/TARGET.BIN"), "new");
  struct stat st;
  // lstat looks at the link itself, where stat would follow it; the link must not have been
  // replaced by a plain file.
  ASSERT_EQ(lstat((dir + "/LINK.BIN").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(PendingFiles, AFileInADirectoryClosedToWritingIsWrittenInPlace) {
  // Unless the caller forbids it: such a file is refused and keeps its bytes.
  struct Case {
    bool mayWriteInPlace;
    // The child's exit status: 0 committed, 2 couldn't change user, 3 refused to open, 4 commit
    // failed.
    int status;
    const char* after;
  } cases[] = {{true, 0, "new"}, {false, 3, "\1"}};
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("pending");
    std::string name = dir + "/OLD.BIN";
    WriteBytes(name, {1});
    // The writer must be someone who may write the file but not the directory.
    bool asRoot = geteuid() == 0;
    // Root may write anywhere, so the child becomes user 65534, who then owns the file but not the
    // directory. Any other user gives up write permission on the directory instead.
    if (asRoot) {
      ASSERT_EQ(chown(name.c_str(), 65534, 65534), 0);
    } else {
      ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    }
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      // The group goes first: after setuid the process is no longer root and couldn't change it.
      if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
      FILE* f = OpenPendingFile(name.c_str(), "wb", c.mayWriteInPlace);
      if (!f) _exit(3);
      fputs("new", f);
      _exit(CommitPendingFile(f) ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(dir.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status << " " << c.mayWriteInPlace;
    EXPECT_EQ(ReadText(name), c.after) << c.mayWriteInPlace;
  }
}

TEST(PendingFiles, AreRemovedWhenASignalEndsTheProgram) {
  std::string dir = MakeTestDir("pending");
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = OpenPendingFile((dir + "/OUT.BIN").c_str(), "wb");
    if (!f) _exit(3);
    fputs("data", f);
    // The child must die of the signal itself and not exit normally from a handler, as the parent
    // checks WIFSIGNALED; status 4 would mean that the signal didn't end it.
    raise(SIGTERM);
    _exit(4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  DIR* d = opendir(dir.c_str());
  int count = 0;
  while (dirent* e = readdir(d)) count += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(count, 0);
  // Once nothing is pending, the signals are left as they were.
  FILE* f = OpenPendingFile((dir + "/DONE.BIN").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(CommitPendingFile(f));
  struct sigaction now;
  // With a null second argument sigaction just reports the current setting; SIG_DFL shows that no
  // handler stays installed after the commit.
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}
