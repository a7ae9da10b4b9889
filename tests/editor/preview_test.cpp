// The 3D preview in the editor, in process on the headless screen: W and the
// Modes menu open it, the keys and the mouse move the viewer, and Esc gives
// back the map view as it was. What the screen shows is compared with the
// renderer's own frame for the eye the viewer should have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/options.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/preview.h"
#include "view3d/preview_render.h"
#include "level/level.h"
#include "platform/display.h"
#include "platform/png_snapshot.h"
#include "support/preview_support.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/memory_level.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace {

using namespace previewtest;

constexpr double Pi = 3.141592653589793;

class PreviewInEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestDir("preview_editor");
    RemoveTestDirIfAllPass(dir);
    WriteWadFile(dir + "/main.wad", "IWAD", PreviewEntries());
    savedZoom = zoom;
    savedVideo = video;
    zoom = 8;
  }
  void TearDown() override {
    if (started) dialogtest::StopHeadless();
    zoom = savedZoom;
    video = savedVideo;
    ForgetGraphicsDriver();
    ClosePreviewRenderer();
    FreeLevel();
    RestoreFreedoom();
  }
  // Runs the editor on the level with the script; the fixture WAD is the main WAD.
  void Run(const FixtureLevel& level, const std::string& script, bool mouse = true) {
    dialogtest::StartHeadless(script, mouse);
    started = true;
    ReleaseAllWads();
    LevelEntry = nullptr;  // it pointed into the directory just freed
    testing::internal::CaptureStdout();
    LoadMainWad((dir + "/main.wad").c_str());
    testing::internal::GetCapturedStdout();
    if (GraphicsState < 0) ApplyGamePalette(0);
    InstallLevel(level);
    RunEditor(1, 1);
  }
  // Whether the snapshot's view (all but the info bar) is the renderer's frame for the eye.
  ::testing::AssertionResult ShowsView(const std::string& png, double x, double y, double degrees) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!ReadPngFile(png.c_str(), &rgb, &w, &h)) return ::testing::AssertionFailure() << "no " << png;
    OpenPreviewRenderer(640, 468, 1);
    RenderAsShown({x, y, 41, degrees * Pi / 180});
    const uint8_t* frame = PreviewFrame();
    int wrong = 0;
    for (int i = 0; i < 640 * 468; i++) {
      uint8_t want[3];
      DisplayColourOf(frame[i], want);
      if (memcmp(&rgb[3 * (size_t)i], want, 3) != 0) wrong++;
    }
    ClosePreviewRenderer();
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ in " << png;
  }
  std::string dir;
  bool started = false;
  int16_t savedZoom = 8, savedVideo = 2;
};

// The map point under the screen pixel at scale 1/8 with the level's centre (512, 512) in the middle.
double MapX(int sx) { return 512 + (sx - 319) * 8; }
double MapY(int sy) { return 512 + (239 - sy) * 8; }

// W opens the view at the pointer, facing north, at 41 above the floor; Up walks 16 ahead,
// Shift+Up 64, Left turns a 64th of a turn, Alt+Right steps 16 to the right, the mouse moved
// 10 pixels to the right with the right button held turns 10/1024 of a turn to the right. Esc gives back the map view
// with the pointer where it was, as the viewer came back to its first place.
TEST_F(PreviewInEditor, WOpensTheViewAtThePointerAndEscGivesTheMapBack) {
  std::string s = dir + "/";
  Run(CutRoom(32, "STEP", "GRATE", 0),
      "mouse 330 280\nkey W\nsnap " + s + "a.png\nkey Up\nsnap " + s + "b.png\nkey Shift+Up\nsnap " + s +
          "c.png\nkey Left\nsnap " + s + "d.png\nmouse 329 239 right\nsnap " + s + "e.png\nkey Alt+Right\nsnap " + s +
          "f.png\nkey Alt+Left\nmouse 309 239 right\nmouse 309 239\nkey Right\nkey Down\nkey Shift+Down\nkey Esc\nwait 3\nkey Esc\n");
  double x = MapX(330), y = MapY(280);
  EXPECT_TRUE(ShowsView(s + "a.png", x, y, 90));
  EXPECT_TRUE(ShowsView(s + "b.png", x, y + 16, 90));
  EXPECT_TRUE(ShowsView(s + "c.png", x, y + 80, 90));
  EXPECT_TRUE(ShowsView(s + "d.png", x, y + 80, 90 + 360.0 / 64));
  double turned = 90 + 360.0 / 64 - 10 * 360.0 / 1024;
  EXPECT_TRUE(ShowsView(s + "e.png", x, y + 80, turned));
  double a = turned * Pi / 180;
  EXPECT_TRUE(ShowsView(s + "f.png", x + 16 * std::sin(a), y + 80 - 16 * std::cos(a), turned));
  // Back where it started: the view and the pointer as they were.
  EXPECT_EQ(ViewOriginX, 512);
  EXPECT_EQ(ViewOriginY, 512);
  EXPECT_FLOAT_EQ(ViewScale, 0.125f);
  EXPECT_EQ(CursorX, 330);
  EXPECT_EQ(CursorY, 280);
  EXPECT_FALSE(LevelModified);
}

