// The WAD layer: opening, the merge of patch WADs into the Master Directory,
// releasing files, lookups, reads, writes and copies, and damaged files.
#include <gtest/gtest.h>
#include <cstring>
#include "fixture_wad.h"
#include "support/program.h"
#include "wad/wadfile.h"
#include "support/child_run.h"

namespace {

// The term i >> 8 keeps blocks of 256 bytes from being equal. Without it byte 256 would equal byte
// 0, since 256 * 7 is 0 modulo 256; with it byte 256 is seed + 1. The pattern repeats only after
// 65536 bytes, so 32768-byte pieces that are swapped or read twice show up.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; i++) v[i] = (uint8_t)(seed + i * 7 + (i >> 8));
  return v;
}

// A small main WAD: a level E1M1, a level E1M2, a texture list and a few lumps.
std::vector<FixtureEntry> MainEntries() {
  // There are 25 entries: two levels of eleven and three single ones. E1M1 comes before E1M2, so a
  // search for THINGS from the start finds E1M1's first, and the tests rely on that.
  std::vector<FixtureEntry> e = {{"PLAYPAL", Bytes(768, 1)}};
  for (auto& x : LevelEntries("E1M1", SquareRoom())) e.push_back(x);
  for (auto& x : LevelEntries("E1M2", SquareRoom(512, 512, 128))) e.push_back(x);
  e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB"})});
  e.push_back({"ABCDEFGH", Bytes(40, 9)});
  return e;
}

// Returns its argument unchanged. The call gives a braced list the type of an entry vector without
// writing that type out each time.
std::vector<FixtureEntry> Only(std::vector<FixtureEntry> e) { return e; }

// Counts the nodes from the head of the global list; an empty list gives 0.
int MasterLength() {
  int n = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) n++;
  return n;
}

// The main WAD counts too, so a main WAD with one patch gives 2.
int OpenWadCount() {
  int n = 0;
  for (WadFile* w = OpenWadFiles; w != nullptr; w = w->next) n++;
  return n;
}

// An eight-character name such as ABCDEFGH fills the stored field and leaves no room for a
// terminator. The text therefore goes through a buffer of nine.
std::string Name(const MasterEntry* e) {
  char text[9];
  EntryNameText(e->entry.name, text);
  return text;
}

// SetUp writes the main WAD but does not load it, so a test can load it in its own process or in a
// child. A child works on its own copy of the global lists, and its loads leave the parent's
// untouched.
class WadLayer : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    dir = MakeTestDir("wadfile");
    WriteWadFile(dir + "/MAIN.WAD", "IWAD", MainEntries());
  }
  // The lists are global and would carry over into the next test. This also runs after tests that
  // loaded nothing or have already released everything, so ReleaseAllWads has to accept empty
  // lists.
  void TearDown() override { ReleaseAllWads(); }
  // Loads in the test process need the full path. A child changes into the directory first and
  // uses bare names, which also keeps the directory out of the messages it prints.
  std::string Path(const std::string& name) { return dir + "/" + name; }
};

// ---------------------------------------------------------------------------
// Reports of the merge, checked byte for byte.

struct MergeCase {
  const char* what;
  std::vector<FixtureEntry> patch;
  std::string report;  // what LoadPatchWad prints after the "Loading" line
};

// Each case merges one patch into a fresh main WAD in a child, and the whole output is compared,
// so an extra line fails as surely as a missing one.
TEST_F(WadLayer, PatchWadMergeReports) {
  auto level = LevelEntries("E1M1", SquareRoom(0, 0, 64));
  std::vector<FixtureEntry> replacedAndNew = level;
  replacedAndNew.push_back({"NEWLUMP", Bytes(10, 3)});
  auto e2m1 = LevelEntries("E2M1", SquareRoom());
  // The marker with THINGS, LINEDEFS and SIDEDEFS. The patch ends in the middle of the level,
  // which the merge accepts.
  auto halfLevel = std::vector<FixtureEntry>(level.begin(), level.begin() + 4);
  // The marker and four entries, then PLAYPAL, which belongs to no level and so ends this one. The
  // THINGS that follows is therefore a stray entry, not a part of E2M1.
  std::vector<FixtureEntry> newLevelAndMore(e2m1.begin(), e2m1.begin() + 5);
  newLevelAndMore.push_back({"PLAYPAL", Bytes(768, 5)});
  newLevelAndMore.push_back({"THINGS", Bytes(10, 5)});
  std::vector<MergeCase> cases = {
      {"a replaced level reports its marker only", level, "   [Updating level E1M1]\n"},
      {"a replaced level and a new entry", replacedAndNew,
       "   [Updating level E1M1]\n   [Adding new entry NEWLUMP]\n"},
      {"an entry of a known name", Only({{"PLAYPAL", Bytes(768, 5)}}), "   [Updating entry PLAYPAL]\n"},
      {"an eight-character name", Only({{"ABCDEFGH", Bytes(4, 5)}}), "   [Updating entry ABCDEFGH]\n"},
      {"a new eight-character name", Only({{"NEWNAMES", Bytes(4, 5)}}), "   [Adding new entry NEWNAMES]\n"},
      {"a new level is added with its entries", e2m1, "   [Adding new entry E2M1]\n"},
      {"a new level's entries end at a name that is no level entry", newLevelAndMore,
       "   [Adding new entry E2M1]\n   [Updating entry PLAYPAL]\n"
       "   [Entry THINGS follows no level marker: it replaces no level's entry]\n"},
      {"level entries of no level are noted once", Only({{"THINGS", Bytes(10, 1)}, {"SECTORS", Bytes(26, 1)}}),
       "   [Entry THINGS follows no level marker: it replaces no level's entry]\n"},
      {"a level cut short by the end of the file", halfLevel, "   [Updating level E1M1]\n"},
      {"a name of five characters is no level marker", Only({{"E1M1X", {}}}), "   [Adding new entry E1M1X]\n"},
      {"lower case names are other names", Only({{"things", Bytes(10, 1)}}), "   [Adding new entry things]\n"},
      {"an empty patch WAD", {}, ""},
  };
  for (const auto& c : cases) {
    WriteWadFile(Path("PATCH.WAD"), "PWAD", c.patch);
    // Without a child the entries added by one case would already be known in the next, and
    // "Adding" would turn into "Updating".
    ChildRun r = RunInChild(dir, "", [] {
      LoadMainWad("MAIN.WAD");
      LoadPatchWad("PATCH.WAD");
    });
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, "\nLoading main WAD file: MAIN.WAD...\nLoading patch WAD file: PATCH.WAD...\n" + c.report)
        << c.what;
  }
}

