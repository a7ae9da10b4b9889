// The menu boxes driven by input scripts on the headless display.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/dialogs_support.h"
#include "support/child_run.h"
#include "support/program.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"

namespace {

using namespace dialogtest;

// Twelve entries run past the nine digits, so the labels go on with A, B and C, and there is room
// for moves of five to be stopped at either end.
const char* const TwelveEntries[] = {"Entry 1", "Entry 2", "Entry 3",  "Entry 4",  "Entry 5",  "Entry 6",
                                     "Entry 7", "Entry 8", "Entry 9", "Entry 10", "Entry 11", "Entry 12"};

// The numbered menu of twelve entries with the title "Choose", centred: 8 * 8 + 53 wide, 10 * 12 + 28 high.
int16_t RunTwelve(const std::string& script, bool mouse = false) {
  // The script is handed over before the menu opens, and the headless session is still running
  // when RunMenu returns. Callers look at the pixels, the beeps and the pointer first and call
  // StopHeadless last.
  StartHeadless(script, mouse);
  return RunMenu(-1, -1, "Choose", 12, nullptr, TwelveEntries, nullptr);
}
// The width follows the longest entry, "Entry 12" with 8 characters. Integer division cuts the
// halves: (639 - 117) / 2 = 261 and (479 - 148) / 2 = 165.
constexpr int TwelveX = (639 - 117) / 2, TwelveY = (479 - 148) / 2;
// The y of the text line of entry i of the twelve-entry menu.
int TwelveLine(int i) { return TwelveY + 16 + 10 * i + 8; }

struct KeyCase {
  const char* what;
  const char* script;
  int16_t expected;
  // Defaults to 0, so the cases name a count only where the menu should refuse a key.
  int beeps = 0;  // error tones expected
};

TEST(NumberedMenu, KeysPickTheEntries) {
  // The highlight starts on entry 1. PgDn goes from 1 to 6 to 11, and the third press stops at 12
  // because 16 is past the end. Down, Down, PgUp goes from 3 to 1 in the same way. The arrows wrap
  // instead. The letter d would be entry 13, so it beeps and the following Enter still takes entry
  // 1.
  const KeyCase cases[] = {
      {"Enter takes the first entry", "key Enter\n", 1},
      {"a digit picks at once", "key 3\n", 3},
      {"letters go on after 9", "key b\n", 11},
      {"upper case letters too", "key C\n", 12},
      {"a letter past the end beeps", "key d\nkey Enter\n", 1, 1},
      {"a digit is tried before anything else", "key Down\nkey 9\n", 9},
      {"Esc cancels", "key Down\nkey Esc\n", 0},
      {"Up on the first wraps to the last", "key Up\nkey Enter\n", 12},
      {"Down on the last wraps to the first", "key End\nkey Down\nkey Enter\n", 1},
      {"Home", "key End\nkey Home\nkey Enter\n", 1},
      {"PgDn stops at the last entry", "key PgDn\nkey PgDn\nkey PgDn\nkey Enter\n", 12},
      {"PgDn moves by five", "key PgDn\nkey Enter\n", 6},
      {"PgUp moves by five", "key End\nkey PgUp\nkey Enter\n", 7},
      {"PgUp stops at the first entry", "key Down\nkey Down\nkey PgUp\nkey Enter\n", 1},
      {"a function key beeps", "key F1\nkey Down\nkey Enter\n", 2, 1},
  };
  // Each case has a headless session of its own, so neither the highlight nor the beep count
  // carries over. EXPECT rather than ASSERT lets StopHeadless run after a mismatch.
  for (const KeyCase& c : cases) {
    EXPECT_EQ(RunTwelve(c.script), c.expected) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    StopHeadless();
  }
}

TEST(NumberedMenu, LooksAsLaidOut) {
  // Two Downs put the highlight on entry 3. The menu's picture is still there after Enter, and the
  // checks below rely on that.
  ASSERT_EQ(RunTwelve("key Down\nkey Down\nkey Enter\n"), 3);
  int x = TwelveX, y = TwelveY;
  // The raised panel: white top and left edges, dark grey bottom and right edges, grey inside.
  EXPECT_TRUE(PixelIs(x, y, 15));
  // The corners settle which edge wins: the bottom left one is white, the bottom right one dark.
  // The offsets 117 and 148 are the last column and row of the box, so it covers 118 by 149
  // pixels.
  EXPECT_TRUE(PixelIs(x, y + 148, 15));
  EXPECT_TRUE(PixelIs(x + 117, y + 148, 8));
  EXPECT_TRUE(PixelIs(x + 117, y + 1, 8));
  EXPECT_TRUE(PixelIs(x + 60, y + 147, 8));
  // One pixel further out must not have the edge colour, which pins the size from outside.
  EXPECT_FALSE(PixelIs(x - 1, y, 15));
  EXPECT_FALSE(PixelIs(x + 118, y + 148, 8));
  EXPECT_TRUE(PixelIs(x + 5, y + 5, 7));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Choose", 14));
  // Labels in white, the highlighted third entry in colour 92, the others black.
  EXPECT_TRUE(TextShownAt(x + 10, TwelveLine(0), "1", 15));
  EXPECT_TRUE(TextShownAt(x + 10, TwelveLine(9), "A", 15));
  EXPECT_TRUE(TextShownAt(x + 10, TwelveLine(11), "C", 15));
  EXPECT_TRUE(TextShownAt(x + 26, TwelveLine(1), "- Entry 2", 0));
  EXPECT_TRUE(TextShownAt(x + 26, TwelveLine(2), "- Entry 3", 92));
  EXPECT_TRUE(TextShownAt(x + 26, TwelveLine(11), "- Entry 12", 0));
  // The highlight began on the first entry, so a single pixel of colour 92 left there would mean
  // that the entry was not repainted when the highlight moved on.
  EXPECT_EQ(CountColour(x + 26, TwelveLine(0), x + 26 + 80, TwelveLine(0) + 7, 92), 0);
  StopHeadless();
}

TEST(NumberedMenu, SnapshotShowsTheHighlightMoving) {
  std::string snap = DialogTestDir() + "/numbered.png";
  // The snapshot is taken while the menu is still open, between Down and Enter. The test only asks
  // that the picture file has contents and does not compare the image.
  ASSERT_EQ(RunTwelve("key Down\nsnap " + snap + "\nkey Enter\n"), 2);
  StopHeadless();
  EXPECT_FALSE(ReadText(snap).empty());
}

const char* const HotKeyTexts[] = {"Save", "Open 1", "Quit", "Help"};
const char HotKeys[] = {'S', '1', 'Q', 'X'};
// Positions count characters from 1: 6 is the "1" in "Open 1". 0 means that the text shows no hot
// key, as with "Help", whose key X is not among its letters.
const int16_t HotKeyPositions[] = {1, 6, 1, 0};

// The hot-key menu without title at (100, 50): 8 * 6 + 19 wide, 10 * 4 + 12 high.
int16_t RunHotKeys(const std::string& script, bool mouse = false) {
  StartHeadless(script, mouse);
  // Without a title the 16 pixels for it drop out, and with hot keys there are no number labels,
  // so the texts begin at x + 10 instead of x + 26.
  return RunMenu(100, 50, nullptr, 4, HotKeys, HotKeyTexts, HotKeyPositions);
}

TEST(HotKeyMenu, KeysPickTheEntries) {
  // A digit is first taken as an entry number and only then as a hot key. So "1" gives entry 1,
  // while 9 is past the four entries, matches no hot key and beeps. Up then wraps from entry 1 to
  // 4.
  const KeyCase cases[] = {
      {"\"1\" picks the first entry although it is the second's hot key", "key 1\n", 1},
      {"a hot key", "key q\n", 3},
      {"a hot key in upper case", "key Q\n", 3},
      {"a hot key on an entry that shows none", "key x\n", 4},
      {"a letter that is no hot key beeps and keeps the highlight", "key Down\nkey Z\nkey Enter\n", 2, 1},
      {"a digit past the end is tried as a hot key", "key 9\nkey Up\nkey Enter\n", 4, 1},
      {"Esc", "key Esc\n", 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(RunHotKeys(c.script), c.expected) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    StopHeadless();
  }
}

TEST(HotKeyMenu, LooksAsLaidOut) {
  ASSERT_EQ(RunHotKeys("key Down\nkey Down\nsnap " + DialogTestDir() + "/hot_keys.png\nkey Enter\n"), 3);
  int x = 100, y = 50;
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 67, y + 52, 8));
  EXPECT_FALSE(PixelIs(x + 68, y + 52, 8));
  // "Save": black text with its hot-key letter in colour 92.
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "S", 92));
  // Characters are 8 pixels wide, so the text after the hot key starts at 10 + 8 = 18. In "Open 1"
  // the key comes after five characters, at 10 + 40 = 50.
  EXPECT_TRUE(TextShownAt(x + 18, y + 8, "ave", 0));
  EXPECT_TRUE(TextShownAt(x + 10, y + 18, "Open ", 0));
  EXPECT_TRUE(TextShownAt(x + 50, y + 18, "1", 92));
  // The highlighted entry: all of it in colour 92.
  EXPECT_TRUE(TextShownAt(x + 10, y + 28, "Quit", 92));
  // An entry without hot key in colour 90.
  EXPECT_TRUE(TextShownAt(x + 10, y + 38, "Help", 90));
  StopHeadless();
}

