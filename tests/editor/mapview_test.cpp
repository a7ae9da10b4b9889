// The map view on the headless screen: the colours of each mode, the grid,
// the menu and info bars, the help screen, and snapshots of real levels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/dialogs_support.h"
#include "screen/graphics.h"
#include "editor/mapview.h"
#include "editor/panels.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "mapview_support.h"
#include "platform/display.h"
#include "platform/heap.h"
#include "platform/script.h"
#include "base/options.h"
#include "support/program.h"

namespace {

using namespace dialogtest;
using namespace mapviewtest;

// Centres the view on the level at the scale.
void ViewWholeLevel(float scale) {
  ViewScale = scale;
  // The middle of the level's bounds becomes the view origin: bounds of -500 and 1500 give 500. A
  // level must be installed first, as the bounds come from it.
  ViewOriginX = (int16_t)((LevelMinX + LevelMaxX) / 2);
  ViewOriginY = (int16_t)((LevelMinY + LevelMaxY) / 2);
}


// The screen point of a map point.
int Sx(int x) { return ScreenXOf((int16_t)x); }
// Map y grows upwards and screen y downwards: at scale 1 around the origin, map y -235 lands on
// row 474.
int Sy(int y) { return ScreenYOf((int16_t)y); }

// A view at scale 1 centred on the map origin, a level of one horizontal linedef from (-100, 50) to (100, 50).
class MapViewTest : public ::testing::Test {
 protected:
  // The tests move and rescale the view through globals, so the starting view is set again for
  // each of them.
  void SetUp() override {
    StartHeadless("");
    infobar = 1;
    ViewScale = 1.0f;
    ViewOriginX = ViewOriginY = 0;
  }
  // The options are globals that outlive a test. Restoring them here also covers a test that ends
  // early at a failed assertion. RemoveLevel runs for the key help tests too, which install no
  // level.
  void TearDown() override {
    RemoveLevel();
    infobar = 1;
    color2 = 0;
    swapbuttons = 0;
    StopHeadless();
  }
  // A level of one linedef with the flags, type and tag, between the sectors of its sidedefs.
  static FixtureLevel OneLine(int flags, int type, int tag, int first = -1, int second = -1) {
    // first and second are sidedef numbers, -1 for none. The sidedef and sector arrays stay empty,
    // so a test that refers to real ones adds them before installing the level.
    FixtureLevel l;
    l.vertexes = {{-100, 50}, {100, 50}};
    l.lineDefs = {MakeLineDef(0, 1, flags, type, tag, first, second)};
    return l;
  }
};

// The properties of one linedef and the colour index it must be drawn in for a mode.
struct LineCase {
  const char* what;
  ObjectKind mode;
  int flags, type, tag;
  int16_t colour;
};

// The LineDefs rows fix an order of precedence: type and tag together, type alone, tag alone, then
// the impassable flag. Only positive numbers count as set, so type -2 with tag 3 gets the same 255
// as type 0 with tag 3.
TEST_F(MapViewTest, LineDefColoursFollowTheMode) {
  // In Things mode type and tag must make no difference: the second row adds them to an impassable
  // linedef and the colour stays 90.
  const LineCase cases[] = {
      {"Things: impassable", ObjectKind::Thing, 1, 0, 0, 90},
      {"Things: impassable with type and tag", ObjectKind::Thing, 1, 5, 3, 90},
      {"Things: other", ObjectKind::Thing, 4, 5, 3, 102},
      {"LineDefs: type and tag", ObjectKind::LineDef, 1, 5, 3, 3},
      {"LineDefs: type, no tag", ObjectKind::LineDef, 1, 5, 0, 1},
      {"LineDefs: no type, tag", ObjectKind::LineDef, 1, 0, 3, 255},
      {"LineDefs: negative type, tag", ObjectKind::LineDef, 0, -2, 3, 255},
      {"LineDefs: impassable", ObjectKind::LineDef, 1, 0, 0, 90},
      {"LineDefs: negative tag, impassable", ObjectKind::LineDef, 1, 0, -3, 90},
      {"LineDefs: other", ObjectKind::LineDef, 0, 0, 0, 102},
      {"Vertexes: arrow", ObjectKind::Vertex, 1, 5, 3, 172},
  };
  for (const LineCase& c : cases) {
    InstallFixture(OneLine(c.flags, c.type, c.tag));
    PaintMapView(c.mode, 0, false);
    // Two samples, one well inside the linedef and one a pixel from its start, catch a line that
    // is cut short or changes colour on the way.
    EXPECT_TRUE(PixelIs(Sx(30), Sy(50), c.colour)) << c.what << ": " << PixelAt(Sx(30), Sy(50));
    EXPECT_TRUE(PixelIs(Sx(-99), Sy(50), c.colour)) << c.what;
  }
}

// The linedef runs from vertex 0 to vertex 1, and its arrow must show that direction, so a head
// belongs at the end vertex alone.
TEST_F(MapViewTest, VertexesModeDrawsArrowsAndCrosses) {
  InstallFixture(OneLine(0, 0, 0));
  PaintMapView(ObjectKind::Vertex, 0, false);
  // The arrow head at the end vertex (100, 50), pointing east.
  EXPECT_TRUE(PixelIs(Sx(100) - 10, Sy(50) - 5, 172) || PixelIs(Sx(100) - 9, Sy(50) - 4, 172) ||
              CountColour(Sx(100) - 20, Sy(50) - 10, Sx(100) - 6, Sy(50) - 2, 172) > 3);
  // The box stops one pixel left of the start vertex, where the shaft in the same colour begins,
  // so the shaft itself is not counted.
  EXPECT_EQ(CountColour(Sx(-100) - 20, Sy(50) - 10, Sx(-100) - 1, Sy(50) + 10, 172), 0) << "no head at the start";
  // The cross of each vertex reaches 7 map units along both diagonals.
  EXPECT_TRUE(PixelIs(Sx(-100) + 7, Sy(50) + 7, 90));
  EXPECT_TRUE(PixelIs(Sx(-100) - 7, Sy(50) - 7, 90));
  EXPECT_TRUE(PixelIs(Sx(100) + 7, Sy(50) - 7, 90));
  EXPECT_TRUE(PixelIs(Sx(100) - 7, Sy(50) + 7, 90));
  // One pixel beyond the tip must be free, which fixes the length of this arm at exactly 7 instead
  // of at least 7.
  EXPECT_FALSE(PixelIs(Sx(100) + 8, Sy(50) - 8, 90));
  // Vertex crosses are drawn in Vertexes mode only.
  PaintMapView(ObjectKind::LineDef, 0, false);
  EXPECT_FALSE(PixelIs(Sx(-100) + 7, Sy(50) + 7, 90));
}

// One way of joining the linedef to its sectors, with the colour it must get. Some rows use
// numbers beyond the two sidedefs and four sectors installed, so painting has to check a number
// before it follows it.
struct SectorCase {
  const char* what;
  int first, second;      // sidedef numbers (-1 none, 5 one that does not exist)
  int sector0, sector1;   // the sectors of sidedefs 0 and 1 (9: one that does not exist)
  int16_t colour;
};

// A tagged or typed second side overrides the first, while a plain one leaves the first side's
// colour; within one sector the tag beats the type. A missing second sidedef differs from one
// without a sector: with a tagged first side, sidedef 5 still gives 178, but sidedef 1 facing
// sector -1 gives 105.
TEST_F(MapViewTest, SectorsModeColoursFromBothSides) {
  // Sector 0 plain, 1 tagged, 2 with a type, 3 tagged and with a type.
  const SectorCase cases[] = {
      {"plain | tagged", 0, 1, 0, 1, 178},
      {"tagged | plain", 0, 1, 1, 0, 178},
      {"plain | typed", 0, 1, 0, 2, 20},
      {"typed | plain", 0, 1, 2, 0, 20},
      {"tagged | typed: the second side wins", 0, 1, 1, 2, 20},
      {"typed | tagged", 0, 1, 2, 1, 178},
      {"tagged and typed alone", 0, -1, 3, 0, 178},
      {"plain alone", 0, -1, 0, 0, 105},
      {"no first sidedef", -1, 1, 0, 1, 105},
      {"first side faces no sector", 0, 1, -1, 1, 105},
      {"second side faces no sector", 0, 1, 1, -1, 105},
      {"first sidedef does not exist", 5, 1, 0, 1, 105},
      {"first side's sector does not exist", 0, 1, 9, 1, 105},
      {"second side's sector does not exist", 0, 1, 1, 9, 105},
      {"second sidedef does not exist", 0, 5, 1, 0, 178},
  };
  for (const SectorCase& c : cases) {
    FixtureLevel l = OneLine(0, 0, 0, c.first, c.second);
    // Both sidedefs are present in every row, so a missing one comes about only through the
    // linedef's numbers, -1 or 5.
    l.sideDefs = {MakeSideDef(0, 0, "-", "-", "STARTAN3", c.sector0), MakeSideDef(0, 0, "-", "-", "-", c.sector1)};
    // The last two arguments are the type and the tag: 0, 7 makes sector 1 tagged and 9, 0 makes
    // sector 2 typed.
    l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0), MakeSector(0, 128, "F", "C", 160, 0, 7),
                 MakeSector(0, 128, "F", "C", 160, 9, 0), MakeSector(0, 128, "F", "C", 160, 9, 7)};
    InstallFixture(l);
    PaintMapView(ObjectKind::Sector, 0, false);
    EXPECT_TRUE(PixelIs(Sx(30), Sy(50), c.colour)) << c.what << ": " << PixelAt(Sx(30), Sy(50));
  }
}

