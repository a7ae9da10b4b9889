// Saving into files that exist: a patch WAD keeps its other entries and its own name, any other
// file is overwritten only when the user agrees and is kept as its backup, and a new level
// builds its own nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_support.h"
#include "fixture_wad.h"
#include "level_fixtures.h"
#include "platform/bytes.h"

namespace {

using namespace editortest;

// The entries of a WAD file: names and data, in directory order.
std::vector<FixtureEntry> WadEntriesOf(const std::string& path) {
  std::vector<FixtureEntry> entries;
  std::vector<uint8_t> d = ReadBytes(path);
  if (d.size() < 12) return entries;
  int32_t count = GetLE32(&d[4]), dir = GetLE32(&d[8]);
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* r = &d[size_t(dir) + 16 * size_t(i)];
    int32_t start = GetLE32(r), size = GetLE32(r + 4);
    char name[9] = {};
    memcpy(name, r + 8, 8);
    entries.push_back({name, std::vector<uint8_t>(d.begin() + start, d.begin() + start + size)});
  }
  return entries;
}

std::vector<std::string> NamesOf(const std::vector<FixtureEntry>& entries) {
  std::vector<std::string> names;
  for (const FixtureEntry& e : entries) names.push_back(e.name);
  return names;
}

// The files of a directory, sorted, leaving out the run's own.
std::vector<std::string> RunFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const std::string& n : FilesIn(dir))
    if (n != "script.txt" && n != "tones.txt") names.push_back(n);
  return names;
}

ProgramRun RunWithScript(const std::string& dir, const std::string& script, const std::vector<std::string>& args,
                         const std::string& shellInput) {
  {
    std::ofstream f(dir + "/script.txt", std::ios::binary);
    f << script;
  }
  std::vector<std::string> all = {"-w", QUARV_FREEDOOM_WAD};
  all.insert(all.end(), args.begin(), args.end());
  return RunQuarv(dir, all, shellInput, {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"});
}

TEST(SaveIntoWad, EachLevelOfAWadSavedInTurnKeepsTheOthersAndTheFileName) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("keep-levels");
  RemoveTestDirIfAllPass(dir);
  std::vector<FixtureEntry> entries = {{"TEXTURE2", EncodeTextureList({"MYWALL"})}};
  for (const FixtureEntry& e : LevelEntries("E1M1", SquareRoom(0, 0))) entries.push_back(e);
  for (const FixtureEntry& e : LevelEntries("E1M2", SquareRoom(1024, 0))) entries.push_back(e);
  entries.push_back({"MYMUSIC", {1, 2, 3, 4, 5}});
  WriteWadFile(dir + "/mylevel.wad", "PWAD", entries);
  // One sitting: E1M1 gets a thing and is saved under the name proposed (the WAD's), then E1M2.
  ProgramRun r = RunWithScript(dir, "key Ins\nkey F2\nkey Enter\nkey q\nkey Ins\nkey F2\nkey Enter\nkey q\n",
                               {"-e", "-file", "mylevel.wad"}, "E 1 1\nE 1 2\nQ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(RunFilesIn(dir), (std::vector<std::string>{"mylevel.bak", "mylevel.wad"}));
  std::vector<FixtureEntry> saved = WadEntriesOf(dir + "/mylevel.wad");
  ASSERT_EQ(NamesOf(saved), NamesOf(entries));
  EXPECT_EQ(saved[0].data, entries[0].data);
  EXPECT_EQ(saved.back().data, entries.back().data);
  EXPECT_EQ(ReadSavedLevel(dir + "/mylevel.wad", "E1M1").ThingCount(), 2);
  EXPECT_EQ(ReadSavedLevel(dir + "/mylevel.wad", "E1M2").ThingCount(), 2);
  // The first save is the backup of the second: E1M1 saved, E1M2 as it was.
  std::vector<FixtureEntry> backup = WadEntriesOf(dir + "/mylevel.bak");
  ASSERT_EQ(NamesOf(backup), NamesOf(entries));
  EXPECT_EQ(backup[0].data, entries[0].data);
  EXPECT_EQ(ReadSavedLevel(dir + "/mylevel.bak", "E1M1").ThingCount(), 2);
  EXPECT_EQ(ReadSavedLevel(dir + "/mylevel.bak", "E1M2").ThingCount(), 1);
}

TEST(SaveIntoWad, AWadHoldingOnlyTheLevelIsWrittenAsANewFileWouldBe) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("only-level");
  RemoveTestDirIfAllPass(dir);
  ProgramRun first = RunWithScript(dir, "key Ins\nkey F2\nkey Enter\nkey q\n", {"-e"}, "E 1 1\nQ\n");
  ASSERT_EQ(first.status, 0) << first.out;
  std::vector<uint8_t> made = ReadBytes(dir + "/E1M1.WAD");
  ProgramRun again = RunWithScript(dir, "key F2\nkey Enter\nkey q\n", {"-e", "-file", "E1M1.WAD"}, "E 1 1\nQ\n");
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(ReadBytes(dir + "/E1M1.WAD"), made);
  EXPECT_EQ(ReadBytes(dir + "/E1M1.BAK"), made);
}

TEST(SaveIntoWad, AnExistingFileIsOverwrittenOnlyWhenTheUserAgrees) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* answer;
    bool overwritten;
  } cases[] = {{"key n\ntype OUT.WAD\nkey Enter\n", false},
               {"key Esc\ntype OUT.WAD\nkey Enter\n", false},
               {"key y\n", true}};
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("overwrite");
    RemoveTestDirIfAllPass(dir);
    {
      std::ofstream f(dir + "/quarv.ini", std::ios::binary);
      f << "# my settings\n";
    }
    ProgramRun r = RunWithScript(
        dir, std::string("key Ins\nkey F2\ntype QUARV.INI\nkey Enter\nwait 2\nsnap question.png\n") + c.answer + "key q\n",
        {"-e"}, "E 1 1\nQ\n");
    ASSERT_EQ(r.status, 0) << c.answer << r.out;
    if (c.overwritten) {
      EXPECT_EQ(RunFilesIn(dir), (std::vector<std::string>{"quarv.bak", "quarv.ini", "question.png"})) << c.answer;
      EXPECT_EQ(ReadText(dir + "/quarv.bak"), "# my settings\n");
      EXPECT_TRUE(ReadSavedLevel(dir + "/quarv.ini").found);
    } else {
      EXPECT_EQ(RunFilesIn(dir), (std::vector<std::string>{"OUT.WAD", "quarv.ini", "question.png"})) << c.answer;
      EXPECT_EQ(ReadText(dir + "/quarv.ini"), "# my settings\n");
      EXPECT_TRUE(ReadSavedLevel(dir + "/OUT.WAD").found);
    }
  }
}