TEST(HotKeyMenu, StaysOnTheScreenOnTheRight) {
  StartHeadless("key Esc\n");
  // The box is asked for with its left edge in column 639 and has to be moved left to 639 - 67 =
  // 572. The y of 50 is kept, so the bottom row is 50 + 52 = 102.
  EXPECT_EQ(RunMenu(639, 50, nullptr, 4, HotKeys, HotKeyTexts, HotKeyPositions), 0);
  // 67 pixels wide, so its right edge is the screen's last column.
  EXPECT_TRUE(PixelIs(639 - 67, 50, 15));
  EXPECT_TRUE(PixelIs(639, 102, 8));
  StopHeadless();
}

TEST(MenuMouse, PressAndReleaseChoose) {
  // Entry i of the twelve-entry menu is chosen with the pointer at y = TwelveY + 24 + 10i + 1.
  struct MouseCase {
    const char* what;
    std::string script;
    int16_t expected;
  };
  // onFourth is 165 + 24 + 30 + 3 = 222. Counted from the first line at 189 that is 33 pixels,
  // which is line index 3 and so entry 4.
  int x = TwelveX + 30, onFourth = TwelveY + 24 + 30 + 3;
  std::string at = std::to_string(x) + " ";
  // Adding 20 moves two lines down, to entry 6. An offset of 130 is line index 13, past the last
  // entry, and gives 0, as does the title. Only a pointer left of the box keeps the current entry,
  // which Down has moved to 2. After the middle button the menu is still open, so Enter is needed
  // to end it.
  const MouseCase cases[] = {
      {"press and release on an entry", "mouse " + at + std::to_string(onFourth) + " left\nmouse " + at +
                                            std::to_string(onFourth) + " none\n",
       4},
      {"the release counts where the press moved to",
       "mouse " + at + std::to_string(onFourth) + " left\nmouse " + at + std::to_string(onFourth + 20) +
           " left\nmouse " + at + std::to_string(onFourth + 20) + " none\n",
       6},
      {"the right button cancels", "mouse " + at + std::to_string(onFourth) + " right\n", 0},
      {"a release below the last entry", "mouse " + at + std::to_string(TwelveY + 24 + 130) + " left\nmouse " +
                                             at + std::to_string(TwelveY + 24 + 130) + " none\n",
       0},
      {"a release on the title", "mouse " + at + std::to_string(TwelveY + 2) + " left\nmouse " + at +
                                     std::to_string(TwelveY + 2) + " none\n",
       0},
      {"a press and release beside the box keep the current entry",
       "key Down\nmouse " + std::to_string(TwelveX - 5) + " " + std::to_string(onFourth) + " left\nmouse " +
           std::to_string(TwelveX - 5) + " " + std::to_string(onFourth) + " none\n",
       2},
      {"the middle button does nothing", "mouse " + at + std::to_string(onFourth) + " middle\nmouse " + at +
                                             std::to_string(onFourth) + " none\nkey Enter\n",
       1},
  };
  for (const MouseCase& c : cases) {
    EXPECT_EQ(RunTwelve(c.script, true), c.expected) << c.what;
    StopHeadless();
  }
}

