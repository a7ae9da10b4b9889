// The SDL2 window under a virtual X server: the screen shown scaled, keys and
// the mouse from the X server reaching the program (sent with xdotool).
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/display.h"
#include "platform/display_sdl.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "base/options.h"
#include "support/program.h"
#include "support/virtual_display.h"

namespace {

class WindowTest : public VirtualDisplayTest {
 protected:
  void SetUp() override {
    if (display.empty()) GTEST_SKIP() << "no Xvfb or xdotool";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("QUARV_DISPLAY");
    unsetenv("QUARV_MOUSE");
    unsetenv("SDL_VIDEODRIVER");
    video = 2;
    bgi = (char*)"VESA";
    ForgetGraphicsDriver();
    testing::internal::CaptureStdout();
    OpenGraphics();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(GraphicsState, -2);
    DetectMouse();  // the pointer hidden
    ASSERT_EQ(Shell("xdotool search --sync --name '^QUARV$' | head -1", &window), 0);
    while (!window.empty() && window.back() == '\n') window.pop_back();
    ASSERT_FALSE(window.empty());
    Shell("xdotool windowfocus " + window);
  }

  void TearDown() override {
    CloseGraphics();
    unsetenv("DISPLAY");
    ForgetGraphicsDriver();
  }

  // The keys that arrive within a time (milliseconds), up to count of them.
  static std::vector<uint16_t> Keys(size_t count, uint32_t within = 5000) {
    std::vector<uint16_t> keys;
    uint32_t until = SDL_GetTicks() + within;
    while (keys.size() < count && SDL_GetTicks() < until)
      if (KeyIsWaiting()) keys.push_back(WaitForKey());
    return keys;
  }

  // Reads the mouse until it shows the state (or a few seconds pass).
  static bool MouseBecomes(int16_t x, int16_t y, int16_t buttons) {
    uint32_t until = SDL_GetTicks() + 5000;
    int16_t mx, my, mb;
    do {
      ReadMouse(&mx, &my, &mb);
      if (mx == x && my == y && mb == buttons) return true;
    } while (SDL_GetTicks() < until);
    ADD_FAILURE() << "mouse at " << mx << "," << my << " buttons " << mb;
    return false;
  }

