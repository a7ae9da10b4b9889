// The editor's key commands, handed to the dispatcher one key at a time on a
// small two-room level: the view, the modes and the selection conversions,
// the grid, marking, deleting and inserting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "commands_support.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "objects/lookup.h"
#include "platform/keyboard.h"
#include "base/options.h"

namespace {

using namespace commandtest;

// The view scale as the 1/n the info bar shows (n > 0), or -m for the scale m >= 1.
int ScaleStep() { return ViewScale < 1.0f ? (int)lround(1.0 / ViewScale) : -(int)lround(ViewScale); }

TEST_F(EditorCommands, ZoomStepsAndTheirEnds) {
  struct Case {
    const char* what;
    float start;
    char key;
    int step;   // as ScaleStep gives it
    int beeps;
  } cases[] = {
      {"3 sets 1/3", 1.0f, '3', 3, 0},          {"0 sets 1/10", 2.0f, '0', 10, 0},
      {"+ from 1/2 gives 1", 0.5f, '+', -1, 0}, {"= from 1 gives 2", 1.0f, '=', -2, 0},
      {"+ from 2 gives 4", 2.0f, '+', -4, 0},   {"+ at 4 beeps", 4.0f, '+', -4, 1},
      {"- from 1/20 gives 1/21", 1.0f / 20, '-', 21, 0}, {"_ from 4 gives 2", 4.0f, '_', -2, 0},
      {"- from 1 gives 1/2", 1.0f, '-', 2, 0},  {"+ from 1/3 gives 1/2", 1.0f / 3, '+', 2, 0},
  };
  for (const Case& c : cases) {
    int before = Beeps();
    ViewScale = c.start;
    Type(c.key);
    EXPECT_EQ(ScaleStep(), c.step) << c.what;
    EXPECT_EQ(Beeps() - before, c.beeps) << c.what;
  }
  // 1/21 is the end.
  ViewScale = 1.0f / 20;
  Type('-');
  int before = Beeps();
  Type('-');
  EXPECT_EQ(ScaleStep(), 21);
  EXPECT_EQ(Beeps() - before, 1);
}

TEST_F(EditorCommands, ZoomKeepsTheMapPointUnderThePointer) {
  for (char key : {'3', '+', '-', '0', '1', '9'}) {
    ViewScale = 0.5f;
    CentreViewOn(100, -50);
    CursorX = 500;
    CursorY = 100;
    int16_t x = PointerMapX(), y = PointerMapY();
    Type(key);
    EXPECT_NEAR(PointerMapX(), x, 1 / ViewScale + 1) << key;
    EXPECT_NEAR(PointerMapY(), y, 1 / ViewScale + 1) << key;
  }
  // At the centre nothing moves at all.
  CentreViewOn(100, -50);
  Type('3');
  EXPECT_EQ(ViewOriginX, 100);
  EXPECT_EQ(ViewOriginY, -50);
}

TEST_F(EditorCommands, PointerAndViewKeys) {
  struct Case {
    const char* what;
    uint16_t key;
    int16_t cursorX, cursorY;  // start
    int16_t dx, dy;            // pointer move expected
    int16_t ox, oy;            // view origin move expected
    int beeps;
  } cases[] = {
      {"Up", KeyUp, 320, 240, 0, -20, 0, 0, 0},
      {"Up at the top edge beeps", KeyUp, 320, 19, 0, 0, 0, 0, 1},
      {"Up to the very top", KeyUp, 320, 20, 0, -20, 0, 0, 0},
      {"Down", KeyDown, 320, 240, 0, 20, 0, 0, 0},
      {"Down past the bottom beeps", KeyDown, 320, 470, 0, 0, 0, 0, 1},
      {"Left", KeyLeft, 320, 240, -20, 0, 0, 0, 0},
      {"Right", KeyRight, 320, 240, 20, 0, 0, 0, 0},
      {"Right past the edge beeps", KeyRight, 630, 240, 0, 0, 0, 0, 1},
      // By half a screen: ScreenMidY is 239 and ScreenMidX 319.
      {"PgUp", KeyPgUp, 320, 240, 0, 0, 0, 239, 0},
      {"PgDn", KeyPgDn, 320, 240, 0, 0, 0, -239, 0},
      {"Home", KeyHome, 320, 240, 0, 0, -319, 0, 0},
      {"End", KeyEnd, 320, 240, 0, 0, 319, 0, 0},
  };
  for (const Case& c : cases) {
    int before = Beeps();
    CentreViewOn(0, 0);
    CursorX = c.cursorX;
    CursorY = c.cursorY;
    Press(c.key);
    EXPECT_EQ(CursorX - c.cursorX, c.dx) << c.what;
    EXPECT_EQ(CursorY - c.cursorY, c.dy) << c.what;
    EXPECT_EQ(ViewOriginX, c.ox) << c.what;
    EXPECT_EQ(ViewOriginY, c.oy) << c.what;
    EXPECT_EQ(Beeps() - before, c.beeps) << c.what;
  }
  // PgUp beyond the map's top bound beeps.
  CentreViewOn(0, LevelMaxY);
  int before = Beeps();
  Press(KeyPgUp);
  EXPECT_EQ(ViewOriginY, LevelMaxY);
  EXPECT_EQ(Beeps() - before, 1);
  // Space switches the step between 20 and 1.
  Press(KeySpace);
  EXPECT_EQ(MoveStep, 1);
  CursorY = 240;
  Press(KeyUp);
  EXPECT_EQ(CursorY, 239);
  Press(KeySpace);
  EXPECT_EQ(MoveStep, 20);
}

TEST_F(EditorCommands, ModeCycles) {
  struct Case {
    const char* what;
    ObjectKind from;
    uint16_t key;
    ObjectKind to;
  } cases[] = {
      {"Tab from Things", ObjectKind::Thing, KeyTab, ObjectKind::Vertex},
      {"Tab from Vertexes", ObjectKind::Vertex, KeyTab, ObjectKind::LineDef},
      {"Tab from LineDefs", ObjectKind::LineDef, KeyTab, ObjectKind::Sector},
      {"Tab from Sectors", ObjectKind::Sector, KeyTab, ObjectKind::Thing},
      {"Shift+Tab from Things", ObjectKind::Thing, KeyShiftTab, ObjectKind::Sector},
      {"Shift+Tab from Sectors", ObjectKind::Sector, KeyShiftTab, ObjectKind::LineDef},
      {"Shift+Tab from LineDefs", ObjectKind::LineDef, KeyShiftTab, ObjectKind::Vertex},
      {"Shift+Tab from Vertexes", ObjectKind::Vertex, KeyShiftTab, ObjectKind::Thing},
      {"T", ObjectKind::Sector, 't', ObjectKind::Thing},
      {"V", ObjectKind::Thing, 'V', ObjectKind::Vertex},
      {"L", ObjectKind::Thing, 'l', ObjectKind::LineDef},
      {"S", ObjectKind::Thing, 's', ObjectKind::Sector},
  };
  for (const Case& c : cases) {
    ActiveMode = c.from;
    DragMode = BoxSelecting = true;
    Press(c.key);
    EXPECT_EQ(ActiveMode, c.to) << c.what;
    EXPECT_FALSE(DragMode || BoxSelecting) << c.what;
    EXPECT_TRUE(RedrawMap) << c.what;
  }
}

TEST_F(EditorCommands, ModeChangesConvertTheSelection) {
  struct Case {
    const char* what;
    ObjectKind from;
    std::initializer_list<int> selected;
    uint16_t key;
    std::vector<int> expected;  // sorted
  } cases[] = {
      {"sectors to their linedefs", ObjectKind::Sector, {1}, KeyShiftTab, {1, 4, 5, 6}},
      {"both sectors to every linedef", ObjectKind::Sector, {0, 1}, KeyShiftTab, {0, 1, 2, 3, 4, 5, 6}},
      {"linedefs around a sector to that sector", ObjectKind::LineDef, {0, 1, 2, 3}, KeyTab, {0}},
      {"a wall shared with an unselected room keeps nothing", ObjectKind::LineDef, {1, 4, 5}, KeyTab, {}},
      {"linedefs to their vertexes, each once", ObjectKind::LineDef, {0, 1, 2, 3}, KeyShiftTab, {0, 1, 2, 3}},
      {"vertexes to the linedefs between them", ObjectKind::Vertex, {0, 1, 2}, KeyTab, {0, 1}},
      {"things to vertexes clears", ObjectKind::Thing, {0, 1}, KeyTab, {}},
      {"sectors to things clears", ObjectKind::Sector, {0}, KeyTab, {}},
      {"T in Things mode clears", ObjectKind::Thing, {0, 1}, 'T', {}},
      {"L from Vertexes does not convert", ObjectKind::Vertex, {0, 1, 2}, 'L', {}},
  };
  for (const Case& c : cases) {
    ClearSelection(&EditorSelection);
    ActiveMode = c.from;
    Select(c.selected);
    Press(c.key);
    EXPECT_EQ(SortedSelectionNumbers(EditorSelection), c.expected) << c.what;
  }
  // The vertexes of linedefs come once each even when linedefs share them.
  ClearSelection(&EditorSelection);
  ActiveMode = ObjectKind::LineDef;
  Select({0, 1, 2, 3, 4, 5, 6});
  Press(KeyShiftTab);
  EXPECT_EQ(SelectionNumbers(EditorSelection).size(), 6u);
}

TEST_F(EditorCommands, TheNewModeHighlightsObjectZeroOnlyWithSelect0) {
  int16_t saved = select0;
  select0 = 1;
  Press('V');
  EXPECT_EQ(CurrentObject, 0);
  select0 = 0;
  Press('L');
  EXPECT_EQ(CurrentObject, -1);
  // A mode without objects has nothing to highlight.
  select0 = 1;
  FixtureLevel empty;
  Use(empty);
  Press('S');
  EXPECT_EQ(CurrentObject, -1);
  select0 = saved;
}

TEST_F(EditorCommands, GridSteps) {
  std::vector<int> down, up;
  for (int i = 0; i < 8; i++) {
    Press('g');
    down.push_back(GridStep);
  }
  EXPECT_EQ(down, (std::vector<int>{256, 128, 64, 32, 16, 8, 0, 256}));
  GridStep = 0;
  for (int i = 0; i < 8; i++) {
    Press('G', ShiftLeft);
    up.push_back(GridStep);
  }
  EXPECT_EQ(up, (std::vector<int>{8, 16, 32, 64, 128, 256, 0, 8}));
  // H hides and shows the grid; Shift+H turns it off.
  Press('h');
  EXPECT_FALSE(GridVisible);
  Press('h');
  EXPECT_TRUE(GridVisible);
  Press('H', ShiftRight);
  EXPECT_EQ(GridStep, 0);
  EXPECT_TRUE(GridVisible);
}

TEST_F(EditorCommands, NextAndPreviousObjectWrap) {
  ActiveMode = ObjectKind::Thing;
  struct Case {
    char key;
    int16_t from, to;
  } cases[] = {{'n', -1, 0}, {'N', 0, 1}, {'>', 1, 0}, {'p', 0, 1}, {'<', 1, 0}, {'P', -1, 1}};
  for (const Case& c : cases) {
    CurrentObject = c.from;
    Type(c.key);
    EXPECT_EQ(CurrentObject, c.to) << c.key << " from " << c.from;
  }
  Use(FixtureLevel());
  CurrentObject = -1;
  Type('n');
  EXPECT_EQ(CurrentObject, -1);
  Type('p');
  EXPECT_EQ(CurrentObject, -1);
}

TEST_F(EditorCommands, MarkingTogglesAndNeedsAnObject) {
  ActiveMode = ObjectKind::Thing;
  CurrentObject = 1;
  DragMode = true;
  Type('m');
  EXPECT_EQ(SelectionNumbers(EditorSelection), (std::vector<int>{1}));
  EXPECT_FALSE(DragMode);
  Type('m');
  EXPECT_TRUE(EditorSelection == nullptr);
  CurrentObject = -1;
  int before = Beeps();
  Type('m');
  EXPECT_EQ(Beeps() - before, 1);
  // C clears the selection and ends drags and boxes.
  Select({0, 1});
  DragMode = true;
  Type('c');
  EXPECT_TRUE(EditorSelection == nullptr);
  EXPECT_FALSE(DragMode);
}

TEST_F(EditorCommands, SelectionBoxReplacesOrAddsToTheSelection) {
  ActiveMode = ObjectKind::Vertex;
  struct Case {
    const char* what;
    int16_t addsel;
    std::vector<int> expected;
  } cases[] = {{"the box alone", 0, {1, 2, 4, 5}}, {"added to the selection", 1, {0, 1, 2, 4, 5}}};
  for (const Case& c : cases) {
    int16_t saved = addselbox;
    addselbox = c.addsel;
    ClearSelection(&EditorSelection);
    Select({0});
    // From map (200, 300) to (600, -50): the right-hand vertexes.
    CentreViewOn(200, 300);
    Type('M', ShiftLeft);
    EXPECT_TRUE(BoxSelecting) << c.what;
    CentreViewOn(600, -50);
    Type('m');
    EXPECT_FALSE(BoxSelecting) << c.what;
    EXPECT_EQ(SortedSelectionNumbers(EditorSelection), c.expected) << c.what;
    EXPECT_EQ(CurrentObject, EditorSelection->number) << c.what;
    addselbox = saved;
  }
  // An empty box leaves nothing current.
  CentreViewOn(-900, -900);
  Type('M', ShiftLeft);
  CentreViewOn(-800, -800);
  Type('M');
  EXPECT_TRUE(EditorSelection == nullptr);
  EXPECT_EQ(CurrentObject, -1);
}

TEST_F(EditorCommands, DeleteAsksUnlessThingsOrExpert) {
  struct Case {
    const char* what;
    ObjectKind mode;
    int16_t expert;
    const char* script;
    int16_t things, lineDefs;  // counts afterwards
  } cases[] = {
      {"a thing never asks", ObjectKind::Thing, 0, "", 1, 7},
      {"a linedef asks: yes", ObjectKind::LineDef, 0, "key y\n", 2, 6},
      {"a linedef asks: no", ObjectKind::LineDef, 0, "key n\n", 2, 7},
      {"expert does not ask", ObjectKind::LineDef, 1, "", 2, 6},
  };
  for (const Case& c : cases) {
    int16_t saved = expert;
    expert = c.expert;
    Use(TwoRooms(), c.script);
    ActiveMode = c.mode;
    CurrentObject = 1;
    DragMode = true;
    Press(KeyDel);
    EXPECT_EQ(ThingCount, c.things) << c.what;
    EXPECT_EQ(LineDefCount, c.lineDefs) << c.what;
    EXPECT_FALSE(DragMode) << c.what;
    EXPECT_TRUE(RedrawMap) << c.what;
    expert = saved;
  }
  // A selection goes as a whole; nothing under the pointer beeps.
  Use(TwoRooms());
  Select({0, 1});
  CurrentObject = 0;
  Press(KeyDel);
  EXPECT_EQ(ThingCount, 0);
  EXPECT_EQ(CurrentObject, -1);
  int before = Beeps();
  Press(KeyDel);
  EXPECT_EQ(Beeps() - before, 1);
}

TEST_F(EditorCommands, InsertAThingOnTheGrid) {
  struct Case {
    int16_t grid, x, y, ex, ey;
  } cases[] = {
      {64, 100, -100, 128, -128}, {0, 100, -100, 100, -100}, {8, 3, -4, 0, 0},
      {8, 4, -5, 8, -8},          {256, 127, 128, 0, 256},   {16, -8, 8, 0, 16},
  };
  for (const Case& c : cases) {
    Use(TwoRooms());
    GridStep = c.grid;
    CentreViewOn(c.x, c.y);
    CurrentObject = 1;
    Press(KeyIns);
    ASSERT_EQ(ThingCount, 3);
    EXPECT_EQ(LevelThings[2].x, c.ex) << c.grid << " " << c.x;
    EXPECT_EQ(LevelThings[2].y, c.ey) << c.grid << " " << c.y;
    // A copy of the current thing.
    EXPECT_EQ(LevelThings[2].type, 2001);
    EXPECT_EQ(CurrentObject, 2);
    EXPECT_TRUE(EditorSelection == nullptr);
  }
}

TEST_F(EditorCommands, InsertConnectsMarkedVertexes) {
  // Three new vertexes P, Q, R (6, 7, 8) marked in that order.
  FixtureLevel l = TwoRooms();
  l.vertexes.push_back({0, -256});
  l.vertexes.push_back({256, -256});
  l.vertexes.push_back({512, -256});
  struct Case {
    const char* what;
    uint16_t shift;
    int added;
    bool ring;
  } cases[] = {{"a chain", 0, 2, false}, {"a closed ring with Shift", ShiftLeft, 3, true}};
  for (const Case& c : cases) {
    Use(l);
    ActiveMode = ObjectKind::Vertex;
    Select({6, 7, 8});
    Press(KeyIns, c.shift);
    EXPECT_EQ(LineDefCount, 7 + c.added) << c.what;
    EXPECT_EQ(ActiveMode, ObjectKind::LineDef) << c.what;
    int pq = LineDefFrom(6, 7), qr = LineDefFrom(7, 8), rp = LineDefFrom(8, 6);
    EXPECT_GE(pq, 7) << c.what;
    EXPECT_GE(qr, 7) << c.what;
    EXPECT_EQ(rp >= 0, c.ring) << c.what;
    std::vector<int> expected = {pq, qr};
    if (c.ring) expected.push_back(rp);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedSelectionNumbers(EditorSelection), expected) << c.what;
  }
  // Existing linedefs are reused in either direction: vertexes 0, 1, 2 have 0 -> 1 and 1 -> 2.
  Use(l);
  ActiveMode = ObjectKind::Vertex;
  Select({2, 1, 0});
  Press(KeyIns, ShiftLeft);
  EXPECT_EQ(LineDefCount, 8);
  EXPECT_EQ(LineDefFrom(0, 2), 7);  // the ring closes from the last marked to the first
  EXPECT_EQ(SortedSelectionNumbers(EditorSelection), (std::vector<int>{0, 1, 7}));
}

