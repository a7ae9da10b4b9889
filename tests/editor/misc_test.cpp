// The preferences menu, the ready-made shapes and the miscellaneous
// operations, driven by input scripts on the headless display.
#include <gtest/gtest.h>
#include "support/fixture_levels.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "commands_support.h"
#include "support/dialogs_support.h"
#include "editor_support.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "editor/misc_menus.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "base/options.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

using namespace commandtest;
using dialogtest::TextShownAt;

// Drives the editor's menus with scripted keys and then checks the global level arrays, the
// selection and the pixels left on the screen. A typical test loads a small fixture level and a
// key script with Use, calls a menu function or presses its function key, and expects
// ScriptActionsLeft to be zero, which shows that the dialogs took exactly the keys given. Many
// tests run a table of cases, reloading the level for each row so that edits do not carry over.
// Settings such as floorheight and expert are globals that outlive a reload, so they are set and
// put back by hand. The last test runs the whole editor and compares saved level files instead.
char WallA[] = "BRICK1", WallB[] = "GRSTNPBV", WallC[] = "WOODWL";
// The names are writable arrays rather than literals because the lists are of type char*, to which
// C++ does not convert a string literal. GRSTNPBV has eight characters, which lets a test check
// that a name of that length is not cut short.
char* Walls[] = {WallA, WallB, WallC};
char FlatA[] = "FLAT1", FlatB[] = "FLOOR04";
char* Flats[] = {FlatA, FlatB};

// Gives the preferences tests known starting values: short name lists, heights 0 and 128, and
// fixed default textures. The scripts depend on these values, since the number of BackSpace keys
// they send is chosen to erase the text already in the box.
class Preferences : public EditorCommands {
 protected:
  void SetUp() override {
    EditorCommands::SetUp();
    UseNameLists(Walls, 3, Flats, 2);
    // The heights are saved before they are overwritten; the other way round, TearDown would put
    // back the test values and later tests would start from them.
    savedFloor = floorheight;
    savedCeil = ceilheight;
    floorheight = 0;
    ceilheight = 128;
    // STARTAN3 has eight characters, matching the eight BackSpace keys sent before GRSTNPBV is
    // typed. FLOOR10 has only seven, so the floor script also sends one BackSpace to an empty box,
    // which must do no harm.
    ReplaceTextSetting(&walltexture, "STARTAN3");
    ReplaceTextSetting(&floortexture, "FLOOR10");
  }
  void TearDown() override {
    // Undoes SetUp in the opposite order: what this class changed goes back first, and the base
    // class tears down last.
    RestoreNameLists();
    floorheight = savedFloor;
    ceilheight = savedCeil;
    EditorCommands::TearDown();
  }
  int16_t savedFloor = 0, savedCeil = 0;
};

TEST_F(Preferences, MenuShowsTheCurrentDefaults) {
  Use(TwoRooms(), "snap " + dialogtest::DialogTestDir() + "/preferences.png\nkey Esc\n");
  // Set after the level is loaded and before F5, so the entry must be built from the value at the
  // time the menu opens. A negative number also checks that the sign is shown.
  floorheight = -16;
  Press(KeyF5);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_TRUE(RedrawMap);
  // Centres the menu as the editor does, with integer division: x = 220 / 2 = 110 and y = 401 / 2
  // = 200, so the title is expected at (120, 208). Entry n lies at y + 14 + 10 * n, which puts
  // entry 6, the floor height, at y + 74.
  int x = (639 - 419) / 2, y = (479 - 78) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Preferences", 14));
  // The entries, ten pixels apart below the title; the first is highlighted.
  EXPECT_TRUE(TextShownAt(x + 26, y + 34, "- Change default \"upper\" texture (Current: CTYSTCI1)", 0));
  EXPECT_TRUE(TextShownAt(x + 26, y + 74, "- Change default floor height    (Current: -16)", 0));
  EXPECT_TRUE(TextShownAt(x + 26, y + 84, "- Change default ceiling height  (Current: 128)", 0));
}