// Vertex numbers 7 and -3 lie outside the two vertexes, so those linedefs cannot be placed. The
// last one added has good vertexes but sidedefs 40 and -20, which the colour choice in Sectors
// mode must not follow.
TEST_F(MapViewTest, LineDefsNamingMissingVertexesAreLeftOut) {
  FixtureLevel l = OneLine(0, 0, 0);
  l.lineDefs.push_back(MakeLineDef(0, 7, 0, 0, 0, -1, -1));
  l.lineDefs.push_back(MakeLineDef(-3, 1, 0, 0, 0, -1, -1));
  l.lineDefs.push_back(MakeLineDef(0, 1, 0, 0, 0, 40, -20));
  InstallFixture(l);
  for (ObjectKind mode : {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::Sector}) {
    PaintMapView(mode, 0, false);
    // The colour differs from mode to mode, so whatever is not 0 counts as drawn.
    EXPECT_FALSE(PixelIs(Sx(30), Sy(50), 0)) << "the sound linedefs are drawn";
  }
}

// Things mode marks a thing with the radius and colour of its type; the other modes use a small
// cross of one size and colour for both types.
TEST_F(MapViewTest, ThingsInTheirColoursOrAsSmallCrosses) {
  FixtureLevel l;
  l.things = {MakeThing(-200, -100, 90, 1), MakeThing(200, -100, 0, 11)};
  InstallFixture(l);
  PaintMapView(ObjectKind::Thing, 0, false);
  for (const Thing& t : l.things) {
    int16_t r = ThingTypeRadius(t.type), colour = ThingTypeColour(t.type);
    EXPECT_TRUE(PixelIs(Sx(t.x - r), Sy(t.y), colour)) << t.type;
    EXPECT_TRUE(PixelIs(Sx(t.x), Sy(t.y + r), colour)) << t.type;
    EXPECT_TRUE(PixelIs(Sx(t.x + r / 2), Sy(t.y), colour)) << t.type;
    // The cross covers about 4 * r pixels and a thin circle about 5.7 * r, so neither of them
    // alone gets past 6 * r.
    EXPECT_GT(CountColour(Sx(t.x - r), Sy(t.y + r), Sx(t.x + r), Sy(t.y - r), colour), 6 * r) << "cross and circle";
  }
  // The expected colour is asked of ThingTypeColour again with the option set, so the test follows
  // the option instead of fixing a number.
  color2 = 1;
  PaintMapView(ObjectKind::Thing, 0, false);
  EXPECT_TRUE(PixelIs(Sx(200), Sy(-100), ThingTypeColour(11))) << "the deathmatch start with color2";
  for (ObjectKind mode : {ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::Sector}) {
    PaintMapView(mode, 0, false);
    EXPECT_TRUE(PixelIs(Sx(-207), Sy(-100), 7));
    EXPECT_TRUE(PixelIs(Sx(-200), Sy(-93), 7));
    // The two lines share their centre pixel: 15 + 15 - 1 = 29. The box reaches 20 pixels each
    // way, so arms that are too long raise the count.
    EXPECT_EQ(CountColour(Sx(-220), Sy(-80), Sx(-180), Sy(-120), 7), 29) << "a cross of two 15-pixel lines";
  }
}

