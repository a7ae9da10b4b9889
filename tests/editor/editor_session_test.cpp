// The event loop driven by input scripts on Freedoom's E1M1, in process:
// what a level designer does with mouse and keyboard, checked on the level
// arrays and the view when the editor has been left.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogs_support.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/window_title.h"
#include "platform/bytes.h"
#include "platform/display.h"
#include "wad/wadfile.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "objects/lookup.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "base/options.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP();
    MoveStep = 20;
    savedExpert = expert;
    savedZoom = zoom;
  }
  void TearDown() override {
    expert = savedExpert;
    zoom = savedZoom;
    if (started) dialogtest::StopHeadless();
    FreeLevel();
    KeyboardSetScrollLock(false);
  }
  // Loads E1M1 and runs the editor on it with the script.
  void Run(const std::string& script, bool mouse = true) {
    dialogtest::StartHeadless(script, mouse);
    started = true;
    LoadLevel(1, 1);
    RunEditor(1, 1);
  }
  // The start of the view: the level's centre at scale 1/8.
  void StartView(int16_t* x, int16_t* y) {
    dialogtest::StartHeadless("", true);
    LoadLevel(1, 1);
    *x = (int16_t)((int16_t)(LevelMinX + LevelMaxX) / 2);
    *y = (int16_t)((int16_t)(LevelMinY + LevelMaxY) / 2);
    dialogtest::StopHeadless();
    FreeLevel();
  }
  int Beeps() { return dialogtest::BeepCount(); }
  bool started = false;
  int16_t savedExpert = 0, savedZoom = 8;
};

// Jumps to object n of the current mode: the pointer is then on it at the screen centre.
std::string JumpTo(int n) { return "key j\ntype " + std::to_string(n) + "\nkey Enter\n"; }