TEST_F(Preferences, HeightsChangeAndEscKeepsThem) {
  // Each row gives the keys and the two heights expected afterwards. The ceiling row sends three
  // BackSpaces for the three digits of 128, and the floor row one for the single 0.
  struct Case {
    const char* what;
    const char* script;
    int16_t floor, ceil;
  } cases[] = {
      {"floor height", "key 6\nkey BackSpace\ntype -24\nkey Enter\n", -24, 128},
      {"ceiling height", "key 7\nkey BackSpace\nkey BackSpace\nkey BackSpace\ntype 200\nkey Enter\n", 0, 200},
      {"Esc in the number box", "key 6\ntype 5\nkey Esc\n", 0, 128},
      {"menu dismissed", "key Esc\n", 0, 128},
  };
  for (const Case& c : cases) {
    Use(TwoRooms(), c.script);
    // Needed for each row, because the first one leaves -24 in the global. The later rows expect a
    // floor height of 0 and would fail without the reset.
    floorheight = 0;
    ceilheight = 128;
    OfferPreferences(-1, -1);
    EXPECT_EQ(floorheight, c.floor) << c.what;
    EXPECT_EQ(ceilheight, c.ceil) << c.what;
  }
}

TEST_F(Preferences, ChosenNamesBecomeTheDefaults) {
  // An eight-character name is kept whole; Esc in the chooser keeps the old name.
  Use(TwoRooms(), "key 1\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\ntype GRSTNPBV\nsnap " + dialogtest::DialogTestDir() + "/chooser.png\nkey Enter\nkey Esc\n");
  OfferPreferences(-1, -1);
  EXPECT_STREQ(walltexture, "GRSTNPBV");
  // Builds on the run above: Use loads a new level but leaves walltexture alone, so GRSTNPBV is
  // still the default here and must survive Esc.
  Use(TwoRooms(), "key 1\nkey Esc\nkey Esc\n");
  OfferPreferences(-1, -1);
  EXPECT_STREQ(walltexture, "GRSTNPBV");
  Use(TwoRooms(), "key 4\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\ntype FLOOR04\nkey Enter\nkey Esc\n");
  OfferPreferences(-1, -1);
  EXPECT_STREQ(floortexture, "FLOOR04");
}

using Point = std::pair<int, int>;

// The vertexes from number first on.
std::vector<Point> VertexesFrom(int first) {
  // The tests in this file name an object kind to RequireObjects before they read its array. If
  // first equals VertexCount the result is simply empty.
  RequireObjects({ObjectKind::Vertex});
  std::vector<Point> points;
  for (int i = first; i < VertexCount; i++) points.push_back({LevelVertexes[i].x, LevelVertexes[i].y});
  return points;
}

TEST_F(EditorCommands, PolygonVertexesAreTruncatedThenSnapped) {
  Use(TwoRooms());
  PlacePolygonVertices(0, 0, 4, 100);
  // Six vertexes belong to TwoRooms, so the polygon starts at number 6. Snapping goes down to a
  // multiple of 8, also below zero: 100 becomes 96 but -100 becomes -104. Truncating first matters
  // because a cosine that should be zero can come out as a tiny negative number, which would
  // otherwise snap to -8.
  EXPECT_EQ(VertexesFrom(6), (std::vector<Point>{{96, 0}, {0, 96}, {-104, 0}, {0, -104}}));
}

