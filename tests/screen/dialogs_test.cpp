// The number, name, file-name and message dialogs driven by input scripts on
// the headless display.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/dialogs_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace {

using namespace dialogtest;

// One row of the number field test: the value held before editing, the accepted range, the keys
// played, and then what the call must leave behind. A row that leaves out beeps expects none.
struct NumberCase {
  const char* what;
  int16_t start, min, max;
  const char* script;
  int16_t value;
  uint16_t key;
  int beeps = 0;  // error tones expected
};

// Each row plays its keys into a fresh field. The first key is special: a digit replaces the old
// value, a minus sign starts a negative number, and Backspace edits what is there. The overflow
// rows show the limit for digits: 3274 still takes a 9 and becomes 32749, while 3275 takes no
// further digit, so the value stays inside 16 bits.
TEST(EditNumberField, KeysEditTheValue) {
  const NumberCase cases[] = {
      {"a first digit replaces the value", -5, -10, 10, "key 7\nkey Tab\n", 7, KeyTab},
      {"Backspace then leaves 0", -5, -10, 10, "key 7\nkey Backspace\nkey Tab\n", 0, KeyTab},
      {"\"-\" on 0 gives -0", -5, -10, 10, "key 7\nkey Backspace\nkey -\nkey Enter\n", 0, KeyEnter},
      {"Esc stores -32767", -5, -10, 10, "key 7\nkey Backspace\nkey -\nkey Esc\n", -32767, KeyEsc},
      {"a first key without a character keeps the value", -5, -10, 10, "key Up\n", -5, KeyUp},
      {"Backspace first edits the value", -5, -10, 10, "key Backspace\nkey Backspace\nkey 3\nkey Enter\n", 3,
       KeyEnter},
      {"\"-\" first starts a negative number", 8, -10, 10, "key -\nkey 4\nkey Down\n", -4, KeyDown},
      {"Enter outside the range beeps and goes on", 50, 0, 10,
       "key Enter\nkey Backspace\nkey Backspace\nkey 5\nkey Enter\n", 5, KeyEnter, 1},
      {"at most 32749 can be typed", 0, -32767, 32767, "type 327499\nkey Left\n", 32749, KeyLeft, 1},
      {"a digit past 3275 beeps", 0, -32767, 32767, "type 32759\nkey Right\n", 3275, KeyRight, 1},
      {"Shift+Tab ends", 3, 0, 10, "key Shift+Tab\n", 3, KeyShiftTab},
      {"other keys beep", 3, 0, 10, "key x\nkey Space\nkey Enter\n", 0, KeyEnter, 2},
  };
  for (const NumberCase& c : cases) {
    StartHeadless(c.script);
    int16_t value = c.start;
    uint16_t key = EditNumberField(50, 60, &value, c.min, c.max);
    EXPECT_EQ(value, c.value) << c.what;
    // Only the low byte is compared for a key that has one, so the high byte may differ from the
    // constant. A key whose low byte is 0 is told apart by its high byte alone, so the whole code
    // must then match.
    EXPECT_EQ(key & 0xFF, c.key & 0xFF) << c.what;
    if ((c.key & 0xFF) == 0) {
      EXPECT_EQ(key, c.key) << c.what;
    }
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    StopHeadless();
  }
}

// Checks the field by its pixels: a frame in colour 8 at the upper left and 15 at the lower right,
// 0 inside, and text 3 pixels in from the corner. Colour 92 marks a value in the range and 90 one
// outside it.
TEST(EditNumberField, ShowsMinusZeroAndTheRangeByColour) {
  // The last drawing before the ending key stays on the screen.
  StartHeadless("key 7\nkey Backspace\nkey -\nkey Tab\n");
  int16_t value = -5;
  EditNumberField(50, 60, &value, -10, 10);
  EXPECT_TRUE(PixelIs(50, 60, 8));
  EXPECT_TRUE(PixelIs(111, 73, 15));
  EXPECT_TRUE(PixelIs(100, 70, 0));
  EXPECT_TRUE(TextShownAt(53, 63, "-0", 92));
  StopHeadless();

  StartHeadless("key Esc\n");
  // The first edit has changed value, so it is set again. With the range now 0 to 10, -5 is
  // outside it, and Esc as the only key leaves the first drawing to look at.
  value = -5;
  EditNumberField(50, 60, &value, 0, 10);
  EXPECT_TRUE(TextShownAt(53, 63, "-5", 90));
  StopHeadless();
}