// One mark at or near a limit of the signed 16-bit map range. The mode decides whether a thing
// gets its full mark or the small cross.
struct EdgeCase {
  const char* what;
  ObjectKind mode;
  bool vertex;  // a vertex, else a thing of type 1
  int x, y;
};

TEST_F(MapViewTest, CrossesAtTheEdgeOfTheMapStayWhole) {
  // Zoomed out far enough to see both edges of the 16-bit map, a mark whose
  // arm would pass an edge stops there instead of wrapping round to the other
  // edge, which would draw a line across the whole screen.
  const EdgeCase cases[] = {
      {"vertex at the east edge", ObjectKind::Vertex, true, 32767, 0},
      {"vertex at the west edge", ObjectKind::Vertex, true, -32768, 40},
      {"vertex at the north-east corner", ObjectKind::Vertex, true, 32765, 32766},
      {"vertex in the south", ObjectKind::Vertex, true, 100, -32766},
      {"thing at the east edge", ObjectKind::Thing, false, 32767, 10},
      {"thing at the south edge", ObjectKind::Thing, false, 0, -32768},
      {"small thing cross at the west edge", ObjectKind::LineDef, false, -32765, 0},
      {"small thing cross at the north edge", ObjectKind::Sector, false, 5, 32767},
  };
  // With the view at (0, -1) no map point is 32,768 units from the view origin,
  // where the view itself wraps round.
  ViewScale = 1.0f / 128;
  ViewOriginX = 0;
  ViewOriginY = -1;
  for (const EdgeCase& c : cases) {
    FixtureLevel l;
    if (c.vertex)
      l.vertexes = {{(int16_t)c.x, (int16_t)c.y}};
    else
      l.things = {MakeThing(c.x, c.y, 0, 1)};
    InstallFixture(l);
    PaintMapView(c.mode, 0, false);
    int16_t colour = c.vertex ? 90 : c.mode == ObjectKind::Thing ? ThingTypeColour(1) : 7;
    int sx = Sx(c.x), sy = Sy(c.y);
    // At 1/128 an arm of 7 map units is a small fraction of a pixel, so a correct mark fits into
    // this 5 by 5 box.
    int near = CountColour(sx - 2, sy - 2, sx + 2, sy + 2, colour);
    // The rows of the menu and info bars are left out because their panels use colour 7, the same
    // as the small thing crosses.
    int all = CountColour(0, 17, ScreenRight, ScreenBottom - 12, colour);
    // The map's edges lie 256 pixels from the view origin here. That is inside half the screen's
    // width but outside half its height, so marks at the north and south edges are off the screen
    // and only the check for stray pixels applies to them.
    if (sx >= 0 && sx <= ScreenRight && sy > 17 && sy < ScreenBottom - 12) {
      EXPECT_GT(near, 0) << c.what;
    }
    EXPECT_EQ(all, near) << c.what << ": nothing drawn away from the mark";
  }
}

