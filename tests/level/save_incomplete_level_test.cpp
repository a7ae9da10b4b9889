// Saving a level whose WAD lacks some of the ten level entries (a level
// never given nodes) or holds them in another order: the saved file holds
// the eleven entries in game order, and it merges back into the level
// instead of ending the program with "is not an understandable PWAD file".
#include <gtest/gtest.h>
#include <fstream>
#include "level/level_test_support.h"
#include "level/save.h"
#include "level/save_support.h"
#include "base/options.h"

namespace {

std::vector<FixtureEntry> UnbuiltLevel(const FixtureLevel& l) {
  return {{"E1M1", {}},
          {"THINGS", EncodeThings(l.things)},
          {"LINEDEFS", EncodeLineDefs(l.lineDefs)},
          {"SIDEDEFS", EncodeSideDefs(l.sideDefs)},
          {"VERTEXES", EncodeVertexes(l.vertexes)},
          {"SECTORS", EncodeSectors(l.sectors)}};
}

std::vector<std::string> MasterNamesAfter(const char* marker, int count) {
  std::vector<std::string> names;
  MasterEntry* e = LookUpEntry(MasterDirectory, marker);
  for (e = e ? e->next : nullptr; e && (int)names.size() < count; e = e->next) {
    char name[9];
    EntryNameText(e->entry.name, name);
    names.push_back(name);
  }
  return names;
}

// Seen through the program: a main WAD whose level has only the five record
// entries, edited, saved with a rebuild and left.
TEST(SaveIncompleteLevel, AnUnbuiltLevelOfTheMainWadIsSavedAndReadBack) {
  std::string dir = MakeTestDir("unbuilt");
  std::vector<FixtureEntry> e = UnbuiltLevel(SquareRoom());
  e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB"})});
  WriteWadFile(dir + "/UNBUILT.WAD", "IWAD", e);
  {
    std::ofstream f(dir + "/script.txt");
    f << "key V\nmouse 300 200\nkey Ins\nkey F2\nkey Enter\nkey q\n";
  }
  ProgramRun r = RunQuarv(dir, {"-w", "UNBUILT.WAD", "-e"}, "e 1 1\nq\n",
                          {"QUARV_DISPLAY=headless", "QUARV_MOUSE=none", "QUARV_SCRIPT=" + dir + "/script.txt"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Loading patch WAD file: E1M1.WAD...\n   [Updating level E1M1]\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Program Error"), std::string::npos) << r.out;
  std::vector<SavedEntry> saved = ReadSavedWad(dir + "/E1M1.WAD");
  ExpectSoundLevel(saved, "E1M1");
}

class SaveIncompleteLevelTest : public LevelTest {
 protected:
  void TearDown() override {
    StopSaveScreen();
    LevelTest::TearDown();
  }
};

// Without a rebuild the old node entries are copied by name, not by place:
// SECTORS before NODES in the WAD, REJECT and BLOCKMAP missing.
TEST_F(SaveIncompleteLevelTest, OldEntriesAreCopiedByNameAndTheLevelIsPutInGameOrder) {
  FixtureLevel l = SquareRoom();
  std::vector<uint8_t> segs(12 * 4, 1), ssectors = {4, 0, 0, 0};
  std::vector<FixtureEntry> e = UnbuiltLevel(l);
  e.insert(e.begin() + 5, {"SEGS", segs});
  e.insert(e.begin() + 6, {"SSECTORS", ssectors});
  e.push_back({"NODES", {}});
  e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB"})});
  OpenWad(e);
  LoadLevel(1, 1);
  LevelModified = true;
  StartSaveScreen("");
  testing::internal::CaptureStdout();
  bool ok = SaveLevel((dir + "/E1M1.WAD").c_str());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(ok);
  EXPECT_NE(out.find("   [Updating level E1M1]\n"), std::string::npos) << out;
  std::vector<SavedEntry> saved = ReadSavedWad(dir + "/E1M1.WAD");
  ASSERT_EQ(saved.size(), 11u);
  const char* names[] = {"E1M1", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                         "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
  for (int k = 0; k < 11; k++) EXPECT_EQ(saved[k].name, names[k]);
  EXPECT_EQ(saved[5].data, segs);
  EXPECT_EQ(saved[6].data, ssectors);
  EXPECT_EQ(saved[7].size, 0);
  EXPECT_EQ(saved[8].data, EncodeSectors(l.sectors));
  EXPECT_EQ(saved[9].data, std::vector<uint8_t>(1, 0));
  EXPECT_EQ(saved[10].size, 0);
  // The Master Directory holds the level in game order, every entry from the saved file.
  std::vector<std::string> master(names + 1, names + 11);
  master.push_back("TEXTURE1");
  EXPECT_EQ(MasterNamesAfter("E1M1", 11), master);
  MasterEntry* m = LookUpEntry(MasterDirectory, "E1M1");
  for (int k = 0; k <= 10; k++, m = m->next) EXPECT_EQ(m->wad, LevelEntry->wad) << k;
  EXPECT_EQ(std::string(LevelEntry->wad->fileName), dir + "/E1M1.WAD");
}

}  // namespace