// The dialog starts at 50, outside 0 to 10. In the first row Enter is refused, two Backspaces turn
// 50 into 5 and then 0, and 7 is accepted. In the second, Tab is refused and the 5 replaces the
// 50; had it been appended, the number would be 505. Esc gives -32767 whatever was typed.
TEST(AskNumber, AcceptsOnlyANumberInTheRange) {
  struct Case {
    const char* what;
    const char* script;
    int16_t result;
    int beeps = 0;
  } cases[] = {
      {"Enter outside the range keeps the dialog open",
       "key Enter\nkey Backspace\nkey Backspace\nkey 7\nkey Enter\n", 7, 1},
      {"an arrow beeps and the field starts again", "key Tab\nkey 5\nkey Enter\n", 5, 1},
      {"Esc", "key 3\nkey Esc\n", -32767},
  };
  for (const Case& c : cases) {
    StartHeadless(c.script);
    EXPECT_EQ(AskNumber(-1, -1, 0, 10, 50), c.result) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    StopHeadless();
  }
}

TEST(AskNumber, LooksAsLaidOut) {
  StartHeadless("key 5\nsnap " + DialogTestDir() + "/ask_number.png\nkey Enter\n");
  EXPECT_EQ(AskNumber(-1, -1, 0, 10, 50), 5);
  // The prompt has 40 characters: 345 by 55 pixels, centred.
  int x = (639 - 345) / 2, y = (479 - 55) / 2;
  // The corner works out at (147, 212). Box edges are light at the upper left and dark at the
  // lower right, the reverse of the input field's frame, which starts in colour 8 at (x + 10, y +
  // 28).
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 345, y + 55, 8));
  EXPECT_TRUE(PixelIs(x + 345, y + 1, 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Enter a decimal number between 0 and 10:", 15));
  EXPECT_TRUE(PixelIs(x + 10, y + 28, 8));
  EXPECT_TRUE(TextShownAt(x + 13, y + 31, "5", 92));
  StopHeadless();
}

// In ascending order, with a gap that the test uses: FLOOR02 is not listed and the next entry
// after it is FLOOR03. The casts are there because string literals are const and the array holds
// plain char pointers.
char* FloorNames[] = {(char*)"FLOOR01", (char*)"FLOOR03", (char*)"FLOOR10"};

// What the preview callback saw on each pass of the chooser.
struct PreviewSeen {
  std::string name;
  // Whether the field showed the name in colour 92, as a listed one, or in 90, as one not in the
  // list. Both are false if the name was not found on the screen in either colour.
  bool fieldValid, fieldInvalid;
  // The entry on the top line of the list, or empty if none of FloorNames was seen there.
  std::string firstListed;
  int x0, y0, x1, y1;
};
// Global because the preview callback is given no pointer to data of the caller's. A test has to
// clear it before it runs the chooser.
std::vector<PreviewSeen> Seen;
// The chooser's box position, from the preview rectangle.
int ChooserX(int x0) { return x0 - 8 * 7 - 113; }

// Reads the screen instead of drawing a preview, so the field and the list must already be drawn
// when the chooser calls it. The box corner is worked back from the preview's: x0 = 368 and y0 =
// 208 give 368 - 56 - 113 = 199 and 208 - 11 = 197.
void RecordPreview(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name) {
  int x = ChooserX(x0), y = y0 - 11;
  PreviewSeen seen{name, TextShownAt(x + 13, y + 31, name, 92), TextShownAt(x + 13, y + 31, name, 90), "",
                   x0, y0, x1, y1};
  for (char* entry : FloorNames)
    if (TextShownAt(x + 110, y + 30, entry, 0)) seen.firstListed = entry;
  Seen.push_back(seen);
}

// Typing a name that is not listed makes the list start at the next entry. Enter is then refused
// with a beep, Tab takes over that entry, and the second Enter accepts it. The callback's record
// shows each of these steps.
TEST(ChooseNameWithPreview, NearestMatchAndCompletion) {
  Seen.clear();
  StartHeadless("type floor02\nsnap " + DialogTestDir() + "/floor02.png\nkey Enter\nkey Tab\nkey Enter\n");
  // Seven characters and the ending zero, the length of the longest entry.
  char name[8] = "FLOOR10";
  ChooseNameWithPreview(-1, -1, "Pick a flat:", 3, FloorNames, 5, name, 64, 64, RecordPreview);
  EXPECT_STREQ(name, "FLOOR03");
  EXPECT_EQ(BeepCount(), 1);
  // The first pass, the seven typed characters, the refused Enter and the completion.
  ASSERT_EQ(Seen.size(), 10u);
  EXPECT_EQ(Seen[0].name, "FLOOR10");
  EXPECT_TRUE(Seen[0].fieldValid);
  EXPECT_EQ(Seen[0].firstListed, "FLOOR10");
  EXPECT_EQ(Seen[1].name, "F");
  EXPECT_EQ(Seen[1].firstListed, "FLOOR01");
  // Pass 7 follows the last typed character and pass 8 the refused Enter, which must leave the
  // name, its colour and the list as they were.
  for (int pass : {7, 8}) {
    EXPECT_EQ(Seen[pass].name, "FLOOR02") << pass;
    EXPECT_TRUE(Seen[pass].fieldInvalid) << pass;
    EXPECT_FALSE(Seen[pass].fieldValid) << pass;
    EXPECT_EQ(Seen[pass].firstListed, "FLOOR03") << pass;
  }
  EXPECT_EQ(Seen[9].name, "FLOOR03");
  EXPECT_TRUE(Seen[9].fieldValid);
  // Box 8 * 7 + 110 + 74 wide and 85 high, centred; the preview to the right of the list.
  int x = (639 - 240) / 2, y = (479 - 85) / 2;
  // The 64 by 64 preview is passed with inclusive corners, hence the 63 in the far ones.
  EXPECT_EQ(Seen[9].x0, x + 169);
  EXPECT_EQ(Seen[9].y0, y + 11);
  EXPECT_EQ(Seen[9].x1, x + 169 + 63);
  EXPECT_EQ(Seen[9].y1, y + 11 + 63);
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 240, y + 85, 8));
  // The preview's frame lies one pixel outside its rectangle. The inside is still 0 because
  // RecordPreview paints nothing.
  EXPECT_TRUE(PixelIs(x + 169 - 1, y + 11 - 1, 8));
  EXPECT_TRUE(PixelIs(x + 169 + 64, y + 11 + 64, 15));
  EXPECT_TRUE(PixelIs(x + 169 + 10, y + 11 + 10, 0));
  EXPECT_TRUE(PixelIs(x + 10, y + 28, 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Pick a flat:", 15));
  StopHeadless();
}

char* FlatNames10[] = {(char*)"FLAT0", (char*)"FLAT1", (char*)"FLAT2", (char*)"FLAT3", (char*)"FLAT4",
                       (char*)"FLAT5", (char*)"FLAT6", (char*)"FLAT7", (char*)"FLAT8", (char*)"FLAT9"};

// Paging moves by five entries and treats the two ends differently. PgDn from FLAT7 would pass the
// last entry, so it beeps and stays; PgUp from FLAT4 goes to FLAT0 without a beep. In the FLAT12
// row the field is full after FLAT1, so the 2 is refused.
TEST(ChooseName, KeysMoveThroughTheList) {
  struct Case {
    const char* what;
    const char* start;
    const char* script;
    const char* result;
    int beeps = 0;
  } cases[] = {
      {"Enter on a listed name", "FLAT4", "key Enter\n", "FLAT4"},
      {"Down", "FLAT4", "key Down\nkey Enter\n", "FLAT5"},
      {"Up", "FLAT4", "key Up\nkey Enter\n", "FLAT3"},
      {"Down on the last beeps", "FLAT9", "key Down\nkey Enter\n", "FLAT9", 1},
      {"Up on the first beeps", "FLAT0", "key Up\nkey Enter\n", "FLAT0", 1},
      {"PgDn by the list lines", "FLAT4", "key PgDn\nkey Enter\n", "FLAT9"},
      {"PgDn near the end beeps", "FLAT7", "key PgDn\nkey Enter\n", "FLAT7", 1},
      {"PgUp near the start goes to the first", "FLAT4", "key PgUp\nkey Enter\n", "FLAT0"},
      {"PgUp by the list lines", "FLAT8", "key PgUp\nkey Enter\n", "FLAT3"},
      {"End", "FLAT4", "key End\nkey Enter\n", "FLAT9"},
      {"Home", "FLAT4", "key Home\nkey Enter\n", "FLAT0"},
      {"typing replaces the name, in upper case", "FLAT4", "type flat2\nkey Enter\n", "FLAT2"},
      {"Backspace first edits the name", "FLAT4", "key Backspace\nkey 1\nkey Enter\n", "FLAT1"},
      {"no more characters than the longest entry", "FLAT4", "type FLAT12\nkey Enter\n", "FLAT1", 1},
      {"spaces cannot be typed", "FLAT4", "key Backspace\nkey Space\nkey 6\nkey Enter\n", "FLAT6", 1},
      {"Tab completes the nearest match", "", "type FLAT\nkey Enter\nkey Tab\nkey Enter\n", "FLAT0", 1},
      {"Esc empties the name", "FLAT4", "key Down\nkey Esc\n", ""},
  };
  for (const Case& c : cases) {
    StartHeadless(c.script);
    // Room for the five characters of the longest entry and the ending zero.
    char name[6];
    strcpy(name, c.start);
    ChooseName(-1, -1, "Flat:", 10, FlatNames10, name);
    EXPECT_STREQ(name, c.result) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    StopHeadless();
  }
}

TEST(ChooseName, ListStartsAtTheNearestMatch) {
  // Box 8 * 5 + 110 by 85, centred.
  int x = (639 - 150) / 2, y = (479 - 85) / 2;
  // The sixth character is refused because the entries have five, so FLAT3 remains in the field.
  // Esc ends the dialog without another drawing that would hide this.
  StartHeadless("type FLAT35\nsnap " + DialogTestDir() + "/choose_name.png\nkey Esc\n");
  char name[6] = "";
  ChooseName(-1, -1, "Flat:", 10, FlatNames10, name);
  EXPECT_STREQ(name, "");
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 150, y + 85, 8));
  EXPECT_TRUE(PixelIs(x + 10, y + 28, 8));
  EXPECT_TRUE(PixelIs(x + 101, y + 41, 15));
  // The listed name in colour 92, five list lines from it on, nothing below them.
  EXPECT_TRUE(TextShownAt(x + 13, y + 31, "FLAT3", 92));
  // FLAT3 to FLAT7 stand 10 pixels apart, from y + 30 to y + 70. A sixth line would start at y +
  // 80, where the next check wants no text colour at all.
  for (int j = 0; j < 5; j++) EXPECT_TRUE(TextShownAt(x + 110, y + 30 + 10 * j, FlatNames10[3 + j], 0)) << j;
  EXPECT_EQ(CountColour(x + 110, y + 80, x + 150, y + 84, 0), 0);
  StopHeadless();

  // A name that is not listed in colour 90, the list from the next name on.
  StartHeadless("type FLAT\nkey Esc\n");
  ChooseName(-1, -1, "Flat:", 10, FlatNames10, name);
  EXPECT_TRUE(TextShownAt(x + 13, y + 31, "FLAT", 90));
  EXPECT_TRUE(TextShownAt(x + 110, y + 30, "FLAT0", 0));
  StopHeadless();
}

