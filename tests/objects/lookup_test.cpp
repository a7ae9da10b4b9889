/*
 * Checks the queries that turn map coordinates into object numbers and back, on small levels with
 * known geometry. A test builds a FixtureLevel, hands it to InstallLevel, and then calls lookups
 * that take no level argument, because they read the one installed level that all tests share.
 * Most tests walk a table of cases and print a reason or the inputs when one fails. Expected
 * numbers depend on the order of the records in the fixture, so reordering vertexes, linedefs or
 * sidedefs there changes the answers here.
 */
#include <gtest/gtest.h>
#include "level/geometry.h"
#include "level/level.h"
#include "level/nodes.h"
#include "objects/lookup.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"

namespace {

class Lookup : public testing::Test {
 protected:
  // The installed level is global state, so it is dropped after each test and cannot leak into the
  // next one.
  void TearDown() override { FreeLevel(); }
};

}  // namespace

TEST_F(Lookup, LineDefTouchesBox) {
  // The last case pins the rounding. The line from (0, 0) to (-10, 3) reaches y = 1 at x = -3.33,
  // which truncates to -3 and so meets the one-point box; rounding down would give -4 and miss it.
  struct Case {
    Vertex s, e;
    int16_t x0, y0, x1, y1;
    bool touches;
    const char* why;
  } cases[] = {
      {{5, 5}, {50, 50}, 0, 0, 10, 10, true, "start inside"},
      {{50, 50}, {10, 10}, 0, 0, 10, 10, true, "end on the corner"},
      {{-100, 50}, {100, 50}, -10, 40, 10, 60, true, "through, both ends outside"},
      {{0, -100}, {0, 100}, -10, 40, 10, 60, true, "through vertically"},
      {{-100, -100}, {100, 100}, -10, 40, 10, 60, false, "beside"},
      {{0, 30}, {30, 0}, 0, 0, 10, 10, false, "just beside the corner"},
      {{0, 20}, {20, 0}, 0, 0, 10, 10, true, "only through the corner"},
      {{-100, 10}, {100, 10}, -10, 40, 10, 60, false, "below"},
      {{-100, 40}, {100, 40}, -10, 40, 10, 60, true, "along the bottom edge"},
      {{0, 0}, {-10, 3}, -3, 1, -3, 1, true, "crossing truncated toward zero"},
  };
  for (const Case& c : cases) {
    FixtureLevel l;
    l.vertexes = {c.s, c.e};
    // The line has no sidedefs: touching is decided from its two vertexes alone.
    l.lineDefs = {MakeLineDef(0, 1, 0, 0, 0, -1, -1)};
    InstallLevel(l);
    EXPECT_EQ(LineDefTouchesBox(0, c.x0, c.y0, c.x1, c.y1), c.touches) << c.why;
  }
}

TEST_F(Lookup, FindThingsAndVertexesTakesTheLowestNumber) {
  FixtureLevel l = SmallTwoSquares();
  // Things 4 and 9 are the only ones near the boxes, and the box 58..66 holds both, so the answer
  // 4 shows that the lowest number wins.
  l.things = {MakeThing(0, 0, 0, 1), MakeThing(500, 0, 0, 1), MakeThing(500, 0, 0, 1), MakeThing(0, 0, 0, 1),
              MakeThing(60, 60, 0, 1), MakeThing(0, 0, 0, 1), MakeThing(0, 0, 0, 1), MakeThing(0, 0, 0, 1),
              MakeThing(0, 0, 0, 1), MakeThing(62, 66, 0, 1)};
  InstallLevel(l);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Thing, 58, 58, 66, 66), 4);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Thing, 66, 66, 58, 58), 4) << "corners in any order";
  // Thing 4 at (60, 60) now lies just outside, which leaves 9.
  EXPECT_EQ(FindObjectInBox(ObjectKind::Thing, 61, 61, 70, 70), 9);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Thing, 100, 100, 110, 110), -1);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Vertex, 124, -4, 132, 132), 2);
  // The same strip cut to y 4..124 misses the vertexes at both ends of the shared wall.
  EXPECT_EQ(FindObjectInBox(ObjectKind::Vertex, 124, 4, 132, 124), -1);
  EXPECT_EQ(FindObjectInBox(ObjectKind::LineDef, 124, 60, 132, 68), 2);
  EXPECT_EQ(FindObjectInBox(ObjectKind::LineDef, 120, 124, 132, 132), 1) << "1, 2 and 4 meet there";
  // Sidedefs and nodes cannot be found by box, even by one that covers the whole map.
  EXPECT_EQ(FindObjectInBox(ObjectKind::SideDef, 0, 0, 256, 256), -1);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Node, 0, 0, 256, 256), -1);
}

