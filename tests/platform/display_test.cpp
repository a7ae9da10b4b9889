/*
 * Runs the screen, keyboard and mouse layer without a window: a script supplies the input, and the
 * tests compare what the drawing and polling calls give back. The script moves on as the program
 * polls for keys or reads the mouse, so the order and number of these calls decide which action is
 * met next. Script, key queue, shift flags and mouse are shared by the whole process, which is why
 * the fixture resets keys and flags before and after a test. Whatever ends the program with an
 * error runs in a child process, where the exit status and the output can be checked.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "support/child_run.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/font8x8.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/png_snapshot.h"
#include "platform/script.h"
#include "base/options.h"
#include "support/program.h"

namespace {

// A headless 640x480 screen in 16 colours with an input script.
class HeadlessTest : public ::testing::Test {
 protected:
  // The keyboard is emptied and its flags are cleared after the script is loaded, since they
  // outlive a single test. QUARV_MOUSE is unset because one test sets it to "none".
  void Open(const char* script) {
    setenv("QUARV_DISPLAY", "headless", 1);
    unsetenv("QUARV_MOUSE");
    ScriptLoadText(script);
    KeyboardFlush();
    KeyboardSetHeldFlags(0);
    KeyboardSetScrollLock(false);
    ASSERT_TRUE(DisplayOpen(640, 480, 16));
  }
  void SetUp() override { Open(""); }
  void TearDown() override {
    DisplayClose();
    KeyboardFlush();
    KeyboardSetHeldFlags(0);
    KeyboardSetScrollLock(false);
  }
  // The pixels that differ from colour 0, in screen coordinates. This finds the drawing only as
  // long as the background is 0.
  static std::vector<std::pair<int, int>> Ink() {
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
        if (DisplayPixelAt((int16_t)x, (int16_t)y)) v.push_back({x, y});
    return v;
  }
};

TEST_F(HeadlessTest, ViewportMovesAndClipsDrawing) {
  DisplaySetColour(15);
  DisplaySetViewport(100, 100, 199, 149, true);
  // The coordinates count from the viewport's corner: the line would reach from 100 to 600 on the
  // screen and is cut at 199.
  DisplayLine(0, 0, 500, 0);
  // Columns -10 to 5 become 90 to 105 on the screen, of which 100 to 105 are inside. That is why
  // 105 is lit below and 106 is not.
  DisplayFillBox(-10, 20, 5, 25);
  DisplayCircle(50, 49, 10);
  // The text starts at column 195, so five columns of the first letter fit; the second would start
  // at 203, outside the viewport.
  DisplayText(95, 40, "HH");
  for (auto [x, y] : Ink()) {
    EXPECT_GE(x, 100);
    EXPECT_LE(x, 199);
    EXPECT_GE(y, 100);
    EXPECT_LE(y, 149);
  }
  EXPECT_EQ(DisplayPixelAt(100, 100), 15);
  EXPECT_EQ(DisplayPixelAt(199, 100), 15);
  EXPECT_EQ(DisplayPixelAt(105, 120), 15);
  EXPECT_EQ(DisplayPixelAt(106, 120), 0);
  EXPECT_EQ(DisplayPixelAt(150, 139), 15);  // the circle's top
  EXPECT_EQ(DisplayPixelAt(195, 140), 15);  // the first H's left stroke
  DisplaySetBackground(4);
  DisplayClearViewport();
  EXPECT_EQ(DisplayPixelAt(150, 120), 4);
  EXPECT_EQ(DisplayPixelAt(99, 120), 0);
  EXPECT_EQ(DisplayPixelAt(200, 120), 0);

  // Without clipping only the origin moves.
  DisplaySetViewport(100, 100, 199, 149, false);
  // Columns 150 to 160 become 250 to 260, to the right of the viewport's edge at 199, and are
  // drawn all the same.
  DisplayLine(150, 0, 160, 0);
  EXPECT_EQ(DisplayPixelAt(255, 100), 15);
  DisplayResetViewport();
  DisplayClear();
  EXPECT_EQ(DisplayPixelAt(0, 0), 4);
  EXPECT_EQ(DisplayPixelAt(639, 479), 4);
  DisplaySetColour(3);
  DisplayFillBox(700, 500, 600, 470);  // corners in any order, cut at the screen
  EXPECT_EQ(DisplayPixelAt(639, 479), 3);
  EXPECT_EQ(DisplayPixelAt(600, 470), 3);
  EXPECT_EQ(DisplayPixelAt(599, 470), 4);
}

TEST_F(HeadlessTest, SixteenColourModeKeepsFourBits) {
  // 0x1C is 28; its low four bits give 12.
  DisplaySetColour(0x1C);
  EXPECT_EQ(DisplayColour(), 12);
  DisplayFillBox(0, 0, 0, 0);
  EXPECT_EQ(DisplayPixelAt(0, 0), 12);
  uint8_t rgb[3];
  DisplayColourOf(12, rgb);
  EXPECT_EQ(rgb[0], 0xFF);
  EXPECT_EQ(rgb[1], 0x55);
  EXPECT_EQ(rgb[2], 0x55);
  // Colour registers hold six bits per part, and reading them back widens each to eight: 63 gives
  // 0xFF, 32 gives 4 * 32 + 2 = 0x82 and 1 gives 0x04.
  const uint8_t six[3] = {63, 32, 1};
  DisplaySetColourRegisters(12, 1, six);
  DisplayColourOf(12, rgb);
  EXPECT_EQ(rgb[0], 0xFF);
  EXPECT_EQ(rgb[1], 0x82);
  EXPECT_EQ(rgb[2], 0x04);
}

// A code has the key's scan code in the high byte and the character in the low byte: 'a' is 0x1E
// and 0x61. With Alt the low byte is 0, and with Ctrl 'c' becomes 3. A character such as 'A' or
// '?' gives its own code without a shift flag, while '1' with Shift turns into '!', 0x21.
TEST(KeyCodes, CharactersAndKeysBecomeBiosCodes) {
  struct Case {
    char c;
    uint16_t flags, code;
  } chars[] = {
      {'a', 0, 0x1E61},        {'A', 0, 0x1E41},           {'a', ShiftLeft, 0x1E41}, {'1', ShiftRight, 0x0221},
      {'x', ShiftAlt, 0x2D00}, {'1', ShiftAlt, 0x7800},    {'0', ShiftAlt, 0x8100},  {'c', ShiftCtrl, 0x2E03},
      {' ', 0, 0x3920},        {'/', 0, 0x352F},           {'?', 0, 0x353F},         {'[', 0, 0x1A5B},
      {'-', 0, 0x0C2D},        {'+', 0, 0x0D2B},           {'~', 0, 0x297E},         {'\\', 0, 0x2B5C},
  };
  for (const Case& c : chars) EXPECT_EQ(KeyCodeOfCharacter(c.c, c.flags), c.code) << c.c << " " << c.flags;
  struct ScanCase {
    uint8_t scan;
    uint16_t flags, code;
  } scans[] = {
      {0x3B, 0, KeyF1},           {0x44, 0, KeyF10},         {0x3B, ShiftLeft, 0x5400}, {0x3B, ShiftAlt, 0x6800},
      {0x0F, 0, KeyTab},          {0x0F, ShiftLeft, 0x0F00}, {0x1C, 0, KeyEnter},       {0x01, 0, KeyEsc},
      {0x0E, 0, KeyBackspace},    {0x48, 0, KeyUp},          {0x53, 0, KeyDel},         {0x39, 0, KeySpace},
  };
  for (const ScanCase& c : scans) EXPECT_EQ(KeyCodeOfScan(c.scan, c.flags), c.code) << (int)c.scan;
}

TEST_F(HeadlessTest, ScriptKeysArriveWithTheirShiftFlags) {
  struct Case {
    const char* line;
    uint16_t code, flags;
  } cases[] = {
      {"key a", 0x1E61, 0},
      {"key Shift+a", 0x1E41, ShiftLeft},
      {"key Alt+x", 0x2D00, ShiftAlt},
      {"key Alt+F", 0x2100, ShiftAlt},
      {"key Shift+Tab", KeyShiftTab, ShiftLeft},
      {"key Ctrl+c", 0x2E03, ShiftCtrl},
      {"key F1", KeyF1, 0},
      {"key F10", KeyF10, 0},
      {"key Enter", KeyEnter, 0},
      {"key Esc", KeyEsc, 0},
      {"key Tab", KeyTab, 0},
      {"key Backspace", KeyBackspace, 0},
      {"key Space", KeySpace, 0},
      {"key Up", KeyUp, 0},
      {"key Down", KeyDown, 0},
      {"key Left", KeyLeft, 0},
      {"key Right", KeyRight, 0},
      {"key PgUp", KeyPgUp, 0},
      {"key PgDn", KeyPgDn, 0},
      {"key Home", KeyHome, 0},
      {"key End", KeyEnd, 0},
      {"key Ins", KeyIns, 0},
      {"key Del", KeyDel, 0},
      {"key +", 0x0D2B, 0},
      {"key #", 0x0423, 0},
      {"key Shift+F2", 0x5500, ShiftLeft},
  };
  std::string script = "# every key once\n";
  for (const Case& c : cases) script += std::string(c.line) + "\n";
  // The wait gives the poll after the last key an action that brings no key, which also ends the
  // flags of that key.
  script += "wait 1\n";
  ScriptLoadText(script.c_str());
  for (const Case& c : cases) {
    EXPECT_EQ(WaitForKey(), c.code) << c.line;
    // The flags belong to the key read last, so they have to be looked at before the next
    // WaitForKey.
    EXPECT_EQ(ReadShiftFlags(), c.flags) << c.line;
  }
  EXPECT_FALSE(KeyIsWaiting());  // the wait: the last key's flags are gone
  EXPECT_EQ(ReadShiftFlags(), 0);
}

TEST_F(HeadlessTest, TypeGivesOneKeyPerCharacter) {
  // The blank within the text is typed like any other character, and capitals and '?' need no
  // Shift prefix.
  ScriptLoadText("type Ab c?\nkey Enter\n");
  const uint16_t want[] = {0x1E41, 0x3062, 0x3920, 0x2E63, 0x353F, KeyEnter};
  for (uint16_t w : want) EXPECT_EQ(WaitForKey(), w);
}

// Long work looks for Esc: it takes a busykey, never another action (not even at the end of
// the script), and leaves the other keys waiting.
TEST_F(HeadlessTest, WorkTakesOnlyTheKeysPressedWhileBusy) {
  struct Case {
    const char* script;
    bool escDuringWork;     // KeyPressedDuringWork(KeyEsc) on the first look
    uint16_t nextKey;       // what WaitForKey reads afterwards (0: the script is used up)
  };
  // In the third case the work does take the busykey, but x is not Esc and so stays in the queue
  // for WaitForKey. In the last one the snap stands in front: the work does not go past it, and
  // the Esc behind it is not found.
  const Case cases[] = {
      {"busykey Esc\n", true, 0},
      {"key Esc\n", false, KeyEsc},
      {"busykey x\nkey y\n", false, 0x2D78},
      {"", false, 0},
      {"snap never.png\nbusykey Esc\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptLoadText(c.script);
    KeyboardFlush();
    EXPECT_EQ(KeyPressedDuringWork(KeyEsc), c.escDuringWork);
    // A second look finds nothing, because the first one took the Esc out of the queue.
    EXPECT_FALSE(KeyPressedDuringWork(KeyEsc));
    // WaitForKey ends the program when the script is used up, so cases without a further key must
    // not call it.
    if (c.nextKey != 0) {
      EXPECT_EQ(WaitForKey(), c.nextKey);
    }
  }
  // A busykey that an ordinary poll meets first is an ordinary key.
  ScriptLoadText("busykey Esc\n");
  KeyboardFlush();
  EXPECT_EQ(WaitForKey(), KeyEsc);
  // An Esc behind other keys is taken out; the others stay in their order.
  ScriptLoadText("");
  KeyboardFlush();
  KeyboardPush(0x1E61, 0);
  KeyboardPush(KeyEsc, 0);
  KeyboardPush(0x3062, 0);
  EXPECT_TRUE(KeyPressedDuringWork(KeyEsc));
  EXPECT_EQ(WaitForKey(), 0x1E61);
  EXPECT_EQ(WaitForKey(), 0x3062);
  // TearDown closes the display again after this, so closing it twice has to work.
  DisplayClose();
  EXPECT_FALSE(KeyPressedDuringWork(KeyEsc));  // text mode
}

TEST_F(HeadlessTest, KeysWaitUntilReadAndMouseStatesAreSeen) {
  ScriptLoadText(
      "key a\n"
      "mouse 10 20 left\n"
      "mouse 30 40 none shift\n"
      "mouse 50 60 left+right alt\n"
      "wait 2\n"
      "scrolllock on\n"
      "key b\n"
      "scrolllock off\n"
      "key c\n");
  // After the reset the pointer is in the middle of the screen, which is where the 319 below comes
  // from.
  MouseDriverReset();
  int16_t x, y, b;
  // The poll moves the key from the script to the queue. While it lies there unread the script
  // stands still, so the mouse line behind it is not reached.
  EXPECT_TRUE(KeyIsWaiting());
  MouseDriverRead(&x, &y, &b);  // the key is not read yet: the mouse stays
  EXPECT_EQ(x, 319);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(KeyIsWaiting());
  EXPECT_EQ(WaitForKey(), 0x1E61);
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(KeyIsWaiting());  // takes the next mouse state, not yet read
  // The second poll does not go on to the next line, because the mouse state taken by the first
  // has not been read yet.
  EXPECT_FALSE(KeyIsWaiting());
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ReadShiftFlags(), ShiftLeft);
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(x, 50);
  // Left counts 1 and right 2, so both together give 3.
  EXPECT_EQ(b, 3);
  EXPECT_EQ(ReadShiftFlags(), ShiftAlt);
  // Without reading the mouse the script goes on after two key polls.
  EXPECT_FALSE(KeyIsWaiting());  // the wait
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_FALSE(KeyIsWaiting());  // scroll lock
  EXPECT_EQ(ReadShiftFlags(), ShiftAlt | ShiftScrollLock);
  EXPECT_EQ(WaitForKey(), 0x3062);
  EXPECT_EQ(WaitForKey(), 0x2E63);
  // "key c" names no shift key, but the Alt of the last mouse line is still held; only the scroll
  // lock has been switched off on the way.
  EXPECT_EQ(ReadShiftFlags(), ShiftAlt);
  EXPECT_EQ(ScriptActionsLeft(), 0);
}

TEST_F(HeadlessTest, MouseNotReadStillLetsTheScriptGoOn) {
  ScriptLoadText("mouse 1 2 right\nkey z\nwait 1\n");
  // Nobody reads the mouse state in front of the key, yet WaitForKey must get past it. The read
  // afterwards still finds the position and button of that state.
  EXPECT_EQ(WaitForKey(), 0x2C7A);
  int16_t x, y, b;
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(HeadlessTest, SleepWaitsRealTimeWhileTheProgramPolls) {
  ScriptLoadText("sleep 0\nkey a\nsleep 150\nkey b\n");
  EXPECT_EQ(WaitForKey(), 0x1E61);  // "sleep 0" waits for nothing
  // Polls during the sleep bring nothing; the key after it comes once the time has passed.
  int64_t start = SteadyMilliseconds();
  int polls = 0;
  while (!KeyIsWaiting()) polls++;
  EXPECT_GE(SteadyMilliseconds() - start, 150);
  // More than one poll shows that KeyIsWaiting comes back at once during a sleep and does not
  // block until the time is up.
  EXPECT_GT(polls, 1);
  EXPECT_EQ(WaitForKey(), 0x3062);
}

TEST(ScriptLines, ABadSleepLineEndsTheProgram) {
  // The accepted form is one whole number that is not negative; 86400001 is one millisecond more
  // than a day.
  for (const char* line : {"sleep", "sleep -1", "sleep 1.5", "sleep 10 20", "sleep x", "sleep 86400001"}) {
    ChildRun r = RunInChild([line] {
      setenv("QUARV_DISPLAY", "headless", 1);
      ScriptLoadText(line);
    });
    EXPECT_EQ(r.status, 5) << line;
    EXPECT_EQ(r.out, "\nProgram Error: *** bad input script line 1: \"" + std::string(line) + "\" ***\n");
  }
}

TEST_F(HeadlessTest, WheelClicksAndTheHeldSpaceBarComeWithTheMouseStates) {
  ScriptLoadText(
      "wheel up 3\n"
      "wheel down # toward the user\n"
      "mouse 5 6 space # the map follows the mouse\n"
      "mouse 7 8 middle shift+space\n"
      "mouse 9 10\n"
      "wait 1\n");
  MouseDriverReset();
  int16_t x, y, b;
  MouseDriverRead(&x, &y, &b);
  // Clicks away from the user count as positive. Taking them sets the count back to 0, so one turn
  // of the wheel is not acted on twice.
  EXPECT_EQ(MouseDriverTakeWheel(), 3);
  EXPECT_EQ(MouseDriverTakeWheel(), 0) << "taken once";
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(MouseDriverTakeWheel(), -1);
  EXPECT_FALSE(KeyboardSpaceHeld());
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(KeyboardSpaceHeld());
  EXPECT_EQ(ReadShiftFlags(), 0) << "the space bar is no shift key";
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(x, 7);
  // The middle button counts 4. Here the space bar is held together with Shift, and only Shift
  // appears in the flags.
  EXPECT_EQ(b, 4);
  EXPECT_TRUE(KeyboardSpaceHeld());
  EXPECT_EQ(ReadShiftFlags(), ShiftLeft);
  MouseDriverRead(&x, &y, &b);
  EXPECT_EQ(x, 9);
  // A mouse line describes the whole state, so one that does not mention the space bar lets go of
  // it.
  EXPECT_FALSE(KeyboardSpaceHeld());
  EXPECT_EQ(MouseDriverTakeWheel(), 0);
}

TEST(ScriptLines, BadWheelAndSpaceLinesEndTheProgram) {
  // The number of clicks may be neither 0 nor 101, and nothing may follow it. The space bar is
  // also refused when it is joined to a button in the same word.
  for (const char* line : {"wheel", "wheel sideways", "wheel up 0", "wheel down 101", "wheel up 2 3", "wheel up x",
                           "mouse 1 2 left+spacebar", "mouse 1 2 space+left"}) {
    ChildRun r = RunInChild([line] {
      setenv("QUARV_DISPLAY", "headless", 1);
      ScriptLoadText(line);
    });
    EXPECT_EQ(r.status, 5) << line;
    EXPECT_EQ(r.out, "\nProgram Error: *** bad input script line 1: \"" + std::string(line) + "\" ***\n");
  }
}

TEST_F(HeadlessTest, MouseDriverCountsAndConfines) {
  setenv("QUARV_MOUSE", "none", 1);
  DetectMouse();
  EXPECT_EQ(MousePresent, 0);
  unsetenv("QUARV_MOUSE");
  DetectMouse();
  EXPECT_EQ(MousePresent, 1);
  EXPECT_FALSE(MouseDriverPointerShown());
  ShowMouse();
  EXPECT_TRUE(MouseDriverPointerShown());
  // Showing a pointer that is already shown does not count, so the single HideMouse after this is
  // enough to hide it. Hiding does count: after a second HideMouse it takes two calls of ShowMouse
  // to bring it back.
  ShowMouse();  // never more than shown
  HideMouse();
  EXPECT_FALSE(MouseDriverPointerShown());
  HideMouse();
  ShowMouse();
  EXPECT_FALSE(MouseDriverPointerShown());  // the inner pair leaves it hidden
  ShowMouse();
  EXPECT_TRUE(MouseDriverPointerShown());

  ScriptLoadText("mouse 900 -5 middle\nmouse 100 100\nwait 1\n");
  // The fixture opens the display directly and not through OpenGraphics, so the limits that
  // ConfineMouseToScreen uses are set by hand.
  ScreenRight = 639;
  ScreenBottom = 479;
  ConfineMouseToScreen();
  int16_t b = -1;
  // ReadMouse takes null for values the caller does not want. The script's position (900, -5) is
  // moved to the nearest point on the screen, (639, 0).
  ReadMouse(nullptr, nullptr, &b);
  EXPECT_EQ(b, 4);
  int16_t x, y;
  // This gives the position without taking the next mouse line; the ReadMouse below is what brings
  // (100, 100), whose x the new limits raise to 200.
  MouseDriverPosition(&x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  MouseDriverSetLimits(true, 200, 300);
  ReadMouse(&x, &y, nullptr);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  PlaceMouse(500, 50);
  ReadMouse(&x, &y, nullptr);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 50);
}

TEST_F(HeadlessTest, SnapshotShowsTheScreenOnceTheProgramWaits) {
  std::string dir = MakeTestDir("snap");
  std::string file = dir + "/screen.png";
  ScriptLoadText(("key x\nsnap " + file + "\nkey Esc\n").c_str());
  DisplaySetColour(7);
  DisplayFillBox(10, 10, 100, 50);
  EXPECT_EQ(WaitForKey(), 0x2D78);
  // What the program draws after the key and before it waits again is in the picture.
  DisplaySetColour(14);
  DisplayLine(0, 479, 639, 0);
  // This poll meets the snap line but does not write the picture yet. That happens when the
  // program waits in WaitForKey, so the text drawn in between is included.
  EXPECT_FALSE(KeyIsWaiting());
  DisplaySetColour(9);
  DisplayText(200, 200, "Snap");
  EXPECT_EQ(WaitForKey(), KeyEsc);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile(file.c_str(), &rgb, &w, &h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t want[3];
      DisplayColourOf(DisplayPixelAt((int16_t)x, (int16_t)y), want);
      // Nothing is drawn after the snapshot, so the screen can still serve as the model for every
      // pixel. An ASSERT stops at the first difference and spares the log up to 307,200 messages.
      ASSERT_EQ(memcmp(&rgb[3 * ((size_t)y * w + x)], want, 3), 0) << x << "," << y;
    }
  auto px = [&](int x, int y) {
    const uint8_t* p = &rgb[3 * ((size_t)y * w + x)];
    return (uint32_t)(p[0] << 16 | p[1] << 8 | p[2]);
  };
  EXPECT_EQ(px(50, 30), 0xAAAAAAu);   // the light grey box
  EXPECT_EQ(px(0, 479), 0xFFFF55u);   // the yellow line
  EXPECT_EQ(px(201, 200), 0x5555FFu);  // the S of the light blue text
  EXPECT_EQ(px(5, 5), 0x000000u);
}

TEST_F(HeadlessTest, SnapshotStillWaitingIsTakenWhenTheScreenCloses) {
  std::string dir = MakeTestDir("snapclose");
  std::string file = dir + "/last.png";
  ScriptLoadText(("key Esc\nsnap " + file + "\n").c_str());
  EXPECT_EQ(WaitForKey(), KeyEsc);
  DisplaySetColour(10);
  DisplayFillBox(0, 0, 639, 479);
  // The poll takes up the snap line, but no further wait follows that would write the file;
  // DisplayClose has to do it before the screen is gone.
  EXPECT_FALSE(KeyIsWaiting());  // the program polls once more, then leaves
  DisplayClose();
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile(file.c_str(), &rgb, &w, &h));
  EXPECT_EQ(rgb[0], 0x55);
  EXPECT_EQ(rgb[1], 0xFF);
  EXPECT_EQ(rgb[2], 0x55);
}

// An off-screen picture takes the drawing in the screen's colours and leaves the screen as it was.
TEST_F(HeadlessTest, OffscreenPictureIsWrittenAndTheScreenStays) {
  std::string dir = MakeTestDir("picture");
  DisplaySetColour(2);
  DisplayFillBox(0, 0, 9, 9);
  ASSERT_TRUE(DisplayBeginPicture(2000, 1000));
  EXPECT_TRUE(DisplayDrawsPicture());
  EXPECT_EQ(DisplayMaxX(), 1999);
  EXPECT_EQ(DisplayMaxY(), 999);
  // The same point holds colour 2 on the screen, so a 0 here shows that the picture has pixels of
  // its own.
  EXPECT_EQ(DisplayPixelAt(5, 5), 0);  // a fresh picture is cleared
  EXPECT_FALSE(DisplayBeginPicture(10, 10));  // one at a time
  DisplaySetColour(0x1C);  // masked to 12 in 16 colours
  DisplayLine(0, 999, 1999, 0);
  DisplayFillBox(1990, 990, 2100, 1100);  // clipped at the picture's corner
  std::string file = dir + "/pic.png";
  EXPECT_TRUE(DisplayEndPicture(file.c_str()));
  EXPECT_FALSE(DisplayDrawsPicture());
  EXPECT_EQ(DisplayMaxX(), 639);
  // After the picture has ended, reads go to the screen again, and the box drawn before is still
  // there.
  EXPECT_EQ(DisplayPixelAt(5, 5), 2);
  EXPECT_EQ(DisplayPixelAt(600, 20), 0);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile(file.c_str(), &rgb, &w, &h));
  ASSERT_EQ(w, 2000);
  ASSERT_EQ(h, 1000);
  auto px = [&](int x, int y) { return std::vector<uint8_t>(&rgb[3 * ((size_t)y * w + x)], &rgb[3 * ((size_t)y * w + x) + 3]); };
  std::vector<uint8_t> light = {0xFF, 0x55, 0x55}, black = {0, 0, 0};
  EXPECT_EQ(px(0, 999), light);
  EXPECT_EQ(px(1999, 0), light);
  EXPECT_EQ(px(1999, 999), light);
  EXPECT_EQ(px(0, 0), black);
  EXPECT_EQ(px(5, 5), black);  // the screen's box is not in the picture
}

// Pictures beyond the largest side or without a display are refused; a file that cannot be
// written leaves nothing behind and returns to the screen all the same.
TEST_F(HeadlessTest, OffscreenPictureRefusals) {
  // The largest side itself is accepted, as the picture begun further down shows; one more is
  // refused, and so is a height of 0.
  EXPECT_FALSE(DisplayBeginPicture(MaxPictureSide + 1, 10));
  EXPECT_FALSE(DisplayBeginPicture(10, 0));
  EXPECT_FALSE(DisplayDrawsPicture());
  ASSERT_TRUE(DisplayBeginPicture(MaxPictureSide, 16));
  std::string file = MakeTestDir("picture-bad") + "/no/such/dir/pic.png";
  EXPECT_FALSE(DisplayEndPicture(file.c_str()));
  // The failed write must end the picture all the same: the screen's size is back, and another
  // picture can be begun.
  EXPECT_EQ(DisplayMaxX(), 639);
  ASSERT_TRUE(DisplayBeginPicture(64, 64));
  EXPECT_FALSE(DisplayEndPicture(nullptr));  // dropped, no file
  ASSERT_TRUE(DisplayBeginPicture(64, 64));
  DisplayClose();  // takes the picture with it
  EXPECT_FALSE(DisplayBeginPicture(64, 64));
}

TEST(HeadlessProgram, ScriptEndedWhileWaitingEndsTheProgram) {
  std::string dir = MakeTestDir("scriptend");
  std::string script = dir + "/input.txt";
  FILE* f = fopen(script.c_str(), "w");
  fputs("# one key only\nkey q\n", f);
  fclose(f);
  ChildRun r = RunInChild([&] {
    setenv("QUARV_DISPLAY", "headless", 1);
    setenv("QUARV_SCRIPT", script.c_str(), 1);
    // The restart has to come after QUARV_SCRIPT is set, so that the script is taken from that
    // file.
    ScriptRestart();
    video = 0;
    ForgetGraphicsDriver();
    OpenGraphics();
    printf("key %04x\n", WaitForKey());
    // The only key has been read, so this call finds the script at its end and does not return.
    // The child ends with status 5, after the line printed above.
    WaitForKey();
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "Switching to graphics mode...\nkey 1071\n\nProgram Error: *** input script ended ***\n");
}

TEST(HeadlessProgram, BadScriptLinesAreNamed) {
  ChildRun r = RunInChild([] {
    setenv("QUARV_DISPLAY", "headless", 1);
    ScriptLoadText("key a\nkey NoSuchKey\n");
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nProgram Error: *** bad input script line 2: \"key NoSuchKey\" ***\n");
  r = RunInChild([] {
    setenv("QUARV_DISPLAY", "headless", 1);
    setenv("QUARV_SCRIPT", "/nonexistent/input.txt", 1);
    ScriptRestart();
    ScriptStart();
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nProgram Error: *** could not open input script \"/nonexistent/input.txt\" ***\n");
  r = RunInChild([] {
    setenv("QUARV_DISPLAY", "headless", 1);
    ScriptLoadText("snap /nonexistent/screen.png\nkey a\n");
    DisplayOpen(640, 480, 16);
    // The snapshot is tried when the program waits, so the error comes from this call and not from
    // loading the script.
    WaitForKey();
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nProgram Error: *** could not write snapshot \"/nonexistent/screen.png\" ***\n");
}

TEST(WindowProgram, NoDisplayEndsWithTheWindowSystemsReason) {
  ChildRun r = RunInChild([] {
    unsetenv("QUARV_DISPLAY");
    // With both variables gone there is no window system to reach, even when the test itself runs
    // on a desktop.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    video = 2;
    ForgetGraphicsDriver();
    OpenGraphics();
    printf("opened\n");
  });
  EXPECT_EQ(r.status, 5);
  const std::string head = "Switching to graphics mode...\n\nProgram Error: *** graphics error: ";
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  // The reason, and what to do about it.
  EXPECT_NE(r.out.find("graphics error: x11 not available ***\n" "Run QUARV on a desktop, or with QUARV_DISPLAY=headless and a QUARV_SCRIPT for scripted use.\n"), std::string::npos) << r.out;
  const std::string advice = " ***\n" "Run QUARV on a desktop, or with QUARV_DISPLAY=headless and a QUARV_SCRIPT for scripted use.\n";
  // The output has to end with the advice, so the child cannot have gone on to print "opened".
  EXPECT_EQ(r.out.substr(r.out.size() - advice.size()), advice);
}

}  // namespace