// Esc puts the pointer on the viewer's map point; when that is off the map, the view is
// centred on it instead.
TEST_F(PreviewInEditor, EscPutsThePointerWhereTheViewerStood) {
  Run(CutRoom(32, "STEP", "-", 0), "mouse 330 280\nkey W\nkey Shift+Up\nkey Shift+Up\nkey Esc\nwait 3\nkey Esc\n");
  EXPECT_EQ(ViewOriginX, 512);
  EXPECT_EQ(ViewOriginY, 512);
  EXPECT_EQ(CursorX, 330);
  EXPECT_EQ(CursorY, 280 - 128 / 8);
  dialogtest::StopHeadless();
  std::string far;
  for (int i = 0; i < 40; i++) far += "key Shift+Up\n";
  Run(CutRoom(32, "STEP", "-", 0), "mouse 330 280\nkey W\n" + far + "key Esc\nwait 3\nkey Esc\n");
  EXPECT_EQ(ViewOriginX, (int)MapX(330));
  EXPECT_EQ(ViewOriginY, (int)MapY(280) + 40 * 64);
  EXPECT_EQ(CursorX, ScreenMidX);
  EXPECT_EQ(CursorY, ScreenMidY);
  dialogtest::StopHeadless();
  // A point between two pixels (turned a 64th of a turn, then 64 ahead): the map stays and the
  // pointer goes to the point's pixel.
  Run(CutRoom(32, "STEP", "-", 0), "mouse 330 280\nkey W\nkey Left\nkey Shift+Up\nkey Esc\nwait 3\nkey Esc\n");
  EXPECT_EQ(ViewOriginX, 512);
  EXPECT_EQ(ViewOriginY, 512);
  double a = 360.0 / 64 * Pi / 180;
  EXPECT_NEAR(CursorX, 330 - 64 * std::sin(a) / 8, 1.0);
  EXPECT_NEAR(CursorY, 280 - 64 * std::cos(a) / 8, 1.0);
}

// With the pointer outside every sector the view opens at the player 1 start, facing its way.
TEST_F(PreviewInEditor, OutsideEverySectorTheViewOpensAtThePlayerStart) {
  std::string s = dir + "/";
  FixtureLevel level = CutRoom(32, "STEP", "GRATE", 0);
  level.things[0] = MakeThing(300, 200, 45, 1, 7);
  level.things.insert(level.things.begin(), MakeThing(700, 200, 180, 2, 7));
  Run(level, "mouse 5 400\nkey W\nsnap " + s + "a.png\nkey Esc\nwait 3\nkey Esc\n");
  EXPECT_TRUE(ShowsView(s + "a.png", 300, 200, 45));
}

// The Modes menu's entry opens the view too (its hot key is the P of "Preview"); the key 3
// still sets the scale to 1/3.
TEST_F(PreviewInEditor, TheModesMenuEntryOpensTheView) {
  std::string s = dir + "/";
  Run(CutRoom(32, "STEP", "GRATE", 0), "key Alt+M\nkey p\nsnap " + s + "a.png\nkey Esc\nwait 3\nkey Alt+M\nkey End\n"
      "key Enter\nsnap " + s + "b.png\nkey Esc\nwait 3\nkey 3\nkey Esc\n", false);
  EXPECT_TRUE(ShowsView(s + "a.png", 512, 512, 90));
  EXPECT_TRUE(ShowsView(s + "b.png", 512, 512, 90));
  EXPECT_FLOAT_EQ(ViewScale, 1.0f / 3);
}