TEST_F(Lookup, FindSectorLooksEastOfTheBoxCentre) {
  InstallLevel(SmallTwoSquares());
  // The sector comes from the side, facing the point, of the nearest linedef crossed by a ray
  // going east. A line counts at its lower end but not at its upper one: centre (64, 0) finds the
  // shared wall, (64, 128) finds nothing. A line through the point itself counts too, seen from
  // the west.
  struct Case {
    int16_t x0, y0, x1, y1;
    int16_t sector;
    const char* why;
  } cases[] = {
      {60, 60, 68, 68, 0, "inside room 0"},
      {188, 60, 196, 68, 1, "inside room 1"},
      {300, 60, 310, 68, -1, "no linedef east of the point"},
      {-60, 60, -50, 68, -1, "outside, the nearest line has no side there"},
      {60, -4, 68, 4, 0, "level with the lower vertexes: the shared wall counts"},
      {60, 124, 68, 132, -1, "level with the upper vertexes: nothing is crossed"},
      {129, 60, 127, 68, 0, "on the shared wall"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, c.x0, c.y0, c.x1, c.y1), c.sector) << c.why;
}

TEST_F(Lookup, FindSectorPrefersTheLowerLineOnEqualCrossings) {
  // Two linedefs lying on each other, each with a different sector on its first side.
  FixtureLevel l;
  // The lines run downward, so their first, right-hand sides look west toward the point (0, 50).
  l.vertexes = {{10, 100}, {10, 0}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(0, 1, 1, 0, 0, 1, -1)};
  l.sideDefs = {MakeSideDef(0, 0, "-", "-", "W", 1), MakeSideDef(0, 0, "-", "-", "W", 0)};
  l.sectors = {MakeSector(0, 8, "F", "F", 1, 0, 0), MakeSector(0, 8, "F", "F", 1, 0, 0)};
  InstallLevel(l);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, 0, 50, 0, 50), 1);
}

// A point level with a vertex that two lines leave upward: the line turned farther toward the
// point decides, whichever has the lower number.
TEST_F(Lookup, FindSectorAtACornerOnTheRay) {
  InstallLevel(TriangleOnItsCorner());
  struct Case {
    int16_t x, y;
    int16_t sector;
    const char* why;
  } cases[] = {
      {0, 0, 0, "west of the corner: in the room"},
      {200, 0, 0, "nearer the corner, the same"},
      {256, 24, 1, "inside the triangle"},
      {320, 0, 0, "east of the corner"},
  };
  // Both corners are the point itself, so the ray starts exactly there.
  for (const Case& c : cases) EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, c.x, c.y, c.x, c.y), c.sector) << c.why;
}