  std::string window;
};

TEST_F(WindowTest, ShowsTheFramebufferScaledByAWholeNumber) {
  EXPECT_EQ(SdlWindowScale(), 2);  // 1920x1200 holds 640x480 twice
  std::string geometry;
  Shell("xdotool getwindowgeometry --shell " + window, &geometry);
  EXPECT_NE(geometry.find("WIDTH=1280"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=960"), std::string::npos) << geometry;

  WipeScreen();
  PaintRaisedPanel(100, 100, 300, 200);
  PickColour(14);
  PaintText(120, 150, "Window");
  PickColour(12);
  PaintLine(0, 479, 639, 0);
  DisplayPresent();
  std::vector<uint32_t> shown(640 * 480);
  ASSERT_TRUE(SdlWindowReadBack(shown.data(), 640, 480));
  int wrong = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      uint8_t rgb[3];
      DisplayColourOf(DisplayPixelAt((int16_t)x, (int16_t)y), rgb);
      uint32_t want = (uint32_t)(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
      if ((shown[(size_t)y * 640 + x] & 0xFFFFFF) != want) wrong++;
    }
  EXPECT_EQ(wrong, 0);

  // Drawing that goes on without reading input still shows, a few times a second.
  usleep(150000);
  PickColour(14);
  PaintFilledBox(0, 0, 10, 10);
  ASSERT_TRUE(SdlWindowReadBack(shown.data(), 640, 480));
  uint8_t yellow[3];
  DisplayColourOf((uint8_t)GameColourOf(14), yellow);
  EXPECT_EQ(shown[5 * 640 + 5] & 0xFFFFFF, (uint32_t)(yellow[0] << 16 | yellow[1] << 8 | yellow[2]));
  PaintFilledBox(20, 0, 30, 10);  // but not at once again
  ASSERT_TRUE(SdlWindowReadBack(shown.data(), 640, 480));
  EXPECT_EQ(shown[5 * 640 + 25] & 0xFFFFFF, 0u);
}

TEST_F(WindowTest, KeysArriveAsBiosCodes) {
  ASSERT_EQ(Shell("xdotool key --delay 30 a A shift+Tab F2 alt+x Up Next Delete Return Escape BackSpace 7"), 0);
  std::vector<uint16_t> want = {0x1E61, 0x1E41, KeyShiftTab, KeyF2, 0x2D00, KeyUp,
                                KeyPgDn, KeyDel, KeyEnter, KeyEsc, KeyBackspace, 0x0837};
  EXPECT_EQ(Keys(want.size()), want);

  // The shift flags follow the keys held.
  ASSERT_EQ(Shell("xdotool keydown Shift_L keydown Alt_L"), 0);
  uint32_t until = SDL_GetTicks() + 5000;
  while ((ReadShiftFlags() & (ShiftLeft | ShiftAlt)) != (ShiftLeft | ShiftAlt) && SDL_GetTicks() < until)
    KeyIsWaiting();
  EXPECT_EQ(ReadShiftFlags() & (ShiftLeft | ShiftAlt), ShiftLeft | ShiftAlt);
  ASSERT_EQ(Shell("xdotool keyup Alt_L keyup Shift_L key Scroll_Lock"), 0);
  until = SDL_GetTicks() + 5000;
  while (ReadShiftFlags() != ShiftScrollLock && SDL_GetTicks() < until) KeyIsWaiting();
  EXPECT_EQ(ReadShiftFlags(), ShiftScrollLock);
  Shell("xdotool key Scroll_Lock");
  EXPECT_TRUE(Keys(1, 300).empty());  // Scroll Lock itself is no key
  EXPECT_EQ(ReadShiftFlags(), 0);
}

TEST_F(WindowTest, EveryEditorKeyArrivesWithItsBiosCode) {
  struct Case {
    const char* xkey;
    uint16_t code;
  } cases[] = {
      {"F1", KeyF1},         {"F2", KeyF2},         {"F3", KeyF3},         {"F4", KeyF4},
      {"F5", KeyF5},         {"F6", KeyF6},         {"F7", KeyF7},         {"F8", KeyF8},
      {"F9", KeyF9},         {"F10", KeyF10},       {"Up", KeyUp},         {"Down", KeyDown},
      {"Left", KeyLeft},     {"Right", KeyRight},   {"Prior", KeyPgUp},    {"Next", KeyPgDn},
      {"Home", KeyHome},     {"End", KeyEnd},       {"Insert", KeyIns},    {"Delete", KeyDel},
      {"Return", KeyEnter},  {"KP_Enter", KeyEnter}, {"Escape", KeyEsc},   {"Tab", KeyTab},
      {"shift+Tab", KeyShiftTab}, {"BackSpace", KeyBackspace}, {"space", KeySpace},
      {"alt+a", 0x1E00},     {"alt+e", 0x1200},     {"alt+m", 0x3200},     {"alt+s", 0x1F00},
      {"alt+shift+l", 0x2600}, {"alt+1", 0x7800},   {"shift+Right", KeyRight}, {"shift+Insert", KeyIns},
      {"z", 0x2C7A},         {"shift+z", 0x2C5A},   {"plus", 0x0D2B},      {"minus", 0x0C2D},
      {"shift+greater", 0x343E}, {"question", 0x353F},
      // Copy, cut and paste: the control characters with the letters' scan codes.
      {"ctrl+c", 0x2E03},    {"ctrl+x", 0x2D18},    {"ctrl+v", 0x2F16},
  };
  // A few at a time: the key buffer holds 32 keys that the program has not read.
  const size_t total = sizeof cases / sizeof cases[0];
  for (size_t first = 0; first < total; first += 10) {
    std::string keys;
    std::vector<uint16_t> want;
    for (size_t i = first; i < total && i < first + 10; i++) {
      keys += std::string(" ") + cases[i].xkey;
      want.push_back(cases[i].code);
    }
    ASSERT_EQ(Shell("xdotool key --delay 20" + keys), 0);
    std::vector<uint16_t> got = Keys(want.size());
    ASSERT_EQ(got.size(), want.size()) << keys;
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(got[i], want[i]) << cases[first + i].xkey;
  }

  // Both Shift keys have their own bit (keycode 62 is the right Shift of the server's keymap).
  ASSERT_EQ(Shell("xdotool keydown 62"), 0);
  uint32_t until = SDL_GetTicks() + 5000;
  while (ReadShiftFlags() != ShiftRight && SDL_GetTicks() < until) KeyIsWaiting();
  EXPECT_EQ(ReadShiftFlags(), ShiftRight);
  ASSERT_EQ(Shell("xdotool keyup 62"), 0);
  until = SDL_GetTicks() + 5000;
  while (ReadShiftFlags() != 0 && SDL_GetTicks() < until) KeyIsWaiting();
  EXPECT_EQ(ReadShiftFlags(), 0);
}

TEST_F(WindowTest, MouseInFramebufferPixelsWithThreeButtons) {
  DetectMouse();
  ASSERT_EQ(MousePresent, 1);
  ConfineMouseToScreen();
  ShowMouse();
  ASSERT_EQ(Shell("xdotool mousemove --window " + window + " 201 101"), 0);
  EXPECT_TRUE(MouseBecomes(100, 50, 0));
  Shell("xdotool mousedown 1");
  EXPECT_TRUE(MouseBecomes(100, 50, 1));
  Shell("xdotool mousedown 3");
  EXPECT_TRUE(MouseBecomes(100, 50, 3));
  Shell("xdotool mouseup 1 mouseup 3 mousedown 2");
  EXPECT_TRUE(MouseBecomes(100, 50, 4));
  Shell("xdotool mouseup 2");
  EXPECT_TRUE(MouseBecomes(100, 50, 0));

  // The pointer is drawn over the screen while it is shown.
  WipeScreen();
  DisplayPresent();
  std::vector<uint32_t> shown(640 * 480);
  ASSERT_TRUE(SdlWindowReadBack(shown.data(), 640, 480));
  EXPECT_EQ(shown[50 * 640 + 100] & 0xFFFFFF, 0x000000u);   // the outline at the tip
  EXPECT_EQ(shown[52 * 640 + 101] & 0xFFFFFF, 0xFFFFFFu);   // the body
  EXPECT_EQ(shown[50 * 640 + 130] & 0xFFFFFF, 0x000000u);
  HideMouse();
  DisplayPresent();
  ASSERT_TRUE(SdlWindowReadBack(shown.data(), 640, 480));
  EXPECT_EQ(shown[52 * 640 + 101] & 0xFFFFFF, 0x000000u);
  EXPECT_FALSE(DisplayPixelAt(101, 52));  // never in the framebuffer

  // Placing the pointer moves the window system's pointer too.
  PlaceMouse(300, 200);
  EXPECT_TRUE(MouseBecomes(300, 200, 0));
  std::string where;
  Shell("xdotool getmouselocation --shell", &where);
  std::string geometry;
  Shell("xdotool getwindowgeometry --shell " + window, &geometry);
  int mx = atoi(where.substr(where.find("X=") + 2).c_str()), my = atoi(where.substr(where.find("Y=") + 2).c_str());
  int wx = atoi(geometry.substr(geometry.find("X=") + 2).c_str()), wy = atoi(geometry.substr(geometry.find("Y=") + 2).c_str());
  EXPECT_EQ((mx - wx) / 2, 300) << where << geometry;
  EXPECT_EQ((my - wy) / 2, 200) << where << geometry;

  // Outside the window the pointer stays within the limits.
  MouseDriverSetLimits(true, 0, 400);
  Shell("xdotool mousemove --window " + window + " 1000 20");
  EXPECT_TRUE(MouseBecomes(400, 10, 0));
}

TEST_F(WindowTest, AKeyReadLateStillShowsTheShiftKeysItWasTypedWith) {
  // Alt and Shift are let go before the program gets to the keys.
  ASSERT_EQ(Shell("xdotool keydown Alt_L key --delay 0 e keyup Alt_L keydown Shift_L key --delay 0 Insert keyup Shift_L"), 0);
  uint32_t until = SDL_GetTicks() + 5000;
  while (SDL_GetTicks() < until) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYUP, SDL_KEYUP) >= 3) break;  // everything is there
  }
  EXPECT_EQ(WaitForKey(), 0x1200);
  EXPECT_EQ(ReadShiftFlags() & (ShiftLeft | ShiftAlt), ShiftAlt);
  EXPECT_EQ(WaitForKey(), KeyIns);
  EXPECT_EQ(ReadShiftFlags() & (ShiftLeft | ShiftAlt), ShiftLeft);
  // What comes next shows the keys as they are held now.
  Shell("xdotool mousemove --window " + window + " 20 20");
  until = SDL_GetTicks() + 5000;
  while (ReadShiftFlags() != 0 && SDL_GetTicks() < until) KeyIsWaiting();
  EXPECT_EQ(ReadShiftFlags(), 0);
}

