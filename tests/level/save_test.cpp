// SaveLevel end to end on fixture WADs: the file it writes, what it rebuilds
// and what it copies, the question it asks, and the saves it refuses.
#include <gtest/gtest.h>
#include <dirent.h>
#include "level/level_test_support.h"
#include "level/nodes.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "level/save.h"
#include "level/save_support.h"
#include "objects/edit_objects.h"
#include "base/options.h"
#include "platform/script.h"
#include "wad/wadfile.h"

namespace {

class SaveTest : public LevelTest {
 protected:
  void TearDown() override {
    StopSaveScreen();
    expert = 0;
    LevelTest::TearDown();
  }
  // Opens a WAD holding the level as E1M1 and loads it.
  void Load(const FixtureLevel& level) {
    OpenWad(LevelEntries("E1M1", level));
    LoadLevel(1, 1);
  }
  // Saves to E1M1.WAD in the test directory with the given answers on the screen; returns the
  // standard output and sets ok.
  std::string Save(const std::string& script, bool* ok = nullptr) {
    StartSaveScreen(script);
    testing::internal::CaptureStdout();
    bool saved = SaveLevel(Target().c_str());
    std::string out = testing::internal::GetCapturedStdout();
    if (ok) *ok = saved;
    StopSaveScreen();
    return out;
  }
  std::string Target() { return dir + "/E1M1.WAD"; }
  std::vector<std::string> Files() { return FilesIn(dir); }
};

std::vector<uint8_t> Words16(const std::vector<int>& words) {
  std::vector<uint8_t> out;
  for (int w : words) {
    out.push_back((uint8_t)(w & 0xFF));
    out.push_back((uint8_t)((w >> 8) & 0xFF));
  }
  return out;
}

const int S = -16383, W = -32768, N = 16384, E = 0;

TEST_F(SaveTest, ARebuiltLevelHoldsTheHandWorkedEntries) {
  FixtureLevel level = TwoRoomsLevel();
  Load(level);
  GeometryModified = true;
  LevelModified = true;
  expert = 1;
  bool ok = false;
  std::string out = Save("", &ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(out.find("   [Updating level E1M1]\n"), std::string::npos) << out;
  std::string ident;
  std::vector<SavedEntry> entries = ReadSavedWad(Target(), &ident);
  EXPECT_EQ(ident, "PWAD");
  ExpectSoundLevel(entries, "E1M1");
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries[1].data, EncodeThings(level.things));
  EXPECT_EQ(entries[2].data, EncodeLineDefs(level.lineDefs));
  EXPECT_EQ(entries[3].data, EncodeSideDefs(level.sideDefs));
  EXPECT_EQ(entries[4].data, EncodeVertexes(level.vertexes));
  EXPECT_EQ(entries[5].data, Words16({0, 1, N, 0, 0, 0, 1, 2, E, 1, 0, 0, 3, 0, W, 2, 0, 0, 2, 3, S, 3, 0, 0,
                                      3, 2, N, 3, 1, 0, 2, 4, E, 4, 0, 0, 4, 5, S, 5, 0, 0, 5, 3, W, 6, 0, 0}));
  EXPECT_EQ(entries[6].data, Words16({4, 0, 4, 4}));
  EXPECT_EQ(entries[7].data, Words16({256, 256, 0, -256, 256, 0, 0, 256, 256, 0, 256, 512, 0x8000, 0x8001}));
  EXPECT_EQ(entries[8].data, EncodeSectors(level.sectors));
  EXPECT_EQ(entries[9].data, std::vector<uint8_t>(1, 0));
  std::vector<int> blockmap = WordsOf(entries[10].data);
  ASSERT_EQ(blockmap.size(), 97u);
  EXPECT_EQ(std::vector<int>(blockmap.begin(), blockmap.begin() + 6), (std::vector<int>{-64, -64, 6, 4, 28, 32}));
  // The file is now the level's source, and the level counts as saved.
  EXPECT_EQ(LevelEntry->next->wad->fileName, Target());
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  EXPECT_EQ(SegCount, 0);
  EXPECT_EQ(NodeTree, nullptr);
}

// The pillar room adds four vertexes where segs were split; they are saved and then dropped.
TEST_F(SaveTest, SplitVertexesAreSavedAndDroppedAgain) {
  FixtureLevel level = PillarRoomLevel();
  Load(level);
  GeometryModified = true;
  expert = 1;
  Save("");
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  ExpectSoundLevel(entries, "E1M1");
  std::vector<Vertex> saved = level.vertexes;
  saved.insert(saved.end(), {{0, 192}, {512, 192}, {320, 512}, {0, 320}});
  EXPECT_EQ(entries[4].data, EncodeVertexes(saved));
  EXPECT_EQ(VertexCount, 8);
  EXPECT_EQ(entries[5].size, 12 * 12);
  EXPECT_EQ(entries[7].size, 3 * 28);
}

// A convex room is one sub-sector: NODES is empty.
TEST_F(SaveTest, ALevelOfOneSubSectorGetsAnEmptyNodesEntry) {
  Load(SquareRoom());
  GeometryModified = true;
  expert = 1;
  Save("");
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  ExpectSoundLevel(entries, "E1M1");
  EXPECT_EQ(entries[5].size, 4 * 12);
  EXPECT_EQ(entries[6].data, Words16({4, 0}));
  EXPECT_EQ(entries[7].size, 0);
}

TEST_F(SaveTest, ALevelWithoutVertexesGetsABlockMapOfOneEmptyBlock) {
  FixtureLevel level;
  level.things.push_back(MakeThing(0, 0, 0, 1, 7));
  Load(level);
  GeometryModified = true;
  expert = 1;
  Save("");
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  EXPECT_EQ(entries[4].size, 0);
  EXPECT_EQ(entries[10].data, Words16({0, 0, 1, 1, 5, 0, -1}));
}

FixtureLevel WithNodeEntries(FixtureLevel level) {
  for (int i = 0; i < 40; i++) {
    level.segs.push_back((uint8_t)(i * 7));
    level.ssectors.push_back((uint8_t)(i * 11 + 1));
    level.nodes.push_back((uint8_t)(i * 13 + 2));
    level.reject.push_back((uint8_t)(i + 3));
    level.blockmap.push_back((uint8_t)(255 - i));
  }
  return level;
}

// Without geometry changes nothing is asked and the six entries are copied byte for byte,
// also VERTEXES with an unused vertex at its end (the other numbers do not change).
TEST_F(SaveTest, WithoutGeometryChangesTheOldEntriesAreCopied) {
  FixtureLevel level = WithNodeEntries(TwoRoomsLevel());
  level.vertexes.push_back({999, 999});
  Load(level);
  EXPECT_FALSE(LevelVertexesRenumbered);
  LevelThings[0].angle = 180;
  LevelModified = true;
  Save("");
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries[4].data, EncodeVertexes(level.vertexes));
  EXPECT_EQ(entries[5].data, level.segs);
  EXPECT_EQ(entries[6].data, level.ssectors);
  EXPECT_EQ(entries[7].data, level.nodes);
  EXPECT_EQ(entries[9].data, level.reject);
  EXPECT_EQ(entries[10].data, level.blockmap);
  level.things[0].angle = 180;
  EXPECT_EQ(entries[1].data, EncodeThings(level.things));
  EXPECT_FALSE(LevelModified);
  // Saved again from the new file, the copies are the same.
  LevelModified = true;
  Save("");
  std::vector<SavedEntry> again = ReadSavedWad(Target());
  ASSERT_EQ(again.size(), 11u);
  for (int i = 4; i < 11; i++) EXPECT_EQ(again[i].data, entries[i].data) << again[i].name;
}