TEST_F(WadLayer, ReplacedLevelKeepsItsNodesAndPointsThemIntoThePatch) {
  LoadMainWad(Path("MAIN.WAD").c_str());
  int length = MasterLength();
  MasterEntry* marker = LookUpEntry(MasterDirectory, "E1M1");
  ASSERT_NE(marker, nullptr);
  std::vector<MasterEntry*> nodes;
  // Eleven nodes are the marker and its ten entries. Their addresses are kept because the merge
  // must rewrite these nodes, not put others in their place.
  for (MasterEntry* e = marker; nodes.size() < 11; e = e->next) nodes.push_back(e);
  // The inner search finds the marker E1M2, and the outer one starts there, so it passes over
  // E1M1's THINGS.
  MasterEntry* e1m2Things = LookUpEntry(LookUpEntry(MasterDirectory, "E1M2"), "THINGS");

  auto level = LevelEntries("E1M1", SquareRoom(0, 0, 64));
  level.push_back({"NEWLUMP", Bytes(10, 3)});
  WriteWadFile(Path("PATCH.WAD"), "PWAD", level);
  LoadPatchWad(Path("PATCH.WAD").c_str());

  // The eleven level entries reuse their nodes; only NEWLUMP adds one.
  EXPECT_EQ(MasterLength(), length + 1);
  // The main WAD heads the list, so the first patch is the second record.
  WadFile* patch = OpenWadFiles->next;
  ASSERT_NE(patch, nullptr);
  MasterEntry* e = marker;
  // Following next while comparing with the saved addresses checks the links as well as the nodes.
  for (size_t i = 0; i < nodes.size(); i++, e = e->next) {
    EXPECT_EQ(e, nodes[i]) << i;
    EXPECT_EQ(e->wad, patch) << i;
    EXPECT_EQ(memcmp(&e->entry, &patch->directory[i], sizeof(WadDirEntry)), 0) << i;
  }
  EXPECT_EQ(e1m2Things->wad, OpenWadFiles);  // the other level's THINGS is untouched
  MasterEntry* last = MasterDirectory;
  while (last->next != nullptr) last = last->next;
  EXPECT_EQ(Name(last), "NEWLUMP");
  EXPECT_EQ(last->wad, patch);
  EXPECT_EQ(last->entry.size, 10);
}

// A level entry that follows no level marker is an entry of its own, as the game reads it: it
// replaces none of a level's entries, and the same patch read again updates it.
TEST_F(WadLayer, ALevelEntryOfNoLevelReplacesNoLevelsEntry) {
  LoadMainWad(Path("MAIN.WAD").c_str());
  const int length = MasterLength();
  MasterEntry* things = LookUpEntry(LookUpEntry(MasterDirectory, "E1M1"), "THINGS");
  ASSERT_NE(things, nullptr);
  // This has to be a copy: the merge changes entries inside their nodes, so a reference would only
  // compare the node with itself.
  const WadDirEntry before = things->entry;
  WriteWadFile(Path("STRAY.WAD"), "PWAD", Only({{"THINGS", Bytes(20, 1)}, {"NEWLUMP", Bytes(3, 2)}}));
  // The first pass adds two nodes and the second finds them again, so the length is the old one
  // plus 2 both times.
  for (int pass = 0; pass < 2; pass++) {
    // The capture only keeps the merge's messages out of the test output; their text is checked in
    // PatchWadMergeReports.
    testing::internal::CaptureStdout();
    LoadPatchWad(Path("STRAY.WAD").c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MasterLength(), length + 2) << pass;
    EXPECT_EQ(things->wad, OpenWadFiles) << pass;
    EXPECT_EQ(memcmp(&things->entry, &before, sizeof before), 0) << pass;
    // The loop stops at the last node but one. NEWLUMP is last, so this one must be the stray
    // THINGS with its 20 bytes.
    MasterEntry* last = MasterDirectory;
    while (last->next->next != nullptr) last = last->next;
    EXPECT_EQ(Name(last), "THINGS") << pass;
    EXPECT_EQ(last->entry.size, 20) << pass;
    EXPECT_EQ(last->wad, OpenWadFiles->next) << pass;
  }
}