// With a count of 0 the list pointer is null, so no key may lead to reading an entry. The five
// keys before Esc give one beep each.
TEST(ChooseName, EmptyListRefusesEverythingButEsc) {
  StartHeadless("key Home\nkey End\nkey Tab\nkey Down\nkey Enter\nkey Esc\n");
  char name[2] = "";
  ChooseName(-1, -1, "Flat:", 0, nullptr, name);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(BeepCount(), 5);
  StopHeadless();
}

// Each part of a path may have up to eight characters, then a dot and up to three more. The count
// starts again after a colon or either slash, so a directory may have an extension too, and
// LONGPATHNAME fails although the file name behind it is short. The empty name and a bare drive
// are valid.
TEST(FileNameIsValid, EightThreePaths) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"", true},
      {"MY.WAD", true},
      {"ABCDEFGH.WAD", true},
      {"ABCDEFGHI.WAD", false},
      {"MY.WADS", false},
      {"C:\\LEVELS\\MY.WAD", true},
      {"C:ABCDEFGH", true},
      {"C:ABCDEFGHI", false},
      {"LONGPATHNAME\\X.WAD", false},
      {"LEVELS\\ABCDEFGH.WAD", true},
      {"A.WAD\\B.WAD", true},
      {"X:", true},
      // "/" separates directories as "\\" does.
      {"LEVELS/ABCDEFGH.WAD", true},
      {"/HOME/ME/LEVELS/MY.WAD", true},
      {"C:/LEVELS/MY.WAD", true},
      {"LONGPATHNAME/X.WAD", false},
      {"LEVELS/ABCDEFGHI.WAD", false},
      {"A.WAD/B.WADS", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameIsValid(c.name), c.valid) << c.name;
}