TEST_F(EditorCommands, PredefinedShapes) {
  // TwoSquares covers (0, 0)..(512, 256) with sectors 0 and 1; (-1000, -1000) is in no sector.
  struct Case {
    const char* what;
    // Enter alone accepts the offered size, which gives 256 by 128 in the third row even after the
    // 5 by 300 rows. Typed digits replace the offered number, so these scripts need no BackSpace.
    const char* script;
    int16_t mapX, mapY;
    int newSectors;  // 1 outside, 0 inside
    int sector;      // the sector the new sides face (2 is the new one)
    // Expected corners in creation order, centred on the map position and snapped down to 8. For 5
    // by 300 at -1000, x runs from -1002 to -997 and becomes -1008 and -1000. At 100 the edges 98
    // and 103 would both snap to 96, yet the expected shape keeps a width of 8, from 96 to 104.
    std::vector<Point> points;
  } cases[] = {
      {"narrow rectangle outside", "key 1\ntype 5\nkey Enter\ntype 300\nkey Enter\n", -1000, -1000, 1, 2,
       {{-1008, -1152}, {-1000, -1152}, {-1000, -856}, {-1008, -856}}},
      {"the edge case of a rectangle 5 by 300", "key 1\ntype 5\nkey Enter\ntype 300\nkey Enter\n", 100, 100, 0, 0,
       {{96, -56}, {104, -56}, {104, 248}, {96, 248}}},
      {"rectangle inside the right room", "key 1\nkey Enter\nkey Enter\n", 384, 128, 0, 1,
       {{256, 64}, {512, 64}, {512, 192}, {256, 192}}},
      {"two sides become three, radius 3 becomes 8", "key 2\ntype 2\nkey Enter\ntype 3\nkey Enter\n", -1000, -1000,
       1, 2, {{-992, -1000}, {-1008, -1000}, {-1008, -1008}}},
      {"square polygon inside", "key 2\ntype 4\nkey Enter\ntype 100\nkey Enter\n", 128, 128, 0, 0,
       {{224, 128}, {128, 224}, {24, 128}, {128, 24}}},
  };
  for (const Case& c : cases) {
    Use(TwoSquares(), c.script);
    // Taken before the insertion. New objects are appended, so each old count is also the number
    // of the first new object of its kind.
    int16_t vertexes = VertexCount, lines = LineDefCount, sides = SideDefCount, sectors = SectorCount;
    InsertPredefinedObject(-1, -1, c.mapX, c.mapY);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    int n = (int)c.points.size();
    EXPECT_EQ(VertexesFrom(vertexes), c.points) << c.what;
    // Stops the test on a mismatch, because the loop below reads n linedefs from number lines on
    // and would otherwise look at entries that are not there.
    ASSERT_EQ(LineDefCount, lines + n) << c.what;
    EXPECT_EQ(SideDefCount, sides + n) << c.what;
    EXPECT_EQ(SectorCount, sectors + c.newSectors) << c.what;
    EXPECT_TRUE(LevelModified) << c.what;
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex});
    // One-sided linedefs in a closed loop whose sides face the sector: the interior of a loop is to
    // the right of a clockwise run, so the signed area tells which way the loop runs.
    long area = 0;
    std::vector<int> starts(n), ends(n);
    for (int j = 0; j < n; j++) {
      const LineDef& ld = LevelLineDefs[lines + j];
      EXPECT_EQ(ld.firstSideDef, sides + j) << c.what;
      EXPECT_EQ(ld.secondSideDef, -1) << c.what;
      EXPECT_EQ(ld.flags, 1) << c.what;
      EXPECT_EQ(LevelSideDefs[sides + j].sector, c.sector) << c.what;
      // Counts how often each new vertex begins and ends a linedef. Exactly one of each per vertex
      // means that no corner is skipped or used twice.
      starts[ld.startVertex - vertexes]++;
      ends[ld.endVertex - vertexes]++;
      const Vertex& a = LevelVertexes[ld.startVertex];
      const Vertex& b = LevelVertexes[ld.endVertex];
      // Adds up the cross products of the edges, which gives twice the signed area with y pointing
      // up. The 8 by 296 rectangle outside gives -4736, and the 8 by 304 one inside gives +4864.
      area += (long)a.x * b.y - (long)b.x * a.y;
    }
    EXPECT_EQ(starts, std::vector<int>(n, 1)) << c.what;
    EXPECT_EQ(ends, std::vector<int>(n, 1)) << c.what;
    if (c.newSectors)
      EXPECT_LT(area, 0) << c.what << ": clockwise, the sides face in";
    else
      EXPECT_GT(area, 0) << c.what << ": counter-clockwise, a pillar";
  }
}