// Checks the grid from the screen's side, pixel by pixel along one row and one column, so a
// missing line fails as surely as an extra one.
TEST_F(MapViewTest, GridThroughMultiplesOfTheStep) {
  InstallFixture(FixtureLevel());
  const struct {
    float scale;
    int16_t ox, oy, grid;
  } views[] = {{1.0f, 0, 0, 64}, {1.0f, 37, -45, 64}, {0.5f, -1000, 300, 128}, {2.0f, 5, 5, 8}};
  for (const auto& v : views) {
    ViewScale = v.scale;
    ViewOriginX = v.ox;
    ViewOriginY = v.oy;
    PaintMapView(ObjectKind::Thing, v.grid, true);
    // The row must not lie on a horizontal grid line, or all its pixels would be set. In the first
    // view it is map y 139, between the lines at 128 and 192.
    int my = 100;  // a screen row between the bars
    int lines = 0;
    for (int sx = 0; sx <= ScreenRight; sx++) {
      bool shown = PixelIs(sx, my, 192);
      int16_t x = MapXOf((int16_t)sx);
      // At scale 2 two neighbouring columns can give the same map x. The way back through Sx keeps
      // only the column where the line is drawn.
      bool multiple = x % v.grid == 0 && Sx(x) == sx;
      if (multiple) lines++;
      EXPECT_EQ(shown, multiple) << "screen x " << sx << " map x " << x << " scale " << v.scale;
    }
    // Keeps the comparison from passing on a row without lines: 639 / 64 - 1 is just under 9, so
    // the first view needs at least nine.
    EXPECT_GE(lines, ScreenRight / (v.grid * v.scale) - 1);
    // The remainder takes the sign of the origin, so this works for negative ones too: -1000 % 128
    // is -104, which gives map x -832, halfway between the lines at -896 and -768.
    int mx = Sx(v.ox - v.ox % v.grid + v.grid / 2);  // a screen column between two grid lines
    for (int sy = 17; sy < ScreenBottom - 11; sy++) {
      int16_t y = MapYOf((int16_t)sy);
      bool multiple = y % v.grid == 0 && Sy(y) == sy;
      EXPECT_EQ(PixelIs(mx, sy, 192), multiple) << "screen y " << sy << " map y " << y;
    }
  }
  // Through 0 and negative multiples.
  ViewScale = 1.0f;
  ViewOriginX = ViewOriginY = 0;
  PaintMapView(ObjectKind::Thing, 64, true);
  for (int x : {-256, -64, 0, 64, 256}) EXPECT_TRUE(PixelIs(Sx(x), Sy(10), 192)) << x;
  for (int y : {-192, -64, 0, 64, 192}) EXPECT_TRUE(PixelIs(Sx(10), Sy(y), 192)) << y;
  // No grid unless shown, and none of step 0.
  PaintMapView(ObjectKind::Thing, 64, false);
  EXPECT_EQ(CountColour(0, 17, ScreenRight, ScreenBottom - 12, 192), 0);
  PaintMapView(ObjectKind::Thing, 0, true);
  EXPECT_EQ(CountColour(0, 17, ScreenRight, ScreenBottom - 12, 192), 0);
}