TEST(SaveIntoWad, ANewLevelWithOnlyThingsBuildsItsOwnNodes) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("new-nodes");
  RemoveTestDirIfAllPass(dir);
  // Without the expert setting the rebuild is asked for (Y); Q then leaves without a save.
  ProgramRun r = RunWithScript(dir, "key Ins\nkey F2\nkey n\nkey Enter\nkey y\nkey q\nkey n\n", {}, "C 1 1\nQ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<FixtureEntry> saved = WadEntriesOf(dir + "/E1M1.WAD");
  ASSERT_EQ(saved.size(), 11u);
  EXPECT_EQ(saved[1].data.size(), 10u);  // the one thing
  // No vertexes, no segs, one empty sub-sector and no nodes: the level's own, not those of
  // Freedoom's E1M1 that it replaced.
  EXPECT_TRUE(saved[4].data.empty());
  EXPECT_TRUE(saved[5].data.empty());
  EXPECT_EQ(saved[6].data, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_TRUE(saved[7].data.empty());
  EXPECT_TRUE(saved[9].data.empty());  // REJECT for no sectors
  // Read back by the program, the level is the one saved.
  ProgramRun back = RunWithScript(dir, "key q\nkey n\n", {"-file", "E1M1.WAD"}, "E 1 1\nQ\n");
  EXPECT_EQ(back.status, 0) << back.out;
}

// A save that does not happen changes no file: stopped during the node build or refused for
// its size, a save into the open patch WAD or over another file (after yes to the question)
// leaves that file and its older backup as they were.
TEST(SaveIntoWad, ASaveThatDoesNotHappenChangesNoFile) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::vector<uint8_t> freedoom = ReadBytes(QUARV_FREEDOOM_WAD);
  // A vertex put in (geometry changed) where E1M1 has none near, then the save.
  const std::string change = "wait 3\nkey V\nmouse 5 470\nwait 3\nkey Ins\nwait 3\nkey F2\n";
  const std::string noPlayer2 = "key n\n";  // the scrambled level has no player 2 start: save anyway
  const std::string stop = "key y\nbusykey Esc\nkey y\n";  // rebuild, Esc, stop
  const std::string refused = "key y\nkey Enter\n";            // rebuild, the notice
  struct Case {
    const char* what;
    bool scrambled;    // the level: Freedoom's E1M1, or lines strewn over the map (refused)
    const char* file;  // the file saved into
    std::string answers;
  } cases[] = {
      {"stopped, into the open patch WAD", false, "E1M1.WAD", "key Enter\n" + stop},
      {"stopped, over another file", false, "OTHER.WAD", "type OTHER.WAD\nkey Enter\nkey y\n" + stop},
      {"refused, into the open patch WAD", true, "E1M1.WAD", "key Enter\n" + refused},
      {"refused, over another file", true, "OTHER.WAD", "type OTHER.WAD\nkey Enter\nkey y\n" + refused},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("unsaved");
    RemoveTestDirIfAllPass(dir);
    std::vector<FixtureEntry> level =
        c.scrambled ? LevelEntries("E1M1", ScrambledLevel(460, 32767, 1)) : LevelRenamed(freedoom, "E1M1", "E1M1");
    WriteWadFile(dir + "/E1M1.WAD", "PWAD", level);
    WriteWadFile(dir + "/OTHER.WAD", "PWAD", {{"MYMUSIC", {1, 2, 3}}});
    std::ofstream(dir + "/E1M1.BAK", std::ios::binary) << "an older backup";
    std::ofstream(dir + "/OTHER.BAK", std::ios::binary) << "another backup";
    const std::vector<uint8_t> wad = ReadBytes(dir + "/E1M1.WAD"), other = ReadBytes(dir + "/OTHER.WAD");
    ProgramRun r = RunWithScript(dir, change + (c.scrambled ? noPlayer2 : "") + c.answers + "wait 3\nkey Esc\nkey y\n",
                                 {"-file", "E1M1.WAD"},
                                 "E 1 1\nQ\n");
    ASSERT_EQ(r.status, 0) << c.what << r.out;
    EXPECT_EQ(RunFilesIn(dir), (std::vector<std::string>{"E1M1.BAK", "E1M1.WAD", "OTHER.BAK", "OTHER.WAD"})) << c.what;
    EXPECT_EQ(ReadText(dir + "/E1M1.BAK"), "an older backup") << c.what;
    EXPECT_EQ(ReadText(dir + "/OTHER.BAK"), "another backup") << c.what;
    EXPECT_EQ(ReadBytes(dir + "/E1M1.WAD"), wad) << c.what;
    EXPECT_EQ(ReadBytes(dir + "/OTHER.WAD"), other) << c.what;
  }
}