// A level new to the Master Directory keeps its entries after its marker; no
// other level's entries change, and the same patch merges again as an update.
TEST_F(WadLayer, NewLevelKeepsItsEntriesAndOtherLevelsStayAsTheyWere) {
  LoadMainWad(Path("MAIN.WAD").c_str());
  const int length = MasterLength();
  // Both the addresses and the contents of the old nodes are saved, since a wrong merge could
  // replace a node or rewrite it in place.
  std::vector<MasterEntry*> before;
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) before.push_back(e);
  std::vector<WadDirEntry> entriesBefore;
  for (MasterEntry* e : before) entriesBefore.push_back(e->entry);

  WriteWadFile(Path("NEWLEVEL.WAD"), "PWAD", LevelEntries("E2M1", SquareRoom(0, 0, 32)));
  // The first pass appends the level and the second must update those same nodes, so every check
  // holds for both, including the growth by 11.
  for (int pass = 0; pass < 2; pass++) {
    LoadPatchWad(Path("NEWLEVEL.WAD").c_str());
    ASSERT_EQ(MasterLength(), length + 11) << pass;
    int i = 0;
    // Only the first length nodes are walked here; they must still belong to the main WAD. What
    // was added is checked further down.
    for (MasterEntry* e = MasterDirectory; i < length; e = e->next, i++) {
      EXPECT_EQ(e, before[i]) << pass << " " << i;
      EXPECT_EQ(e->wad, OpenWadFiles) << pass << " " << Name(e);
      EXPECT_EQ(memcmp(&e->entry, &entriesBefore[i], sizeof(WadDirEntry)), 0) << pass << " " << Name(e);
    }
    MasterEntry* marker = LookUpEntry(MasterDirectory, "E2M1");
    // The new marker directly follows the old last node, so the level was appended and not
    // inserted.
    ASSERT_EQ(marker, before.back()->next) << pass;
    WadFile* patch = OpenWadFiles->next;
    ASSERT_NE(patch, nullptr);
    ASSERT_EQ(patch->entryCount, 11);
    MasterEntry* e = marker;
    for (int k = 0; k < 11; k++, e = e->next) {
      ASSERT_NE(e, nullptr) << pass << " " << k;
      EXPECT_EQ(e->wad, patch) << pass << " " << k;
      EXPECT_EQ(memcmp(&e->entry, &patch->directory[k], sizeof(WadDirEntry)), 0) << pass << " " << k;
    }
    // Nothing may follow the tenth level entry; a second copy from the second pass would show
    // here.
    EXPECT_EQ(e, nullptr) << pass;
  }
}