TEST_F(EditorCommands, PredefinedShapeMenuChoicesThatAddNothing) {
  // Each row backs out at a different point. The map y is 100 throughout, so x = 100 lies in the
  // left square and x = -1000 lies outside the level.
  struct Case {
    const char* what;
    const char* script;
    int16_t mapX;
    const char* title;
  } cases[] = {
      {"dismissed", "key Esc\n", -1000, "Insert a pre-defined object (outside)"},
      {"Esc in the size box", "key 1\nkey Esc\n", -1000, nullptr},
      {"Esc in the polygon box", "key 2\nkey Esc\n", 100, nullptr},
      {"Esc at the number of steps", "key 3\nkey Esc\n", 100, nullptr},
      {"Esc at the number of hidden steps", "key 4\nkey Esc\n", 100, nullptr},
      {"no stairs outside", "key 3\nkey Esc\n", -1000, nullptr},
  };
  for (const Case& c : cases) {
    Use(TwoSquares(), c.script);
    int16_t vertexes = VertexCount, lines = LineDefCount;
    InsertPredefinedObject(-1, -1, c.mapX, 100);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(VertexCount, vertexes) << c.what;
    EXPECT_EQ(LineDefCount, lines) << c.what;
    EXPECT_FALSE(LevelModified) << c.what;
  }
}

TEST_F(EditorCommands, F9SelectsTheNewLineDefs) {
  Use(TwoRooms(), "key 1\nkey Enter\nkey Enter\n");
  // Starts with a thing selected. Selections hold bare numbers whose meaning depends on the mode,
  // so when F9 switches to linedefs the old 0 must be replaced, not kept beside the new numbers.
  Select({0});
  // With the pointer in the middle of the screen, the position under it is the one the view is
  // centred on, (-1000, -1000), well outside the rooms.
  CursorX = ScreenMidX;
  CursorY = ScreenMidY;
  CentreViewOn(-1000, -1000);
  int16_t lines = LineDefCount;
  Press(KeyF9);
  EXPECT_EQ(ActiveMode, ObjectKind::LineDef);
  EXPECT_EQ(SortedSelectionNumbers(EditorSelection), (std::vector<int>{lines, lines + 1, lines + 2, lines + 3}));
  EXPECT_EQ(CurrentObject, lines + 3);
  EXPECT_EQ(HighlightedObject, -1);
  EXPECT_TRUE(RedrawMap);
  // Alt+O from the menu bar: the pointer on the bar goes to the centre of the screen first.
  Use(TwoRooms(), "key 1\nkey Enter\nkey Enter\n");
  CentreViewOn(-1000, -1000);
  CursorX = 300;
  CursorY = 10;
  EXPECT_EQ(OpenMenuOfAltKey(0x1800), 0);
  EXPECT_EQ(CursorX, ScreenMidX);
  EXPECT_EQ(CursorY, ScreenMidY);
  // TwoRooms has 7 linedefs and 2 sectors; the rectangle adds 4 linedefs and, being outside, a
  // sector of its own.
  EXPECT_EQ(LineDefCount, 11);
  EXPECT_EQ(SectorCount, 3);
  // Nothing added: the mode and the selection stay.
  Use(TwoRooms(), "key Esc\n");
  Select({1});
  Press(KeyF9);
  EXPECT_EQ(ActiveMode, ObjectKind::Thing);
  EXPECT_EQ(SelectionNumbers(EditorSelection), (std::vector<int>{1}));
}

// The one-line notice of the error tone and refusals, as the notice box centres it.
bool NoticeShows(const std::string& text) {
  // The box is at least 30 characters of 8 pixels wide. "First free tag number: 1" has 24
  // characters, so 30 is used and the text starts at x = 377 / 2 + 10 = 198; a 72-character notice
  // starts at x = 30. The text is still on the screen after the notice has been dismissed, so it
  // can be checked once the menu call has returned.
  int w = std::max(int(text.size()), 30);
  return TextShownAt((639 - 8 * w - 22) / 2 + 10, (479 + 10 - 53) / 2 + 8, text.c_str(), 15);
}

