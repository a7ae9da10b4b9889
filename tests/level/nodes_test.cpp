// The node builder on small levels whose segs, sub-sectors and nodes are
// worked out by hand, its pieces on their own, and its choice on real levels.
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <vector>
#include "level/level.h"
#include "level/nodes.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "freedoom_fixtures.h"
#include "level_fixtures.h"
#include "base/options.h"

namespace {

using SegRow = std::array<int, 6>;      // start, end, angle, linedef, side, offset
using SSectorRow = std::array<int, 2>;  // seg count, first seg
using NodeRow = std::array<int, 14>;    // the NODES record's fourteen words

struct Built {
  int16_t result;
  std::vector<SegRow> segs;
  std::vector<SSectorRow> ssectors;
  std::vector<NodeRow> nodes;
  std::vector<std::array<int, 2>> vertexes;
};

void CollectNodes(Node* node, std::vector<NodeRow>* rows) {
  if ((node->rightChild & 0x8000) == 0) CollectNodes(node->rightNode, rows);
  if ((node->leftChild & 0x8000) == 0) CollectNodes(node->leftNode, rows);
  uint8_t rec[NodeRecordSize];
  EncodeNodeRecord(node, rec);
  NodeRow row;
  for (int i = 0; i < 14; i++) row[i] = (int16_t)(rec[2 * i] | (rec[2 * i + 1] << 8));
  if ((size_t)node->number >= rows->size()) rows->resize(node->number + 1);
  (*rows)[node->number] = row;
}

// Builds the nodes of the current level the way saving does and reads everything back.
Built BuildNodes() {
  Built b;
  Segment* list = MakeInitialSegList();
  int16_t child = -1;
  b.result = CreateNodes(&NodeTree, &child, list);
  EXPECT_EQ(b.result == 0, NodeTree == nullptr);
  if (b.result == 0) {
    EXPECT_EQ(child, (int16_t)(0x8000 + SSectorCount - 1));
  }
  for (Segment* s = SegList; s; s = s->next)
    b.segs.push_back({s->startVertex, s->endVertex, s->angle, s->lineDef, s->side, s->offset});
  for (SSector* s = SSectorList; s; s = s->next) b.ssectors.push_back({s->segCount, s->firstSeg});
  EXPECT_EQ((int)b.segs.size(), SegCount);
  EXPECT_EQ((int)b.ssectors.size(), SSectorCount);
  if (NodeTree != nullptr) {
    FILE* out = tmpfile();
    NodeCount = 0;
    WriteNodeTree(out, NodeTree);
    fclose(out);
    CollectNodes(NodeTree, &b.nodes);
    EXPECT_EQ((int)b.nodes.size(), NodeCount);
    EXPECT_EQ(NodeTree->number, NodeCount - 1);
  }
  for (int i = 0; i < VertexCount; i++) b.vertexes.push_back({LevelVertexes[i].x, LevelVertexes[i].y});
  ResetNodeBuilder();
  return b;
}

const int South = -16383;  // atan2 gives -16384 exactly; adding 0.5 and truncating moves it toward zero
const int West = -32768;
const int North = 16384;
const int East = 0;

struct NodesCase {
  const char* name;
  FixtureLevel (*level)();
  int16_t result;
  std::vector<SegRow> segs;
  std::vector<SSectorRow> ssectors;
  std::vector<NodeRow> nodes;
  std::vector<std::array<int, 2>> addedVertexes;
};

FixtureLevel Square() { return SquareRoom(0, 0, 256); }

// The square room with a two-sided line of no length between two vertexes at the same point.
FixtureLevel SquareWithPointLine() {
  FixtureLevel level = SquareRoom(0, 0, 256);
  level.vertexes.push_back({100, 100});
  level.vertexes.push_back({100, 100});
  level.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
  level.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
  level.lineDefs.push_back(MakeLineDef(4, 5, 4, 0, 0, 4, 5));
  return level;
}

const std::vector<NodesCase>& Cases() {
  static const std::vector<NodesCase> cases = {
      {"SquareRoom", Square, 0,
       {{0, 1, North, 0, 0, 0}, {1, 2, East, 1, 0, 0}, {2, 3, South, 2, 0, 0}, {3, 0, West, 3, 0, 0}},
       {{4, 0}},
       {},
       {}},
      // A line of no length gets no segs, so it never becomes a partition without direction.
      {"PointLine", SquareWithPointLine, 0,
       {{0, 1, North, 0, 0, 0}, {1, 2, East, 1, 0, 0}, {2, 3, South, 2, 0, 0}, {3, 0, West, 3, 0, 0}},
       {{4, 0}},
       {},
       {}},
      // The two-sided line's first seg cuts the level 4 : 4 at cost 4; its second seg ties and
      // loses to the earlier one.
      {"TwoRooms", TwoRoomsLevel, 1,
       {{0, 1, North, 0, 0, 0}, {1, 2, East, 1, 0, 0}, {3, 0, West, 2, 0, 0}, {2, 3, South, 3, 0, 0},
        {3, 2, North, 3, 1, 0}, {2, 4, East, 4, 0, 0}, {4, 5, South, 5, 0, 0}, {5, 3, West, 6, 0, 0}},
       {{4, 0}, {4, 4}},
       {{256, 256, 0, -256, 256, 0, 0, 256, 256, 0, 256, 512, 0x8000 - 65536, 0x8001 - 65536}},
       {}},
      // Root: the pillar's south side (cost 22 with two splits), splitting the outer west and
      // east walls at y = 192. Its left side is cut by the pillar's east side (splitting the north
      // wall at x = 320), and what lies west of that by the pillar's north side (splitting the
      // west wall's upper piece at y = 320).
      {"PillarRoom", PillarRoomLevel, 1,
       {{0, 8, North, 0, 0, 0}, {9, 3, South, 2, 0, 320}, {3, 0, West, 3, 0, 0}, {4, 5, East, 4, 0, 0},
        {10, 2, East, 1, 0, 320}, {2, 9, South, 2, 0, 0}, {5, 6, North, 5, 0, 0},
        {11, 1, North, 0, 0, 320}, {1, 10, East, 1, 0, 0}, {6, 7, West, 6, 0, 0},
        {8, 11, North, 0, 0, 192}, {7, 4, South, 7, 0, 0}},
       {{4, 0}, {3, 4}, {3, 7}, {2, 10}},
       {{320, 320, -128, 0, 512, 320, 0, 320, 320, 192, 0, 192, 0x8002 - 65536, 0x8003 - 65536},
        {320, 192, 0, 128, 512, 192, 320, 512, 512, 192, 0, 320, 0x8001 - 65536, 0},
        {192, 192, 128, 0, 192, 0, 0, 512, 512, 192, 0, 512, 0x8000 - 65536, 1}},
       {{0, 192}, {512, 192}, {320, 512}, {0, 320}}},
      // The ledge crosses x = 256 five units from its end: it is not split there and stays with
      // its start in the west room, whose box therefore reaches x = 261. The west room is then
      // cut along the ledge, which splits the west wall at (0, 128).
      {"LedgeRooms", LedgeRoomsLevel, 1,
       {{0, 8, North, 0, 0, 0}, {3, 0, West, 2, 0, 0}, {6, 7, East, 7, 0, 0}, {8, 1, North, 0, 0, 128},
        {1, 2, East, 1, 0, 0}, {2, 3, South, 3, 0, 0}, {3, 2, North, 3, 1, 0}, {2, 4, East, 4, 0, 0},
        {4, 5, South, 5, 0, 0}, {5, 3, West, 6, 0, 0}},
       {{3, 0}, {3, 3}, {4, 6}},
       {{200, 128, 61, 0, 128, 0, 0, 261, 256, 0, 0, 256, 0x8000 - 65536, 0x8001 - 65536},
        {256, 256, 0, -256, 256, 0, 0, 261, 256, 0, 256, 512, 0, 0x8002 - 65536}},
       {{0, 128}}},
      // Only the diagonal cuts this level; both its segs cost 3 + splitfactor, the first wins.
      {"DiagonalWall", DiagonalWallLevel, 1,
       {{0, 1, North, 0, 0, 0}, {1, 2, East, 1, 0, 0}, {2, 0, -24575, 2, 0, 0}, {0, 2, 8192, 2, 1, 0},
        {2, 3, South, 3, 0, 0}, {3, 0, West, 4, 0, 0}},
       {{3, 0}, {3, 3}},
       {{256, 256, -256, -256, 256, 0, 0, 256, 256, 0, 0, 256, 0x8000 - 65536, 0x8001 - 65536}},
       {}},
  };
  return cases;
}

class NodeBuilderLevels : public testing::TestWithParam<NodesCase> {};

TEST_P(NodeBuilderLevels, GiveTheHandWorkedSegsSubSectorsAndNodes) {
  const NodesCase& c = GetParam();
  splitfactor = 8;
  FixtureLevel level = c.level();
  InstallLevel(level);
  Built b = BuildNodes();
  EXPECT_EQ(b.result, c.result);
  EXPECT_EQ(b.segs, c.segs);
  EXPECT_EQ(b.ssectors, c.ssectors);
  EXPECT_EQ(b.nodes, c.nodes);
  std::vector<std::array<int, 2>> added(b.vertexes.begin() + level.vertexes.size(), b.vertexes.end());
  EXPECT_EQ(added, c.addedVertexes);
  FreeLevel();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NodeBuilderLevels, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<NodesCase>& info) { return info.param.name; });

