// The 3D preview in the real window under a virtual X server: W and the
// Modes menu's entry open it, the keys and the mouse sent by xdotool move the
// viewer, Esc gives back the map, and the window shows the renderer's frame.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/options.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/preview.h"
#include "view3d/preview_render.h"
#include "level/level.h"
#include "platform/display.h"
#include "platform/display_sdl.h"
#include "support/preview_support.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "support/memory_level.h"
#include "support/program.h"
#include "support/virtual_display.h"
#include "wad/wadfile.h"

namespace {

using namespace previewtest;

constexpr double Pi = 3.141592653589793;

class PreviewWindow : public VirtualDisplayTest {
 protected:
  void SetUp() override {
    if (display.empty()) GTEST_SKIP() << "no Xvfb or xdotool";
    dir = MakeTestDir("preview_window");
    RemoveTestDirIfAllPass(dir);
    WriteWadFile(dir + "/main.wad", "IWAD", PreviewEntries());
    ReleaseAllWads();
    LevelEntry = nullptr;
    testing::internal::CaptureStdout();
    LoadMainWad((dir + "/main.wad").c_str());
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("QUARV_DISPLAY");
    unsetenv("QUARV_MOUSE");
    unsetenv("SDL_VIDEODRIVER");
    savedZoom = zoom;
    zoom = 8;
    video = 2;
    bgi = (char*)"VESA";
    ForgetGraphicsDriver();
    OpenGraphics();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(GraphicsState, -2);
    DetectMouse();
    ASSERT_EQ(Shell("xdotool search --sync --name '^QUARV' | head -1", &window), 0);
    while (!window.empty() && window.back() == '\n') window.pop_back();
    ASSERT_FALSE(window.empty());
    Shell("xdotool windowfocus --sync " + window);
    InstallLevel(CutRoom(32, "STEP", "GRATE", 0));
  }

  void TearDown() override {
    if (display.empty()) return;
    CloseGraphics();
    setenv("QUARV_DISPLAY", "headless", 1);
    unsetenv("DISPLAY");
    ForgetGraphicsDriver();
    zoom = savedZoom;
    ClosePreviewRenderer();
    FreeLevel();
    RestoreFreedoom();
  }

  // Sends the xdotool commands in the background, one every 400 ms after a second.
  void SendLater(const std::vector<std::string>& commands) {
    std::string line = "(sleep 1";
    for (const std::string& c : commands) line += "; xdotool " + c + "; sleep 0.4";
    line += ") >/dev/null 2>&1 &";
    Shell(line);
  }

  std::string dir, window;
  int16_t savedZoom = 8;
};

// In the map at scale 1/8 the arrow keys move the pointer by 20 pixels; in the view Up walks 16
// units, which Esc turns into 2 pixels on the map. W walks 4 times, the menu's entry twice.
TEST_F(PreviewWindow, WAndTheMenuEntryOpenTheViewAndEscGivesTheMapBack) {
  SendLater({"key w", "key Up Up Up Up", "key Escape", "key alt+m", "key p", "key Up Up", "key Escape",
             "key Escape"});
  RunEditor(1, 1);
  EXPECT_EQ(ViewOriginX, 512);
  EXPECT_EQ(ViewOriginY, 512);
  EXPECT_FLOAT_EQ(ViewScale, 0.125f);
  EXPECT_EQ(CursorX, ScreenMidX);
  EXPECT_EQ(CursorY, ScreenMidY - 12);
}

// Walked at an angle, the viewer stands between two pixels of the map: Esc still keeps the map
// where it was and puts the pointer on the viewer's pixel.
TEST_F(PreviewWindow, EscKeepsTheMapWhenTheViewerStandsBetweenPixels) {
  SendLater({"key w", "key Left", "key Up Up Up", "key Escape", "key Escape"});
  RunEditor(1, 1);
  EXPECT_EQ(ViewOriginX, 512);
  EXPECT_EQ(ViewOriginY, 512);
  double a = 360.0 / 64 * Pi / 180;
  EXPECT_NEAR(CursorX, ScreenMidX - 48 * std::sin(a) / 8, 1.0);
  EXPECT_NEAR(CursorY, ScreenMidY - 48 * std::cos(a) / 8, 1.0);
}

// The window shows the frame for the viewer after Up and the mouse moved 10 pixels to the right
// with the right button held.
TEST_F(PreviewWindow, TheWindowShowsTheViewAndTheMouseTurnsIt) {
  ResetEditorState(1, 1);
  int scale = SdlWindowScale();
  std::string x = std::to_string((ScreenMidX + 10) * scale + scale / 2),
              y = std::to_string(ScreenMidY * scale + scale / 2);
  SendLater({"key Up", "mousedown 3", "mousemove --window " + window + " " + x + " " + y, "mouseup 3",
             "key Escape"});
  RunPreview();
  std::vector<uint32_t> shown(640 * 480);
  ASSERT_TRUE(SdlWindowReadBack(shown.data(), 640, 480));
  OpenPreviewRenderer(640, 468, 1);
  RenderAsShown({512, 528, 41, (90 - 10 * 360.0 / 1024) * Pi / 180});
  const uint8_t* frame = PreviewFrame();
  int wrong = 0;
  for (int i = 0; i < 640 * 468; i++) {
    uint8_t rgb[3];
    DisplayColourOf(frame[i], rgb);
    uint32_t want = (uint32_t)(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    if ((shown[(size_t)i] & 0xFFFFFF) != want) wrong++;
  }
  EXPECT_EQ(wrong, 0);
  // Back on the map, the pointer at the viewer's point: 2 pixels up.
  EXPECT_EQ(CursorX, ScreenMidX);
  EXPECT_EQ(CursorY, ScreenMidY - 2);
}

}  // namespace