TEST_F(EditorCommands, MiscOperationsRefuseTheWrongNumberOfObjects) {
  struct Case {
    const char* what;
    ObjectKind mode;
    std::vector<int> selected;  // marked in this order
    const char* script;
    const char* notice;
    // Expected rise in the beep count. A refusal beeps once, while the free tag number uses the
    // same kind of box as plain information and stays silent.
    int beeps;
  } cases[] = {
      {"the free tag needs no selection", ObjectKind::Thing, {}, "key 1\nkey Esc\n", "First free tag number: 1", 0},
      {"rotating one thing", ObjectKind::Thing, {0}, "key 2\nkey Esc\n", "You must select more than one Thing", 1},
      {"rotating one vertex", ObjectKind::Vertex, {3}, "key 2\nkey Esc\n", "You must select more than one Vertex",
       1},
      {"nothing selected", ObjectKind::LineDef, {}, "key 3\nkey Esc\n", "You must select at least one LineDef", 1},
      {"a new linedef needs two vertexes", ObjectKind::Vertex, {1, 2, 3}, "key 5\nkey Esc\n",
       "You must select exactly two Vertices", 1},
      {"halving two linedefs needs two", ObjectKind::LineDef, {1}, "key 4\nkey Esc\n",
       "You must select exactly two LineDefs", 1},
      {"a door from two sectors", ObjectKind::Sector, {0, 1}, "key 3\nkey Esc\n",
       "You must select exactly one Sector", 1},
      {"a lift from two sectors", ObjectKind::Sector, {0, 1}, "key 4\nkey Esc\n",
       "You must select exactly one Sector", 1},
      {"floor heights over two sectors", ObjectKind::Sector, {0, 1}, "key 5\nkey Esc\n",
       "You must select three or more Sectors", 1},
      {"ceiling heights over two sectors", ObjectKind::Sector, {0, 1}, "key 6\nkey Esc\n",
       "You must select three or more Sectors", 1},
  };
  for (const Case& c : cases) {
    Use(TwoSquares(), c.script);
    SelectionChain list = nullptr;
    // The list belongs to the test, not to the editor, so it is built here for each row and
    // emptied at the end of the row.
    for (int n : c.selected) SelectObject(&list, (int16_t)n);
    int before = Beeps();
    OfferMiscOperations(-1, -1, c.mode, &list);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(Beeps() - before, c.beeps) << c.what;
    EXPECT_TRUE(NoticeShows(c.notice)) << c.what;
    EXPECT_FALSE(LevelModified) << c.what;
    EXPECT_EQ(int(SortedSelectionNumbers(list).size()), int(c.selected.size())) << c.what;
    ClearSelection(&list);
  }
}

TEST_F(EditorCommands, MiscOperationsMenusOfEachMode) {
  struct Case {
    ObjectKind mode;
    const char* second;  // the rotate item
    const char* last;
    // Number of entries in the menu. It sets where the last entry is looked for and where no
    // further entry may appear.
    int items;
  } cases[] = {
      {ObjectKind::Thing, "Rotate and scale Things", "Rotate and scale Things", 2},
      {ObjectKind::LineDef, "Rotate and scale LineDefs & SideDefs", "Align textures (X offset)", 9},
      {ObjectKind::Vertex, "Rotate and scale Vertices", "Add a LineDef and split Sector", 5},
      {ObjectKind::Sector, "Rotate and scale Sectors", "Distribute Sector ceiling heights", 6},
  };
  for (const Case& c : cases) {
    std::string snap = dialogtest::DialogTestDir() + "/misc" + std::to_string(int(c.mode)) + ".png";
    Use(TwoSquares(), "snap " + snap + "\nkey Esc\n");
    SelectionChain list = nullptr;
    OfferMiscOperations(-1, -1, c.mode, &list);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    // The title, then the items ten pixels apart after a gap; the first item is highlighted.
    int px = -1, py = -1, tx = -1, ty = -1;
    // The menu's position is not assumed. The first pixel in the title colour, going row by row,
    // belongs to the top of a title letter, and the next loop tries the text origins up to 8
    // pixels above and to the left of it.
    for (int y = 0; y < 480 && px < 0; y++)
      for (int x = 0; x < 640 && px < 0; x++)
        if (dialogtest::PixelIs(x, y, 14)) px = x, py = y;
    for (int y = py - 8; y <= py && tx < 0; y++)
      for (int x = px - 8; x <= px && tx < 0; x++)
        if (TextShownAt(x, y, "Misc. Operations", 14)) tx = x, ty = y;
    ASSERT_GE(tx, 0) << c.second;
    EXPECT_TRUE(TextShownAt(tx + 16, ty + 26, (std::string("- ") + c.second).c_str(), 0)) << c.second;
    // With two items the last is also the second, which has just been checked. Item n lies at ty +
    // 6 + 10 * n, so for six items the last is at ty + 66 and ty + 76 must hold no further dash.
    if (c.items > 2) {
      EXPECT_TRUE(TextShownAt(tx + 16, ty + 16 + 10 * (c.items - 1), (std::string("- ") + c.last).c_str(), 0))
          << c.last;
    }
    EXPECT_FALSE(TextShownAt(tx + 16, ty + 16 + 10 * c.items, "- ", 0)) << c.last;
  }
}