TEST(MenuMouse, PressHighlightsTheEntryUnderThePointer) {
  int x = TwelveX + 30, y = TwelveY + 24 + 50 + 2;
  std::string at = std::to_string(x) + " " + std::to_string(y);
  // The wait keeps the button down for a while between press and release. The y of 165 + 24 + 50 +
  // 2 = 241 lies on line index 5, entry 6.
  ASSERT_EQ(RunTwelve("mouse " + at + " left\nwait 2\nmouse " + at + " none\n", true), 6);
  EXPECT_TRUE(TextShownAt(TwelveX + 26, TwelveLine(5), "- Entry 6", 92));
  EXPECT_TRUE(TextShownAt(TwelveX + 26, TwelveLine(0), "- Entry 1", 0));
  // The menu leaves the last pointer position in these two globals.
  EXPECT_EQ(CursorX, x);
  EXPECT_EQ(CursorY, y);
  StopHeadless();
}

TEST(MenuOfStrings, IsANumberedMenu) {
  StartHeadless("key 2\n");
  // The closing nullptr ends the list of entries. The box is as wide as "Second" needs, not as the
  // longer title would.
  EXPECT_EQ(MenuOfStrings(-1, -1, "Pick one", "First", "Second", "Third", nullptr), 2);
  // "Pick one" gives w = 6: 6 * 8 + 53 wide, 3 * 10 + 28 high.
  int x = (639 - 101) / 2, y = (479 - 58) / 2;
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 101, y + 58, 8));
  EXPECT_TRUE(TextShownAt(x + 26, y + 16 + 8, "- First", 0));
  EXPECT_TRUE(TextShownAt(x + 26, y + 16 + 18, "- Second", 92));
  StopHeadless();
}

