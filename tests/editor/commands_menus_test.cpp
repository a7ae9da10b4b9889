// The pull-down menus of the menu bar as drawn: where they open, their
// entries, the check marks of the current mode and of the info bar.
#include <gtest/gtest.h>

#include "commands_support.h"
#include "support/dialogs_support.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "platform/keyboard.h"
#include "base/options.h"

namespace {

using namespace commandtest;
using dialogtest::PixelIs;
using dialogtest::TextShownAt;


// The x values come in pairs, the first and last column tested for one range: 12 and 59 give
// 0x2100, while 60 already gives 0x1200, so neighbouring titles leave no gap. Key 0 is expected
// where no menu opens, at 0 to 11 and between 406 and 595.
TEST_F(EditorCommands, MenuBarTitlesByPosition) {
  struct Case {
    int x;
    uint16_t key;
  } cases[] = {{0, 0},        {11, 0},       {12, 0x2100},  {59, 0x2100},  {60, 0x1200},  {107, 0x1200},
               {108, 0x1F00}, {171, 0x1F00}, {172, 0x3200}, {227, 0x3200}, {228, 0x1700}, {275, 0x1700},
               {276, 0x1800}, {347, 0x1800}, {348, 0x2E00}, {405, 0x2E00}, {406, 0},      {595, 0},
               {596, 0x2300}, {639, 0x2300}};
  for (const Case& c : cases) EXPECT_EQ(MenuBarKeyAt((int16_t)c.x), c.key) << c.x;
}

TEST_F(EditorCommands, TheHelpMenuEndsAtTheRightEdge) {
  int16_t saved = infobar;
  for (int16_t info : {1, 0}) {
    infobar = info;
    Use(TwoRooms(), "key Esc\n");
    EXPECT_EQ(OpenMenuOfAltKey(0x2300), 0);
    // 25 characters wide (the About entry with its key): 8 * 25 + 19 pixels, pushed back from x = 639.
    int x = 639 - (8 * 25 + 19);
    EXPECT_TRUE(PixelIs(639, 30, 8));
    EXPECT_TRUE(PixelIs(x, 30, 15));
    EXPECT_TRUE(PixelIs(x + 5, 19 + 10 * 3 + 12 - 2, 7));
    EXPECT_TRUE(PixelIs(x + 5, 19 + 10 * 3 + 12, 8));
    EXPECT_EQ(TextShownAt(x + 10, 37, "\xFB ", 0), info == 1) << info;
    EXPECT_TRUE(TextShownAt(x + 10 + 24, 47, "bout QUARV... Shift+F1", 0));
    EXPECT_TRUE(TextShownAt(x + 10 + 16, 47, "A", 92));
  }
  infobar = saved;
}

TEST_F(EditorCommands, TheEditMenuHasNoPreferencesInVertexMode) {
  struct Case {
    ObjectKind mode;
    int entries;
  } cases[] = {{ObjectKind::Thing, 4}, {ObjectKind::Vertex, 3}, {ObjectKind::LineDef, 4}, {ObjectKind::Sector, 4}};
  // Undo and Redo, then Cut, Copy and Paste follow the entries of the mode.
  for (Case c : cases) {
    c.entries += 5;
    Use(TwoRooms(), "key Esc\n");
    ActiveMode = c.mode;
    OpenMenuOfAltKey(0x1200);
    int bottom = 19 + 10 * c.entries + 12;
    EXPECT_TRUE(PixelIs(70, bottom, 8)) << c.entries;
    EXPECT_TRUE(PixelIs(70, bottom - 2, 7)) << c.entries;
    EXPECT_TRUE(TextShownAt(76, 47, "D", 92)) << c.entries;  // "Delete object(s)  Del", hot key D
  }
}

TEST_F(EditorCommands, TheModesMenuMarksTheCurrentMode) {
  ObjectKind modes[] = {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::Sector};
  for (int m = 0; m < 4; m++) {
    Use(TwoRooms(), "key Esc\n");
    ActiveMode = modes[m];
    OpenMenuOfAltKey(0x3200);
    for (int i = 1; i < 4; i++) {
      // Entry 0 is drawn highlighted; the others in black.
      EXPECT_EQ(TextShownAt(188, 27 + 10 * i, "\xFB", 0), i == m) << m << " " << i;
    }
    // Eight entries: the drawing mode after the four editing modes, with its D as the hot key
    // (no check mark: it is off); 3D Preview stands for W, with the P of "Preview" as its hot key.
    EXPECT_TRUE(PixelIs(190, 19 + 10 * 8 + 12, 8));
    EXPECT_TRUE(TextShownAt(188, 27 + 40, "  ", 0));
    EXPECT_TRUE(TextShownAt(188 + 16, 27 + 40, "D", 92));
    EXPECT_TRUE(TextShownAt(188 + 24, 27 + 40, "rawing             A", 0));
    EXPECT_TRUE(TextShownAt(188, 27 + 70, "  3D ", 0));
    EXPECT_TRUE(TextShownAt(188 + 40, 27 + 70, "P", 92));
    EXPECT_TRUE(TextShownAt(188 + 48, 27 + 70, "review          W", 0));
  }
}

TEST_F(EditorCommands, MenuEntriesStandForKeys) {
  struct Case {
    const char* what;
    uint16_t alt;
    const char* script;
    int32_t key;
  } cases[] = {
      {"File: Save", 0x2100, "key s\n", KeyF2},          {"File: Save As", 0x2100, "key a\n", KeyF3},
      {"File: Print", 0x2100, "key p\n", KeyPrint},            {"File: Quit", 0x2100, "key q\n", 'Q'},
      {"Edit: Copy", 0x1200, "key c\n", 'O'},            {"Edit: Add", 0x1200, "key a\n", KeyIns},
      {"Edit: Delete", 0x1200, "key d\n", KeyDel},       {"Edit: Preferences", 0x1200, "key p\n", KeyF5},
      {"Search: Find", 0x1F00, "key f\n", KeyF4},        {"Search: Repeat", 0x1F00, "key r\n", KeyRepeatFind},
      {"Search: Next", 0x1F00, "key n\n", 'N'},          {"Search: Prev", 0x1F00, "key p\n", 'P'},
      {"Search: Jump", 0x1F00, "key j\n", 'J'},          {"Modes: Things", 0x3200, "key t\n", 'T'},
      {"Modes: Linedefs first of the two Ls", 0x3200, "key l\n", 'L'},
      {"Modes: Vertexes", 0x3200, "key v\n", 'V'},       {"Modes: Sectors", 0x3200, "key s\n", 'S'},
      {"Modes: Next", 0x3200, "key n\n", 9},             {"Modes: Last by moving", 0x3200, "key End\nkey Up\nkey Enter\n", KeyShiftTab},
      {"Modes: 3D", 0x3200, "key End\nkey Enter\n", 'W'}, {"Modes: 3D by P", 0x3200, "key p\n", 'W'},
      {"Modes: Drawing by D", 0x3200, "key d\n", 'A'},
      {"Help: keys", 0x2300, "key k\n", KeyF1},
      {"Help: info bar", 0x2300, "key i\n", 'I'},        {"Help: about", 0x2300, "key a\n", KeyAbout},
      {"cancelled", 0x2100, "key Esc\n", 0},
  };
  for (const Case& c : cases) {
    Use(TwoRooms(), c.script);
    EXPECT_EQ(OpenMenuOfAltKey(c.alt), c.key) << c.what;
  }
  // An Alt key without a menu beeps.
  for (uint16_t alt : {0x1000}) {
    Use(TwoRooms());
    EXPECT_EQ(OpenMenuOfAltKey(alt), 0) << std::hex << alt;
    EXPECT_EQ(Beeps(), 1) << std::hex << alt;
  }
}

}  // namespace