TEST_F(EditorCommands, ARingOfTwoVertexesListsItsLineDefOnce) {
  // Shift+Ins on two marked vertexes: the ring closes with the linedef just made (or found), which
  // the selection must hold once; deleting the selection then removes that linedef alone.
  struct Case {
    const char* what;
    int first, second;  // marked in this order
    int lineDefsAfter;
  } cases[] = {{"two new vertexes", 6, 7, 8}, {"the ends of linedef 0", 0, 1, 7}};
  FixtureLevel l = TwoRooms();
  l.vertexes.push_back({0, -256});
  l.vertexes.push_back({256, -256});
  for (const Case& c : cases) {
    Use(l);
    ActiveMode = ObjectKind::Vertex;
    Select({c.first, c.second});
    Press(KeyIns, ShiftLeft);
    ASSERT_EQ(LineDefCount, c.lineDefsAfter) << c.what;
    int joined = std::max(LineDefFrom(c.first, c.second), LineDefFrom(c.second, c.first));
    ASSERT_GE(joined, 0) << c.what;
    EXPECT_EQ(SelectionNumbers(EditorSelection), std::vector<int>{joined}) << c.what;
    EXPECT_EQ(CurrentObject, joined) << c.what;
    expert = 1;
    Press(KeyDel);
    expert = 0;
    EXPECT_EQ(LineDefCount, c.lineDefsAfter - 1) << c.what;
    EXPECT_TRUE(LineDefFrom(c.first, c.second) < 0 && LineDefFrom(c.second, c.first) < 0) << c.what;
    // The walls of the rooms that were not joined are all still there.
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 2}})
      EXPECT_GE(LineDefFrom(a, b), 0) << c.what << " " << a << "->" << b;
  }
}