// The limit is 12 characters, which explains the two beeps for ABCDEFGHI.WAD: the 13th character
// is refused, then Enter is refused because nine characters stand before the dot. In the next row
// a Backspace after the refused Enter removes only the I, so the name can be mended.
TEST(AskFileName, TypingAndTheValidity) {
  struct Case {
    const char* what;
    const char* start;
    const char* script;
    const char* result;
    int beeps = 0;
  } cases[] = {
      {"Enter keeps the proposed name", "E1M1.WAD", "key Enter\n", "E1M1.WAD"},
      {"typing replaces it, in upper case", "E1M1.WAD", "type c:\\lv\\my.wad\nkey Enter\n", "C:\\LV\\MY.WAD"},
      {"Backspace first edits it", "E1M1.WAD", "key Backspace\nkey Backspace\nkey Enter\n", "E1M1.W"},
      {"Enter on an invalid name beeps", "", "type ABCDEFGHI.WAD\nkey Enter\nkey Esc\n", "", 2},
      {"Enter after mending it", "", "type ABCDEFGHI\nkey Enter\nkey Backspace\ntype .WAD\nkey Enter\n",
       "ABCDEFGH.WAD", 1},
      {"no more than the maximum", "", "type MYLEVEL1.WADX\nkey Enter\n", "MYLEVEL1.WAD", 1},
      {"spaces cannot be typed", "", "type A B.WAD\nkey Enter\n", "AB.WAD", 1},
  };
  for (const Case& c : cases) {
    StartHeadless(c.script);
    char name[13];
    strcpy(name, c.start);
    AskFileName(-1, -1, "Save as:", 12, name);
    EXPECT_STREQ(name, c.result) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    StopHeadless();
  }
}

