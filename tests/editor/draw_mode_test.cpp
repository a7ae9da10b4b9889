// The drawing mode in process on Freedoom's E1M1, around the start room
// (the view at scale 1/2 on map point (-160, 320)): what the next point
// snaps to and how the target is marked before the click, the keys that
// place, take back, end and drop points, and the wheel and the middle
// button moving the view in the event loop.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <tuple>

#include "base/options.h"
#include "editor/draw_mode.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/mapview.h"
#include "editor/undo.h"
#include "level/level.h"
#include "platform/keyboard.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/program.h"

namespace {

constexpr int OriginX = -160, OriginY = 320;

// The screen pixel of a map point at scale 1/2.
int Sx(int x) { return ScreenMidX + (x - OriginX) / 2; }
int Sy(int y) { return ScreenMidY - (y - OriginY) / 2; }

class DrawMode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP();
    dialogtest::StartHeadless("", true);
    started = true;
    LoadLevel(1, 1);
    ResetEditorState(1, 1);
    StartUndoHistory();
    ViewScale = 0.5f;
    ViewOriginX = OriginX;
    ViewOriginY = OriginY;
    EnterDrawingMode();
  }
  void TearDown() override {
    if (!started) return;
    LeaveDrawingMode();
    EndUndoHistory();
    KeyboardSetHeldFlags(0);
    KeyboardSetScrollLock(false);
    GridStep = 0;
    dialogtest::StopHeadless();
    FreeLevel();
  }
  // The pointer on a map point, moved by a few pixels.
  void PointAt(int x, int y, int dx = 0, int dy = 0) {
    CursorX = (int16_t)(Sx(x) + dx);
    CursorY = (int16_t)(Sy(y) + dy);
  }
  // Runs a key of the drawing mode as the editor's dispatcher would.
  bool Key(uint16_t key, uint16_t shift = 0) {
    char ch = (key & 0xFF) >= 32 && (key & 0xFF) < 127 ? (char)toupper(key & 0xFF) : 0;
    return RunDrawingCommand(key, shift, ch);
  }
  // A point placed where the pointer snaps to at a map point.
  void Place(int x, int y, uint16_t shift = 0) {
    PointAt(x, y);
    Key('m', shift);
  }
  // The linedef between two map points in either direction, -1 none.
  static int LineBetween(int x0, int y0, int x1, int y1) {
    for (int n = 0; n < LineDefCount; n++) {
      const Vertex& a = LevelVertexes[LevelLineDefs[n].startVertex];
      const Vertex& b = LevelVertexes[LevelLineDefs[n].endVertex];
      if ((a.x == x0 && a.y == y0 && b.x == x1 && b.y == y1) || (a.x == x1 && a.y == y1 && b.x == x0 && b.y == y0))
        return n;
    }
    return -1;
  }
  // The vertex at a map point, -1 none.
  static int VertexAt(int x, int y) {
    for (int v = 0; v < VertexCount; v++)
      if (LevelVertexes[v].x == x && LevelVertexes[v].y == y) return v;
    return -1;
  }
  // Draws the map, the drawing and its panel.
  static void Paint() {
    PaintMapView(ActiveMode, GridStep, GridVisible);
    PaintDrawing();
    PaintDrawingPanel();
  }
  static int PanelTop() { return ScreenBottom - 60 - (infobar ? 13 : 0); }
  bool started = false;
};

