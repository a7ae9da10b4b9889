// The BLOCKMAP and REJECT builders on small levels worked out by hand, the
// shared layout of big maps, and real levels checked block by block.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include "freedoom_fixtures.h"
#include "level/blockmap.h"
#include "level/geometry.h"
#include "level/level.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "save_support.h"
#include "level/reject.h"
#include "objects/lookup.h"
#include "platform/bytes.h"
#include "base/options.h"
#include "support/program.h"

namespace {

std::vector<int> Words(const BlockMapData& data) {
  std::vector<int> words;
  for (int32_t i = 0; i + 1 < data.size; i += 2) words.push_back(GetLE16(data.bytes + i));
  return words;
}

std::vector<int> BuildWords() {
  BlockMapData data = BuildBlockMap();
  std::vector<int> words = Words(data);
  EXPECT_FALSE(data.shared);
  EXPECT_FALSE(data.tooLarge);
  FreeBlockMap(&data);
  return words;
}

// The entry from the header and the block lists (row by row from the bottom), in the plain layout.
std::vector<int> PlainLayout(std::vector<int> header, const std::vector<std::vector<int>>& lists) {
  std::vector<int> words = header;
  int position = 4 + (int)lists.size();
  for (const auto& l : lists) {
    words.push_back(position);
    position += 2 + (int)l.size();
  }
  for (const auto& l : lists) {
    words.push_back(0);
    words.insert(words.end(), l.begin(), l.end());
    words.push_back(-1);
  }
  return words;
}

TEST(BlockMap, HeaderFromTheMapBounds) {
  LevelMinX = -9;
  LevelMinY = 0;
  LevelMaxX = 1000;
  LevelMaxY = 127;
  int16_t ox, oy, columns, rows;
  BlockMapHeader(&ox, &oy, &columns, &rows);
  EXPECT_EQ(ox, -72);
  EXPECT_EQ(oy, -64);
  EXPECT_EQ(columns, 9);
  EXPECT_EQ(rows, 2);
}

// The entry from the header and the block lists in the shared layout: every distinct list once,
// in the order of the first block that has it.
std::vector<int> SharedLayout(std::vector<int> header, const std::vector<std::vector<int>>& lists) {
  std::vector<int> words = header, tail;
  std::map<std::vector<int>, int> at;
  const int first = 4 + (int)lists.size();
  for (const auto& l : lists) {
    auto found = at.find(l);
    if (found == at.end()) {
      found = at.emplace(l, first + (int)tail.size()).first;
      tail.push_back(0);
      tail.insert(tail.end(), l.begin(), l.end());
      tail.push_back(-1);
    }
    words.push_back(found->second);
  }
  words.insert(words.end(), tail.begin(), tail.end());
  return words;
}

// Sets the blockmap setting for the life of a test case and gives the default back.
struct BlockMapForm {
  explicit BlockMapForm(const char* form) { ReplaceTextSetting(&blockmap, form); }
  ~BlockMapForm() { ReplaceTextSetting(&blockmap, "normal"); }
};

// The compact form starts at the lowest corner of the map and has the fewest blocks that reach
// its highest; an empty level keeps the one block at 0, 0.
TEST(BlockMap, CompactHeaderFromTheMapBounds) {
  const struct {
    int16_t minX, minY, maxX, maxY;
    std::vector<int> header;
  } cases[] = {
      {-9, 0, 1000, 127, {-9, 0, 8, 1}},                  // 1009 / 128 = 7 blocks past the first
      {0, 0, 128, 127, {0, 0, 2, 1}},                     // x = 128 is the first unit of block 1
      {-32768, -32768, 32767, 32767, {-32768, -32768, 512, 512}},
      {32767, 32767, -32767, -32767, {0, 0, 1, 1}},       // no vertexes
  };
  for (const auto& c : cases) {
    LevelMinX = c.minX;
    LevelMinY = c.minY;
    LevelMaxX = c.maxX;
    LevelMaxY = c.maxY;
    int16_t ox, oy, columns, rows;
    CompactBlockMapHeader(&ox, &oy, &columns, &rows);
    EXPECT_EQ((std::vector<int>{ox, oy, columns, rows}), c.header) << c.minX << " " << c.maxX;
  }
}

// A long room of four linedefs (west 0, north 1, east 2, south 3) from (0, 0) to (640, 100):
// one row of six blocks, the four in the middle with the same list, stored once.
FixtureLevel LongRoom() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 100}, {640, 100}, {640, 0}};
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0)};
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  }
  l.things = {MakeThing(320, 50, 90, 1, 7)};
  return l;
}