Segment* MakeSeg(int16_t s, int16_t e) {
  Segment* seg = NewSegment();
  seg->startVertex = s;
  seg->endVertex = e;
  return seg;
}

TEST(CrossingPoint, RefusesPointsWithin7UnitsOfAnyEnd) {
  struct Row {
    int ax, ay, aex, aey, bx, by, bex, bey;
    int16_t result, x, y;
  };
  const Row rows[] = {
      {0, 0, 0, 100, -50, 10, 5, 10, 0, 0, 10},      // 5 units from B's end
      {0, 0, 0, 100, -50, 10, 7, 10, 0, 0, 10},      // 7 units: still refused
      {0, 0, 0, 100, -50, 10, 8, 10, 1, 0, 10},      // 8 units: split
      {0, 0, 0, 100, -50, 95, 50, 95, 0, 0, 95},     // 5 units from A's end
      {0, 0, 0, 100, -50, 3, 50, 3, 0, 0, 3},        // 3 units from A's start
      {0, 0, 0, 100, -7, 50, 50, 50, 0, 0, 50},      // 7 units from B's start
      {0, 0, 100, 100, 0, 30, 30, 0, 1, 15, 15},     // diagonal lines
      {0, 0, 30, 10, 100, 0, 0, 70, 1, 67, 22},      // (67.74, 22.58) truncated
      {0, 0, -30, -10, -100, 0, 0, -70, 1, -67, -22}, // truncated toward zero
      {0, 0, 3, 1, 10, 0, 0, 7, 0, 6, 2},            // (6.77, 2.26): next to A's start
  };
  for (const Row& r : rows) {
    FixtureLevel l;
    l.vertexes = {{(int16_t)r.ax, (int16_t)r.ay}, {(int16_t)r.aex, (int16_t)r.aey}, {(int16_t)r.bx, (int16_t)r.by},
                  {(int16_t)r.bex, (int16_t)r.bey}};
    InstallLevel(l);
    Segment* a = MakeSeg(0, 1);
    Segment* b = MakeSeg(2, 3);
    int16_t x = -1, y = -1;
    int16_t result = CrossingPoint(a, b, &x, &y);
    EXPECT_EQ(result, r.result) << r.bx << "," << r.by << " " << r.bex << "," << r.bey;
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
    FreeSegList(a);
    FreeSegList(b);
  }
  FreeLevel();
}