TEST_F(DrawMode, TheNextPointSnapsToWhatIsNearAndTheTargetIsShownBeforeTheClick) {
  int corner = VertexAt(-128, 448);
  ASSERT_GE(corner, 0);
  // The start room's west wall, a linedef along x -192 past y 300.
  int wall = -1;
  for (int n = 0; n < LineDefCount && wall < 0; n++) {
    const Vertex& a = LevelVertexes[LevelLineDefs[n].startVertex];
    const Vertex& b = LevelVertexes[LevelLineDefs[n].endVertex];
    if (a.x == -192 && b.x == -192 && (a.y - 300) * (b.y - 300) < 0) wall = n;
  }
  ASSERT_GE(wall, 0);
  char vertexName[32], wallName[32];
  snprintf(vertexName, sizeof vertexName, "Vertex #%d", corner);
  snprintf(wallName, sizeof wallName, "LineDef #%d", wall);
  struct Case {
    const char* what;
    int x, y, dx, dy;  // the pointer: a map point and pixels beside it
    int16_t grid;
    uint16_t shift;
    int snapX, snapY;
    const char* target;
    bool square, thickLine;  // how the target is marked
  } const cases[] = {
      {"a vertex 4 pixels away", -128, 448, 3, -3, 0, 0, -128, 448, vertexName, true, false},
      {"a vertex before the grid", -128, 448, -4, 0, 64, 0, -128, 448, vertexName, true, false},
      {"a vertex 7 pixels away is too far", -128, 448, 0, -7, 0, 0, -128, 462, "nothing", false, false},
      {"onto a linedef 3 pixels away", -192, 300, 3, 0, 0, 0, -192, 300, wallName, false, true},
      {"the grid in the void", -446, 190, 0, 0, 64, 0, -448, 192, "the grid", false, false},
      {"a grid point rounds halves up", -416, 160, 0, 0, 64, 0, -384, 192, "the grid", false, false},
      {"Shift places freely on the grid", -446, 190, 0, 0, 64, ShiftLeft, -446, 190, "nothing", false, false},
      {"Shift places freely by a vertex", -128, 448, 3, 0, 0, ShiftRight, -122, 448, "nothing", false, false},
  };
  for (const Case& c : cases) {
    GridStep = c.grid;
    KeyboardSetHeldFlags(c.shift);
    PointAt(c.x, c.y, c.dx, c.dy);
    DrawingStep();
    Paint();
    char point[40], target[40];
    snprintf(point, sizeof point, "Next point:  (%d, %d)", c.snapX, c.snapY);
    snprintf(target, sizeof target, "Snapped to:  %s", c.target);
    EXPECT_TRUE(dialogtest::TextShownAt(5, PanelTop() + 20, point, 0)) << c.what << ": " << point;
    EXPECT_TRUE(dialogtest::TextShownAt(5, PanelTop() + 30, target, 0)) << c.what << ": " << target;
    int sx = Sx(c.snapX), sy = Sy(c.snapY);
    // A square of light red round a vertex; the linedef drawn three pixels wide.
    EXPECT_EQ(dialogtest::CountColour(sx - 5, sy - 5, sx + 5, sy - 5, 12) == 11, c.square) << c.what;
    EXPECT_EQ(dialogtest::CountColour(sx - 1, sy - 20, sx + 1, sy - 20, 12) == 3, c.thickLine) << c.what;
    // The point itself: a small white cross.
    EXPECT_TRUE(dialogtest::PixelIs(sx - 3, sy, 15)) << c.what;
  }
  // A point of the drawing itself, the first one first.
  GridStep = 64;
  KeyboardSetHeldFlags(0);
  Place(-448, 192);
  Place(-448, 320);
  Place(-320, 320);
  for (auto [x, y, dx, text] : {std::tuple{-448, 192, 4, "the first point"}, {-320, 320, -5, "point 3"}}) {
    PointAt(x, y, dx, 0);
    DrawingStep();
    Paint();
    EXPECT_TRUE(dialogtest::TextShownAt(5, PanelTop() + 30, (std::string("Snapped to:  ") + text).c_str(), 0)) << text;
  }
  EXPECT_TRUE(dialogtest::TextShownAt(5, PanelTop() + 5, "Drawing (3 points)", 14));
  EXPECT_EQ(dialogtest::BeepCount(), 0);
}