// A sector added without any geometry change: the old REJECT no longer covers every pair of
// sectors, so a clear table of the new size is written in its place.
TEST_F(SaveTest, AnAddedSectorGetsAClearRejectOfTheNewSize) {
  FixtureLevel level = WithNodeEntries(TwoRoomsLevel());
  level.reject.assign(1, 0xFF);  // exactly the size two sectors need
  Load(level);
  const int16_t before = SectorCount;
  AddObject(ObjectKind::Sector, -1, 0, 0);
  ASSERT_EQ(SectorCount, before + 1);
  GeometryModified = false;
  LevelModified = true;
  Save("");
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries[9].data, std::vector<uint8_t>((SectorCount * SectorCount + 7) / 8, 0));
  EXPECT_EQ(entries[5].data, level.segs);
}

// An unused vertex in the middle of VERTEXES renumbers the later ones on loading: the old
// VERTEXES and SEGS no longer fit the LINEDEFS written, so the save rebuilds them.
TEST_F(SaveTest, VertexesRenumberedOnLoadingAreRebuilt) {
  FixtureLevel level = WithNodeEntries(SquareRoom());
  level.vertexes.insert(level.vertexes.begin() + 2, Vertex{4000, 4000});
  for (LineDef& l : level.lineDefs) {
    if (l.startVertex >= 2) l.startVertex++;
    if (l.endVertex >= 2) l.endVertex++;
  }
  Load(level);
  EXPECT_TRUE(LevelVertexesRenumbered);
  EXPECT_FALSE(GeometryModified);
  LevelModified = true;
  Save("key Y\n");
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  ExpectSoundLevel(entries, "E1M1");
  EXPECT_EQ(entries[4].data, EncodeVertexes(SquareRoom().vertexes));
  EXPECT_EQ(entries[5].size, 4 * 12);
  EXPECT_EQ(entries[10].data.size() % 2, 0u);
  EXPECT_NE(entries[10].data, level.blockmap);
  EXPECT_FALSE(LevelVertexesRenumbered);
  // Loaded back from the saved file, nothing is renumbered any more.
  FreeLevel();
  LoadLevel(1, 1);
  EXPECT_FALSE(LevelVertexesRenumbered);
}