// AskFileName with the prompt "Save as:" and at most 30 characters: a field of 20 characters,
// the box 8 * 20 + 26 by 50, centred.
constexpr int FileX = (639 - 186) / 2, FileY = (479 - 50) / 2;

// Three looks of the field: an invalid name in colour 72, a valid one in 92, and a name longer
// than the 20 characters the field can show.
TEST(AskFileName, ColoursAndTheScrollingField) {
  char name[31] = "";
  StartHeadless("type ABCDEFGHI.WAD\nsnap " + DialogTestDir() + "/file_invalid.png\nkey Esc\n");
  AskFileName(-1, -1, "Save as:", 30, name);
  EXPECT_TRUE(PixelIs(FileX, FileY, 15));
  EXPECT_TRUE(PixelIs(FileX + 186, FileY + 50, 8));
  EXPECT_TRUE(PixelIs(FileX + 10, FileY + 28, 8));
  EXPECT_TRUE(PixelIs(FileX + 175, FileY + 41, 15));
  EXPECT_TRUE(TextShownAt(FileX + 10, FileY + 8, "Save as:", 15));
  EXPECT_TRUE(TextShownAt(FileX + 13, FileY + 31, "ABCDEFGHI.WAD", 72));
  StopHeadless();

  // The percent sign must reach the screen and the result unchanged, so the name may not be used
  // as a format string.
  StartHeadless("type 10%S.WAD\nkey Enter\n");
  AskFileName(-1, -1, "Save as:", 30, name);
  EXPECT_STREQ(name, "10%S.WAD");
  EXPECT_TRUE(TextShownAt(FileX + 13, FileY + 31, "10%S.WAD", 92));
  StopHeadless();

  const char* longName = "LEVELS\\EPISODE1\\MAP01\\E1M1.WAD";  // 30 characters
  StartHeadless(std::string("type ") + longName + "\nsnap " + DialogTestDir() + "/file_long.png\nkey Enter\n");
  AskFileName(-1, -1, "Save as:", 30, name);
  EXPECT_STREQ(name, longName);
  // The last 19 characters after a double "<".
  const char* tail = longName + 30 - 19;
  // The mark is two "<" drawn 2 pixels apart. The second stands where text normally starts, at
  // FileX + 13, and with the 19 characters fills the field's 20 places. The comparison therefore
  // starts 2 pixels further left than for a short name.
  EXPECT_TRUE(PatternShownAt(FileX + 11, FileY + 31, 8 * 21, 8, 92, [&](int sx, int sy) {
    PaintText(int16_t(sx), int16_t(sy), "<");
    PaintText(int16_t(sx + 2), int16_t(sy), "<%s", tail);
  }));
  StopHeadless();
}