// A new level saved with N to the rebuild question gets no nodes of the level it replaces: its
// SEGS, SSECTORS, NODES and BLOCKMAP are empty, a notice says it will not play, and the info bar
// keeps "#" (the nodes are still to be built) without "*" (it is saved).
TEST(SaveIntoWad, ANewLevelSavedWithoutARebuildGetsNoForeignNodes) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("no-foreign-nodes");
  RemoveTestDirIfAllPass(dir);
  // Three vertexes, two of them joined by a linedef; then F2 past the missing player start.
  const std::string draw =
      "key V\nmouse 300 200\nwait 3\nkey Ins\nmouse 400 200\nwait 3\nkey Ins\nmouse 400 300\nwait 3\nkey Ins\n"
      "mouse 300 200\nwait 3\nkey M\nmouse 400 200\nwait 3\nkey M\nwait 2\nkey Ins\nwait 2\n";
  ProgramRun r = RunWithScript(dir, draw + "key F2\nkey y\nkey Enter\nkey n\nwait 2\nsnap notice.png\nkey Enter\n"
                                           "wait 2\nsnap saved.png\nkey q\nkey y\n",
                               {"-debug"}, "C 1 1\nQ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // The log keeps the notice.
  EXPECT_NE(ReadText(dir + "/QUARV.LOG")
                .find(": Notice: Saved without NODES, SEGS, SSECTORS and BLOCKMAP: the level will not play until it "
                      "is saved with a rebuild.\n"),
            std::string::npos);
  std::vector<FixtureEntry> saved = WadEntriesOf(dir + "/E1M1.WAD");
  ASSERT_EQ(saved.size(), 11u);
  EXPECT_EQ(saved[2].data.size(), 14u);  // the linedef
  EXPECT_EQ(saved[4].data.size(), 12u);  // its vertexes and the third
  for (int i : {5, 6, 7, 9, 10}) EXPECT_TRUE(saved[i].data.empty()) << saved[i].name;
  EXPECT_TRUE(std::filesystem::exists(dir + "/notice.png"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/saved.png"));
}

}  // namespace
