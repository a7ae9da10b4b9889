/*
 * Writes small levels to a WAD file, loads them with LoadLevel and checks the counts, arrays and
 * bounds it leaves in global variables. The tests start from a sound level and change one part,
 * either in the FixtureLevel before LevelEntries turns it into directory entries, or in those
 * entries or the file's bytes afterwards. Because the loaded level and the open WAD are global, a
 * test that loads several times must free them between rounds; the fixture's TearDown handles the
 * last one. Fatal errors are raised in a child process, so the failed load leaves the test's own
 * globals untouched.
 */
#include <cstring>
#include "level_test_support.h"
#include "platform/bytes.h"

namespace {

// A level whose file vertexes 0, 5 and 2 are the only ones the linedefs use.
FixtureLevel SparseLevel() {
  FixtureLevel l;
  // The unused vertexes 1, 3 and 4 lie far out at 900 and -900, so a loader that kept them would
  // get both the bounds and the numbering wrong.
  l.vertexes = {{0, 0}, {-900, 900}, {64, 0}, {-900, -900}, {900, 900}, {64, 64}};
  // The three lines form the closed path 0, 5, 2, 0. Each has its own sidedef as first side and -1
  // for no second side.
  l.lineDefs = {MakeLineDef(0, 5, 1, 0, 0, 0, -1), MakeLineDef(5, 2, 1, 0, 0, 1, -1),
                MakeLineDef(2, 0, 1, 0, 0, 2, -1)};
  for (int i = 0; i < 3; i++) l.sideDefs.push_back(MakeSideDef(i, 0, "-", "-", "WALL", 0));
  l.sectors = {MakeSector(0, 128, "FLOOR", "CEIL", 160, 0, 0)};
  l.things = {MakeThing(32, 16, 90, 1)};
  return l;
}

// The level's entries with one entry left out.
std::vector<FixtureEntry> Without(std::vector<FixtureEntry> entries, const std::string& name) {
  // Removes the first match only, and works on its own copy. If the name does not occur, the
  // entries come back unchanged.
  for (size_t i = 0; i < entries.size(); i++) {
    if (entries[i].name == name) {
      entries.erase(entries.begin() + (long)i);
      break;
    }
  }
  return entries;
}

// Presets the bounds to a value that no vertex of the level has, so that a test can tell whether
// LoadLevel wrote them.
void SetBounds(int16_t value) { LevelMinX = LevelMaxX = LevelMinY = LevelMaxY = value; }

}  // namespace

TEST_F(LevelTest, KeepsOnlyUsedVertexesInFileOrderAndRenumbersLineDefs) {
  OpenWad(LevelEntries("E1M1", SparseLevel()));
  LoadLevel(1, 1);
  ASSERT_EQ(VertexCount, 3);
  RequireObjects({ObjectKind::Vertex, ObjectKind::LineDef});
  EXPECT_EQ(LevelVertexes[0].x, 0);
  EXPECT_EQ(LevelVertexes[0].y, 0);
  EXPECT_EQ(LevelVertexes[1].x, 64);
  EXPECT_EQ(LevelVertexes[1].y, 0);
  EXPECT_EQ(LevelVertexes[2].x, 64);
  EXPECT_EQ(LevelVertexes[2].y, 64);
  ASSERT_EQ(LineDefCount, 3);
  // File vertexes 0, 2 and 5 become 0, 1 and 2, so the linedef from 5 to 2 must now run from 2 to
  // 1.
  const int16_t expected[3][2] = {{0, 2}, {2, 1}, {1, 0}};
  for (int l = 0; l < 3; l++) {
    EXPECT_EQ(LevelLineDefs[l].startVertex, expected[l][0]) << l;
    EXPECT_EQ(LevelLineDefs[l].endVertex, expected[l][1]) << l;
  }
  // The bounds cover the kept vertexes only.
  EXPECT_EQ(LevelMinX, 0);
  // This would be 900 if the unused vertexes counted.
  EXPECT_EQ(LevelMaxX, 64);
  EXPECT_EQ(LevelMinY, 0);
  EXPECT_EQ(LevelMaxY, 64);
  EXPECT_EQ(LevelEntry, LookUpEntry(MasterDirectory, "E1M1"));
}