// PgUp and PgDn move the eye (8 units, 32 with Shift); it stays under the ceiling and above the
// floor, and beeps when it cannot move.
TEST_F(PreviewInEditor, PgUpAndPgDnMoveTheEye) {
  std::string s = dir + "/";
  Run(CutRoom(32, "STEP", "GRATE", 0), "key W\nkey PgUp\nsnap " + s + "a.png\nkey Shift+PgUp\nkey Shift+PgUp\n"
      "key Shift+PgUp\nsnap " + s + "b.png\nkey Shift+PgDn\nkey Shift+PgDn\nkey Shift+PgDn\nkey Shift+PgDn\n"
      "key Shift+PgDn\nsnap " + s + "c.png\nkey Esc\nwait 3\nkey Esc\n", false);
  auto shows = [&](const std::string& png, double z) {
    std::vector<uint8_t> rgb;
    int w, h;
    if (!ReadPngFile(png.c_str(), &rgb, &w, &h)) return false;
    OpenPreviewRenderer(640, 468, 1);
    RenderAsShown({512, 512, z, Pi / 2});
    const uint8_t* frame = PreviewFrame();
    bool same = true;
    for (int i = 0; i < 640 * 468 && same; i++) {
      uint8_t want[3];
      DisplayColourOf(frame[i], want);
      same = memcmp(&rgb[3 * (size_t)i], want, 3) == 0;
    }
    ClosePreviewRenderer();
    return same;
  };
  EXPECT_TRUE(shows(s + "a.png", 49));
  EXPECT_TRUE(shows(s + "b.png", 127));  // 145 is above the ceiling
  EXPECT_TRUE(shows(s + "c.png", 1));
  EXPECT_EQ(dialogtest::BeepCount(), 1);  // the last PgDn, with the eye already at 1
}

// A 16-colour screen has no game palette: the view says so and the map stays.
TEST_F(PreviewInEditor, SixteenColoursShowANotice) {
  std::string s = dir + "/";
  video = 0;
  ForgetGraphicsDriver();
  Run(CutRoom(32, "STEP", "GRATE", 0), "key W\nsnap " + s + "a.png\nkey Enter\nwait 3\nkey Esc\n", false);
  std::vector<uint8_t> rgb;
  int w, h;
  ASSERT_TRUE(ReadPngFile((s + "a.png").c_str(), &rgb, &w, &h));
  // The notice's light grey panel in the middle of the screen.
  const uint8_t* p = &rgb[3 * ((size_t)235 * 640 + 320)];
  EXPECT_EQ(p[0] << 16 | p[1] << 8 | p[2], 0xAAAAAA);
  EXPECT_EQ(GraphicsState, 2);
  EXPECT_EQ(CursorX, ScreenMidX);
}

// The info bar's sector text.
TEST_F(PreviewInEditor, TheInfoBarNamesTheSectorAndItsHeights) {
  InstallLevel(CutRoom(32, "STEP", "GRATE", 0));
  char text[80];
  PreviewSectorText(1, text, sizeof text);
  EXPECT_STREQ(text, "Sector #1  Floor: 32  Ceiling: 128");
  PreviewSectorText(-1, text, sizeof text);
  EXPECT_STREQ(text, "Outside every sector");
}

}  // namespace

namespace {

// While a drag or a selection box follows the pointer, W only beeps: the view would move the
// pointer (and so the dragged objects) to where the viewer stood.
TEST_F(PreviewInEditor, WBeepsWhileDraggingOrStretchingABox) {
  struct Case {
    const char* what;
    const char* start;  // the keys that start the drag or the box
  } cases[] = {{"drag of the player start", "key d\n"}, {"box", "key Shift+m\n"}};
  for (const Case& c : cases) {
    Run(CutRoom(32, "STEP", "-", 0),
        std::string("mouse 319 239\nwait 3\n") + c.start + "key W\nkey Esc\nwait 3\nkey Esc\n");
    EXPECT_EQ(dialogtest::BeepCount(), 1) << c.what;
    EXPECT_EQ(CursorX, 319) << c.what;
    EXPECT_EQ(CursorY, 239) << c.what;
    dialogtest::StopHeadless();
    started = false;
    FreeLevel();
  }
}

}  // namespace

namespace {

// F1 shows the keys of the view in a box; any key returns to the view.
TEST_F(PreviewInEditor, F1ShowsTheKeysOfTheView) {
  std::string s = dir + "/";
  Run(CutRoom(32, "STEP", "GRATE", 0),
      "key W\nkey F1\nsnap " + s + "a.png\nkey x\nsnap " + s + "b.png\nkey Esc\nwait 3\nkey Esc\n", false);
  std::vector<uint8_t> rgb;
  int w, h;
  ASSERT_TRUE(ReadPngFile((s + "a.png").c_str(), &rgb, &w, &h));
  uint8_t grey[3];
  DisplayColourOf((uint8_t)GameColourOf(7), grey);
  EXPECT_EQ(memcmp(&rgb[3 * ((size_t)(ScreenMidY + 60) * 640 + ScreenMidX + 170)], grey, 3), 0);
  EXPECT_TRUE(ShowsView(s + "b.png", 512, 512, 90));
  EXPECT_EQ(dialogtest::BeepCount(), 0);
}

}  // namespace
