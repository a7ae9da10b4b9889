#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "base/options.h"
#include "level/level.h"
#include "level/references.h"
#include "level/swap.h"
#include "objects/drawing.h"
#include "objects/lookup.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "freedoom_fixtures.h"
#include "support/program.h"
#include <algorithm>

namespace {

struct Point {
  int16_t x, y;
};

// What is wrong with the level's sectors, as the closed-sector check sees it: a sector whose
// sides do not join end to start, a side that does not look into its own sector, a linedef whose
// two-sided flag does not match its sidedefs, a linedef with only a second side.
std::vector<std::string> SectorFaults() {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  std::vector<std::string> faults;
  char text[120];
  for (int16_t s = 0; s < SectorCount; s++) {
    std::vector<int> balance(VertexCount, 0);
    for (int16_t l = 0; l < LineDefCount; l++) {
      const LineDef& ld = LevelLineDefs[l];
      if (SectorOfSideDef(ld.firstSideDef) == s) {
        balance[ld.startVertex]++;
        balance[ld.endVertex]--;
      }
      if (SectorOfSideDef(ld.secondSideDef) == s) {
        balance[ld.endVertex]++;
        balance[ld.startVertex]--;
      }
    }
    for (int16_t v = 0; v < VertexCount; v++) {
      if (balance[v] == 0) continue;
      snprintf(text, sizeof text, "sector %d not closed at vertex %d", s, v);
      faults.push_back(text);
    }
  }
  for (int16_t l = 0; l < LineDefCount; l++) {
    const LineDef ld = LevelLineDefs[l];
    if (ld.firstSideDef < 0 && ld.secondSideDef >= 0) {
      snprintf(text, sizeof text, "linedef %d has only a second side", l);
      faults.push_back(text);
    }
    bool twoSided = ld.firstSideDef >= 0 && ld.secondSideDef >= 0;
    if (twoSided != ((ld.flags & 4) != 0)) {
      snprintf(text, sizeof text, "linedef %d flags %d", l, ld.flags);
      faults.push_back(text);
    }
    for (int side = 1; side >= 0; side--) {
      int16_t sd = side == 1 ? ld.firstSideDef : ld.secondSideDef;
      if (sd < 0) continue;
      int16_t facing = SectorFacingSide(l, (int16_t)side);
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
      if (facing != SectorOfSideDef(sd)) {
        snprintf(text, sizeof text, "linedef %d side %d faces %d, not %d", l, side, facing, SectorOfSideDef(sd));
        faults.push_back(text);
      }
    }
  }
  return faults;
}

// The sector on a side (first: right) of the linedef from a to b, -2 when there is no such linedef.
int SideSector(int a, int b, bool right) {
  int l = LineDefFrom(a, b);
  bool reversed = false;
  if (l < 0) {
    l = LineDefFrom(b, a);
    reversed = true;
  }
  if (l < 0) return -2;
  bool first = right != reversed;
  return SectorOfSideDef(first ? LevelLineDefs[l].firstSideDef : LevelLineDefs[l].secondSideDef);
}

int VertexNumberAt(int x, int y) {
  for (int16_t v = 0; v < VertexCount; v++)
    if (LevelVertexes[v].x == x && LevelVertexes[v].y == y) return v;
  return -1;
}

void Draw(const std::vector<Point>& points, int16_t* lines, int16_t* sectors) {
  std::vector<int16_t> xs, ys;
  for (const Point& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  DrawPath(xs.data(), ys.data(), (int16_t)points.size(), lines, sectors);
}

class Drawing : public testing::Test {
 protected:
  void TearDown() override { FreeLevel(); }
};

// Every kind of shape on the fixture rooms: the new linedefs and sectors it makes, and a level
// whose sectors are all closed and whose sides all look into their own sectors afterwards.
TEST_F(Drawing, ShapesMakeTheSectorsTheyClose) {
  struct Case {
    const char* name;
    FixtureLevel (*level)();
    std::vector<Point> points;
    int lines, sectors, lineDefsAfter, sectorsAfter;
  };
  auto square = [] { return SquareRoom(0, 0, 256); };
  auto twoSquares = [] { return TwoSquares(); };
  auto pillar = [] { return PillarRoomLevel(); };
  const Case cases[] = {
      {"square in the void", +square, {{512, 0}, {512, 128}, {640, 128}, {640, 0}, {512, 0}}, 4, 1, 8, 2},
      {"square inside the room", +square, {{64, 64}, {64, 192}, {192, 192}, {192, 64}, {64, 64}}, 4, 1, 8, 2},
      // The wall-to-wall line splits walls 0 and 2: two halves more.
      {"wall to wall", +square, {{0, 128}, {256, 128}}, 1, 1, 7, 2},
      // Across the shared wall: both rooms split, and the shared wall too.
      {"across two rooms", +twoSquares, {{0, 128}, {512, 128}}, 2, 2, 12, 4},
      {"straddling two rooms", +twoSquares, {{192, 64}, {192, 192}, {320, 192}, {320, 64}, {192, 64}}, 6, 2, 15, 4},
      // Half in the room, half in the void: a copy of the room inside, a sector of the defaults
      // outside, and the wall between them two-sided.
      {"half in the void", +square, {{192, 64}, {192, 192}, {320, 192}, {320, 64}, {192, 64}}, 6, 2, 12, 3},
      // A room against the east wall: the wall's middle part is reused by nothing, it is split
      // at both ends and becomes two-sided.
      {"room on a wall", +square, {{256, 64}, {384, 64}, {384, 192}, {256, 192}}, 3, 1, 9, 2},
      // The last side runs along the whole east wall, which serves as it is.
      {"room along a wall", +square, {{256, 0}, {512, 0}, {512, 256}, {256, 256}, {256, 0}}, 3, 1, 7, 2},
      {"open path in the void", +square, {{512, 0}, {512, 128}, {640, 128}}, 2, 0, 6, 1},
      {"open path in the room", +square, {{64, 64}, {64, 192}, {192, 192}}, 2, 0, 6, 1},
      {"square round the pillar", +pillar, {{128, 128}, {128, 384}, {384, 384}, {384, 128}, {128, 128}}, 4, 1, 12, 2},
      // A path crossing itself in the void: two triangles.
      {"bow tie in the void", +square, {{512, 0}, {768, 256}, {768, 0}, {512, 256}, {512, 0}}, 6, 2, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallLevel(c.level());
    int16_t lines = 0, sectors = 0;
    Draw(c.points, &lines, &sectors);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(sectors, c.sectors);
    EXPECT_EQ(LineDefCount, c.lineDefsAfter);
    EXPECT_EQ(SectorCount, c.sectorsAfter);
    EXPECT_EQ(SectorFaults(), std::vector<std::string>());
    EXPECT_TRUE(LevelModified);
    EXPECT_TRUE(GeometryModified);
    FreeLevel();
  }
}

// A square in the void: one-sided linedefs facing in, with the default wall texture, and a sector
// of the default heights and flats.
TEST_F(Drawing, SquareInTheVoidHasTheDefaults) {
  InstallLevel(SquareRoom(0, 0, 256));
  int16_t lines, sectors;
  Draw({{512, 0}, {640, 0}, {640, 128}, {512, 128}, {512, 0}}, &lines, &sectors);
  ASSERT_EQ(SectorCount, 2);
  const Sector& s = LevelSectors[1];
  EXPECT_EQ(s.floorHeight, floorheight);
  EXPECT_EQ(s.ceilingHeight, ceilheight);
  EXPECT_EQ(Name8(s.floorTexture), floortexture);
  EXPECT_EQ(Name8(s.ceilingTexture), ceiltexture);
  // Drawn counter-clockwise: every line was turned round to keep its sector on the right.
  for (int l = 4; l < 8; l++) {
    const LineDef& ld = LevelLineDefs[l];
    EXPECT_EQ(ld.flags, 1);
    EXPECT_EQ(ld.secondSideDef, -1);
    ASSERT_GE(ld.firstSideDef, 0);
    EXPECT_EQ(LevelSideDefs[ld.firstSideDef].sector, 1);
    EXPECT_EQ(Name8(LevelSideDefs[ld.firstSideDef].normalTexture), walltexture);
  }
  EXPECT_EQ(LineDefFrom(VertexNumberAt(512, 0), VertexNumberAt(512, 128)), 7);
}

// A square inside the room: a copy of the room's sector inside, the room outside, two-sided lines
// without middle textures and with the default upper and lower textures.
TEST_F(Drawing, SquareInsideARoomCopiesItsSector) {
  FixtureLevel level = SquareRoom(0, 0, 256);
  level.sectors[0] = MakeSector(8, 200, "FLOOR4_8", "CEIL3_5", 144, 9, 3);
  InstallLevel(level);
  int16_t lines, sectors;
  Draw({{64, 64}, {64, 192}, {192, 192}, {192, 64}, {64, 64}}, &lines, &sectors);
  ASSERT_EQ(SectorCount, 2);
  EXPECT_EQ(memcmp(&LevelSectors[1], &LevelSectors[0], sizeof(Sector)), 0);
  int a = VertexNumberAt(64, 64), b = VertexNumberAt(64, 192), c = VertexNumberAt(192, 192), d = VertexNumberAt(192, 64);
  const int corners[4][2] = {{a, b}, {b, c}, {c, d}, {d, a}};
  for (const auto& e : corners) {
    EXPECT_EQ(SideSector(e[0], e[1], true), 1);
    EXPECT_EQ(SideSector(e[0], e[1], false), 0);
    const LineDef& ld = LevelLineDefs[LineDefFrom(e[0], e[1])];
    EXPECT_EQ(ld.flags, 4);
    for (int16_t sd : {ld.firstSideDef, ld.secondSideDef}) {
      EXPECT_EQ(Name8(LevelSideDefs[sd].normalTexture), "-");
      EXPECT_EQ(Name8(LevelSideDefs[sd].upperTexture), uppertexture);
      EXPECT_EQ(Name8(LevelSideDefs[sd].lowerTexture), lowertexture);
    }
  }
  // The room's walls are as they were.
  for (int l = 0; l < 4; l++) EXPECT_EQ(LevelSideDefs[LevelLineDefs[l].firstSideDef].sector, 0);
}

// A line from wall to wall: the larger part keeps the sector, the smaller is a copy; the walls are
// split where the line meets them and each half keeps its side.
TEST_F(Drawing, LineFromWallToWallSplitsTheRoom) {
  InstallLevel(SquareRoom(0, 0, 256));
  int16_t lines, sectors;
  Draw({{0, 192}, {256, 192}}, &lines, &sectors);
  int w = VertexNumberAt(0, 192), e = VertexNumberAt(256, 192);
  ASSERT_GE(w, 0);
  ASSERT_GE(e, 0);
  // South of the line the larger part, sector 0; north the new sector 1.
  EXPECT_EQ(SideSector(w, e, true), 0);
  EXPECT_EQ(SideSector(w, e, false), 1);
  EXPECT_EQ(SideSector(0, w, true), 0);
  EXPECT_EQ(SideSector(w, 1, true), 1);
  EXPECT_EQ(SideSector(1, 2, true), 1);
  EXPECT_EQ(SideSector(2, e, true), 1);
  EXPECT_EQ(SideSector(e, 3, true), 0);
  EXPECT_EQ(Name8(LevelSideDefs[LevelLineDefs[LineDefFrom(w, 1)].firstSideDef].normalTexture), "GRSTNPB");
}

// A room drawn against a wall: the wall's part between the new room's corners becomes two-sided,
// the old side keeping its texture above and below, the new one the defaults.
TEST_F(Drawing, RoomOnAWallMakesTheWallTwoSided) {
  InstallLevel(SquareRoom(0, 0, 256));
  int16_t lines, sectors;
  Draw({{256, 64}, {384, 64}, {384, 192}, {256, 192}}, &lines, &sectors);
  int low = VertexNumberAt(256, 64), high = VertexNumberAt(256, 192);
  int wall = LineDefFrom(high, low);
  ASSERT_GE(wall, 0);
  const LineDef& ld = LevelLineDefs[wall];
  EXPECT_EQ(ld.flags, 4);
  EXPECT_EQ(SectorOfSideDef(ld.firstSideDef), 0);
  EXPECT_EQ(SectorOfSideDef(ld.secondSideDef), 1);
  const SideDef& old = LevelSideDefs[ld.firstSideDef];
  EXPECT_EQ(Name8(old.normalTexture), "-");
  EXPECT_EQ(Name8(old.upperTexture), "GRSTNPB");
  EXPECT_EQ(Name8(old.lowerTexture), "GRSTNPB");
  EXPECT_EQ(Name8(LevelSideDefs[ld.secondSideDef].upperTexture), uppertexture);
  // The rest of the wall stays one-sided.
  EXPECT_EQ(LevelLineDefs[LineDefFrom(2, high)].secondSideDef, -1);
  EXPECT_EQ(LevelLineDefs[LineDefFrom(low, 3)].secondSideDef, -1);
}

// A square half in the room and half in the void: the part in the room copies it, the part in the
// void has the defaults, and the piece of wall between them is two-sided.
TEST_F(Drawing, SquareHalfInTheVoidCopiesTheRoomInsideAndHasTheDefaultsOutside) {
  FixtureLevel level = SquareRoom(0, 0, 256);
  level.sectors[0] = MakeSector(8, 200, "FLOOR4_8", "CEIL3_5", 144, 9, 3);
  InstallLevel(level);
  int16_t lines, sectors;
  Draw({{192, 64}, {192, 192}, {320, 192}, {320, 64}, {192, 64}}, &lines, &sectors);
  ASSERT_EQ(SectorCount, 3);
  int a = VertexNumberAt(192, 64), b = VertexNumberAt(192, 192), c = VertexNumberAt(256, 192), d = VertexNumberAt(256, 64);
  int e = VertexNumberAt(320, 192), f = VertexNumberAt(320, 64);
  int16_t inside = SideSector(a, b, true), outside = SideSector(e, f, true);
  ASSERT_GE(inside, 1);
  ASSERT_GE(outside, 1);
  EXPECT_NE(inside, outside);
  EXPECT_EQ(memcmp(&LevelSectors[inside], &LevelSectors[0], sizeof(Sector)), 0);
  EXPECT_EQ(LevelSectors[outside].floorHeight, floorheight);
  EXPECT_EQ(LevelSectors[outside].ceilingHeight, ceilheight);
  EXPECT_EQ(Name8(LevelSectors[outside].floorTexture), floortexture);
  EXPECT_EQ(LevelSectors[outside].lightLevel, 255);
  EXPECT_EQ(SideSector(a, b, false), 0);
  // The east wall between y 64 and 192: the copy on its right, the new sector of the void on its left.
  EXPECT_EQ(SideSector(c, d, true), inside);
  EXPECT_EQ(SideSector(c, d, false), outside);
  auto either = [](int from, int to) { return LineDefFrom(from, to) >= 0 ? LineDefFrom(from, to) : LineDefFrom(to, from); };
  ASSERT_GE(either(c, d), 0);
  EXPECT_EQ(LevelLineDefs[either(c, d)].flags, 4);
  // The lines in the void are one-sided with the default wall texture, facing the new sector.
  ASSERT_GE(either(e, f), 0);
  const LineDef& east = LevelLineDefs[either(e, f)];
  EXPECT_EQ(east.flags, 1);
  EXPECT_EQ(east.secondSideDef, -1);
  EXPECT_EQ(Name8(LevelSideDefs[east.firstSideDef].normalTexture), walltexture);
  EXPECT_EQ(SectorFaults(), std::vector<std::string>());
}

// The pillar inside a square drawn round it now stands in the new sector.
TEST_F(Drawing, SquareRoundAPillarTakesThePillarIn) {
  InstallLevel(PillarRoomLevel());
  int16_t lines, sectors;
  Draw({{128, 128}, {128, 384}, {384, 384}, {384, 128}, {128, 128}}, &lines, &sectors);
  ASSERT_EQ(SectorCount, 2);
  for (int l = 4; l < 8; l++) EXPECT_EQ(SectorOfSideDef(LevelLineDefs[l].firstSideDef), 1);
  for (int l = 0; l < 4; l++) EXPECT_EQ(SectorOfSideDef(LevelLineDefs[l].firstSideDef), 0);
}

// Lines through existing vertexes and along existing linedefs are not doubled.
TEST_F(Drawing, ExistingVertexesAndLinesAreReused) {
  InstallLevel(SquareRoom(0, 0, 256));
  int16_t lines, sectors;
  // Along the west wall from corner to corner and on: only the piece past the corner is new.
  Draw({{0, 0}, {0, 256}, {0, 384}}, &lines, &sectors);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(VertexCount, 5);
  EXPECT_EQ(LineDefCount, 5);
  EXPECT_EQ(LevelLineDefs[4].firstSideDef, -1);
  EXPECT_EQ(LevelLineDefs[4].secondSideDef, -1);
  // A point less than a unit beside the diagonal wall (from vertex 2 to vertex 0) splits it there.
  FreeLevel();
  InstallLevel(DiagonalWallLevel());
  Draw({{100, 101}, {0, 256}}, &lines, &sectors);
  EXPECT_EQ(VertexNumberAt(100, 101), 4);
  EXPECT_EQ(LineDefFrom(2, 4), 2);
  EXPECT_EQ(LineDefFrom(4, 0), 5);
  EXPECT_EQ(sectors, 1);
  EXPECT_EQ(SectorFaults(), std::vector<std::string>());
}

}  // namespace

namespace {

// Rectangles and lines drawn at random places of Freedoom's E1M1 on points of a grid of 8 (as the
// grid snaps them): the sectors stay closed and every side still looks into its own sector. (A
// thin spike of a few units cut by the level's lines can fool the facing check, whose rays run
// along the axes from a linedef's middle; the shapes here have no spikes.)
TEST(DrawingOnARealLevel, RandomRectanglesAndLinesAddNoFaults) {
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty()) GTEST_SKIP() << "no Freedoom IWAD";
  for (int seed = 1; seed <= 40; seed++) {
    ASSERT_TRUE(UseRealLevel(wad, "E1M1"));
    std::vector<std::string> before = SectorFaults();
    srand(seed);
    int cx = LevelMinX + rand() % (LevelMaxX - LevelMinX), cy = LevelMinY + rand() % (LevelMaxY - LevelMinY);
    auto at = [&](int dx, int dy) { return Point{(int16_t)((cx + dx) & ~7), (int16_t)((cy + dy) & ~7)}; };
    std::vector<Point> points;
    if (seed % 2) {
      int w = 16 + rand() % 400, h = 16 + rand() % 400;
      points = {at(0, 0), at(0, h), at(w, h), at(w, 0), at(0, 0)};
    } else {
      points = {at(0, 0), at(rand() % 801 - 400, rand() % 801 - 400)};
    }
    int16_t lines, sectors;
    Draw(points, &lines, &sectors);
    std::string added, path;
    for (const std::string& f : SectorFaults())
      if (std::find(before.begin(), before.end(), f) == before.end()) added += f + "\n";
    for (const Point& p : points) path += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    EXPECT_EQ(added, "") << "drawn:" << path;
    FreeLevel();
  }
}

// A line that crosses a wall within a few units of the wall's end, or of its own start or end,
// meets the wall there: no piece of a few units is left on either.
TEST_F(Drawing, CrossingsNearAnEndJoinIt) {
  struct Case {
    const char* what;
    std::vector<Point> points;
    Point joint;  // where the line and the east wall (x 256, y 0..256) meet
  } const cases[] = {
      {"2 units from the wall's end", {{128, 2}, {384, 2}}, {256, 0}},
      {"3 units from the wall's other end", {{128, 253}, {384, 253}}, {256, 256}},
      {"2 units after the line's start", {{258, 100}, {128, 100}}, {258, 100}},
      {"2 units before the line's end", {{128, 100}, {258, 100}}, {258, 100}},
      {"far from every end", {{128, 100}, {384, 100}}, {256, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallLevel(SquareRoom(0, 0, 256));
    int16_t lines, sectors;
    Draw(c.points, &lines, &sectors);
    int joint = VertexNumberAt(c.joint.x, c.joint.y);
    ASSERT_GE(joint, 0);
    int start = VertexNumberAt(c.points[0].x, c.points[0].y);
    EXPECT_TRUE(LineDefFrom(start, joint) >= 0 || start == joint);
    // Every piece of the old wall and of the drawn line is longer than the few units.
    for (int l = 0; l < LineDefCount; l++) {
      const LineDef& ld = LevelLineDefs[l];
      const Vertex &a = LevelVertexes[ld.startVertex], &b = LevelVertexes[ld.endVertex];
      EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 4) << "linedef " << l;
    }
    EXPECT_EQ(SectorFaults(), std::vector<std::string>());
    FreeLevel();
  }
}

// Thin triangles in a large room, drawn either way round: the inside is the new sector, on the
// left of counter-clockwise lines and on the right of clockwise ones.
TEST_F(Drawing, ThinTrianglesGetTheirSidesRightEitherWayRound) {
  struct Case {
    std::vector<Point> points;
    bool clockwise;
  } const cases[] = {
      {{{2496, 1168}, {2808, 1456}, {2528, 1208}, {2496, 1168}}, false},
      {{{2328, -488}, {2520, -392}, {2368, -472}, {2328, -488}}, true},
      {{{808, 32}, {1088, 328}, {840, 40}, {808, 32}}, true},
  };
  for (const Case& c : cases) {
    InstallLevel(SquareRoom(0, -2048, 4096));
    int16_t lines, sectors;
    Draw(c.points, &lines, &sectors);
    EXPECT_EQ(sectors, 1);
    for (int i = 0; i < 3; i++) {
      int a = VertexNumberAt(c.points[i].x, c.points[i].y), b = VertexNumberAt(c.points[i + 1].x, c.points[i + 1].y);
      EXPECT_EQ(SideSector(a, b, true), c.clockwise ? 1 : 0) << i;
      EXPECT_EQ(SideSector(a, b, false), c.clockwise ? 0 : 1) << i;
    }
    EXPECT_EQ(SectorFaults(), std::vector<std::string>());
    FreeLevel();
  }
}

}  // namespace