TEST_F(WindowTest, HoldingScrollLockTogglesItOnce) {
  ASSERT_FALSE(KeyboardScrollLock());
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SCROLLLOCK;
  e.key.keysym.sym = SDLK_SCROLLLOCK;
  SDL_PushEvent(&e);
  e.key.repeat = 1;  // the key repeats while held
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_TRUE(KeyboardScrollLock());
  EXPECT_EQ(ReadShiftFlags() & ShiftScrollLock, ShiftScrollLock);
  KeyboardSetScrollLock(false);
}

TEST_F(WindowTest, TheWheelCountsClicksAndTheSpaceBarHeldTypesOneSpace) {
  DetectMouse();
  ASSERT_EQ(MousePresent, 1);
  ShowMouse();
  ASSERT_EQ(Shell("xdotool mousemove --window " + window + " 201 101 click 4 click 4 click 4 click 5"), 0);
  int clicks = 0;
  uint32_t until = SDL_GetTicks() + 5000;
  int16_t x, y, b;
  while (clicks != 2 && SDL_GetTicks() < until) {
    ReadMouse(&x, &y, &b);
    clicks += ReadMouseWheel();
  }
  EXPECT_EQ(clicks, 2) << "three clicks away from the user, one toward";
  HideMouse();
  // Held down, the space bar repeats: one space is typed, and it counts as held until let go.
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  e.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&e);
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  EXPECT_EQ(Keys(3, 500), std::vector<uint16_t>{KeySpace});
  EXPECT_TRUE(KeyboardSpaceHeld());
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_FALSE(KeyboardSpaceHeld());
}