TEST_F(MapViewTest, GridFarOutStopsAtTheEdgeOfTheMap) {
  InstallFixture(FixtureLevel());
  ViewScale = 1.0f / 21;
  ViewOriginX = 32000;
  ViewOriginY = -32000;
  PaintMapView(ObjectKind::Thing, 128, true);
  EXPECT_GT(CountColour(0, 17, ScreenRight, ScreenBottom - 12, 192), 0);
  // Past the map's edge (x above 32767, y below -32768) no grid line is drawn.
  EXPECT_EQ(CountColour(Sx(32767) + 1, 17, ScreenRight, ScreenBottom - 12, 192), 0);
  EXPECT_EQ(CountColour(0, Sy(-32768) + 1, ScreenRight, ScreenBottom - 12, 192), 0);
}

TEST_F(MapViewTest, AGridFinerThanFourPixelsIsNotDrawnButNamed) {
  InstallFixture(FixtureLevel());
  ViewOriginX = ViewOriginY = 0;
  struct {
    float scale;
    int16_t grid;
    bool drawn;
  } const cases[] = {{1.0f / 8, 8, false}, {1.0f / 8, 16, false}, {1.0f / 8, 32, true},
                     {1.0f / 2, 8, true},  {1.0f / 3, 8, false},  {1.0f / 21, 64, false}};
  for (const auto& c : cases) {
    ViewScale = c.scale;
    PaintMapView(ObjectKind::Thing, c.grid, true);
    EXPECT_EQ(CountColour(0, 17, ScreenRight, ScreenBottom - 12, 192) > 0, c.drawn) << c.grid << " at " << c.scale;
    char text[40];
    snprintf(text, sizeof text, "Scale: 1/%d  Grid: %d", (int)(1.0f / c.scale + 0.5f), c.grid);
    EXPECT_TRUE(TextShownAt(ScreenRight - 176, ScreenBottom - 8, text, 0)) << text;
  }
}

// Characters are 8 pixels wide. "File" and two spaces take 48 pixels, which puts the E of "Edit"
// at 20 + 48 = 68, while column 28 belongs to the i of "File" and must have no underline.
TEST_F(MapViewTest, MenuBar) {
  InstallFixture(FixtureLevel());
  PaintMapView(ObjectKind::Thing, 0, false);
  EXPECT_TRUE(TextShownAt(20, 4, "File  Edit  Search  Modes  Misc  Objects  Check", 15));
  EXPECT_TRUE(PixelIs(20, 13, 15)) << "the initial F underlined";
  EXPECT_TRUE(PixelIs(68, 13, 15)) << "the initial E underlined";
  EXPECT_FALSE(PixelIs(28, 13, 15));
  EXPECT_TRUE(TextShownAt(ScreenRight - 45, 4, "Help", 15));
  EXPECT_TRUE(PixelIs(ScreenRight - 45, 13, 15));
  EXPECT_TRUE(PixelIs(5, 8, 7)) << "the raised panel";
}

// One state of the editor and the two texts the info bar must show for it. The left one ends in *
// for a modified level and in # once the geometry changed, whether or not the other flag is set.
struct InfoCase {
  const char* what;
  ObjectKind mode;
  bool modified, geometry;
  float scale;
  int16_t grid;
  const char* left;
  const char* right;
};