// Enter counts as a refusal here, unlike in the dialogs that ask for a value.
TEST(AskYesNo, OnlyYConfirms) {
  struct Case {
    const char* key;
    bool result;
  } cases[] = {{"Y", true}, {"y", true}, {"Enter", false}, {"Esc", false}, {"N", false}, {"n", false}};
  for (const Case& c : cases) {
    StartHeadless(std::string("key ") + c.key + "\n");
    EXPECT_EQ(AskYesNo(-1, -1, "Delete these objects?", nullptr), c.result) << c.key;
    StopHeadless();
  }
}

// The width follows the longest line but is at least that of the 46-character key hint: 8 * 46 +
// 22 = 390. Without a second line the box is 43 high instead of 53 and the hint moves up by 10.
TEST(AskYesNo, LooksAsLaidOut) {
  StartHeadless("key y\n");
  EXPECT_TRUE(AskYesNo(-1, -1, "100% sure?", nullptr));
  // At least 46 characters wide: 390 by 43.
  int x = (639 - 390) / 2, y = (479 + 10 - 53) / 2;
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 390, y + 43, 8));
  // One pixel below the corner the edge must have ended, which tells the 43-pixel box from the
  // 53-pixel one.
  EXPECT_FALSE(PixelIs(x + 390, y + 44, 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "100% sure?", 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 28, "Press Y to confirm, or any other key to cancel", 14));
  StopHeadless();

  const char* line2 = "This second line is longer than the forty-six characters";
  StartHeadless("snap " + DialogTestDir() + "/yes_no.png\nkey Y\n");
  EXPECT_TRUE(AskYesNo(-1, -1, "First", line2));
  // The second line has 56 characters, so it sets the width: 8 * 56 + 22 = 470.
  int w = 8 * int(strlen(line2)) + 22;
  x = (639 - w) / 2, y = (479 - 53) / 2;
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + w, y + 53, 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 18, line2, 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 38, "Press Y to confirm, or any other key to cancel", 14));
  StopHeadless();
}

TEST(ShowNotice, WaitsForAnyKey) {
  StartHeadless("snap " + DialogTestDir() + "/notice.png\nkey F3\n");
  // The text must appear letter for letter. Taken as a format it would ask for arguments that were
  // not passed, and %n would even write to memory.
  ShowNotice(-1, -1, "Hello", "%s%d%n");
  // At least 30 characters wide: 262 by 53.
  int x = (639 - 262) / 2, y = (479 - 53) / 2;
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 262, y + 53, 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Hello", 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 18, "%s%d%n", 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 38, "Press any key to continue...", 14));
  StopHeadless();

  StartHeadless("key a\n");
  // Given a position instead of -1, the box starts exactly there. With one line it is 43 high and
  // the hint stands at 28 below the top.
  ShowNotice(20, 30, "One line", nullptr);
  EXPECT_TRUE(PixelIs(20, 30, 15));
  EXPECT_TRUE(PixelIs(20 + 262, 30 + 43, 8));
  EXPECT_TRUE(TextShownAt(30, 30 + 28, "Press any key to continue...", 14));
  StopHeadless();
}