TEST_F(LevelTest, ReadsEveryFieldOfEveryRecord) {
  FixtureLevel l = SparseLevel();
  // The first thing has the lowest and highest 16-bit coordinates, which shows up lost signs. The
  // second shows that reading moves on by exactly one record.
  l.things = {MakeThing(-32768, 32767, 270, 2001, 0x1F), MakeThing(5, -5, 45, 7, 4)};
  l.lineDefs[1] = MakeLineDef(5, 2, 0x1FF, 11, -3, 2, 1);
  // UPPER8CH fills all eight bytes of its field and leaves no room for a terminating zero, so it
  // is compared below with memcmp and not as a C string.
  l.sideDefs[2] = MakeSideDef(-17, 300, "UPPER8CH", "LOW", "MID", 0);
  l.sectors = {MakeSector(-64, 256, "FLAT8CHR", "F_SKY1", 255, 9, 42)};
  OpenWad(LevelEntries("E2M3", l));
  LoadLevel(2, 3);
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector});
  ASSERT_EQ(ThingCount, 2);
  EXPECT_EQ(memcmp(&LevelThings[0], &l.things[0], sizeof(Thing)), 0);
  EXPECT_EQ(memcmp(&LevelThings[1], &l.things[1], sizeof(Thing)), 0);
  ASSERT_EQ(LineDefCount, 3);
  // Linedefs are compared field by field because loading renumbers their vertexes, so the whole
  // record would differ from the fixture's: vertexes 5 and 2 become 2 and 1.
  EXPECT_EQ(LevelLineDefs[1].flags, 0x1FF);
  EXPECT_EQ(LevelLineDefs[1].type, 11);
  EXPECT_EQ(LevelLineDefs[1].sectorTag, -3);
  EXPECT_EQ(LevelLineDefs[1].firstSideDef, 2);
  EXPECT_EQ(LevelLineDefs[1].secondSideDef, 1);
  ASSERT_EQ(SideDefCount, 3);
  EXPECT_EQ(memcmp(&LevelSideDefs[2], &l.sideDefs[2], sizeof(SideDef)), 0);
  EXPECT_EQ(memcmp(LevelSideDefs[2].upperTexture, "UPPER8CH", 8), 0);
  ASSERT_EQ(SectorCount, 1);
  EXPECT_EQ(memcmp(&LevelSectors[0], &l.sectors[0], sizeof(Sector)), 0);
}

TEST_F(LevelTest, TrailingBytesOfAnEntryAreIgnored) {
  std::vector<FixtureEntry> entries = LevelEntries("E1M1", SparseLevel());
  for (auto& e : entries) {
    // Three bytes are less than even the smallest record, a vertex of 4 bytes, so they cannot add
    // to a count. Empty entries stay empty.
    if (!e.data.empty()) e.data.insert(e.data.end(), {0x7F, 0x7F, 0x7F});
  }
  OpenWad(entries);
  LoadLevel(1, 1);
  EXPECT_EQ(ThingCount, 1);
  EXPECT_EQ(LineDefCount, 3);
  EXPECT_EQ(SideDefCount, 3);
  EXPECT_EQ(VertexCount, 3);
  EXPECT_EQ(SectorCount, 1);
}