TEST_F(MapViewTest, InfoBarTexts) {
  const InfoCase cases[] = {
      {"unchanged", ObjectKind::Thing, false, false, 0.125f, 0, "Editing Things on E1M1", "Scale: 1/8  Grid: 0"},
      {"changed", ObjectKind::Thing, true, false, 2.0f, 0, "Editing Things on E1M1 *", "Scale: 2/1  Grid: 0"},
      {"geometry changed", ObjectKind::Vertex, true, true, 1.0f, 64, "Editing Vertices on E1M1 *#",
       "Scale: 1/1  Grid: 64"},
      {"both marks in the long mode name", ObjectKind::LineDef, true, true, 1.0f, 8,
       "Editing LineDefs & SideDefs on E1M1*#", "Scale: 1/1  Grid: 8"},
      {"geometry only", ObjectKind::Sector, false, true, 1.0f / 3, 128, "Editing Sectors on E1M1 #",
       "Scale: 1/3  Grid: 128"},
      {"LineDefs", ObjectKind::LineDef, false, false, 4.0f, 8, "Editing LineDefs & SideDefs on E1M1",
       "Scale: 4/1  Grid: 8"},
  };
  InstallFixture(FixtureLevel());
  // A free memory figure of six digits, as short as the layout expects it.
  SetHeapBudget(HeapUsedBytes() + 400000);
  for (const InfoCase& c : cases) {
    LevelModified = c.modified;
    GeometryModified = c.geometry;
    ViewScale = c.scale;
    PaintMapView(c.mode, c.grid, false);
    int y = ScreenBottom - 8;
    EXPECT_TRUE(PixelIs(2, ScreenBottom - 5, 7)) << c.what << ": the raised panel";
    EXPECT_TRUE(TextShownAt(5, y, c.left, 0)) << c.what;
    EXPECT_TRUE(TextShownAt(ScreenRight - 176, y, c.right, 0)) << c.what;
  }
  SetHeapBudget(uint64_t(1) << 30);
}

// The name must come from the marker entry behind LevelEntry; a level other than the default E1M1
// shows that it is not fixed text.
TEST_F(MapViewTest, InfoBarNamesTheLevel) {
  InstallFixture(FixtureLevel(), "E3M9");
  PaintMapView(ObjectKind::Thing, 0, false);
  EXPECT_TRUE(TextShownAt(5, ScreenBottom - 8, "Editing Things on E3M9", 0));
}

// The figure is in colour 0 from 50000 bytes up, 192 from 20000 to 49999 and 12 below that. The
// cases stand on both sides of both limits.
TEST_F(MapViewTest, FreeMemoryFigureAndItsColour) {
  InstallFixture(FixtureLevel());
  const struct {
    uint32_t free;
    int16_t colour;
  } cases[] = {{60000, 0}, {50000, 0}, {49999, 192}, {30000, 192}, {20000, 192}, {19999, 12}, {10000, 12}};
  for (ObjectKind mode : {ObjectKind::Thing, ObjectKind::LineDef}) {
    for (const auto& c : cases) {
      SetHeapBudget(HeapUsedBytes() + c.free);
      PaintMapView(mode, 0, false);
      // Read while the tight budget still holds. A block that painting left allocated would make
      // this smaller than c.free.
      uint32_t shown = HeapFreeBytes();
      SetHeapBudget(uint64_t(1) << 30);
      EXPECT_EQ(shown, c.free);
      std::string text = "Free mem: " + std::to_string(c.free);
      // In LineDefs mode the left text has 35 characters and ends at 5 + 280 = 285, beyond
      // ScreenMidX - 50 = 269, so the figure stands 40 pixels further right.
      int x = mode == ObjectKind::LineDef ? ScreenMidX - 10 : ScreenMidX - 50;
      EXPECT_TRUE(TextShownAt(x, ScreenBottom - 8, text.c_str(), c.colour)) << text;
    }
  }
}

// A figure of nine digits (the heap's default budget) in LineDefs mode after a change of the
// geometry: it moves left, but stays one blank after the level's name and its marks; where it
// would then come closer than one blank to the scale (on E1M1, and more so on MAP01), it is given
// in K. A figure of eight digits fits as it is.
TEST_F(MapViewTest, ALongFreeMemoryFigureKeepsClearOfTheLevelsName) {
  const struct {
    const char* level;
    uint32_t free;
    bool inK;
  } cases[] = {{"E1M1", 268000000, true}, {"MAP01", 268000000, true}, {"E1M1", 26800000, false}};
  for (const auto& c : cases) {
    InstallFixture(FixtureLevel(), c.level);
    ViewScale = 1.0f;
    LevelModified = GeometryModified = true;
    std::string name = std::string("Editing LineDefs & SideDefs on ") + c.level + "*#";
    SetHeapBudget(HeapUsedBytes() + c.free);
    PaintMapView(ObjectKind::LineDef, 0, false);
    uint32_t shown = HeapFreeBytes();
    SetHeapBudget(uint64_t(1) << 30);
    std::string text = "Free mem: " + (c.inK ? std::to_string(shown / 1024) + "K" : std::to_string(shown));
    int at = 5 + 8 * (int)name.size() + 8;
    EXPECT_LE(at + 8 * (int)text.size(), ScreenRight - 176 - 8) << text;
    // Each look paints over the screen's corner: the screen is painted afresh for the next.
    EXPECT_TRUE(TextShownAt(at, ScreenBottom - 8, text.c_str(), 0)) << text;
    PaintMapView(ObjectKind::LineDef, 0, false);
    EXPECT_TRUE(TextShownAt(5, ScreenBottom - 8, name.c_str(), 0)) << name;
    PaintMapView(ObjectKind::LineDef, 0, false);
    EXPECT_TRUE(TextShownAt(ScreenRight - 176, ScreenBottom - 8, "Scale: 1/1  Grid: 0", 0)) << name;
  }
  LevelModified = GeometryModified = false;
}