const std::vector<int> LongRoomCompact = SharedLayout({0, 0, 6, 1}, {{0, 1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 2, 3}});

TEST(BlockMap, CompactFormByHand) {
  BlockMapForm form("compact");
  InstallLevel(LongRoom());
  BlockMapData data = BuildBlockMap();
  EXPECT_TRUE(data.shared);
  EXPECT_FALSE(data.tooLarge);
  EXPECT_EQ(Words(data), LongRoomCompact);
  EXPECT_EQ(data.size, 2 * 24);
  FreeBlockMap(&data);
  // The square room's nine blocks all differ: the layout is the plain one on the tighter grid.
  InstallLevel(SquareRoom(0, 0, 256));
  data = BuildBlockMap();
  EXPECT_EQ(Words(data), PlainLayout({0, 0, 3, 3}, {{0, 3}, {3}, {2, 3},  //
                                                    {0}, {}, {2},          //
                                                    {0, 1}, {1}, {1, 2}}));
  FreeBlockMap(&data);
  FreeLevel();
}

// Through the program: the configuration file's blockmap setting chooses the form the save
// writes (a vertex put in and taken out again marks the geometry changed).
TEST(BlockMapProgram, TheConfigurationFileChoosesTheForm) {
  const std::vector<int> plain = PlainLayout({-64, -64, 7, 2}, {{0, 3}, {3}, {3}, {3}, {3}, {2, 3}, {},  //
                                                                {0, 1}, {1}, {1}, {1}, {1}, {1, 2}, {}});
  const struct {
    const char* config;  // null: no configuration file
    const std::vector<int>& words;
  } cases[] = {{nullptr, plain}, {"blockmap = compact\n", LongRoomCompact}, {"blockmap = Compact\n", LongRoomCompact},
               {"blockmap = normal\n", plain}};
  for (const auto& c : cases) {
    std::string dir = MakeTestDir("blockmap-form");
    WriteWadFile(dir + "/LONG.WAD", "IWAD", LevelEntries("E1M1", LongRoom()));
    if (c.config != nullptr) std::ofstream(dir + "/QUARV.INI") << c.config;
    std::ofstream(dir + "/script.txt") << "wait 3\nkey V\nmouse 5 470\nwait 3\nkey Ins\nwait 3\nkey Del\nwait 3\n"
                                       << "key F2\nkey Enter\nwait 3\nkey q\n";
    ProgramRun r = RunQuarv(dir, {"-w", "LONG.WAD", "-e"}, "e 1 1\nq\n",
                            {"QUARV_DISPLAY=headless", "QUARV_MOUSE=none", "QUARV_SCRIPT=" + dir + "/script.txt"});
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<SavedEntry> saved = ReadSavedWad(dir + "/E1M1.WAD");
    ASSERT_EQ(saved.size(), 11u) << r.out;
    ExpectSoundLevel(saved, "E1M1");
    std::vector<int> words;
    for (size_t i = 0; i + 1 < saved[10].data.size(); i += 2) words.push_back((int16_t)GetLE16(&saved[10].data[i]));
    EXPECT_EQ(words, c.words) << (c.config ? c.config : "no configuration file");
    std::filesystem::remove_all(dir);
  }
}