TEST_F(EditorCommands, InsertMakesASectorOnMarkedLineDefs) {
  // A third room to the right of the second, drawn with linedefs that have no sides yet:
  // 4 -> 6 -> 7 -> 5 and the wall 5 -> 4 of room 1 (linedef 5 runs 4 -> 5 with its side in room 1).
  FixtureLevel l = TwoRooms();
  l.vertexes.push_back({768, 0});
  l.vertexes.push_back({768, 256});
  l.lineDefs.push_back(MakeLineDef(4, 6, 1, 0, 0, -1, -1));
  l.lineDefs.push_back(MakeLineDef(6, 7, 1, 0, 0, -1, -1));
  l.lineDefs.push_back(MakeLineDef(7, 5, 1, 0, 0, -1, -1));
  Use(l);
  ActiveMode = ObjectKind::LineDef;
  Select({5, 7, 8, 9});
  Press(KeyIns);
  ASSERT_EQ(SectorCount, 3);
  EXPECT_EQ(ActiveMode, ObjectKind::Sector);
  EXPECT_EQ(CurrentObject, 2);
  EXPECT_EQ(SelectionNumbers(EditorSelection), (std::vector<int>{2}));
  EXPECT_EQ(SideDefCount, 12);
  for (int n : {7, 8, 9}) {
    ASSERT_GE(LevelLineDefs[n].firstSideDef, 8) << n;
    EXPECT_EQ(LevelSideDefs[LevelLineDefs[n].firstSideDef].sector, 2) << n;
    EXPECT_EQ(LevelLineDefs[n].secondSideDef, -1) << n;
  }
  // The wall of room 1 became two-sided: flags exactly 4, no middle textures, room 1's heights,
  // flats and light (not its type or tag).
  const LineDef& wall = LevelLineDefs[5];
  EXPECT_EQ(wall.flags, 4);
  EXPECT_EQ(LevelSideDefs[wall.secondSideDef].sector, 2);
  EXPECT_EQ(strncmp(LevelSideDefs[wall.firstSideDef].normalTexture, "-", 8), 0);
  EXPECT_EQ(strncmp(LevelSideDefs[wall.secondSideDef].normalTexture, "-", 8), 0);
  const Sector& s = LevelSectors[2];
  EXPECT_EQ(s.floorHeight, 16);
  EXPECT_EQ(s.ceilingHeight, 112);
  EXPECT_EQ(strncmp(s.floorTexture, "FLAT5", 8), 0);
  EXPECT_EQ(strncmp(s.ceilingTexture, "FLAT1", 8), 0);
  EXPECT_EQ(s.lightLevel, 200);
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.lineDefTag, 0);
  EXPECT_TRUE(LevelModified);
}