TEST_F(EditorCommands, MiscOperationsChange) {
  // Flip: linedef 0 (0 -> 1) runs 1 -> 0 with its sides swapped; Swap SideDefs only swaps the sides and
  // asks first unless expert.
  struct Case {
    const char* what;
    const char* script;
    bool expertOn;
    // Expected ends and sidedefs of linedef 0, which starts as 0 -> 1 with sidedef 0 on its first
    // side only. Reversing a linedef exchanges its right and left, so flip must swap the sides too
    // if the sidedef is to keep facing the same sector; a swap alone turns it to the other side.
    int start, end, first, second;
    bool modified;
  } cases[] = {
      {"flip", "key 6\n", false, 1, 0, -1, 0, true},
      {"swap, answered y", "key 7\nkey y\n", false, 0, 1, -1, 0, true},
      {"swap, answered n", "key 7\nkey n\n", false, 0, 1, 0, -1, false},
      {"swap under expert", "key 7\n", true, 0, 1, -1, 0, true},
      {"x alignment menu dismissed", "key 9\nkey Esc\n", false, 0, 1, 0, -1, false},
  };
  int16_t savedExpert = expert;
  for (const Case& c : cases) {
    Use(TwoSquares(), c.script);
    expert = c.expertOn;
    SelectionChain list = nullptr;
    SelectObject(&list, 0);
    OfferMiscOperations(-1, -1, ObjectKind::LineDef, &list);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    RequireObjects({ObjectKind::LineDef});
    EXPECT_EQ(LevelLineDefs[0].startVertex, c.start) << c.what;
    EXPECT_EQ(LevelLineDefs[0].endVertex, c.end) << c.what;
    EXPECT_EQ(LevelLineDefs[0].firstSideDef, c.first) << c.what;
    EXPECT_EQ(LevelLineDefs[0].secondSideDef, c.second) << c.what;
    EXPECT_EQ(LevelModified, c.modified) << c.what;
    EXPECT_EQ(SelectionNumbers(list), std::vector<int>{0}) << c.what;
    ClearSelection(&list);
  }
  expert = savedExpert;
  // Rotating two things by 180 degrees about their centre exchanges their places.
  FixtureLevel two = TwoSquares();
  two.things.push_back(MakeThing(384, 128, 0, 2001));
  // The first Enter confirms the angle and the second accepts the scale as offered. The centre of
  // x = 128 and x = 384 is 256, so a half turn takes 128 to 2 * 256 - 128 = 384; the checks allow
  // 1 unit for rounding.
  Use(two, "key 2\ntype 180\nkey Enter\nkey Enter\n");
  SelectionChain things = nullptr;
  SelectObject(&things, 0);
  SelectObject(&things, 1);
  OfferMiscOperations(-1, -1, ObjectKind::Thing, &things);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  RequireObjects({ObjectKind::Thing});
  EXPECT_NEAR(LevelThings[0].x, 384, 1);
  EXPECT_NEAR(LevelThings[1].x, 128, 1);
  ClearSelection(&things);
}

TEST_F(EditorCommands, YAlignmentStartsAtTheLineDefSelectedFirst) {
  // Linedef 0 faces sector 0 (ceiling 128), linedef 4 sector 1 (ceiling 328 here); linedef 0 is
  // marked first, so its sidedef gives the reference height.
  FixtureLevel l = TwoSquares();
  l.sectors[1].ceilingHeight = 328;
  Use(l, "key 8\n");
  SelectionChain list = nullptr;
  SelectObject(&list, 0);
  SelectObject(&list, 4);
  OfferMiscOperations(-1, -1, ObjectKind::LineDef, &list);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  RequireObjects({ObjectKind::SideDef});
  EXPECT_EQ(LevelSideDefs[0].yOffset, 0);
  // The reference ceiling 128 less this sector's 328 is -200, and -200 % 128 is -72 in C++, where
  // the remainder keeps the sign. Had linedef 4 been the reference, sidedef 0 would have changed
  // instead.
  EXPECT_EQ(LevelSideDefs[5].yOffset, -72);
  EXPECT_TRUE(LevelModified);
  // The newest selection stands at the head of the list, so the linedef marked first is the last
  // entry.
  EXPECT_EQ(SelectionNumbers(list), (std::vector<int>{4, 0}));  // the selection stays
  ClearSelection(&list);
}