TEST(BlockMap, SquareRoomByHand) {
  InstallLevel(SquareRoom(0, 0, 256));
  // Columns and rows cover -64..63, 64..191, 192..319, 320..447.
  EXPECT_EQ(BuildWords(), PlainLayout({-64, -64, 4, 4}, {{0, 3}, {3}, {2, 3}, {},  //
                                                          {0}, {}, {2}, {},        //
                                                          {0, 1}, {1}, {1, 2}, {}, //
                                                          {}, {}, {}, {}}));
  FreeLevel();
}

TEST(BlockMap, TwoRoomsByHand) {
  InstallLevel(TwoRoomsLevel());
  std::vector<int> expected =
      PlainLayout({-64, -64, 6, 4}, {{0, 2}, {2}, {2, 3, 6}, {6}, {5, 6}, {},  //
                                     {0}, {}, {3}, {}, {5}, {},                //
                                     {0, 1}, {1}, {1, 3, 4}, {4}, {4, 5}, {},  //
                                     {}, {}, {}, {}, {}, {}});
  EXPECT_EQ(expected.size(), 97u);
  EXPECT_EQ(expected[4], 28);
  EXPECT_EQ(expected[4 + 23], 95);
  EXPECT_EQ(BuildWords(), expected);
  FreeLevel();
}

TEST(BlockMap, PillarLedgeAndDiagonalLevelsByHand) {
  InstallLevel(PillarRoomLevel());
  // Six columns and rows from -64 on; the pillar (192..320) reaches into columns and rows 2 and 3.
  EXPECT_EQ(BuildWords(), PlainLayout({-64, -64, 6, 6}, {{0, 3}, {3}, {3}, {3}, {2, 3}, {},          //
                                                          {0}, {}, {}, {}, {2}, {},                  //
                                                          {0}, {}, {4, 7}, {4, 5}, {2}, {},          //
                                                          {0}, {}, {6, 7}, {5, 6}, {2}, {},          //
                                                          {0, 1}, {1}, {1}, {1}, {1, 2}, {},         //
                                                          {}, {}, {}, {}, {}, {}}));
  InstallLevel(LedgeRoomsLevel());
  // The two rooms, with the ledge (200..261 at y = 128) in block (2, 1).
  EXPECT_EQ(BuildWords(), PlainLayout({-64, -64, 6, 4}, {{0, 2}, {2}, {2, 3, 6}, {6}, {5, 6}, {},  //
                                                          {0}, {}, {3, 7}, {}, {5}, {},            //
                                                          {0, 1}, {1}, {1, 3, 4}, {4}, {4, 5}, {}, //
                                                          {}, {}, {}, {}, {}, {}}));
  InstallLevel(DiagonalWallLevel());
  // The diagonal passes (63, 63) and (64, 64) but no point of the blocks (1, 0) and (0, 1).
  EXPECT_EQ(BuildWords(), PlainLayout({-64, -64, 4, 4}, {{0, 2, 4}, {4}, {3, 4}, {},     //
                                                          {0}, {2}, {3}, {},             //
                                                          {0, 1}, {1}, {1, 2, 3}, {},    //
                                                          {}, {}, {}, {}}));
  FreeLevel();
}

// A line through a block's corner is listed there; a vertical line on a block edge belongs to
// the block on its right only.
TEST(BlockMap, CornersAndEdges) {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {64, 64}, {200, 200}, {64, -40}, {64, 40}, {23, -17}, {103, 63}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, -1, -1), MakeLineDef(1, 2, 1, 0, 0, -1, -1),
                MakeLineDef(3, 4, 1, 0, 0, -1, -1), MakeLineDef(5, 6, 1, 0, 0, -1, -1)};
  InstallLevel(l);
  // Bounds 0..200 by -40..200: origin (-64, -104), 3 columns (x -64..63, 64..191, 192..319),
  // 3 rows (y -104..23, 24..151, 152..279). Linedef 2 lies on x = 64, the left edge of column 1.
  // Linedef 3 (y = x - 40) passes through (63, 23) and (64, 24), the touching corners of the
  // blocks (0, 0) and (1, 1), and through no other point of the blocks (1, 0) and (0, 1).
  std::vector<int> words = BuildWords();
  ASSERT_GE(words.size(), 4u);
  EXPECT_EQ(std::vector<int>(words.begin(), words.begin() + 4), (std::vector<int>{-64, -104, 3, 3}));
  EXPECT_EQ(words, PlainLayout({-64, -104, 3, 3}, {{0, 3}, {2}, {},  //
                                                   {0}, {0, 1, 2, 3}, {},  //
                                                   {}, {1}, {1}}));
  FreeLevel();
}