TEST_F(Lookup, SelectionFromBox) {
  InstallLevel(SmallTwoSquares());
  struct Case {
    ObjectKind kind;
    int16_t x0, y0, x1, y1;
    std::vector<int> expected;  // from the head
  } cases[] = {
      {ObjectKind::Thing, 0, 0, 128, 128, {2, 0}},
      {ObjectKind::Thing, 200, 30, 200, 30, {1}},
      {ObjectKind::Vertex, 128, 128, -1, -1, {3, 2, 1, 0}},
      {ObjectKind::LineDef, 130, 130, -1, -1, {3, 2, 1, 0}},
      {ObjectKind::LineDef, 0, 0, 128, 127, {3}},
      {ObjectKind::Sector, -10, -10, 130, 130, {2, 0}},
      {ObjectKind::Sector, -10, -10, 300, 130, {2, 1, 0}},
      {ObjectKind::Sector, 500, 500, 600, 600, {2}},
      {ObjectKind::SideDef, -10, -10, 300, 130, {}},
  };
  for (const Case& c : cases) {
    SelectionChain list = SelectionFromBox(c.kind, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(SelectionNumbers(list), c.expected) << (int)c.kind << " " << c.x0 << "," << c.y0;
    ClearSelection(&list);
  }
}

TEST_F(Lookup, SectorFacingSide) {
  InstallLevel(SmallTwoSquares());
  // Side 1 is the first side and side 0 the second. The answer is -1 where the side looks out of
  // the map.
  struct Case {
    int16_t lineDef, side, sector;
  } cases[] = {
      {2, 1, 0}, {2, 0, 1}, {0, 1, 0}, {0, 0, -1}, {1, 1, 0}, {1, 0, -1},
      {3, 1, 0}, {3, 0, -1}, {5, 1, 1}, {5, 0, -1}, {4, 1, 1}, {6, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SectorFacingSide(c.lineDef, c.side), c.sector) << "linedef " << c.lineDef << " side " << c.side;
}

TEST_F(Lookup, SectorFacingSideBreaksTiesByTheHitLinesMiddle) {
  // A horizontal line at y = 0 (x 0..20) looks north from (10, 0). Lines 1 and
  // 2 both start at (10, 50), so the ray hits both at y = 50; line 2, whose
  // middle lies lower, wins over the lower-numbered line 1.
  FixtureLevel l;
  l.vertexes = {{20, 0}, {0, 0}, {10, 50}, {30, 150}, {40, 60}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, -1, -1),  // runs west, left side north
                MakeLineDef(2, 3, 1, 0, 0, 0, 1), MakeLineDef(2, 4, 1, 0, 0, 2, 3)};
  for (int s = 0; s < 4; s++) l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "W", s));
  for (int s = 0; s < 4; s++) l.sectors.push_back(MakeSector(0, 8, "F", "F", 1, 0, 0));
  InstallLevel(l);
  // The first (right-hand) side of a line running west looks north; the ray
  // comes from below line 2, which runs east, so its first side faces it.
  EXPECT_EQ(SectorFacingSide(0, 1), 2);
  EXPECT_EQ(SectorFacingSide(0, 0), -1) << "south: nothing there";
}

TEST_F(Lookup, ObjectPosition) {
  InstallLevel(SmallTwoSquares());
  // A sidedef is placed at the middle of its linedef. Sector 2, which has no linedefs, gets (128,
  // 64), the middle of both rooms together.
  struct Case {
    ObjectKind kind;
    int16_t number, x, y;
  } cases[] = {
      {ObjectKind::Thing, 1, 200, 30},  {ObjectKind::Vertex, 4, 256, 128}, {ObjectKind::LineDef, 4, 192, 128},
      {ObjectKind::SideDef, 3, 128, 64}, {ObjectKind::Sector, 0, 64, 64},   {ObjectKind::Sector, 1, 192, 64},
      {ObjectKind::Sector, 2, 128, 64},
  };
  for (const Case& c : cases) {
    int16_t x = -1, y = -1;
    ObjectPosition(c.kind, c.number, &x, &y);
    EXPECT_EQ(x, c.x) << (int)c.kind << " " << c.number;
    EXPECT_EQ(y, c.y) << (int)c.kind << " " << c.number;
  }
  // A kind without a position leaves the outputs untouched, so callers must set them beforehand.
  int16_t x = 77, y = 78;
  ObjectPosition(ObjectKind::Node, 0, &x, &y);
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, 78);
}