// A note (what a copy took, what a search found) keeps clear of the scale: a short one stands
// where the free memory would, a longer one moves left up to one blank after the level's name,
// and one too long for that takes the name's place.
TEST_F(MapViewTest, InfoBarNotesKeepClearOfTheScale) {
  const struct {
    const char* note;
    int x;
    bool nameShown;
  } cases[] = {{"Copied: 1 Thing", ScreenMidX - 50, true},
               {"Copied: 1 Sector, 4 LineDefs", ScreenRight - 176 - 16 - 8 * 28, true},
               {"Copied: 1 Sector, 22 LineDefs, 22 Vertices", 5, false}};
  InstallFixture(FixtureLevel());
  ViewScale = 1.0f;
  // Each look paints its pattern over the screen's corner: the info bar is painted afresh for each.
  auto shown = [](int x, const char* text) {
    PaintMapView(ObjectKind::Sector, 0, false);
    return TextShownAt(x, ScreenBottom - 8, text, 0);
  };
  for (const auto& c : cases) {
    SetInfoBarNote(c.note);
    EXPECT_TRUE(shown(c.x, c.note)) << c.note;
    EXPECT_EQ(shown(5, "Editing Sectors on E1M1"), c.nameShown) << c.note;
    EXPECT_TRUE(shown(ScreenRight - 176, "Scale: 1/1  Grid: 0")) << c.note;
  }
  SetInfoBarNote(nullptr);
}

TEST_F(MapViewTest, WithoutTheInfoBarTheMapReachesTheBottom) {
  FixtureLevel l;
  l.vertexes = {{-100, -235}, {100, -235}};  // screen row 474
  l.lineDefs = {MakeLineDef(0, 1, 0, 0, 0, -1, -1)};
  InstallFixture(l);
  // Row 474 is among the rows the info bar takes up, so the same linedef tells both settings
  // apart: visible without the bar, covered with it.
  infobar = 0;
  PaintMapView(ObjectKind::LineDef, 0, false);
  EXPECT_TRUE(PixelIs(Sx(0), Sy(-235), 102));
  EXPECT_EQ(CountColour(0, ScreenBottom - 11, ScreenRight, ScreenBottom, 7), 0) << "no panel";
  infobar = 1;
  PaintMapView(ObjectKind::LineDef, 0, false);
  EXPECT_EQ(CountColour(0, Sy(-235), ScreenRight, Sy(-235), 102), 0) << "the info bar covers it";
}

// The help waits for a key, which the empty script of the base SetUp cannot supply, so these tests
// go through Show.
class KeyHelpTest : public MapViewTest {
 protected:
  // Shows the help and leaves it with one key.
  void Show(ObjectKind mode, int16_t grid) {
    // A script is given when the headless screen starts, so it has to be stopped and started
    // again. Settings such as ViewScale and swapbuttons are made before Show and must survive
    // this.
    StopHeadless();
    StartHeadless("key x\n");
    ShowKeyHelp(mode, grid);
    EXPECT_EQ(ScriptActionsLeft(), 0) << "one key read";
  }
};