// A big map whose plain layout would put lists beyond word 32,767: every block points at the
// one copy of its list.
TEST(BlockMap, BigMapsShareEqualLists) {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {14000, 0}, {0, 14000}, {14000, 14000}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, -1, -1), MakeLineDef(2, 3, 1, 0, 0, -1, -1),
                MakeLineDef(0, 3, 1, 0, 0, -1, -1)};
  InstallLevel(l);
  BlockMapData data = BuildBlockMap();
  EXPECT_TRUE(data.shared);
  EXPECT_FALSE(data.tooLarge);
  std::vector<int> words = Words(data);
  int columns = words[2], rows = words[3];
  std::map<std::vector<int>, int> firstPosition;
  int written = 0;
  for (int b = 0; b < columns * rows; b++) {
    int at = words[4 + b];
    ASSERT_GT(at, 3 + columns * rows);
    ASSERT_LE(at, 32767);
    ASSERT_EQ(words[at], 0);
    std::vector<int> listed;
    for (at++; words[at] != -1; at++) listed.push_back(words[at]);
    int16_t x0 = (int16_t)(words[0] + 128 * (b % columns)), y0 = (int16_t)(words[1] + 128 * (b / columns));
    std::vector<int> touching;
    for (int16_t k = 0; k < LineDefCount; k++)
      if (LineDefTouchesBox(k, x0, y0, (int16_t)(x0 + 127), (int16_t)(y0 + 127))) touching.push_back(k);
    ASSERT_EQ(listed, touching) << "block " << b;
    auto found = firstPosition.find(listed);
    if (found == firstPosition.end()) {
      firstPosition[listed] = words[4 + b];
      written += 2 + (int)listed.size();
    } else {
      EXPECT_EQ(found->second, words[4 + b]);
    }
  }
  EXPECT_EQ((int)words.size(), 4 + columns * rows + written);
  FreeBlockMap(&data);
  FreeLevel();
}

TEST(BlockMap, MapsTooBigEvenWhenSharedAreMarked) {
  FixtureLevel l;
  l.vertexes = {{-12000, -12000}, {12000, 12000}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, -1, -1)};
  InstallLevel(l);
  BlockMapData data = BuildBlockMap();
  EXPECT_TRUE(data.shared);
  EXPECT_TRUE(data.tooLarge);
  std::vector<int> words = Words(data);
  EXPECT_EQ(words[2], 12000 / 128 - (-12064 / 128) + 2);
  FreeBlockMap(&data);
  FreeLevel();
}