TEST(ShowBusyNotice, ClearsTheScreenAndShowsTheText) {
  // The script is empty because this notice does not wait for a key.
  StartHeadless("");
  PickColour(15);
  // Something to be cleared: the pixel at (5, 5) lies in this box and outside the notice, so it
  // turns 0 only if the whole screen is wiped.
  PaintFilledBox(0, 0, 20, 20);
  // The level name holds a %d to show that text put in for %s is not formatted a second time.
  ShowBusyNotice(-1, -1, "Reading data for level %s...", "E1%dM1");
  // "Reading data for level E1%dM1..." has 32 characters: 296 by 40.
  int x = (639 - 296) / 2, y = (479 - 40) / 2;
  EXPECT_TRUE(PixelIs(5, 5, 0));
  EXPECT_TRUE(PixelIs(x, y, 15));
  EXPECT_TRUE(PixelIs(x + 296, y + 40, 8));
  EXPECT_TRUE(TextShownAt(x + 20, y + 17, "Reading data for level E1%dM1...", 0));
  StopHeadless();
}

TEST(ShowBusyNotice, DoesNothingInTextMode) {
  // The test means nothing if graphics are already on, so a session left open by an earlier test
  // stops it here.
  ASSERT_EQ(GraphicsState, 0);
  std::string longText(300, 'x');
  ShowBusyNotice(-1, -1, "Saving data to \"%s\"...", longText.c_str());
  EXPECT_EQ(GraphicsState, 0);
}

// This box has a fixed place, from (140, 220) to (500, 260), and beeps once by itself.
TEST(ShowNotReady, ShowsItsBoxAndWaits) {
  StartHeadless("snap " + DialogTestDir() + "/not_ready.png\nkey Enter\n");
  ShowNotReady();
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_TRUE(PixelIs(140, 220, 15));
  EXPECT_TRUE(PixelIs(500, 260, 8));
  EXPECT_TRUE(TextShownAt(150, 230, "This function is not implemented... Yet!", 192));
  EXPECT_TRUE(TextShownAt(150, 245, "Press any key to return to the editor...", 14));
  StopHeadless();
}

}  // namespace

namespace {

using namespace dialogtest;

// Runs each dialog with the pointer visible and expects it visible afterwards. Code that hides the
// pointer to draw must show it again on every way out, or the user is left without one.
TEST(Dialogs, LeaveThePointerShownAsTheyFoundIt) {
  struct Case {
    const char* what;
    const char* script;
    // A function object, so that a row can hold the name buffer its dialog writes to. The dialogs'
    // results are not looked at.
    std::function<void()> run;
  } cases[] = {
      {"RunMenu", "key Enter\n", [] { MenuOfStrings(-1, -1, "Menu", "One", "Two", nullptr); }},
      {"PullDownMenu", "key Esc\n", [] { PullDownMenu(10, 10, "Open", 1, 'O', 1, nullptr); }},
      {"AskNumber", "key Enter\n", [] { AskNumber(-1, -1, 0, 10, 5); }},
      {"ChooseName", "key Esc\n", [] {
         char name[6] = "";
         ChooseName(-1, -1, "Flat:", 10, FlatNames10, name);
       }},
      {"AskFileName", "key Esc\n", [] {
         char name[13] = "";
         AskFileName(-1, -1, "Save as:", 12, name);
       }},
      {"AskYesNo", "key n\n", [] { AskYesNo(-1, -1, "Sure?", nullptr); }},
      {"ShowNotice", "key n\n", [] { ShowNotice(-1, -1, "Done", nullptr); }},
      {"ShowBusyNotice", "", [] { ShowBusyNotice(-1, -1, "Working on %s...", "it"); }},
      {"ShowNotReady", "key n\n", [] { ShowNotReady(); }},
  };
  for (const Case& c : cases) {
    StartHeadless(c.script, true);
    ASSERT_TRUE(MousePresent);
    ShowMouse();
    // Without this the check after the dialog could fail for a pointer that was never shown.
    ASSERT_TRUE(MouseDriverPointerShown());
    c.run();
    EXPECT_TRUE(MouseDriverPointerShown()) << c.what;
    StopHeadless();
  }
}

}  // namespace