TEST(BoundSegList, CoversEveryEndAndGivesTheEmptyBoxForNoSegs) {
  int16_t x0, x1, y0, y1;
  BoundSegList(nullptr, &x0, &x1, &y0, &y1);
  EXPECT_EQ(x0, 32767);
  EXPECT_EQ(y0, 32767);
  EXPECT_EQ(x1, -32767);
  EXPECT_EQ(y1, -32767);
  FixtureLevel l;
  l.vertexes = {{5, -3}, {-20, 40}, {7, 7}};
  InstallLevel(l);
  Segment* head = nullptr;
  Segment* tail = nullptr;
  AppendSeg(MakeSeg(0, 1), &head, &tail);
  AppendSeg(MakeSeg(2, 0), &head, &tail);
  BoundSegList(head, &x0, &x1, &y0, &y1);
  EXPECT_EQ(x0, -20);
  EXPECT_EQ(x1, 7);
  EXPECT_EQ(y0, -3);
  EXPECT_EQ(y1, 40);
  EXPECT_EQ(tail->next, nullptr);
  EXPECT_EQ(CountSegs(head), 2);
  FreeSegList(head);
  FreeLevel();
}

// A seg on the partition line running the other way goes left; with splitfactor 0 only the
// balance counts, so the diagonal wall's cut costs 3 and the result is the same.
TEST(NodeBuilder, SplitFactorZeroStillPicksTheBalancedCut) {
  splitfactor = 0;
  InstallLevel(DiagonalWallLevel());
  Built b = BuildNodes();
  ASSERT_EQ(b.nodes.size(), 1u);
  EXPECT_EQ(b.nodes[0][0], 256);
  EXPECT_EQ(b.nodes[0][2], -256);
  EXPECT_EQ(b.ssectors, (std::vector<SSectorRow>{{3, 0}, {3, 3}}));
  splitfactor = 8;
  FreeLevel();
}