TEST_F(Lookup, DamagedReferencesAreTreatedAsMissing) {
  FixtureLevel l = SmallTwoSquares();
  l.lineDefs[2].firstSideDef = 40;   // no such sidedef
  l.sideDefs[3].sector = 9;          // no such sector
  l.lineDefs[5].startVertex = 70;    // no such vertex
  l.lineDefs.push_back(MakeLineDef(-5, 3, 1, 0, 0, 99, -7));
  l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "W", -2));
  InstallLevel(l);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, 60, 60, 68, 68), -1);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, 188, 60, 196, 68), -1) << "line 5 is gone";
  EXPECT_EQ(FindObjectInBox(ObjectKind::LineDef, 252, 60, 260, 68), -1);
  EXPECT_FALSE(LineDefTouchesBox(7, -1000, -1000, 1000, 1000));
  EXPECT_EQ(SectorFacingSide(0, 1), -1);
  EXPECT_EQ(SectorFacingSide(7, 1), -1);
  EXPECT_EQ(SectorFacingSide(70, 1), -1);
  SelectionChain list = SelectionFromBox(ObjectKind::Sector, -10, -10, 300, 130);
  EXPECT_EQ(SelectionNumbers(list), (std::vector<int>{2, 0})) << "line 5 is not wholly inside";
  ClearSelection(&list);
  int16_t x = 1, y = 1;
  ObjectPosition(ObjectKind::LineDef, 5, &x, &y);
  EXPECT_EQ(x, 1);
  ObjectPosition(ObjectKind::Sector, 1, &x, &y);
  EXPECT_EQ(x, 192) << "lines 4 and 6 only";
  EXPECT_EQ(y, 64);
}

TEST_F(Lookup, HighestObjectNumber) {
  InstallLevel(SmallTwoSquares());
  // The counts are set directly, as only the numbers matter here: 12 gives 11 as the highest, 0
  // gives -1. The made-up count is cleared again before FreeLevel runs.
  SegCount = 12;
  SSectorCount = 0;
  struct Case {
    ObjectKind kind;
    int16_t highest;
  } cases[] = {{ObjectKind::Thing, 2},    {ObjectKind::LineDef, 6}, {ObjectKind::SideDef, 7},
               {ObjectKind::Vertex, 5},   {ObjectKind::Sector, 2},  {ObjectKind::Segment, 11},
               {ObjectKind::SSector, -1}, {ObjectKind::Node, -1},   {ObjectKind::Reject, -1},
               {ObjectKind::Blockmap, -1}, {ObjectKind::None, -1}};
  for (const Case& c : cases) EXPECT_EQ(HighestObjectNumber(c.kind), c.highest) << (int)c.kind;
  SegCount = 0;
  FreeLevel();
  EXPECT_EQ(HighestObjectNumber(ObjectKind::Thing), -1);
}

TEST_F(Lookup, FarOutCoordinatesDoNotOverflow) {
  // A room against the east edge of the map: the bound 32767 + 1 and the
  // midpoints of coordinates whose sums pass 16 bits.
  FixtureLevel l;
  // For example 30000 + 32767 = 62767, beyond a signed 16-bit value; halved in a wider type it
  // gives 31383.
  l.vertexes = {{30000, 0}, {30000, 100}, {32767, 100}, {32767, 0}};
  for (int i = 0; i < 4; i++) l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
  for (int i = 0; i < 4; i++) l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "W", 0));
  l.sectors = {MakeSector(0, 8, "F", "F", 1, 0, 0)};
  InstallLevel(l);
  // The checks below mean something only if the map really ends at 32767, where one more would
  // wrap to -32768 in 16 bits.
  ASSERT_EQ(LevelMaxX, 32767);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, 31000, 40, 31010, 50), 0);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, 32760, 40, 32766, 50), 0) << "centre 32763";
  int16_t x = 0, y = 0;
  ObjectPosition(ObjectKind::LineDef, 1, &x, &y);
  EXPECT_EQ(x, 31383);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(SectorFacingSide(0, 1), 0) << "the ray starts at the midpoint (30000, 50)";
  EXPECT_EQ(SectorFacingSide(1, 1), 0) << "the ray starts at the midpoint (31383, 100)";
}