// The marker's line is printed before its entries are checked, so it comes ahead of the error. The
// message names SECTORS, the entry found in the place of NODES.
TEST_F(WadLayer, LevelEntriesOutOfOrderEndTheProgram) {
  auto level = LevelEntries("E1M1", SquareRoom());
  std::swap(level[7], level[8]);  // SECTORS before NODES
  WriteWadFile(Path("BAD.WAD"), "PWAD", level);
  ChildRun r = RunInChild(dir, "", [] {
    LoadMainWad("MAIN.WAD");
    LoadPatchWad("BAD.WAD");
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nLoading main WAD file: MAIN.WAD...\nLoading patch WAD file: BAD.WAD...\n"
                   "   [Updating level E1M1]\n" +
                       FatalText("BAD.WAD\" is not an understandable PWAD file (error with SECTORS)"));
}

TEST_F(WadLayer, LevelMarkerLastInTheMasterDirectoryEndsTheProgramWhenMoreFollows) {
  // A marker at the very end of the main WAD has no following node to update.
  auto main = MainEntries();
  // E3M9 has no entries of its own and ends the directory. The patch's marker still matches it,
  // and then its THINGS has no node left to go into.
  main.push_back({"E3M9", {}});
  WriteWadFile(Path("MAIN.WAD"), "IWAD", main);
  WriteWadFile(Path("P.WAD"), "PWAD", LevelEntries("E3M9", SquareRoom()));
  ChildRun r = RunInChild(dir, "", [] {
    LoadMainWad("MAIN.WAD");
    LoadPatchWad("P.WAD");
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_NE(r.out.find("   [Updating level E3M9]\n" +
                       FatalText("P.WAD\" is not an understandable PWAD file (error with THINGS)")),
            std::string::npos)
      << r.out;
}

// EXMY has E and M in first and third place and ends after four characters, so its fifth byte is
// zero; the second and fourth are not checked for digits. E1M1X fails this test because of its
// fifth byte. A single report line shows that the ten entries were taken as part of the level.
TEST_F(WadLayer, LevelMarkerTestLooksAtFirstThirdAndFifthBytesOnly) {
  // "EXMY" counts as a level marker: the ten entries after it are updated in place.
  auto main = MainEntries();
  for (auto& x : LevelEntries("EXMY", SquareRoom())) main.push_back(x);
  WriteWadFile(Path("MAIN.WAD"), "IWAD", main);
  WriteWadFile(Path("P.WAD"), "PWAD", LevelEntries("EXMY", SquareRoom(0, 0, 32)));
  ChildRun r = RunInChild(dir, "", [] {
    LoadMainWad("MAIN.WAD");
    LoadPatchWad("P.WAD");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\nLoading main WAD file: MAIN.WAD...\nLoading patch WAD file: P.WAD...\n"
                   "   [Updating level EXMY]\n");
}

// A.WAD supplies two entries that are taken over one at a time, so it must outlive the first
// release and go at the second. The count is 3 both times: main, A and B, then main, B and C.
TEST_F(WadLayer, LaterPatchWinsAndTheEarlierIsReleased) {
  LoadMainWad(Path("MAIN.WAD").c_str());
  WriteWadFile(Path("A.WAD"), "PWAD", Only({{"PLAYPAL", Bytes(768, 2)}, {"ABCDEFGH", Bytes(3, 2)}}));
  WriteWadFile(Path("B.WAD"), "PWAD", Only({{"PLAYPAL", Bytes(768, 3)}}));
  WriteWadFile(Path("C.WAD"), "PWAD", Only({{"ABCDEFGH", Bytes(5, 3)}}));
  LoadPatchWad(Path("A.WAD").c_str());
  LoadPatchWad(Path("B.WAD").c_str());
  // An orphan is a patch that no node of the Master Directory refers to any more. Loading leaves
  // such records in the list; this call takes them out.
  ReleaseOrphanWads();
  EXPECT_EQ(OpenWadCount(), 3);  // A still holds ABCDEFGH
  LoadPatchWad(Path("C.WAD").c_str());
  ReleaseOrphanWads();
  ASSERT_EQ(OpenWadCount(), 3);
  // Removing A from the middle must keep the others in the order in which they were loaded.
  EXPECT_EQ(std::string(OpenWadFiles->next->fileName), Path("B.WAD"));
  EXPECT_EQ(std::string(OpenWadFiles->next->next->fileName), Path("C.WAD"));
  EXPECT_EQ(LookUpEntry(MasterDirectory, "PLAYPAL")->wad, OpenWadFiles->next);
  EXPECT_EQ(LookUpEntry(MasterDirectory, "ABCDEFGH")->entry.size, 5);
}

// After the merge no node refers to the main WAD, which would make any patch an orphan. The record
// must stay all the same, as the head of the list is taken to be the main WAD.
TEST_F(WadLayer, MainWadStaysFirstWhenPatchesReplacedAllOfIt) {
  WriteWadFile(Path("ONE.WAD"), "IWAD", Only({{"PLAYPAL", Bytes(768, 1)}}));
  WriteWadFile(Path("P.WAD"), "PWAD", Only({{"PLAYPAL", Bytes(768, 2)}}));
  LoadMainWad(Path("ONE.WAD").c_str());
  LoadPatchWad(Path("P.WAD").c_str());
  ReleaseOrphanWads();
  ASSERT_EQ(OpenWadCount(), 2);
  EXPECT_EQ(std::string(OpenWadFiles->fileName), Path("ONE.WAD"));
  EXPECT_EQ(LookUpEntry(MasterDirectory, "PLAYPAL")->wad, OpenWadFiles->next);
}

TEST_F(WadLayer, ReadingTheSamePatchTwiceReusesItsRecord) {
  WriteWadFile(Path("P.WAD"), "PWAD", Only({{"NEWLUMP", Bytes(10, 3)}}));
  ChildRun r = RunInChild(dir, "", [] {
    LoadMainWad("MAIN.WAD");
    LoadPatchWad("P.WAD");
    // The address is kept because a count of 2 alone would also fit a new record that had replaced
    // the old one.
    WadFile* first = OpenWadFiles->next;
    LoadPatchWad("P.WAD");
    ReleaseOrphanWads();
    int n = 0;
    for (WadFile* w = OpenWadFiles; w != nullptr; w = w->next) n++;
    printf("records %d same %d\n", n, OpenWadFiles->next == first ? 1 : 0);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\nLoading main WAD file: MAIN.WAD...\nLoading patch WAD file: P.WAD...\n"
                   "   [Adding new entry NEWLUMP]\nLoading patch WAD file: P.WAD...\n"
                   "   [Updating entry NEWLUMP]\nrecords 2 same 1\n");
}

TEST_F(WadLayer, MissingPatchOnlyWarns) {
  ChildRun r = RunInChild(dir, "", [] {
    LoadMainWad("MAIN.WAD");
    int before = 0;
    for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) before++;
    LoadPatchWad("NOSUCH.WAD");
    int after = 0;
    for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) after++;
    // An EXPECT failing in the child would be lost, because the child has its own copy of the test
    // state and leaves with status 0. The findings are therefore printed as flags and compared in
    // the parent.
    printf("%d %d %d\n", before == after, OpenWadFiles->next == nullptr, (int)FileIsPresent("MAIN.WAD"));
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\nLoading main WAD file: MAIN.WAD...\n"
                   "Warning: patch WAD file \"NOSUCH.WAD\" doesn't exist.  Ignored.\n1 1 1\n");
}

// The nodes follow the order of the file's directory, one for each entry, duplicates included:
// both levels have a THINGS.
TEST_F(WadLayer, MainWadEntriesInOrderAndReleaseAllEmptiesEverything) {
  auto entries = MainEntries();
  LoadMainWad(Path("MAIN.WAD").c_str());
  ASSERT_EQ(MasterLength(), (int)entries.size());
  MasterEntry* e = MasterDirectory;
  for (size_t i = 0; i < entries.size(); i++, e = e->next) {
    EXPECT_EQ(Name(e), entries[i].name);
    EXPECT_EQ(e->entry.size, (int32_t)entries[i].data.size());
    EXPECT_EQ(e->wad, OpenWadFiles);
  }
  EXPECT_EQ(memcmp(OpenWadFiles->ident, "IWAD", 4), 0);
  EXPECT_EQ(OpenWadFiles->entryCount, (int32_t)entries.size());
  ReleaseAllWads();
  EXPECT_EQ(OpenWadFiles, nullptr);
  EXPECT_EQ(MasterDirectory, nullptr);
}

// Case matters, a shorter name does not match as a prefix, and characters after the eighth are
// ignored, so ABCDEFGHIJ finds ABCDEFGH.
TEST_F(WadLayer, LookUpEntryComparesLikeStrncmpOverEight) {
  LoadMainWad(Path("MAIN.WAD").c_str());
  EXPECT_EQ(LookUpEntry(MasterDirectory, "things"), nullptr);
  EXPECT_EQ(LookUpEntry(MasterDirectory, "THING"), nullptr);
  ASSERT_NE(LookUpEntry(MasterDirectory, "ABCDEFGH"), nullptr);
  EXPECT_EQ(LookUpEntry(MasterDirectory, "ABCDEFGHIJ"), LookUpEntry(MasterDirectory, "ABCDEFGH"));
  MasterEntry* first = LookUpEntry(MasterDirectory, "THINGS");
  // The search includes the node it starts from, so going on to the next match has to begin one
  // node later; starting at first would return first again.
  MasterEntry* second = LookUpEntry(first->next, "THINGS");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(LookUpEntry(second->next, "THINGS"), nullptr);
  EXPECT_EQ(LookUpEntry(nullptr, "THINGS"), nullptr);
}

// SMALL comes first so that BIG does not start at the first data byte, and the read depends on the
// seek to its start.
TEST_F(WadLayer, EntryDataReadsBackWholeIncludingLargeEntries) {
  auto big = Bytes(200000, 4);  // more than one read piece
  WriteWadFile(Path("BIG.WAD"), "IWAD", Only({{"SMALL", Bytes(5, 1)}, {"BIG", big}}));
  LoadMainWad(Path("BIG.WAD").c_str());
  MasterEntry* e = LookUpEntry(MasterDirectory, "BIG");
  ASSERT_NE(e, nullptr);
  std::vector<uint8_t> back(big.size());
  SeekWad(e->wad, e->entry.start);
  ReadWadBytes(e->wad, back.data(), e->entry.size);
  EXPECT_EQ(back, big);
}

// 4095 entries of 16 bytes are 65520 bytes, the most that stay below 64 KB. The 5000 here need
// 80000.
TEST_F(WadLayer, DirectoryOfMoreThan4095EntriesIsRead) {
  std::vector<FixtureEntry> many;
  // The two bytes are the index, low byte first: entry 4999 holds 0x87 and 0x13. A single byte
  // would repeat every 256 entries and could hide a wrong offset.
  for (int i = 0; i < 5000; i++) many.push_back({"L" + std::to_string(i), {(uint8_t)i, (uint8_t)(i >> 8)}});
  WriteWadFile(Path("MANY.WAD"), "IWAD", many);
  LoadMainWad(Path("MANY.WAD").c_str());
  ASSERT_EQ(MasterLength(), 5000);
  int i = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next, i++) {
    // These stop at the first mismatch, because one shifted entry would make all later ones fail
    // too.
    ASSERT_EQ(Name(e), "L" + std::to_string(i));
    ASSERT_EQ(e->entry.size, 2);
    uint8_t two[2];
    SeekWad(e->wad, e->entry.start);
    ReadWadBytes(e->wad, two, 2);
    ASSERT_EQ(two[0], (uint8_t)i);
    ASSERT_EQ(two[1], (uint8_t)(i >> 8));
  }
}

// ---------------------------------------------------------------------------
// Fatal errors while opening and reading.

struct OpenCase {
  const char* what;
  std::vector<uint8_t> bytes;  // the file's contents (or none at all when missing)
  // Needed beside bytes, as an empty vector also describes a file that exists with no contents,
  // and the two end with different messages.
  bool missing;
  bool asPatch;  // opened with LoadPatchWad after a good main WAD
  std::string message;
  std::string advice = "";  // printed after the message
};

std::vector<uint8_t> Image(const char* ident, const std::vector<FixtureEntry>& e) { return BuildWadImage(ident, e); }

// Takes the image by value, so the caller's good image can serve for the next case.
std::vector<uint8_t> WithHeader(std::vector<uint8_t> image, int32_t count, int32_t offset) {
  SetWadHeader(image, count, offset);
  return image;
}

// Meant for lengths below the image's size; resize would add zero bytes for a longer one.
std::vector<uint8_t> Cut(std::vector<uint8_t> image, size_t length) {
  image.resize(length);
  return image;
}

// A negative count is refused as an invalid file before anything is read with it, while a count or
// offset that is merely too large fails in the read. The image with the ident in lower case has
// count 0 and offset 12, just after the header, so nothing but its ident is wrong.
TEST_F(WadLayer, DamagedAndWrongFilesEndTheProgram) {
  auto good = Image("IWAD", MainEntries());
  auto goodPatch = Image("PWAD", Only({{"NEWLUMP", Bytes(100, 1)}, {"OTHER", Bytes(50, 2)}}));
  int32_t dirOff = WadDirectoryOffset(good);
  std::vector<OpenCase> cases = {
      {"missing main WAD", {}, true, false, "error opening \"X.WAD\"",
       "No such file or directory.\nGive the main WAD with -w FILE.\n"},
      {"not a WAD", {'W', 'A', 'D', '2', 0, 0, 0, 0, 12, 0, 0, 0}, false, false, "\"X.WAD\" is not a valid WAD file"},
      {"lower-case ident", WithHeader(Image("iwad", {}), 0, 12), false, false, "\"X.WAD\" is not a valid WAD file"},
      {"empty file", {}, false, false, "error reading from \"X.WAD\""},
      {"three bytes", {'I', 'W', 'A'}, false, false, "error reading from \"X.WAD\""},
      {"ident only", {'I', 'W', 'A', 'D', 1, 0, 0}, false, false, "error reading from \"X.WAD\""},
      {"patch as main", Image("PWAD", MainEntries()), false, false, "\"X.WAD\" is not the main WAD file"},
      {"main as patch", good, false, true, "\"X.WAD\" is not a patch WAD file"},
      {"negative count", WithHeader(good, -1, dirOff), false, false, "\"X.WAD\" is not a valid WAD file"},
      {"most negative count", WithHeader(good, INT32_MIN, dirOff), false, false, "\"X.WAD\" is not a valid WAD file"},
      {"absurd count", WithHeader(good, 0x7FFFFFFF, dirOff), false, false, "error reading from \"X.WAD\""},
      {"count one too many", WithHeader(good, WadEntryCount(good) + 1, dirOff), false, false,
       "error reading from \"X.WAD\""},
      {"directory beyond the end", WithHeader(good, WadEntryCount(good), (int32_t)good.size() + 100), false, false,
       "error reading from \"X.WAD\""},
      {"negative directory offset", WithHeader(good, WadEntryCount(good), -16), false, false,
       "error reading from \"X.WAD\""},
      {"directory cut short", Cut(good, good.size() - 5), false, false, "error reading from \"X.WAD\""},
      {"patch directory cut short", Cut(goodPatch, goodPatch.size() - 1), false, true,
       "error reading from \"X.WAD\""},
      {"patch with negative count", WithHeader(goodPatch, -5, WadDirectoryOffset(goodPatch)), false, true,
       "\"X.WAD\" is not a valid WAD file"},
  };
  for (const auto& c : cases) {
    std::string path = Path("X.WAD");
    // Every case uses the same name, so a file left by an earlier case or run must go first, or
    // the missing case would find it.
    remove(path.c_str());
    if (!c.missing) WriteBytes(path, c.bytes);
    // A child that loads X.WAD as a patch needs a good main WAD before it, which is the MAIN.WAD
    // written by SetUp.
    bool asPatch = c.asPatch;
    ChildRun r = RunInChild(dir, "", [asPatch] {
      if (asPatch) {
        LoadMainWad("MAIN.WAD");
        LoadPatchWad("X.WAD");
      } else {
        LoadMainWad("X.WAD");
      }
    });
    std::string expected = asPatch ? "\nLoading main WAD file: MAIN.WAD...\nLoading patch WAD file: X.WAD...\n"
                                   : "\nLoading main WAD file: X.WAD...\n";
    EXPECT_EQ(r.status, 5) << c.what;
    EXPECT_EQ(r.out, expected + FatalText(c.message) + c.advice) << c.what;
  }
}

// Loading does not check where an entry's data lies, so a WAD with bad entries opens and "loaded"
// is printed. The error comes only when the data is fetched, and all three kinds of damage give
// the same message.
TEST_F(WadLayer, EntryDataBeyondTheEndFailsWhenRead) {
  auto image = Image("IWAD", Only({{"A", Bytes(100, 1)}, {"B", Bytes(100, 2)}, {"C", Bytes(10, 3)}}));
  SetWadDirEntry(image, 0, (int32_t)image.size() + 1000, 100);  // starts beyond the end
  SetWadDirEntry(image, 1, WadEntryStart(image, 1), 100000);  // runs past the end
  SetWadDirEntry(image, 2, -20, 10);                              // negative start
  WriteBytes(Path("X.WAD"), image);
  for (const char* name : {"A", "B", "C"}) {
    std::string entry = name;
    ChildRun r = RunInChild(dir, "", [entry] {
      LoadMainWad("X.WAD");
      printf("loaded\n");
      MasterEntry* e = LookUpEntry(MasterDirectory, entry.c_str());
      // The buffer has the size the directory claims, 100000 for B, so the read has room for all
      // it is asked for.
      std::vector<uint8_t> buffer(e->entry.size);
      SeekWad(e->wad, e->entry.start);
      ReadWadBytes(e->wad, buffer.data(), e->entry.size);
    });
    EXPECT_EQ(r.status, 5) << name;
    EXPECT_EQ(r.out, "\nLoading main WAD file: X.WAD...\nloaded\n" + FatalText("error reading from \"X.WAD\"")) << name;
  }
}

// Converted to an unsigned size, -1 would be an enormous request for a buffer of four bytes. The
// count must end as a read error instead.
TEST_F(WadLayer, NegativeReadCountIsAReadError) {
  ChildRun r = RunInChild(dir, "", [] {
    LoadMainWad("MAIN.WAD");
    uint8_t b[4];
    SeekWad(OpenWadFiles, 0);
    ReadWadBytes(OpenWadFiles, b, -1);
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nLoading main WAD file: MAIN.WAD...\n" + FatalText("error reading from \"MAIN.WAD\""));
}

// ---------------------------------------------------------------------------
// Writing and copying blocks.

TEST_F(WadLayer, WriteBlockAndCopyBlockMoveEveryByte) {
  // The sizes lie on both sides of 32768 and at twice that, where a copy in pieces could lose or
  // repeat a byte. 100001 is three such pieces and 1697 bytes, and 0 must write nothing.
  for (size_t n : {(size_t)0, (size_t)1, (size_t)32767, (size_t)32768, (size_t)32769, (size_t)65536, (size_t)100001}) {
    auto data = Bytes(n, (uint8_t)n);
    std::string a = Path("A.BIN"), b = Path("B.BIN");
    FILE* out = fopen(a.c_str(), "wb");
    WriteBlock(out, data.data(), (int32_t)n);
    fclose(out);
    EXPECT_EQ(ReadBytes(a), data) << n;
    FILE* in = fopen(a.c_str(), "rb");
    out = fopen(b.c_str(), "wb");
    fputc('x', out);  // copies go to the output file's current position
    CopyBlock(out, in, (int32_t)n);
    fclose(out);
    fclose(in);
    auto expected = data;
    // The byte written before the copy must still stand in front, so the copy neither rewinds nor
    // overwrites the output.
    expected.insert(expected.begin(), 'x');
    EXPECT_EQ(ReadBytes(b), expected) << n;
  }
}

struct BlockErrorCase {
  const char* what;
  // Gets the full path of the test directory and runs in the child, where the fatal error ends
  // only that process. The files it opens are closed by the child's exit.
  std::function<void(const std::string&)> body;
  std::string message;
};

TEST_F(WadLayer, FailedBlockWritesAndCopiesEndTheProgram) {
  std::vector<BlockErrorCase> cases = {
      {"write to a read-only stream",
       [](const std::string& d) {
         FILE* f = fopen((d + "/MAIN.WAD").c_str(), "rb");
         uint8_t b[10] = {};
         WriteBlock(f, b, 10);
       },
       "error writing to file"},
      {"large write to a full device",
       [](const std::string& d) {
         FILE* f = fopen("/dev/full", "wb");
         // /dev/full refuses each write for lack of space. Without buffering the refusal reaches
         // WriteBlock itself; with it, part of the data could wait in the stream until later.
         setvbuf(f, nullptr, _IONBF, 0);
         std::vector<uint8_t> b(70000);
         WriteBlock(f, b.data(), 70000);
       },
       "error writing to file"},
      {"copy past the end of the input",
       [](const std::string& d) {
         FILE* in = fopen((d + "/MAIN.WAD").c_str(), "rb");
         FILE* out = fopen((d + "/OUT.BIN").c_str(), "wb");
         // Far more bytes than MAIN.WAD holds, so the input runs out while the output could still
         // take more.
         CopyBlock(out, in, 10000000);
       },
       "error reading from file"},
      {"copy to a read-only stream",
       [](const std::string& d) {
         FILE* in = fopen((d + "/MAIN.WAD").c_str(), "rb");
         // The input does hold 100 bytes, so reading succeeds and the error must come from the
         // output side.
         FILE* out = fopen((d + "/MAIN.WAD").c_str(), "rb");
         CopyBlock(out, in, 100);
       },
       "error writing to file"},
  };
  for (const auto& c : cases) {
    std::string d = dir;
    auto body = c.body;
    ChildRun r = RunInChild(dir, "", [body, d] { body(d); });
    EXPECT_EQ(r.status, 5) << c.what;
    EXPECT_EQ(r.out, FatalText(c.message)) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The real-world corpus and damaged copies of it.

class FreedoomWad : public WadLayer {
 protected:
  std::vector<uint8_t> image;
  void SetUp() override {
    // The base comes first, as it sets the directory. TearDown runs even for a skipped test and
    // builds a path from it.
    WadLayer::SetUp();
    if (!HaveFreedoom()) GTEST_SKIP() << "freedoom1.wad is not installed";
    image = ReadBytes(QUARV_FREEDOOM_WAD);
  }
  // The damaged copies are large: none is left behind.
  void TearDown() override {
    // Releasing the WADs comes before the removal, so the file is no longer in use when it goes.
    WadLayer::TearDown();
    remove(Path("X.WAD").c_str());
  }
};

// The file's own header gives the expected number of nodes, so the test is not tied to one edition
// of the data. The bound of 1000 rules out agreement on a tiny count.
TEST_F(FreedoomWad, LoadsWholeAndAPatchReplacesE1M1) {
  LoadMainWad(QUARV_FREEDOOM_WAD);
  EXPECT_EQ(MasterLength(), WadEntryCount(image));
  EXPECT_GT(MasterLength(), 1000);
  MasterEntry* playpal = LookUpEntry(MasterDirectory, "PLAYPAL");
  ASSERT_NE(playpal, nullptr);
  // PLAYPAL holds 14 palettes of 256 colours at 3 bytes each, 10752 bytes in all.
  EXPECT_EQ(playpal->entry.size, 768 * 14);
  std::vector<uint8_t> pal(playpal->entry.size);
  SeekWad(playpal->wad, playpal->entry.start);
  ReadWadBytes(playpal->wad, pal.data(), playpal->entry.size);
  EXPECT_TRUE(std::equal(pal.begin(), pal.end(), image.begin() + playpal->entry.start));

  int length = MasterLength();
  MasterEntry* marker = LookUpEntry(MasterDirectory, "E1M1");
  auto level = LevelEntries("E1M1", SquareRoom());
  level.push_back({"QUARVNEW", Bytes(16, 1)});
  WriteWadFile(Path("P.WAD"), "PWAD", level);
  LoadPatchWad(Path("P.WAD").c_str());
  EXPECT_EQ(MasterLength(), length + 1);
  // The marker keeps its node, so pointers taken before the merge stay good; only the file and
  // entry inside the node change.
  EXPECT_EQ(LookUpEntry(MasterDirectory, "E1M1"), marker);
  EXPECT_EQ(marker->next->wad, OpenWadFiles->next);
  EXPECT_EQ(Name(marker->next), "THINGS");
}

// Each child loads the copy and then reads every entry, so damage is caught whether it hits the
// directory or only the data. Both ways must end with status 5 and the same kind of message.
TEST_F(FreedoomWad, DamagedCopiesEndTheProgram) {
  int32_t count = WadEntryCount(image), off = WadDirectoryOffset(image);
  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  std::vector<Damage> cases = {
      {"cut to half", Cut(image, image.size() / 2), "error reading from \"X.WAD\""},
      {"cut inside the header", Cut(image, 10), "error reading from \"X.WAD\""},
      {"cut by one byte", Cut(image, image.size() - 1), "error reading from \"X.WAD\""},
      {"count doubled", WithHeader(image, count * 2, off), "error reading from \"X.WAD\""},
      {"count negative", WithHeader(image, -count, off), "\"X.WAD\" is not a valid WAD file"},
      {"offset past the end", WithHeader(image, count, (int32_t)image.size()), "error reading from \"X.WAD\""},
      {"offset negative", WithHeader(image, count, -off), "error reading from \"X.WAD\""},
  };
  // Whether the directory lies at the start or the end, a cut to half loses part of it or the data.
  for (const auto& c : cases) {
    WriteBytes(Path("X.WAD"), c.bytes);
    ChildRun r = RunInChild(dir, "", [] {
      LoadMainWad("X.WAD");
      // A copy cut short may still hold its directory: then reading every entry must fail.
      for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) {
        // A vector cannot have a negative size, so such an entry gets an empty buffer, while the
        // read below still receives the size as stored.
        std::vector<uint8_t> b((size_t)(e->entry.size > 0 ? e->entry.size : 0));
        SeekWad(e->wad, e->entry.start);
        ReadWadBytes(e->wad, b.data(), e->entry.size);
      }
      // Reached only if nothing failed. The extra text then breaks the comparison of the output,
      // and the status would be 0.
      printf("all read\n");
    });
    EXPECT_EQ(r.status, 5) << c.what;
    EXPECT_EQ(r.out, "\nLoading main WAD file: X.WAD...\n" + FatalText(c.message)) << c.what;
  }
}

TEST_F(FreedoomWad, LyingEntryOffsetsFailWhenTheEntryIsRead) {
  int32_t things = FindWadDirEntry(image, "THINGS");
  // A negative index means that the name was not found, and it must not be used to change the
  // directory below.
  ASSERT_GE(things, 0);
  // The entry keeps its true size but starts 4 bytes before the end, so the seek lands inside the
  // file and only the read runs out of data. The child's search finds the same entry, the first
  // THINGS.
  SetWadDirEntry(image, things, (int32_t)image.size() - 4, WadEntrySize(image, things));
  WriteBytes(Path("X.WAD"), image);
  ChildRun r = RunInChild(dir, "", [] {
    LoadMainWad("X.WAD");
    MasterEntry* e = LookUpEntry(MasterDirectory, "THINGS");
    std::vector<uint8_t> b(e->entry.size);
    SeekWad(e->wad, e->entry.start);
    ReadWadBytes(e->wad, b.data(), e->entry.size);
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nLoading main WAD file: X.WAD...\n" + FatalText("error reading from \"X.WAD\""));
}

}  // namespace