TEST_F(EditorCommands, InsertRefusesASectorOnATwoSidedLineDef) {
  Use(TwoRooms(), "key Enter\n");
  ActiveMode = ObjectKind::LineDef;
  Select({0, 1, 2});
  int before = Beeps();
  Press(KeyIns);
  EXPECT_EQ(Beeps() - before, 1);
  EXPECT_EQ(SectorCount, 2);
  EXPECT_EQ(SideDefCount, 8);
  EXPECT_EQ(ActiveMode, ObjectKind::LineDef);
  EXPECT_FALSE(LevelModified);
}

TEST_F(EditorCommands, KeysWithoutACommandBeep) {
  for (uint16_t key : {KeyF6, uint16_t('z'), uint16_t('!')}) {
    CurrentObject = 0;
    int before = Beeps();
    Press(key);
    EXPECT_EQ(Beeps() - before, 1) << std::hex << key;
  }
  // O, Enter and Del need an object under the pointer.
  CurrentObject = -1;
  for (uint16_t key : {uint16_t('o'), KeyEnter, KeyDel}) {
    int before = Beeps();
    Press(key);
    EXPECT_EQ(Beeps() - before, 1) << std::hex << key;
  }
  EXPECT_FALSE(LevelModified);
}

TEST_F(EditorCommands, CopyAndDragCopiesTheSelection) {
  ActiveMode = ObjectKind::Thing;
  Select({0, 1});
  CurrentObject = 1;
  Type('o');
  EXPECT_EQ(ThingCount, 4);
  EXPECT_TRUE(DragMode);
  EXPECT_EQ(SortedSelectionNumbers(EditorSelection), (std::vector<int>{2, 3}));
  EXPECT_EQ(CurrentObject, EditorSelection->number);
  // The copies follow the pointer by its distance from the copied thing; the originals stay.
  CentreViewOn(0, 0);
  int16_t cx = LevelThings[CurrentObject].x, cy = LevelThings[CurrentObject].y;
  CentreViewOn((int16_t)(cx + 40), (int16_t)(cy - 24));
  DragStep();
  EXPECT_EQ(LevelThings[2].x - LevelThings[0].x + LevelThings[3].x - LevelThings[1].x, 80);
  EXPECT_EQ(LevelThings[0].x, 128);
  EXPECT_EQ(LevelThings[1].x, 384);
  Type('d');
  EXPECT_FALSE(DragMode);
}