// The block-wise choice and the one-seg-at-a-time choice agree on every list the builder meets.
TEST(NodeBuilder, BlockwiseChoiceEqualsStepwiseChoice) {
  for (int factor : {8, 0, 3, 17}) {
    splitfactor = (int16_t)factor;
    for (auto make : {PillarRoomLevel, LedgeRoomsLevel, TwoRoomsLevel, DiagonalWallLevel}) {
      InstallLevel(make());
      Segment* list = MakeInitialSegList();
      Segment* fast = ChooseNodeLine(list);
      LastNodeLine = nullptr;
      Segment* slow = ChooseNodeLineStepwise(list);
      EXPECT_EQ(fast, slow);
      FreeSegList(list);
      ResetNodeBuilder();
    }
  }
  splitfactor = 8;
  FreeLevel();
}

}  // namespace

namespace {

// The faster counting picks the same lines as counting one seg at a time, on
// real levels small enough to be built the slow way in a test.
TEST(NodeBuilder, RealLevelsComeOutTheSameWithBothWaysOfCounting) {
  std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty()) GTEST_SKIP() << "no Freedoom IWAD";
  splitfactor = 8;
  for (const char* name : {"E2M8", "E3M8", "E3M2"}) {
    ASSERT_TRUE(UseRealLevel(wad, name));
    NodeChoiceStepwise = false;
    Built fast = BuildNodes();
    ASSERT_TRUE(UseRealLevel(wad, name));
    NodeChoiceStepwise = true;
    Built slow = BuildNodes();
    NodeChoiceStepwise = false;
    EXPECT_EQ(fast.segs, slow.segs) << name;
    EXPECT_EQ(fast.ssectors, slow.ssectors) << name;
    EXPECT_EQ(fast.nodes, slow.nodes) << name;
    EXPECT_EQ(fast.vertexes, slow.vertexes) << name;
    EXPECT_GT(fast.nodes.size(), 100u) << name;
  }
  FreeLevel();
}

}  // namespace

namespace {

// The same on generated levels that put the faster counting to the test: star-shaped pillars
// (diagonal lines, many crossings near the ends of segs; the larger level has lists long
// enough for the grids of starts), lines scrambled across each other and a grid of rooms (long
// runs of lines on one axis), at several splitfactors.
TEST(NodeBuilder, GeneratedLevelsComeOutTheSameWithBothWaysOfCounting) {
  struct Generated {
    const char* name;
    FixtureLevel level;
  };
  const Generated levels[] = {{"star pillars", StarPillarLevel(404, 3)},
                              {"many star pillars", StarPillarLevel(1600, 11)},
                              {"scrambled", ScrambledLevel(120, 2048, 5)},
                              {"grid of rooms", RoomGridLevel(180)}};
  for (const Generated& g : levels) {
    for (int factor : {8, 0, 17}) {
      splitfactor = (int16_t)factor;
      InstallLevel(g.level);
      NodeChoiceStepwise = false;
      Built fast = BuildNodes();
      InstallLevel(g.level);
      NodeChoiceStepwise = true;
      Built slow = BuildNodes();
      NodeChoiceStepwise = false;
      EXPECT_EQ(fast.segs, slow.segs) << g.name << ", splitfactor " << factor;
      EXPECT_EQ(fast.ssectors, slow.ssectors) << g.name << ", splitfactor " << factor;
      EXPECT_EQ(fast.nodes, slow.nodes) << g.name << ", splitfactor " << factor;
      EXPECT_EQ(fast.vertexes, slow.vertexes) << g.name << ", splitfactor " << factor;
      EXPECT_GT(fast.nodes.size(), 30u) << g.name;
    }
  }
  splitfactor = 8;
  FreeLevel();
}

}  // namespace

namespace {

// A level wider than 32,767 units (a damaged one) whose partitions keep coming back to the
// same lines, each time splitting a seg once more, is refused long before its vertexes run out.
TEST(NodeBuilder, PartitionsGoingRoundInCirclesStopTheBuild) {
  for (uint32_t seed : {1u, 2u}) {
    InstallLevel(ScrambledLevel(347, 32767, seed));
    const int16_t before = VertexCount;
    Segment* list = MakeInitialSegList();
    int16_t child = 0;
    CreateNodes(&NodeTree, &child, list);
    EXPECT_TRUE(NodeBuilderOverflow) << seed;
    EXPECT_LT(VertexCount - before, 4000) << seed;
    ResetNodeBuilder();
  }
  FreeLevel();
}

}  // namespace