TEST_F(EditorCommands, XAlignmentStartsAtTheLineDefSelectedFirst) {
  // Linedefs 1 (0,256 -> 256,256) and 4 (256,256 -> 512,256) of TwoSquares follow each other;
  // marked 1 then 4, the chain starts at linedef 1. The texture's width is unknown here (no
  // texture list), so every sidedef after the first gets 0.
  FixtureLevel l = TwoSquares();
  // A mark other than 0 shows which sidedefs were written: the aligned ones become 0, and sidedef
  // 0, which is not selected, must keep its 9.
  for (SideDef& sd : l.sideDefs) sd.xOffset = 9;
  Use(l, "key 9\nkey 1\n");
  SelectionChain list = nullptr;
  SelectObject(&list, 1);
  SelectObject(&list, 4);
  OfferMiscOperations(-1, -1, ObjectKind::LineDef, &list);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(Beeps(), 0);
  RequireObjects({ObjectKind::SideDef});
  EXPECT_EQ(LevelSideDefs[1].xOffset, 0);
  EXPECT_EQ(LevelSideDefs[5].xOffset, 0);
  EXPECT_EQ(LevelSideDefs[0].xOffset, 9);
  EXPECT_TRUE(LevelModified);
  EXPECT_EQ(SelectionNumbers(list), (std::vector<int>{4, 1}));  // the selection stays
  ClearSelection(&list);
  // Marked the other way round, linedef 4 starts the chain and linedef 1 does not follow it.
  Use(l, "key 9\nkey 1\nkey Space\n");
  SelectObject(&list, 4);
  SelectObject(&list, 1);
  OfferMiscOperations(-1, -1, ObjectKind::LineDef, &list);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(NoticeShows("LineDef #1 is not contiguous with the previous LineDef, please reselect."));
  RequireObjects({ObjectKind::SideDef});
  // The alignment works along the chain as it checks it. Linedef 4 has already been set when
  // linedef 1 is refused, because linedef 4 ends at (512, 256) and linedef 1 starts at (0, 256).
  EXPECT_EQ(LevelSideDefs[5].xOffset, 0);
  EXPECT_EQ(LevelSideDefs[1].xOffset, 9);
  ClearSelection(&list);
}

TEST_F(EditorCommands, DoorsAndLiftsFromTheMenu) {
  // The one selected sector becomes a door or a lift; the selection stays.
  struct Case {
    const char* what;
    FixtureLevel level;
    const char* key;
    // Expected heights of sector 1 and types of linedefs 3 and 8. The door ends up shut, with its
    // ceiling on its floor at 0, and both linedefs get type 1; the lift gives them two different
    // types.
    int floor, ceiling, type3, type8;
  } cases[] = {
      {"door", DoorRooms(), "key 3\n", 0, 0, 1, 1},
      {"lift", LiftRooms(), "key 4\n", 64, 120, 62, 88},
  };
  for (const Case& c : cases) {
    Use(c.level, c.key);
    SelectionChain list = nullptr;
    SelectObject(&list, 1);
    OfferMiscOperations(-1, -1, ObjectKind::Sector, &list);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
    EXPECT_EQ(Beeps(), 0) << c.what;
    RequireObjects({ObjectKind::Sector, ObjectKind::LineDef});
    EXPECT_EQ(LevelSectors[1].floorHeight, c.floor) << c.what;
    EXPECT_EQ(LevelSectors[1].ceilingHeight, c.ceiling) << c.what;
    EXPECT_EQ(LevelLineDefs[3].type, c.type3) << c.what;
    EXPECT_EQ(LevelLineDefs[8].type, c.type8) << c.what;
    EXPECT_EQ(SelectionNumbers(list), std::vector<int>{1}) << c.what;
    ClearSelection(&list);
  }
}