TEST_F(EditorCommands, DraggingAnUnselectedObjectMovesItAlone) {
  ActiveMode = ObjectKind::Thing;
  Select({0});
  CurrentObject = 1;
  CentreViewOn(384, 128);
  Type('d');
  ASSERT_TRUE(DragMode);
  CentreViewOn(400, 100);
  DragStep();
  EXPECT_EQ(LevelThings[1].x, 400);
  EXPECT_EQ(LevelThings[1].y, 100);
  EXPECT_EQ(LevelThings[0].x, 128);
  EXPECT_TRUE(EditorSelection == nullptr);
  // With nothing to move the drag beeps and ends itself.
  CurrentObject = -1;
  int before = Beeps();
  DragStep();
  EXPECT_FALSE(DragMode);
  EXPECT_EQ(Beeps() - before, 1);
}

TEST_F(EditorCommands, EscEndsADragThenABox) {
  DragMode = true;
  Press(KeyEsc);
  EXPECT_FALSE(DragMode);
  EXPECT_FALSE(LeavingEditor);
  BoxSelecting = true;
  Press(KeyEsc);
  EXPECT_FALSE(BoxSelecting);
  EXPECT_FALSE(LeavingEditor);
  Press(KeyEsc);
  EXPECT_TRUE(LeavingEditor);
}