TEST_F(LevelTest, MissingEntriesLoadEmpty) {
  // A missing entry empties its own array. LINEDEFS also empties the vertexes, because only
  // vertexes used by a linedef are kept. VERTEXES is not among the cases, since linedefs without
  // vertexes are fatal.
  struct Case {
    const char* missing;
    int16_t things, lineDefs, sideDefs, vertexes, sectors;
  } cases[] = {
      {"THINGS", 0, 3, 3, 3, 1},
      {"SIDEDEFS", 1, 3, 0, 3, 1},
      {"SECTORS", 1, 3, 3, 3, 0},
      {"LINEDEFS", 1, 0, 3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    OpenWad(Without(LevelEntries("E1M1", SparseLevel()), c.missing));
    SetBounds(1234);
    LoadLevel(1, 1);
    EXPECT_EQ(ThingCount, c.things);
    EXPECT_EQ(LineDefCount, c.lineDefs);
    EXPECT_EQ(SideDefCount, c.sideDefs);
    EXPECT_EQ(VertexCount, c.vertexes);
    EXPECT_EQ(SectorCount, c.sectors);
    if (c.vertexes == 0) {
      // No vertex is used, so the bounds keep their values.
      EXPECT_EQ(LevelMinX, 1234);
      EXPECT_EQ(LevelMaxY, 1234);
      EXPECT_EQ(LevelVertexes, nullptr);
    }
    // The next round writes the same path again, so the level and the open WAD are dropped first.
    FreeLevel();
    ReleaseAllWads();
  }
}

TEST_F(LevelTest, AMissingEntryIsNotTakenFromTheNextLevel) {
  std::vector<FixtureEntry> entries = Without(LevelEntries("E1M1", SparseLevel()), "SECTORS");
  // The second level's SECTORS entry follows in the same directory. A search running past the end
  // of E1M1 would find it and give a count of 1 instead of 0.
  std::vector<FixtureEntry> next = LevelEntries("E1M2", SquareRoom());
  entries.insert(entries.end(), next.begin(), next.end());
  OpenWad(entries);
  LoadLevel(1, 1);
  EXPECT_EQ(SectorCount, 0);
  EXPECT_EQ(LineDefCount, 3);
  FreeLevel();
  LoadLevel(1, 2);
  EXPECT_EQ(SectorCount, 1);
  EXPECT_EQ(LineDefCount, 4);
}

TEST_F(LevelTest, ALevelWithoutLineDefsKeepsTheBounds) {
  FixtureLevel l = SparseLevel();
  // The file still holds six vertexes, but with no linedef to use them none is kept and the bounds
  // are not recomputed.
  l.lineDefs.clear();
  OpenWad(LevelEntries("E1M1", l));
  SetBounds(-4000);
  LoadLevel(1, 1);
  EXPECT_EQ(LineDefCount, 0);
  EXPECT_EQ(VertexCount, 0);
  EXPECT_EQ(LevelVertexes, nullptr);
  EXPECT_EQ(LevelMinX, -4000);
  EXPECT_EQ(LevelMaxX, -4000);
  EXPECT_EQ(ThingCount, 1);
}

TEST_F(LevelTest, SideDefAndSectorReferencesOutOfRangeStillLoad) {
  FixtureLevel l = SparseLevel();
  // The level has sidedefs 0 to 2 and only sector 0, so these numbers point at nothing. Unlike
  // vertex numbers, which are checked because they must be renumbered, they are loaded unchanged.
  l.lineDefs[0].firstSideDef = 99;
  l.lineDefs[1].secondSideDef = -7;
  l.lineDefs[2].firstSideDef = -1;
  l.sideDefs[0].sector = 42;
  l.sideDefs[1].sector = -2;
  OpenWad(LevelEntries("E1M1", l));
  LoadLevel(1, 1);
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  ASSERT_EQ(LineDefCount, 3);
  EXPECT_EQ(LevelLineDefs[0].firstSideDef, 99);
  EXPECT_EQ(LevelLineDefs[1].secondSideDef, -7);
  EXPECT_EQ(LevelSideDefs[0].sector, 42);
  EXPECT_EQ(LevelSideDefs[1].sector, -2);
}

TEST_F(LevelTest, FreeLevelEmptiesTheArraysAndKeepsTheRest) {
  OpenWad(LevelEntries("E1M1", SparseLevel()));
  LoadLevel(1, 1);
  // Set to true so that the check below would notice if FreeLevel cleared it.
  LevelModified = true;
  MasterEntry* entry = LevelEntry;
  FreeLevel();
  EXPECT_EQ(ThingCount + LineDefCount + SideDefCount + VertexCount + SectorCount, 0);
  EXPECT_EQ(LevelThings, nullptr);
  EXPECT_EQ(LevelLineDefs, nullptr);
  EXPECT_EQ(LevelSideDefs, nullptr);
  EXPECT_EQ(LevelVertexes, nullptr);
  EXPECT_EQ(LevelSectors, nullptr);
  EXPECT_EQ(LevelEntry, entry);
  EXPECT_EQ(LevelMaxX, 64);
  EXPECT_TRUE(LevelModified);
  // Neither FreeLevel nor the fixture resets this global, so it is put back for the tests that
  // follow.
  LevelModified = false;
}

using LevelDeathTest = LevelTest;

TEST_F(LevelDeathTest, AMissingLevelIsFatal) {
  OpenWad(LevelEntries("E1M1", SparseLevel()));
  EXPECT_FATAL(LoadLevel(1, 2), "level data not found");
  EXPECT_FATAL(LoadLevel(11, 1), "level data not found");
}

TEST_F(LevelDeathTest, AVertexNumberOutsideTheVertexesRejectsTheLevel) {
  // With six vertexes the valid numbers are 0 to 5, so 6 is the first one too high. The cases
  // change linedef 1 and put the bad number at either end; the message must give the number as the
  // file has it.
  struct Case {
    int start, end;
    const char* message;
  } cases[] = {
      {6, 0, "linedef 1 refers to vertex 6, but the Vertexes data hold 6 vertexes"},
      {0, -1, "linedef 1 refers to vertex -1, but the Vertexes data hold 6 vertexes"},
      {32767, 2, "linedef 1 refers to vertex 32767, but the Vertexes data hold 6 vertexes"},
      {-32768, 2, "linedef 1 refers to vertex -32768, but the Vertexes data hold 6 vertexes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FixtureLevel l = SparseLevel();
    l.lineDefs[1].startVertex = (int16_t)c.start;
    l.lineDefs[1].endVertex = (int16_t)c.end;
    OpenWad(LevelEntries("E1M1", l));
    EXPECT_FATAL(LoadLevel(1, 1), c.message);
    // The load failed in the child process, so here only the WAD is open and needs releasing.
    ReleaseAllWads();
  }
}

TEST_F(LevelDeathTest, LineDefsWithoutVertexesRejectTheLevel) {
  // With no vertexes even number 0 is out of range, so the very first linedef is the one reported.
  OpenWad(Without(LevelEntries("E1M1", SparseLevel()), "VERTEXES"));
  EXPECT_FATAL(LoadLevel(1, 1), "linedef 0 refers to vertex 0, but the Vertexes data hold 0 vertexes");
}

TEST_F(LevelDeathTest, AnEntryWhoseDataLieBeyondTheFileIsFatal) {
  // Sizes and starts that run past the end of the file, also sizes that would
  // promise more records than a count holds: the file is damaged.
  struct Case {
    const char* what;
    int record;  // directory record: 1 THINGS, 2 LINEDEFS, 3 SIDEDEFS
    // Only -1 means keep, so the negative offset case uses -100.
    int32_t start;  // -1: keep
    int32_t size;
  } cases[] = {
      {"sidedefs past the end", 3, -1, 30 * 1000},
      {"things of two thousand million bytes", 1, -1, 0x7FFFFFF0},
      {"linedefs of 40,000 records", 2, -1, 14 * 40000},
      {"linedefs starting near the 32-bit end", 2, 0x7FFFFF00, 14 * 40000},
      {"things starting at a negative offset", 1, -100, 10 * 40000},
  };
  for (const Case& c : cases) {
    std::string path = dir + "/TEST.WAD";
    std::vector<uint8_t> image = BuildWadImage("IWAD", LevelEntries("E1M1", SparseLevel()));
    int32_t directory = GetLE32(&image[8]);
    // Start and size are the first two 32-bit values of a 16-byte record: for record 3 they are at
    // directory + 48 and directory + 52.
    if (c.start != -1) PutLE32(&image[directory + c.record * 16], c.start);
    PutLE32(&image[directory + c.record * 16 + 4], c.size);
    WriteBytes(path, image);
    OpenWadFile(path);
    EXPECT_FATAL(LoadLevel(1, 1), "error reading from \"" + path + "\"") << c.what;
    FreeLevel();
    ReleaseAllWads();
  }
}

TEST_F(LevelDeathTest, MoreRecordsThanACountHoldsAreFatal) {
  FixtureLevel l = SparseLevel();
  // One more than a signed 16-bit count can hold. The data are complete in the file, so the error
  // must name the count and not a failed read.
  l.things.assign(32768, MakeThing(0, 0, 0, 1));
  OpenWad(LevelEntries("E1M1", l));
  EXPECT_FATAL(LoadLevel(1, 1), "level E1M1 has too many things (32768, at most 32767)");
}