TEST_F(EditorCommands, F8UsesTheCurrentObjectWhenNothingIsSelected) {
  // Flip of the linedef under the pointer, which is then forgotten; the selection stays empty.
  Use(TwoSquares(), "key 6\n");
  ActiveMode = ObjectKind::LineDef;
  CurrentObject = 1;
  Press(KeyF8);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  RequireObjects({ObjectKind::LineDef});
  EXPECT_EQ(LevelLineDefs[1].startVertex, 2);
  // The current object only stood in for a selection during the command, so it must not be left
  // behind as a selection.
  EXPECT_EQ(CurrentObject, -1);
  EXPECT_EQ(EditorSelection, nullptr);
  EXPECT_TRUE(RedrawMap);
  // With a selection, the selection; Alt+I opens the menu below its title on the bar, untitled.
  Use(TwoSquares(), "snap " + dialogtest::DialogTestDir() + "/misc_bar.png\nkey 6\n");
  ActiveMode = ObjectKind::LineDef;
  Select({3});
  // The current object differs from the selected linedef on purpose: linedef 3 must be flipped and
  // linedef 1 left as it was.
  CurrentObject = 1;
  EXPECT_EQ(OpenMenuOfAltKey(0x1700), 0);
  RequireObjects({ObjectKind::LineDef});
  EXPECT_EQ(LevelLineDefs[1].startVertex, 1);
  EXPECT_EQ(LevelLineDefs[3].startVertex, 0);
  EXPECT_EQ(SelectionNumbers(EditorSelection), std::vector<int>{3});
  EXPECT_FALSE(TextShownAt(234 + 10, 19 + 8, "Misc. Operations", 14));
  // Without a selection and without a current object the menu has an empty selection.
  Use(TwoSquares(), "key 3\nkey Esc\n");
  ActiveMode = ObjectKind::LineDef;
  CurrentObject = -1;
  int before = Beeps();
  Press(KeyF8);
  EXPECT_EQ(Beeps() - before, 1);
}

TEST(PredefinedObjectRun, F9InsertsARectangleThatF2Saves) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // The view is scrolled above the level, where the rectangle becomes a sector of its own.
  std::string script;
  for (int i = 0; i < 40; i++) script += "key PgUp\n";
  script += "key F9\nkey 1\nkey Enter\nkey Enter\nsnap shape.png\nkey F2\nkey Enter\nkey y\nkey q\n";
  // The baseline is a level saved by the editor without changes, not the one in the game file, so
  // both sides of the comparison have been through the same saving steps.
  editortest::EditorRun first = editortest::RunEditorScript("unchanged", "key F2\nkey Enter\nkey q\n");
  ASSERT_EQ(first.run.status, 0) << first.run.out;
  editortest::SavedLevel before = editortest::ReadSavedLevel(first.dir + "/E1M1.WAD");
  editortest::EditorRun run = editortest::RunEditorScript("predefined", script);
  ASSERT_EQ(run.run.status, 0) << run.run.out;
  editortest::SavedLevel saved = editortest::ReadSavedLevel(run.dir + "/E1M1.WAD");
  ASSERT_TRUE(before.found);
  ASSERT_TRUE(saved.found);
  // Sectors are numbered from 0 and the new one comes last, so its number equals the old count.
  // The loop at the end looks for that number in the four sidedefs that follow the old ones; a
  // sidedef record takes 30 bytes, with the sector in the last two.
  EXPECT_EQ(saved.SectorCount(), before.SectorCount() + 1);
  EXPECT_EQ(saved.LineDefCount(), before.LineDefCount() + 4);
  EXPECT_EQ(saved.SideDefCount(), before.SideDefCount() + 4);
  // The node builder adds the vertexes of its split segments after the level's own.
  EXPECT_GE(saved.VertexCount(), before.VertexCount() + 4);
  // The four new sides face the new sector (sidedef field at byte 28).
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(editortest::SavedLevel::Field(saved.sideDefs, 30, before.SideDefCount() + i, 28), before.SectorCount());
}

}  // namespace