// A square ring (sector 0) around a square room (sector 1): the ring's middle point lies in the room.
FixtureLevel RingAroundRoom() {
  FixtureLevel l;
  l.vertexes = {{-512, 512}, {512, 512}, {512, -512}, {-512, -512}, {-128, -128}, {128, -128}, {128, 128}, {-128, 128}};
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0), MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0)};
  for (int i = 0; i < 4; i++) l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "STARTAN3", 0));
  for (int i = 0; i < 4; i++) {
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 1));
  }
  // Outer walls clockwise with the ring on their right; inner walls with the ring on their right too.
  for (int i = 0; i < 4; i++) l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
  for (int i = 0; i < 4; i++) l.lineDefs.push_back(MakeLineDef(4 + i, 4 + (i + 1) % 4, 4, 0, 0, 4 + 2 * i, 5 + 2 * i));
  return l;
}

TEST_F(EditorCommands, JumpToObjects) {
  Use(RingAroundRoom());
  ViewScale = 0.125f;
  // A vertex: centred, zoomed in until it is under the pointer.
  CursorX = 10;
  JumpToObject(ObjectKind::Vertex, 5);
  EXPECT_EQ(ViewOriginX, 128);
  EXPECT_EQ(ViewOriginY, -128);
  EXPECT_EQ(CursorX, ScreenMidX);
  EXPECT_EQ(CursorY, ScreenMidY);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Vertex, PointerMapX(-4), PointerMapY(4), PointerMapX(4), PointerMapY(-4)), 5);
  // The room: found at its middle point.
  ViewScale = 0.125f;
  int16_t x = 0, y = 0;
  ObjectPosition(ObjectKind::Sector, 1, &x, &y);
  JumpToObject(ObjectKind::Sector, 1);
  EXPECT_EQ(ViewOriginX, x);
  EXPECT_EQ(ViewOriginY, y);
  // The ring is not found at its middle point, however far the view zooms in: the view goes back
  // to its scale and looks at the ring from just inside its first linedef (0, 512)-ward.
  ViewScale = 0.125f;
  ObjectPosition(ObjectKind::Sector, 0, &x, &y);
  ASSERT_EQ(FindObjectInBox(ObjectKind::Sector, x, y, x, y), 1);
  JumpToObject(ObjectKind::Sector, 0);
  EXPECT_FLOAT_EQ(ViewScale, 0.125f);
  int16_t f = (int16_t)(LengthOfVector((int16_t)abs(x - 0), (int16_t)abs(y - 512)) / 7);
  EXPECT_EQ(ViewOriginX, 0 + (x - 0) / f);
  EXPECT_EQ(ViewOriginY, 512 + (y - 512) / f);
  EXPECT_EQ(FindObjectInBox(ObjectKind::Sector, ViewOriginX, ViewOriginY, ViewOriginX, ViewOriginY), 0);
}

}  // namespace