TEST_F(DrawMode, BackspaceEnterEscAndAKeepOrDropThePoints) {
  int16_t lines = LineDefCount, sides = SideDefCount, sectors = SectorCount, vertexes = VertexCount;
  // Three points in the void, the last taken back: Enter makes one line, with no sides.
  Place(-448, 192);
  Place(-448, 320);
  Place(-320, 320);
  EXPECT_TRUE(Key(KeyBackspace));
  EXPECT_EQ(DrawingPointCount(), 2);
  EXPECT_TRUE(Key(KeyEnter));
  EXPECT_EQ(DrawingPointCount(), 0);
  EXPECT_TRUE(DrawingMode);
  EXPECT_EQ(LineDefCount, lines + 1);
  EXPECT_EQ(VertexCount, vertexes + 2);
  int n = LineBetween(-448, 192, -448, 320);
  ASSERT_GE(n, 0);
  EXPECT_EQ(LevelLineDefs[n].firstSideDef, -1);
  EXPECT_EQ(LevelLineDefs[n].secondSideDef, -1);
  EXPECT_EQ(LineBetween(-448, 320, -320, 320), -1);
  EXPECT_EQ(SideDefCount, sides);
  EXPECT_EQ(SectorCount, sectors);
  // Esc drops the drawing under way; the level stays as it is.
  Place(-448, 448);
  Place(-320, 448);
  EXPECT_TRUE(Key(KeyEsc));
  EXPECT_EQ(DrawingPointCount(), 0);
  EXPECT_TRUE(DrawingMode);
  EXPECT_EQ(LineDefCount, lines + 1);
  // Enter, Backspace and a point on the last one with nothing to finish or take back beep.
  EXPECT_TRUE(Key(KeyEnter));
  EXPECT_EQ(dialogtest::BeepCount(), 0) << "Enter without points drops nothing";
  EXPECT_TRUE(Key(KeyBackspace));
  EXPECT_EQ(dialogtest::BeepCount(), 1);
  Place(-448, 448);
  Place(-448, 448);
  EXPECT_EQ(dialogtest::BeepCount(), 2);
  EXPECT_EQ(DrawingPointCount(), 1);
  // Keys for marking, dragging and inserting beep; the editor's other keys are left to it.
  for (uint16_t key : {uint16_t('d'), uint16_t('o'), KeyIns, KeyDel, uint16_t('n')}) EXPECT_TRUE(Key(key));
  EXPECT_EQ(dialogtest::BeepCount(), 7);
  EXPECT_FALSE(Key('g'));
  EXPECT_FALSE(Key('+'));
  EXPECT_EQ(DrawingPointCount(), 1);
  // Undo drops the drawing under way (it is left to the editor to run).
  EXPECT_FALSE(Key(0x2C1A));
  EXPECT_EQ(DrawingPointCount(), 0);
  // Esc without points leaves the drawing mode; so does A, and a mode key (left to the editor).
  EXPECT_TRUE(Key(KeyEsc));
  EXPECT_FALSE(DrawingMode);
  for (uint16_t key : {uint16_t('a'), uint16_t('l'), KeyTab}) {
    EnterDrawingMode();
    Place(-448, 448);
    EXPECT_EQ(Key(key), key == 'a') << key;
    EXPECT_FALSE(DrawingMode) << key;
    EXPECT_EQ(DrawingPointCount(), 0) << key;
  }
  EXPECT_EQ(LineDefCount, lines + 1);
}

TEST_F(DrawMode, ClosingOnTheFirstPointFinishesTheDrawingAsOneNamedStep) {
  EndUndoStep();
  int16_t sectors = SectorCount;
  Place(-448, 192);
  Place(-448, 320);
  Place(-320, 320);
  Place(-320, 192);
  EXPECT_EQ(SectorCount, sectors) << "nothing is made before the shape closes";
  PointAt(-448, 192, 3, 2);  // near enough to snap to the first point
  Key('m');
  EXPECT_EQ(DrawingPointCount(), 0);
  EXPECT_EQ(SectorCount, sectors + 1);
  EndUndoStep();
  UndoCommand();
  EXPECT_STREQ(UndoInfoText(), "Undone: Draw 4 LineDefs and 1 Sector");
  EXPECT_EQ(SectorCount, sectors);
}

TEST_F(DrawMode, AShapeClosesOnTheLinesItBeganOnOnlyOnceItHasLeftThem) {
  int16_t sectors = SectorCount, lines = LineDefCount;
  // Along the start room's west wall: nothing is closed, the drawing goes on.
  Place(-192, 200);
  Place(-192, 400);
  EXPECT_EQ(DrawingPointCount(), 2);
  EXPECT_EQ(LineDefCount, lines);
  Key(KeyBackspace);
  // Away from the wall and back onto it: the part of the room between closes.
  Place(-160, 200);
  Place(-160, 400);
  EXPECT_EQ(DrawingPointCount(), 3);
  Place(-192, 400);
  EXPECT_EQ(DrawingPointCount(), 0);
  EXPECT_EQ(SectorCount, sectors + 1);
  int n = LineBetween(-160, 200, -160, 400);
  ASSERT_GE(n, 0);
  EXPECT_EQ(LevelLineDefs[n].flags & 4, 4) << "two-sided";
  EXPECT_EQ(dialogtest::BeepCount(), 0);
}