// On real levels every block lists exactly the linedefs that touch it (checked for every block
// of each linedef's bounding box; a linedef cannot touch a block outside it), and REJECT has
// the full size. On the compact form's grid, whose block edges fall elsewhere, a few blocks
// also list a linedef that passes within a unit of them (the test of the linedefs takes
// crossing points truncated to whole units), as the plain form would on that grid.
TEST(BlockMap, RealLevelsListTheTouchingLineDefs) {
  std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty()) GTEST_SKIP() << "no Freedoom IWAD";
  for (const char* form : {"normal", "compact"})
  for (const char* name : {"E1M1", "E2M8", "E1M5"}) {
    SCOPED_TRACE(form);
    BlockMapForm setting(form);
    ASSERT_TRUE(UseRealLevel(wad, name));
    BlockMapData data = BuildBlockMap();
    EXPECT_EQ(data.shared, std::string(form) == "compact");
    EXPECT_FALSE(data.tooLarge);
    std::vector<int> words = Words(data);
    int ox = words[0], oy = words[1], columns = words[2], rows = words[3];
    std::vector<std::vector<int>> lists(columns * rows);
    for (int b = 0; b < columns * rows; b++) {
      int at = words[4 + b];
      ASSERT_EQ(words[at], 0);
      for (at++; words[at] != -1; at++) lists[b].push_back(words[at]);
      for (size_t i = 1; i < lists[b].size(); i++) ASSERT_LT(lists[b][i - 1], lists[b][i]);
    }
    std::vector<std::vector<int>> expected(columns * rows), near(columns * rows);
    for (int k = 0; k < LineDefCount; k++) {
      const Vertex& s = LevelVertexes[LevelLineDefs[k].startVertex];
      const Vertex& e = LevelVertexes[LevelLineDefs[k].endVertex];
      for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++) {
          long x0 = ox + 128 * j, y0 = oy + 128 * i;
          if (std::max(s.x, e.x) < x0 - 1 || std::min(s.x, e.x) > x0 + 128 || std::max(s.y, e.y) < y0 - 1 ||
              std::min(s.y, e.y) > y0 + 128)
            continue;
          if (SegmentMeetsBox(s.x, s.y, e.x, e.y, x0, y0, x0 + 127, y0 + 127)) expected[i * columns + j].push_back(k);
          if (SegmentMeetsBox(s.x, s.y, e.x, e.y, x0 - 1, y0 - 1, x0 + 128, y0 + 128)) near[i * columns + j].push_back(k);
        }
    }
    int differing = 0, wrong = 0;
    for (int b = 0; b < columns * rows; b++) {
      differing += lists[b] != expected[b];
      wrong += !std::includes(lists[b].begin(), lists[b].end(), expected[b].begin(), expected[b].end()) ||
               !std::includes(near[b].begin(), near[b].end(), lists[b].begin(), lists[b].end());
    }
    EXPECT_EQ(wrong, 0) << name;
    if (!data.shared) {
      EXPECT_EQ(differing, 0) << name;
    }
    EXPECT_LE(differing, 3) << name;
    // Every map point of the level lies in a block; the compact form stores each distinct
    // list once and is smaller than the plain one.
    EXPECT_LE(ox, LevelMinX);
    EXPECT_LE(oy, LevelMinY);
    EXPECT_GE(ox + 128 * columns - 1, LevelMaxX);
    EXPECT_GE(oy + 128 * rows - 1, LevelMaxY);
    if (data.shared) {
      std::map<std::vector<int>, int> positions;
      for (int b = 0; b < columns * rows; b++) {
        auto placed = positions.emplace(lists[b], words[4 + b]).first;
        EXPECT_EQ(placed->second, words[4 + b]) << name << " block " << b;
      }
      size_t stored = 4 + columns * rows;
      for (const auto& p : positions) stored += p.first.size() + 2;
      EXPECT_EQ(words.size(), stored) << name;
      BlockMapForm plain("normal");
      BlockMapData plainData = BuildBlockMap();
      EXPECT_LT(data.size, plainData.size) << name;
      FreeBlockMap(&plainData);
    }
    FreeBlockMap(&data);
    EXPECT_EQ(RejectSize(), (SectorCount * SectorCount + 7) / 8);
  }
  FreeLevel();
}

TEST(Reject, FullSizeForEveryNumberOfSectors) {
  const int cases[][2] = {{0, 0}, {1, 1}, {3, 2}, {8, 8}, {724, 65522}, {1037, 134422}};
  for (const auto& c : cases) {
    FreeLevel();
    SectorCount = (int16_t)c[0];
    EXPECT_EQ(RejectSize(), c[1]) << c[0];
    SectorCount = 0;
  }
}

}  // namespace