TEST_F(KeyHelpTest, LaidOutForTheMode) {
  ViewScale = 0.25f;
  Show(ObjectKind::Sector, 32);
  EXPECT_TRUE(PixelIs(300, 60, 7)) << "the box";
  EXPECT_TRUE(TextShownAt(237, 70, "Quarvel", 11));
  // The title is centred by moving it half a character, 4 pixels, to the left for each letter of
  // the name: "Sectors" has 7, so it starts at 269 - 28 = 241.
  EXPECT_TRUE(TextShownAt(269 - 4 * 7, 82, "- Sectors Editor -", 11));
  EXPECT_TRUE(TextShownAt(147, 110, "Use the mouse or the cursor keys to move", 0));
  EXPECT_TRUE(TextShownAt(147, 130, "reaches the edge of the screen.", 0));
  EXPECT_TRUE(TextShownAt(147, 150, "Other useful keys are:", 0));
  EXPECT_TRUE(TextShownAt(147, 165, "Q     - Quit, saving changes", 0));
  // The help gives the scale as its reciprocal, so 0.25 reads as 4.
  EXPECT_TRUE(TextShownAt(147, 205, "+/-   - Change the map scale (current: 4)", 0));
  EXPECT_TRUE(TextShownAt(147, 215, "G     - Change the grid scale (cur.: 32)", 0));
  EXPECT_TRUE(TextShownAt(147, 265, "C     - Clear all marks and redraw map", 0));
  EXPECT_TRUE(TextShownAt(147, 295, "Enter - Edit the current/selected object(s)", 0));
  EXPECT_TRUE(TextShownAt(147, 315, "Mouse buttons:", 0));
  EXPECT_TRUE(TextShownAt(147, 330, "Left  - Mark/unmark the current object", 0));
  EXPECT_TRUE(TextShownAt(147, 340, "Middle- Edit the current/selected object(s)", 0));
  EXPECT_TRUE(TextShownAt(147, 350, "Right - Drag the current/selected object(s)", 0));
  EXPECT_TRUE(TextShownAt(147, 370, "Please read QUARV.TXT for more information", 0));
  EXPECT_TRUE(TextShownAt(147, 390, "Press any key to return to the editor...", 14));
}

// The line at row 265 depends on the mode: drag mode for Things and Vertexes, clearing the marks
// for LineDefs and Sectors.
TEST_F(KeyHelpTest, DragOrClearLineAndButtons) {
  const struct {
    ObjectKind mode;
    const char* name;
    const char* line;
  } cases[] = {{ObjectKind::Thing, "Things", "D     - Toggle drag mode"},
               {ObjectKind::Vertex, "Vertices", "D     - Toggle drag mode"},
               {ObjectKind::LineDef, "LineDefs & SideDefs", "C     - Clear all marks and redraw map"},
               {ObjectKind::Sector, "Sectors", "C     - Clear all marks and redraw map"}};
  for (const auto& c : cases) {
    Show(c.mode, 0);
    EXPECT_TRUE(TextShownAt(147, 265, c.line, 0)) << c.name;
    std::string title = std::string("- ") + c.name + " Editor -";
    EXPECT_TRUE(TextShownAt(269 - 4 * (int)strlen(c.name), 82, title.c_str(), 11)) << c.name;
  }
  // With swapbuttons set, editing moves to the Left line and marking to the Middle line.
  swapbuttons = 1;
  // The reciprocal is shown as a whole number, so above scale 1 it gets coarse: 1 / 2.0 = 0.5
  // shows as 1 and 1 / 4.0 = 0.25 as 0.
  ViewScale = 2.0f;
  Show(ObjectKind::Thing, 0);
  EXPECT_TRUE(TextShownAt(147, 330, "Left  - Edit the current/selected object(s)", 0));
  EXPECT_TRUE(TextShownAt(147, 340, "Middle- Mark/unmark the current object.", 0));
  EXPECT_TRUE(TextShownAt(147, 205, "+/-   - Change the map scale (current: 1)", 0));
  ViewScale = 4.0f;
  Show(ObjectKind::Thing, 0);
  EXPECT_TRUE(TextShownAt(147, 205, "+/-   - Change the map scale (current: 0)", 0));
}

// No pixels are compared; the test asks only that each picture can be written, and the pictures
// are there to be looked at. It has no fixture class, so it starts and stops the headless screen
// itself.
TEST(MapViewSnapshots, FreedoomLevelsInEveryMode) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  StartHeadless("");
  const struct {
    ObjectKind mode;
    const char* name;
  } modes[] = {{ObjectKind::Thing, "things"},
               {ObjectKind::LineDef, "linedefs"},
               {ObjectKind::Vertex, "vertexes"},
               {ObjectKind::Sector, "sectors"}};
  for (const char* level : {"E1M1", "E1M5"}) {
    ASSERT_TRUE(InstallFreedoomLevel(level));
    for (const auto& m : modes) {
      // Comes after the level is installed, because the centre is worked out from that level's
      // bounds.
      ViewWholeLevel(m.mode == ObjectKind::Vertex ? 0.25f : 1.0f / 6);
      PaintMapView(m.mode, 128, m.mode == ObjectKind::LineDef);
      // Painted after the map view, because a repaint of the view replaces what was drawn over the
      // map before.
      PaintObjectPanel(m.mode, 10);
      std::string file = SnapshotDir() + "/" + level + "-" + m.name + ".png";
      EXPECT_TRUE(DisplayWriteSnapshot(file.c_str())) << file;
    }
  }
  RemoveLevel();
  StopHeadless();
}

}  // namespace