// Closing the last window sends its close event and then a quit: that is one Esc, so that
// the question Esc brings up is not answered by the second one. A quit alone is Esc too.
TEST_F(WindowTest, ClosingTheWindowIsOneEsc) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_EQ(Keys(2, 1500), std::vector<uint16_t>{KeyEsc});
  SDL_PushEvent(&e);
  EXPECT_EQ(Keys(1), std::vector<uint16_t>{KeyEsc});
}

TEST_F(WindowTest, CloseGraphicsTakesTheWindowAway) {
  CloseGraphics();
  EXPECT_EQ(GraphicsState, 0);
  std::string found;
  EXPECT_NE(Shell("xdotool search --name '^QUARV$'", &found), 0) << found;
  // And a later editing run opens it again, in the mode settled first.
  testing::internal::CaptureStdout();
  OpenGraphics();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(GraphicsState, -2);
  EXPECT_EQ(Shell("xdotool search --sync --name '^QUARV$'", &found), 0);
}

}  // namespace

namespace {

// Resizes the window and waits until the program has seen the new size.
bool ResizeTo(const std::string& window, int w, int h) {
  if (Shell("xdotool windowsize --sync " + window + " " + std::to_string(w) + " " + std::to_string(h)) != 0)
    return false;
  uint32_t until = SDL_GetTicks() + 5000;
  int x, y, sw, sh;
  do {
    KeyIsWaiting();  // takes the window's events
    DisplayPresent();
    SdlWindowShownPlace(&x, &y, &sw, &sh);
    if (2 * x + sw == w || 2 * x + sw == w - 1) {
      if (2 * y + sh == h || 2 * y + sh == h - 1) return true;
    }
  } while (SDL_GetTicks() < until);
  return false;
}

// Any size: the screen at the largest whole multiple that fits, centred, or smaller keeping its
// shape; the mouse still in screen pixels and what is shown still the framebuffer.
TEST_F(WindowTest, AnySizeShowsTheScreenScaledToFitSharpAndCentred) {
  WipeScreen();
  PaintRaisedPanel(100, 100, 300, 200);
  PickColour(12);
  PaintLine(0, 479, 639, 0);
  struct Case {
    int w, h;
    int x, y, sw, sh;  // where the screen is shown
  } cases[] = {
      {700, 500, 30, 10, 640, 480},      // scale 1 with a black frame
      {1900, 1000, 310, 20, 1280, 960},  // scale 2: the height decides
      {1300, 1100, 10, 70, 1280, 960},   // scale 2: the width decides
      {320, 400, 0, 80, 320, 240},       // smaller than the screen: half size, its shape kept
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ResizeTo(window, c.w, c.h)) << c.w << "x" << c.h;
    int x, y, sw, sh;
    ASSERT_TRUE(SdlWindowShownPlace(&x, &y, &sw, &sh));
    EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(sw, c.sw) << c.w << "x" << c.h;
    EXPECT_EQ(sh, c.sh) << c.w << "x" << c.h;
    if (c.sw >= 640) {
      std::vector<uint32_t> shown(640 * 480);
      ASSERT_TRUE(SdlWindowReadBack(shown.data(), 640, 480));
      int wrong = 0;
      for (int py = 0; py < 480; py++)
        for (int px = 0; px < 640; px++) {
          uint8_t rgb[3];
          DisplayColourOf(DisplayPixelAt((int16_t)px, (int16_t)py), rgb);
          if ((shown[(size_t)py * 640 + px] & 0xFFFFFF) != (uint32_t)(rgb[0] << 16 | rgb[1] << 8 | rgb[2])) wrong++;
        }
      EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
    }
    // The pointer over the middle of screen pixel (200, 100).
    int scale = c.sw / 640 > 0 ? c.sw / 640 : 1;
    int mx = c.sw >= 640 ? c.x + 200 * scale + scale / 2 : c.x + 100, my = c.sw >= 640 ? c.y + 100 * scale + scale / 2 : c.y + 50;
    ASSERT_EQ(Shell("xdotool mousemove --window " + window + " " + std::to_string(mx) + " " + std::to_string(my)), 0);
    EXPECT_TRUE(MouseBecomes(200, 100, 0)) << c.w << "x" << c.h;
  }
}