// The rebuild question: N keeps the old node entries when they fit the level (and the geometry
// stays marked as changed); Y rebuilds them; any other key cancels the save, before anything is
// written.
TEST_F(SaveTest, TheRebuildQuestionDecides) {
  Load(WithNodeEntries(TwoRoomsLevel()));
  GeometryModified = LevelModified = true;
  expert = 1;
  Save("");
  expert = 0;
  const std::vector<SavedEntry> built = ReadSavedWad(Target());
  ASSERT_EQ(built.size(), 11u);
  FreeLevel();
  LoadLevel(1, 1);
  LevelVertexes[5].x = 520;
  GeometryModified = LevelModified = true;
  const std::vector<std::string> files = Files();
  const std::vector<uint8_t> saved = ReadBytes(Target());
  for (const char* key : {"Esc", "Enter", "x"}) {
    bool ok = true;
    Save(std::string("key ") + key + "\n", &ok);
    EXPECT_FALSE(ok) << key;
    EXPECT_EQ(Files(), files) << key;
    EXPECT_EQ(ReadBytes(Target()), saved) << key;
    EXPECT_TRUE(GeometryModified) << key;
    EXPECT_TRUE(LevelModified) << key;
  }
  Save("key N\n");
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  ASSERT_EQ(entries.size(), 11u);
  for (int i : {5, 6, 7, 9, 10}) EXPECT_EQ(entries[i].data, built[i].data) << entries[i].name;
  FixtureLevel moved = TwoRoomsLevel();
  moved.vertexes[5].x = 520;
  EXPECT_EQ(entries[4].data, EncodeVertexes(moved.vertexes));
  EXPECT_TRUE(GeometryModified);
  EXPECT_FALSE(LevelModified);
  Save("key y\n");
  entries = ReadSavedWad(Target());
  ExpectSoundLevel(entries, "E1M1");
  EXPECT_EQ(entries[5].size, 8 * 12);
  EXPECT_FALSE(GeometryModified);
}