TEST_F(EditorSession, TheViewStartsAtTheLevelCentreAndTheZoomSetting) {
  int16_t cx, cy;
  StartView(&cx, &cy);
  struct Case {
    int16_t zoom, clamped;
  } cases[] = {{8, 8}, {0, 1}, {25, 20}, {3, 3}};
  for (const Case& c : cases) {
    zoom = c.zoom;
    Run("key Esc\n");
    EXPECT_EQ(zoom, c.clamped);
    EXPECT_FLOAT_EQ(ViewScale, 1.0f / c.clamped);
    EXPECT_EQ(ViewOriginX, cx);
    EXPECT_EQ(ViewOriginY, cy);
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

TEST_F(EditorSession, EdgesScrollTheMapUnlessScrollLock) {
  int16_t cx, cy;
  StartView(&cx, &cy);
  // At scale 1/8 one step is 20 * 2 * 8 = 320 map units.
  struct Case {
    const char* what;
    int x, y;
    int sx, sy;  // direction of the scroll
  } cases[] = {
      {"top", 320, 2, 0, 1},       {"below the top edge", 320, 3, 0, 0}, {"bottom", 320, 471, 0, -1},
      {"left", 8, 240, -1, 0},     {"right", 631, 240, 1, 0},           {"a corner", 0, 0, -1, 1},
      {"inside", 320, 240, 0, 0},
  };
  for (const Case& c : cases) {
    for (bool lock : {false, true}) {
      std::string script = std::string(lock ? "scrolllock on\n" : "scrolllock off\n") + "mouse " + std::to_string(c.x) + " " +
                           std::to_string(c.y) + "\nwait 3\nmouse 320 240\nkey Esc\n";
      Run(script);
      int dx = ViewOriginX - cx, dy = ViewOriginY - cy;
      if (lock || (c.sx == 0 && c.sy == 0)) {
        EXPECT_EQ(dx, 0) << c.what << lock;
        EXPECT_EQ(dy, 0) << c.what << lock;
      } else {
        EXPECT_EQ(dx % 320, 0) << c.what;
        EXPECT_EQ(dy % 320, 0) << c.what;
        EXPECT_EQ(dx > 0, c.sx > 0) << c.what;
        EXPECT_EQ(dx < 0, c.sx < 0) << c.what;
        EXPECT_EQ(dy > 0, c.sy > 0) << c.what;
        EXPECT_EQ(dy < 0, c.sy < 0) << c.what;
      }
      dialogtest::StopHeadless();
      started = false;
      FreeLevel();
    }
  }
}

TEST_F(EditorSession, WithoutAMouseTheArrowsMoveThePointerAndTheEdgesPushIt) {
  int16_t cx, cy;
  StartView(&cx, &cy);
  // From the centre (319, 239) in steps of 20: once the pointer is within 20 pixels of an edge
  // the map scrolls by one step (320 map units at 1/8) and the pointer is pushed back by a step.
  struct Case {
    const char* key;
    int presses;
    int16_t x, y;    // the pointer afterwards
    int16_t ox, oy;  // the scroll
  } cases[] = {
      {"Up", 11, 319, 39, 0, 320},      {"Up", 10, 319, 39, 0, 0},      {"Down", 11, 319, 439, 0, -320},
      {"Left", 15, 39, 239, -320, 0},   {"Right", 15, 599, 239, 320, 0}, {"Right", 14, 599, 239, 0, 0},
  };
  for (const Case& c : cases) {
    std::string script;
    for (int i = 0; i < c.presses; i++) script += std::string("key ") + c.key + "\n";
    script += "key Esc\n";
    fakecursor = 0;
    Run(script, false);
    EXPECT_EQ(fakecursor, 1);  // the program draws its own pointer from now on
    EXPECT_EQ(CursorX, c.x) << c.key << c.presses;
    EXPECT_EQ(CursorY, c.y) << c.key << c.presses;
    EXPECT_EQ(ViewOriginX - cx, c.ox) << c.key << c.presses;
    EXPECT_EQ(ViewOriginY - cy, c.oy) << c.key << c.presses;
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

TEST_F(EditorSession, TheCoordinatesOfThePointerAreShownInTheMenuBar) {
  Run("mouse 400 300\nwait 2\nkey Esc\n");
  char text[32];
  snprintf(text, sizeof text, "%d, %d", MapXOf(400), MapYOf(300));
  EXPECT_TRUE(dialogtest::TextShownAt(639 - 170, 4, text, 122)) << text;
}

TEST_F(EditorSession, ZoomingKeepsThePointOnThePointer) {
  int16_t cx, cy;
  StartView(&cx, &cy);
  // The map point under (500, 100) at the start scale of 1/8.
  int x = cx + (int)((500 - 319) * 8.0), y = cy + (int)((239 - 100) * 8.0);
  for (const char* key : {"3", "+", "-", "1"}) {
    Run(std::string("mouse 500 100\nkey ") + key + "\nkey Esc\n");
    EXPECT_NEAR(MapXOf(500), x, 8) << key;
    EXPECT_NEAR(MapYOf(100), y, 8) << key;
    EXPECT_NE(ViewScale, 1.0f / 8) << key;
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

TEST_F(EditorSession, DraggingAVertexWithTheRightButton) {
  Run("key v\n" + JumpTo(100) +
      "key 1\nmouse 319 239\nmouse 319 239 right\nmouse 339 229 right\nmouse 359 219 right\n"
      "mouse 359 219\nsnap " + dialogtest::DialogTestDir() + "/drag.png\nkey Esc\nkey y\n");
  dialogtest::StopHeadless();
  started = false;
  int16_t x = LevelVertexes[100].x, y = LevelVertexes[100].y;
  FreeLevel();
  dialogtest::StartHeadless("", true);
  started = true;
  LoadLevel(1, 1);
  EXPECT_EQ(x, LevelVertexes[100].x + 40);
  EXPECT_EQ(y, LevelVertexes[100].y + 20);
}

TEST_F(EditorSession, CopyingAGroupAndDraggingTheCopies) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t count = ThingCount;
  Thing a = LevelThings[5], b = LevelThings[6];
  dialogtest::StopHeadless();
  FreeLevel();
  Run(JumpTo(5) + "key m\n" + JumpTo(6) + "key m\nkey 1\nmouse 319 239\nkey o\nmouse 339 239\nmouse 349 259\nkey d\n"
      "key Esc\nkey y\n");
  ASSERT_EQ(ThingCount, count + 2);
  // The copies moved by (30, -20) map units; the originals stayed.
  Thing c1 = LevelThings[count], c2 = LevelThings[count + 1];
  EXPECT_EQ(LevelThings[5].x, a.x);
  EXPECT_EQ(LevelThings[6].x, b.x);
  bool firstIsA = c1.type == a.type && c1.x - a.x == 30 && c1.y - a.y == -20;
  bool firstIsB = c1.type == b.type && c1.x - b.x == 30 && c1.y - b.y == -20;
  EXPECT_TRUE(firstIsA || firstIsB);
  const Thing& other = firstIsA ? b : a;
  EXPECT_EQ(c2.x - other.x, 30);
  EXPECT_EQ(c2.y - other.y, -20);
}

TEST_F(EditorSession, InsertingAThingOnTheGrid) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t count = ThingCount;
  dialogtest::StopHeadless();
  FreeLevel();
  // Grid 64; the pointer at (400, 300).
  Run("key g\nkey g\nkey g\nmouse 400 300\nkey Ins\nkey Esc\nkey y\n");
  ASSERT_EQ(ThingCount, count + 1);
  int16_t px = MapXOf(400), py = MapYOf(300);
  const Thing& t = LevelThings[count];
  EXPECT_EQ(t.x % 64, 0);
  EXPECT_EQ(t.y % 64, 0);
  EXPECT_LE(abs(t.x - px), 32);
  EXPECT_LE(abs(t.y - py), 32);
}

// Ins in Vertexes mode: on top of an existing vertex the new one merges into it (Y to the
// question) and nothing changed (leaving asks nothing); in the open it is a change of the level and of its geometry;
// so is a linedef joining two marked vertexes (without sides, it still blocks in the game).
TEST_F(EditorSession, InsertingInVertexesModeChangesTheGeometryWhenItAddsSomething) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t vertexes = VertexCount, lineDefs = LineDefCount;
  dialogtest::StopHeadless();
  FreeLevel();
  struct Case {
    const char* what;
    std::string keys;
    int addedVertexes, addedLineDefs;
    bool changed;
  } cases[] = {
      {"on an existing vertex", JumpTo(10) + "mouse 319 239\nkey Ins\nkey y\nkey Esc\n", 0, 0, false},
      {"in the open", "mouse 5 460\nkey Ins\nkey Esc\nkey y\n", 1, 0, true},
      {"two marked vertexes joined", JumpTo(10) + "key m\n" + JumpTo(200) + "key m\nkey Ins\nkey Esc\nkey y\n", 0, 1,
       true},
  };
  for (const Case& c : cases) {
    Run("key v\n" + c.keys);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(VertexCount, vertexes + c.addedVertexes) << c.what;
    EXPECT_EQ(LineDefCount, lineDefs + c.addedLineDefs) << c.what;
    EXPECT_EQ(LevelModified, c.changed) << c.what;
    EXPECT_EQ(GeometryModified, c.changed) << c.what;
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

TEST_F(EditorSession, ConnectingMarkedVertexesAndMakingASectorOnTheNewLineDefs) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t lineDefs = LineDefCount, sectors = SectorCount, sideDefs = SideDefCount;
  dialogtest::StopHeadless();
  FreeLevel();
  // Vertexes 10, 200 and 300 marked in turn; Shift+Ins closes the ring; Ins then makes a sector on
  // the three new linedefs (selected, in LineDefs mode).
  Run("key v\n" + JumpTo(10) + "key m\n" + JumpTo(200) + "key m\n" + JumpTo(300) +
      "key m\nkey Shift+Ins\nkey Ins\nkey Esc\nkey y\n");
  ASSERT_EQ(LineDefCount, lineDefs + 3);
  int a = LineDefFrom(10, 200), b = LineDefFrom(200, 300), c = LineDefFrom(300, 10);
  EXPECT_GE(a, lineDefs);
  EXPECT_GE(b, lineDefs);
  EXPECT_GE(c, lineDefs);
  ASSERT_EQ(SectorCount, sectors + 1);
  EXPECT_EQ(SideDefCount, sideDefs + 3);
  for (int l : {a, b, c}) {
    ASSERT_GE(l, 0);
    ASSERT_GE(LevelLineDefs[l].firstSideDef, 0);
    EXPECT_EQ(LevelSideDefs[LevelLineDefs[l].firstSideDef].sector, sectors);
  }
  EXPECT_EQ(ActiveMode, ObjectKind::Sector);
}

TEST_F(EditorSession, DeletingAVertexAsksUnlessExpert) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t vertexes = VertexCount;
  dialogtest::StopHeadless();
  FreeLevel();
  struct Case {
    int16_t expert;
    const char* answer;
    int16_t removed;
  } cases[] = {{0, "key y\n", 1}, {0, "key n\n", 0}, {1, "", 1}};
  for (const Case& c : cases) {
    expert = c.expert;
    Run("key v\n" + JumpTo(100) + "key Del\n" + c.answer + "key Esc\n" + (c.removed ? "key y\n" : ""));
    EXPECT_EQ(VertexCount, vertexes - c.removed) << c.expert << c.answer;
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

TEST_F(EditorSession, JumpCentresOnTheObject) {
  struct Case {
    const char* mode;
    int n;
  } cases[] = {{"t", 17}, {"v", 123}, {"l", 45}};
  for (const Case& c : cases) {
    Run(std::string("key ") + c.mode + "\n" + JumpTo(c.n) + "key Esc\n");
    ObjectKind kind = ActiveMode;
    EXPECT_EQ(FindObjectInBox(kind, MapXOf(315), MapYOf(243), MapXOf(323), MapYOf(235)), c.n) << c.mode;
    EXPECT_EQ(CursorX, 319);
    EXPECT_EQ(CursorY, 239);
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

TEST_F(EditorSession, TheLeftButtonMarksAndShiftStretchesABox) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t count = ThingCount;
  dialogtest::StopHeadless();
  FreeLevel();
  // A box from (200, 150) to (420, 330) with Shift and the left button; expert deletes what it holds.
  expert = 1;
  Run("mouse 200 150\nmouse 200 150 left shift\nmouse 300 250 left shift\nmouse 420 330 left shift\n"
      "mouse 420 330 none\nkey Del\nkey Esc\nkey y\n");
  int16_t removed = (int16_t)(count - ThingCount);
  dialogtest::StopHeadless();
  started = false;
  FreeLevel();
  dialogtest::StartHeadless("", true);
  started = true;
  LoadLevel(1, 1);
  ResetEditorState(1, 1);
  SelectionChain inBox = SelectionFromBox(ObjectKind::Thing, MapXOf(200), MapYOf(150), MapXOf(420), MapYOf(330));
  int16_t expected = 0;
  for (SelectionEntry* e = inBox; e != nullptr; e = e->next) expected++;
  ClearSelection(&inBox);
  EXPECT_GT(expected, 1);
  EXPECT_EQ(removed, expected);
}

TEST_F(EditorSession, PullDownMenusByClickAndByAltKey) {
  struct Case {
    const char* what;
    const char* script;
    ObjectKind mode;
  } cases[] = {
      // A press on the title opens the menu; moving down with the button held and letting go picks.
      {"Modes by click: Vertexes", "mouse 200 5 left\nmouse 200 50 left\nmouse 200 50\n", ObjectKind::Vertex},
      {"Modes by Alt+M: L", "key Alt+M\nkey l\n", ObjectKind::LineDef},
      {"Modes: next mode", "key Alt+M\nkey n\n", ObjectKind::Vertex},
      {"Modes: last mode", "key Alt+M\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n",
       ObjectKind::Sector},
      {"Modes: 3D Preview, left with Esc", "key Alt+M\nkey End\nkey Enter\nkey Esc\n", ObjectKind::Thing},
      {"a cancelled menu", "key Alt+M\nkey Esc\n", ObjectKind::Thing},
  };
  for (const Case& c : cases) {
    Run(std::string(c.script) + "key Esc\n");
    EXPECT_EQ(ActiveMode, c.mode) << c.what;
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
  // 3D Preview stands for W, and leaves the view as it was; the key 3 still sets the scale to 1/3.
  Run("key Alt+M\nkey End\nkey Enter\nkey Esc\nkey Esc\n");
  EXPECT_FLOAT_EQ(ViewScale, 1.0f / 8);
  dialogtest::StopHeadless();
  started = false;
  FreeLevel();
  Run("key 3\nkey Esc\n");
  EXPECT_FLOAT_EQ(ViewScale, 1.0f / 3);
}

TEST_F(EditorSession, EachMenuOpensByClickAndByAltKey) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t things = ThingCount;
  Thing target = LevelThings[17];
  dialogtest::StopHeadless();
  FreeLevel();
  int16_t savedInfo = infobar;
  // A press on a title opens its menu; the button held down to an entry and let go there picks it
  // (entry i's line starts at y = 27 + 10 i). The picks are ones that would do something else, or
  // nothing, if the menu had not opened.
  struct Case {
    const char* what;
    const char* script;
    int16_t addedThings;
    bool jumped;
    bool infoBarToggled;
  } cases[] = {
      {"File by click: Quit", "mouse 30 5 left\nmouse 30 70 left\nmouse 30 70\n", 0, false, false},
      {"File by Alt+F: Quit", "key Alt+F\nkey Up\nkey Enter\n", 0, false, false},
      {"Edit by click: Add object", "mouse 80 5 left\nmouse 80 40 left\nmouse 80 40\nkey Esc\nkey y\n", 1, false,
       false},
      {"Edit by Alt+E: Add object", "key Alt+E\nkey a\nkey Esc\nkey y\n", 1, false, false},
      {"Search by click: Jump", "mouse 120 5 left\nmouse 120 70 left\nmouse 120 70\ntype 17\nkey Enter\nkey Esc\n",
       0, true, false},
      {"Search by Alt+S: Jump", "key Alt+S\nkey Up\nkey Enter\ntype 17\nkey Enter\nkey Esc\n", 0, true, false},
      {"Help by click: Info bar", "mouse 630 5 left\nmouse 630 40 left\nmouse 630 40\nkey Esc\n", 0, false, true},
      {"Help by Alt+H: Info bar", "key Alt+H\nkey Down\nkey Enter\nkey Esc\n", 0, false, true},
  };
  for (const Case& c : cases) {
    infobar = 1;
    Run(c.script);
    EXPECT_EQ(ThingCount, things + c.addedThings) << c.what;
    EXPECT_EQ(ViewOriginX == target.x && ViewOriginY == target.y, c.jumped) << c.what;
    EXPECT_EQ(infobar == 0, c.infoBarToggled) << c.what;
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
  infobar = savedInfo;
}

TEST_F(EditorSession, ClicksOnTheBarOutsideTheTitlesBeepAndNeverReachTheMap) {
  struct Case {
    int x;
    int beeps;
    const char* close;  // the keys that close what the click opened
  } cases[] = {{8, 1, ""}, {500, 1, ""},
               {250, 0, "key Esc\n"},   // Misc: the operations menu, dismissed
               {300, 0, "key Esc\n"}};  // Objects: the menu of shapes, dismissed
  for (const Case& c : cases) {
    Run("mouse " + std::to_string(c.x) + " 5 left\nmouse " + std::to_string(c.x) + " 5\n" + c.close + "key Esc\n");
    EXPECT_EQ(Beeps(), c.beeps) << c.x;
    // The click marked nothing: Esc left without a question.
    EXPECT_FALSE(LevelModified);
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

TEST_F(EditorSession, InVertexModeTheEditMenuHasThreeEntries) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t vertexes = VertexCount, things = ThingCount;
  dialogtest::StopHeadless();
  FreeLevel();
  expert = 1;
  // Up from the first entry wraps to the last; past Paste, Copy, Cut, Redo and Undo comes Delete
  // in Vertexes mode, Preferences in Things mode.
  const std::string up6 = "key Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n";
  Run("key v\n" + JumpTo(100) + "key Alt+E\n" + up6 + "key Enter\nkey Esc\nkey y\n");
  EXPECT_EQ(VertexCount, vertexes - 1);
  dialogtest::StopHeadless();
  started = false;
  FreeLevel();
  Run(JumpTo(10) + "key Alt+E\n" + up6 + "key Enter\nkey Esc\nkey Esc\n");
  EXPECT_EQ(ThingCount, things);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(EditorSession, F1ShowsTheKeyHelpUntilAKeyIsPressed) {
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t things = ThingCount;
  dialogtest::StopHeadless();
  FreeLevel();
  // The key after F1 only closes the help box.
  Run("key F1\nkey Ins\nkey Esc\nkey y\n");
  EXPECT_EQ(ThingCount, things);
  EXPECT_FALSE(LevelModified);
}

}  // namespace

namespace {

// The window's title names the level and its file, with "*" while there are unsaved changes.
TEST(EditorTitle, NamesTheLevelItsFileAndUnsavedChanges) {
  WadFile wad = {};
  char fileName[] = "levels/MY.WAD";
  wad.fileName = fileName;
  MasterEntry marker = {};
  SetNameField(marker.entry.name, "E2M3");
  marker.wad = &wad;
  MasterEntry* savedEntry = LevelEntry;
  struct Case {
    MasterEntry* entry;
    bool modified;
    const char* title;
  } cases[] = {
      {&marker, false, "QUARV - E2M3 (MY.WAD)"},
      {&marker, true, "QUARV - E2M3* (MY.WAD)"},
      {nullptr, false, "QUARV - E1M4"},  // a level no file holds yet: the level being edited
  };
  EditorEpisode = 1;
  EditorMission = 4;
  for (const Case& c : cases) {
    LevelEntry = c.entry;
    LevelModified = c.modified;
    ShowEditorTitle();
    EXPECT_STREQ(DisplayTitle(), c.title);
  }
  // A level made with C: no file holds it yet, whatever file held the level it replaces.
  LevelEntry = &marker;
  LevelIsNew = true;
  LevelModified = true;
  ShowEditorTitle();
  EXPECT_STREQ(DisplayTitle(), "QUARV - E2M3* (new level)");
  LevelIsNew = false;
  LevelEntry = savedEntry;
  LevelModified = false;
  DisplaySetTitle("QUARV");
}

// The event loop keeps it up to date.
TEST_F(EditorSession, TheLoopShowsTheLevelInTheTitle) {
  Run("key Ins\nkey Esc\nkey n\nkey Esc\nkey y\n");
  EXPECT_STREQ(DisplayTitle(), "QUARV - E1M1* (freedoom1.wad)");
}

}  // namespace