// F11 and Alt+Enter switch to the full screen and back; the program never sees them as keys.
TEST_F(WindowTest, F11AndAltEnterToggleTheFullScreen) {
  struct Case {
    const char* key;
    bool full;
  } cases[] = {{"F11", true}, {"F11", false}, {"alt+Return", true}, {"alt+KP_Enter", false}};
  for (const Case& c : cases) {
    ASSERT_EQ(Shell(std::string("xdotool key ") + c.key), 0);
    uint32_t until = SDL_GetTicks() + 5000;
    while (SdlWindowIsFullScreen() != c.full && SDL_GetTicks() < until) KeyIsWaiting();
    EXPECT_EQ(SdlWindowIsFullScreen(), c.full) << c.key;
    EXPECT_TRUE(Keys(1, 300).empty()) << c.key;
  }
  // Plain Enter is still Enter.
  ASSERT_EQ(Shell("xdotool key Return"), 0);
  EXPECT_EQ(Keys(1), std::vector<uint16_t>{KeyEnter});
}

// The title names what is shown; it is kept for the next window; a hidden window comes back.
TEST_F(WindowTest, TheTitleAndHidingTheWindow) {
  DisplaySetTitle("QUARV - E1M1* (E1M1.WAD)");
  std::string found;
  EXPECT_EQ(Shell("xdotool search --sync --name '^QUARV - E1M1\\* \\(E1M1\\.WAD\\)$'", &found), 0) << found;
  DisplaySetHidden(true);
  uint32_t until = SDL_GetTicks() + 5000;
  while (Shell("xdotool search --onlyvisible --name '^QUARV - E1M1'", &found) == 0 && SDL_GetTicks() < until) usleep(20000);
  EXPECT_NE(Shell("xdotool search --onlyvisible --name '^QUARV - E1M1'", &found), 0) << found;
  DisplaySetHidden(false);
  EXPECT_EQ(Shell("xdotool search --sync --onlyvisible --name '^QUARV - E1M1'", &found), 0) << found;
  // The graphics layer starts every editing run with the plain name.
  CloseGraphics();
  testing::internal::CaptureStdout();
  OpenGraphics();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Shell("xdotool search --sync --name '^QUARV$'", &found), 0) << found;
  EXPECT_STREQ(DisplayTitle(), "QUARV");
}

}  // namespace