// N to the question with old nodes that do not fit the level (made for other geometry, or
// naming vertexes, linedefs or sides that are gone): the level is saved without SEGS, SSECTORS,
// NODES and BLOCKMAP, with a clear REJECT, and a notice says it will not play.
TEST_F(SaveTest, DeclinedNodesThatDoNotFitAreLeftOut) {
  struct Case {
    const char* what;
    bool ownNodes;              // the old entries were built for the level (else they are noise)
    void (*edit)();
  } cases[] = {
      {"noise for nodes", false, [] { LevelVertexes[5].x = 520; }},
      {"a linedef gone", true, [] { RemoveObject(ObjectKind::LineDef, (int16_t)(LineDefCount - 1)); }},
      {"a vertex gone", true, [] { RemoveObject(ObjectKind::Vertex, (int16_t)(VertexCount - 1)); }},
      {"a second side gone", true, [] {
         for (int16_t l = 0; l < LineDefCount; l++) LevelLineDefs[l].secondSideDef = -1;
       }},
      // As loading leaves it when a vertex before others is used by no linedef (the old SEGS
      // name the vertexes by their old numbers).
      {"vertexes renumbered on loading", true, [] { LevelVertexesRenumbered = true; }},
  };
  for (const Case& c : cases) {
    Load(WithNodeEntries(TwoRoomsLevel()));
    if (c.ownNodes) {
      GeometryModified = LevelModified = true;
      expert = 1;
      Save("");
      expert = 0;
      FreeLevel();
      LoadLevel(1, 1);
    }
    c.edit();
    GeometryModified = !LevelVertexesRenumbered;  // renumbered alone, the geometry is as loaded
    LevelModified = true;
    StartSaveScreen("key N\nkey Enter\n");
    testing::internal::CaptureStdout();
    bool ok = SaveLevel(Target().c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what << ": the notice took no key";
    StopSaveScreen();
    EXPECT_TRUE(ok) << c.what;
    std::vector<SavedEntry> entries = ReadSavedWad(Target());
    ASSERT_EQ(entries.size(), 11u) << c.what;
    for (int i : {5, 6, 7, 10}) EXPECT_EQ(entries[i].size, 0) << c.what << " " << entries[i].name;
    EXPECT_EQ(entries[9].data, std::vector<uint8_t>((SectorCount * SectorCount + 7) / 8, 0)) << c.what;
    EXPECT_EQ(entries[2].size, LineDefCount * 14) << c.what;
    EXPECT_TRUE(GeometryModified) << c.what;
    EXPECT_FALSE(LevelModified) << c.what;
    FreeLevel();
    LevelEntry = nullptr;
    ReleaseAllWads();
  }
}

// More segs than the SEGS entry can number: the save is refused, the old file and the level
// stay as they were.
TEST_F(SaveTest, MoreThan32767SegsAreRefused) {
  FixtureLevel level;
  level.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0)};
  level.sideDefs = {MakeSideDef(0, 0, "-", "-", "-", 0)};
  const int lines = 16400;  // two sides each: 32,800 segs
  for (int i = 0; i <= lines; i++) level.vertexes.push_back({(int16_t)(i * 2), (int16_t)((i % 2) * 8)});
  for (int i = 0; i < lines; i++) level.lineDefs.push_back(MakeLineDef(i, i + 1, 4, 0, 0, 0, 0));
  Load(level);
  WriteBytes(Target(), {'o', 'l', 'd'});
  GeometryModified = LevelModified = true;
  expert = 1;
  MasterEntry* things = LevelEntry->next;
  WadFile* source = things->wad;
  bool ok = true;
  Save("key Enter\n", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadBytes(Target()), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"E1M1.WAD", "TEST.WAD"}));
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
  EXPECT_EQ(VertexCount, lines + 1);
  EXPECT_EQ(SegCount, 0);
  EXPECT_EQ(LevelEntry->next->wad, source);
}

}  // namespace

namespace {

// A map too wide for the BLOCKMAP positions even with shared lists is saved, and a notice says so
// over the finished progress screen.
TEST_F(SaveTest, ABlockMapTooLargeForTheGameIsSavedWithANotice) {
  FixtureLevel level;
  level.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0)};
  level.sideDefs = {MakeSideDef(0, 0, "-", "-", "-", 0), MakeSideDef(0, 0, "-", "-", "-", 0)};
  level.vertexes = {{-12000, -12000}, {12000, 12000}, {12000, -12000}};
  level.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1)};
  Load(level);
  GeometryModified = LevelModified = true;
  expert = 1;
  std::string snap = dir + "/notice.png";
  bool ok = false;
  Save("snap " + snap + "\nkey Enter\n", &ok);
  EXPECT_TRUE(ok);
  std::vector<SavedEntry> entries = ReadSavedWad(Target());
  ASSERT_EQ(entries.size(), 11u);
  std::vector<int> blockmap = WordsOf(entries[10].data);
  EXPECT_GT(blockmap[2] * blockmap[3], 32767);
  EXPECT_FALSE(ReadBytes(snap).empty());
  EXPECT_FALSE(LevelModified);
}

}  // namespace

namespace {

// A split that would need a 32,768th vertex stops the node builder: the save is refused and the
// vertexes it had added are gone again.
TEST_F(SaveTest, ASplitPastTheLastVertexNumberIsRefused) {
  FixtureLevel level = PillarRoomLevel();  // its nodes need four split vertexes
  std::vector<Vertex> padding(32767 - 2 - level.vertexes.size(), Vertex{5, 5});
  level.vertexes.insert(level.vertexes.end(), padding.begin(), padding.end());
  InstallLevel(level);
  LevelEntry = nullptr;
  GeometryModified = LevelModified = true;
  expert = 1;
  bool ok = true;
  Save("key Enter\n", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(VertexCount, 32765);
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(ReadBytes(Target()).empty());
  EXPECT_EQ(Files(), std::vector<std::string>{});
  EXPECT_EQ(SegCount, 0);
  EXPECT_EQ(NodeTree, nullptr);
  EXPECT_FALSE(NodeBuilderOverflow);
}

}  // namespace