TEST_F(DrawMode, F1ShowsTheKeysOfTheDrawingMode) {
  dialogtest::StopHeadless();
  dialogtest::StartHeadless("key Esc\n", true);
  Place(-448, 192);
  EXPECT_TRUE(Key(KeyF1));
  EXPECT_TRUE(dialogtest::TextShownAt(275, 82, "- Drawing -", 11));
  EXPECT_TRUE(dialogtest::TextShownAt(147, 165, "Left  - Place a point (Shift: no snapping)", 0));
  EXPECT_TRUE(dialogtest::TextShownAt(147, 390, "Press any key to return to the editor...", 14));
  EXPECT_EQ(DrawingPointCount(), 1) << "the drawing goes on after the help";
  EXPECT_TRUE(DrawingMode);
}

// The event loop: the wheel zooms about the pointer through the scales of + and -, and the map
// follows the pointer while the middle button or the space bar is held.
TEST_F(DrawMode, TheWheelZoomsAboutThePointerAndTheMapFollowsAHeldButtonOrSpaceBar) {
  LeaveDrawingMode();
  EndUndoHistory();
  dialogtest::StopHeadless();
  FreeLevel();
  int16_t savedZoom = zoom;
  zoom = 8;
  struct Case {
    const char* what;
    std::string script;
    float scale;  // afterwards
    int mapX, mapY, atX, atY;  // the map point under a screen pixel afterwards
  };
  // At the start the level's centre (1424, 736) is under the screen's centre at scale 1/8.
  const Case cases[] = {
      {"one click in", "mouse 100 100\nwheel up\n", 1.0f / 7, 1424 - 219 * 8, 736 + 139 * 8, 100, 100},
      {"two clicks out", "mouse 500 400\nwheel down 2\n", 1.0f / 10, 1424 + 181 * 8, 736 - 161 * 8, 500, 400},
      {"in no further than 4/1", "mouse 319 239\nwheel up 40\n", 4.0f, 1424, 736, 319, 239},
      {"out no further than 1/21", "mouse 319 239\nwheel down 40\n", 1.0f / 21, 1424, 736, 319, 239},
      {"dragged with the middle button", "mouse 200 300 middle\nmouse 300 250 middle\nmouse 300 250\n", 1.0f / 8,
       1424 + (200 - 319) * 8, 736 - (300 - 239) * 8, 300, 250},
      {"dragged with the space bar", "mouse 200 300 space\nmouse 250 200 space\nmouse 250 200\n", 1.0f / 8,
       1424 + (200 - 319) * 8, 736 - (300 - 239) * 8, 250, 200},
      {"while drawing", "key a\nmouse 200 300 middle\nmouse 300 250 middle\nmouse 300 250\nwheel up\nkey a\n",
       1.0f / 7, 1424 + (200 - 319) * 8, 736 - (300 - 239) * 8, 300, 250},
  };
  for (const Case& c : cases) {
    dialogtest::StartHeadless("scrolllock on\n" + c.script + "key Esc\n", true);
    LoadLevel(1, 1);
    RunEditor(1, 1);
    EXPECT_FLOAT_EQ(ViewScale, c.scale) << c.what;
    // Within a pixel's worth of map units.
    float unit = 1 / ViewScale + 1;
    EXPECT_NEAR(ViewOriginX + (c.atX - ScreenMidX) / ViewScale, c.mapX, unit) << c.what;
    EXPECT_NEAR(ViewOriginY + (ScreenMidY - c.atY) / ViewScale, c.mapY, unit) << c.what;
    EXPECT_EQ(dialogtest::BeepCount(), 0) << c.what;
    EXPECT_FALSE(LevelModified) << c.what << ": a middle-button drag is no edit";
    dialogtest::StopHeadless();
    FreeLevel();
  }
  zoom = savedZoom;
  started = false;
}

}  // namespace