namespace {

// The sprite viewer names itself in the window's title, end to end.
TEST_F(WindowTest, TheSpriteViewerNamesItselfInTheTitle) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("viewer-title");
  std::string run = "cd " + dir + " && (printf 'v\\nq\\n' | QUARV_DISPLAY= " QUARV_PROGRAM " -w " QUARV_FREEDOOM_WAD
                    " +reminder1 > out.txt 2>&1; echo ENDED >> out.txt) > /dev/null 2>&1 &";
  ASSERT_EQ(Shell(run), 0);
  std::string found;
  EXPECT_EQ(Shell("timeout 20 xdotool search --sync --name '^QUARV - Sprite viewer$' | head -1", &found), 0);
  while (!found.empty() && found.back() == '\n') found.pop_back();
  ASSERT_FALSE(found.empty());
  Shell("xdotool windowfocus --sync " + found + " key Escape");
  uint32_t until = SDL_GetTicks() + 20000;
  while (ReadText(dir + "/out.txt").find("ENDED") == std::string::npos && SDL_GetTicks() < until) usleep(20000);
  std::string out = ReadText(dir + "/out.txt");
  // (The sanitizers' report may come between.)
  EXPECT_NE(out.find("\nGoodbye...\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ENDED"), std::string::npos) << out;
}

}  // namespace

namespace {

// A desktop of 1280x1024 holds the 640x480 screen twice: the window opens at 2x.
class WindowOnASmallerDesktop : public WindowTest {
 protected:
  static void SetUpTestSuite() { StartSuiteDisplay("1280x1024x24"); }
};

TEST_F(WindowOnASmallerDesktop, OpensAtTheLargestWholeScaleThatFits) {
  EXPECT_EQ(SdlWindowScale(), 2);
  std::string geometry;
  Shell("xdotool getwindowgeometry --shell " + window, &geometry);
  EXPECT_NE(geometry.find("WIDTH=1280"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=960"), std::string::npos) << geometry;
}

}  // namespace