TEST(PaintMenuEntry, DrawsTextsLiterally) {
  StartHeadless("");
  PickColour(0);
  PaintFilledBox(0, 0, 200, 40);
  PickColour(14);
  // Entry index 1 gets the label "2" and the line y = 0 + 10 + 8 = 18. The percent signs must come
  // out as typed, which shows that the text is never used as a format. The label is white although
  // colour 14 was picked for the text.
  PaintMenuEntry(10, 0, 1, "100%s %d", 0, true);
  EXPECT_TRUE(TextShownAt(36, 18, "- 100%s %d", 14));
  EXPECT_TRUE(TextShownAt(20, 18, "2", 15));
  StopHeadless();
}

TEST(PullDownMenu, ReturnsTheValueOfTheChosenEntry) {
  // Each entry is given as text, value, hot key and position. The menu returns the value and not
  // the number of the entry: Up wraps to the third entry, whose -1 comes back unchanged.
  const KeyCase cases[] = {
      {"hot key", "key o\n", 20},
      {"Enter on the first", "key Enter\n", 10},
      {"an unimplemented entry", "key Up\nkey Enter\n", -1},
      {"Esc", "key Esc\n", 0},
  };
  for (const KeyCase& c : cases) {
    StartHeadless(c.script);
    EXPECT_EQ(PullDownMenu(20, 30, "Save", 10, 'S', 1, "Open", 20, 'O', 1, "Later", -1, 'L', 1, nullptr),
              c.expected)
        << c.what;
    StopHeadless();
  }
}

TEST(PullDownMenu, RejectsZeroArguments) {
  struct Case {
    int value, hotkey, position;
  } cases[] = {{0, 'S', 1}, {10, 0, 1}, {10, 'S', 0}};
  // Each case sets one of the three numbers to zero. The entry in front is valid, so the check has
  // to reach the second one. A value of 0 could not be told from the result for Esc.
  for (const Case& c : cases) {
    // The rejection ends the process with status 5, so the call runs in a child.
    ChildRun r = RunInChild([&] {
      StartHeadless("key Enter\n");
      PullDownMenu(0, 0, "Open", 20, 'O', 1, "Save", c.value, c.hotkey, c.position, nullptr);
    });
    EXPECT_EQ(r.status, 5) << c.value << " " << c.hotkey << " " << c.position;
    EXPECT_EQ(r.out, "\nProgram Error: *** BUG: PullDownMenu() called with invalid arguments ***\n");
  }
}

}  // namespace
