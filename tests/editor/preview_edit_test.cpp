// Editing in the 3D view, in process on the headless screen: the keys on
// the wall part, floor, ceiling or thing under the pointer change the level,
// each change one step that Ctrl+Z and Ctrl+Y inside the view take back and
// make again; walk mode; the eye in a closed sector; and the way back to the
// map from the far edge of the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/options.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/preview_edit.h"
#include "editor/undo.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "platform/display.h"
#include "platform/png_snapshot.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/memory_level.h"
#include "support/preview_support.h"
#include "support/program.h"
#include "view3d/preview_render.h"
#include "wad/wadfile.h"

namespace {

using namespace previewtest;

constexpr double Pi = 3.141592653589793;

class PreviewEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestDir("preview_edit");
    RemoveTestDirIfAllPass(dir);
    WriteWadFile(dir + "/main.wad", "IWAD", PreviewSpriteEntries());
    savedZoom = zoom;
    zoom = 8;
  }
  void TearDown() override {
    Stop();
    zoom = savedZoom;
    ForgetGraphicsDriver();
    ClosePreviewRenderer();
    FreeLevel();
    RestoreFreedoom();
  }
  void Stop() {
    if (!started) return;
    dialogtest::StopHeadless();
    FreeWallTextureNames();
    FreeFlatNames();
    started = false;
  }
  // Runs the editor on the level with the script, the fixture WAD the main WAD.
  void Run(const FixtureLevel& level, const std::string& script) {
    Stop();
    FreeLevel();
    dialogtest::StartHeadless(script, true);
    started = true;
    ReleaseAllWads();
    LevelEntry = nullptr;
    testing::internal::CaptureStdout();
    LoadMainWad((dir + "/main.wad").c_str());
    LoadWallTextureNames();
    LoadFlatNames();
    testing::internal::GetCapturedStdout();
    if (GraphicsState < 0) ApplyGamePalette(0);
    InstallLevel(level);
    RunEditor(1, 1);
  }
  std::string dir;
  bool started = false;
  int16_t savedZoom = 8;
};

// The view opens at the middle of the cut room facing north (the pointer at the level's
// centre); the pointer then aims at the lower wall of linedef 6 (sidedef 6, between sector 0
// and sector 1, whose floor is 32), at sector 0's floor, or at the north wall (linedef 2, seen
// through the empty half of the window).
const std::string AtLower = "mouse 320 260\n", AtFloor = "mouse 320 400\n", AtNorthWall = "mouse 360 200\n";

std::string Name(const char* field) { return std::string(field, strnlen(field, 8)); }

TEST_F(PreviewEditing, TheKeysChangeTheTarget) {
  struct Case {
    const char* what;
    std::string keys;
    std::function<void()> check;
  } cases[] = {
      {"Enter chooses the wall part's texture", AtLower + "key Enter\ntype WALL\nkey Enter\n",
       [] { EXPECT_EQ(Name(LevelSideDefs[6].lowerTexture), "WALL"); }},
      {"Enter chooses the floor's flat", AtFloor + "key Enter\ntype PATTERN\nkey Enter\n",
       [] { EXPECT_EQ(Name(LevelSectors[0].floorTexture), "PATTERN"); }},
      {"C copies, V pastes", AtNorthWall + "key c\n" + AtLower + "key v\n",
       [] { EXPECT_EQ(Name(LevelSideDefs[6].lowerTexture), "WALL"); }},
      {"= raises the floor by 8, Shift by 1", AtFloor + "key =\nkey =\nkey Shift+=\n",
       [] { EXPECT_EQ(LevelSectors[0].floorHeight, 17); }},
      {"the wheel raises by 8 a click, with Shift by 1", AtFloor + "wheel up 2\nmouse 320 400 none shift\nwheel down\n",
       [] { EXPECT_EQ(LevelSectors[0].floorHeight, 15); }},
      {"- lowers the floor", AtFloor + "key -\nkey Shift+-\n", [] { EXPECT_EQ(LevelSectors[0].floorHeight, -9); }},
      {"on a lower wall, the floor it rises to", AtLower + "key =\n",
       [] {
         EXPECT_EQ(LevelSectors[1].floorHeight, 40);
         EXPECT_EQ(LevelSectors[0].floorHeight, 0);
       }},
      {"L lightens by 16, Shift+L darkens", AtFloor + "key l\nkey l\nkey Shift+l\n",
       [] { EXPECT_EQ(LevelSectors[0].lightLevel, 176); }},
      {"Ctrl with the arrows moves the offsets, Shift by 8",
       AtLower + "key Ctrl+Left\nkey Ctrl+Left\nkey Ctrl+Right\nkey Ctrl+Shift+Up\nkey Ctrl+Down\n",
       [] {
         EXPECT_EQ(LevelSideDefs[6].xOffset, 1);
         EXPECT_EQ(LevelSideDefs[6].yOffset, 7);
       }},
      {"O resets them", AtLower + "key Ctrl+Left\nkey Ctrl+Up\nkey o\n",
       [] {
         EXPECT_EQ(LevelSideDefs[6].xOffset, 0);
         EXPECT_EQ(LevelSideDefs[6].yOffset, 0);
       }},
      {"A aligns the X offsets along the wall from the target on (the menu's fourth way: an initial offset)",
       AtNorthWall + "key a\nkey 4\ntype 5\nkey Enter\n",
       [] {
         EXPECT_EQ(LevelSideDefs[2].xOffset, 5);
         EXPECT_EQ(LevelSideDefs[3].xOffset, 5);  // 5 + 1024, less the WALL's widths of 64
         EXPECT_EQ(LevelSideDefs[1].xOffset, 5);  // round the room to the line before the target
       }},
      {"U and D toggle the unpegged flags", AtLower + "key u\nkey d\nkey d\nkey d\n",
       [] { EXPECT_EQ(LevelLineDefs[6].flags, 4 | 8 | 16); }},
  };
  for (const Case& c : cases) {
    Run(CutRoom(32, "STEP", "GRATE", 0), "key W\n" + c.keys + "key Esc\nwait 3\nkey Esc\nkey y\n");
    c.check();
    EXPECT_TRUE(LevelModified) << c.what;
    EXPECT_EQ(dialogtest::BeepCount(), 0) << c.what;
  }
}

// Enter on a thing opens its menus, as Enter in Things mode does: a Gargoyle 128 ahead of the
// viewer gets the angle South, and the info bar's text names it so.
TEST_F(PreviewEditing, EnterOnAThingOpensItsMenus) {
  FixtureLevel level = CutRoom(32, "STEP", "GRATE", 0);
  level.things.push_back(MakeThing(512, 640, 90, 66, 7));
  Run(level, "key W\nmouse 320 300\nkey Enter\nkey 2\nkey 5\nkey Esc\nwait 3\nkey Esc\nkey y\n");
  ASSERT_EQ(ThingCount, 2);
  EXPECT_EQ(LevelThings[1].angle, 270);
  EXPECT_EQ(LevelThings[1].type, 66);
  EXPECT_TRUE(LevelModified);
  EXPECT_EQ(dialogtest::BeepCount(), 0);
  char text[96];
  PreviewTargetText({TargetPart::Thing, -1, -1, -1, -1, 1}, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string("Thing #1  ") + ThingTypeName(66) + "  Angle: 270");
}

// The info bar's text names the target: a wall part with its texture, offsets, the heights it
// spans and the light; a floor or ceiling with its flat, heights and light.
TEST_F(PreviewEditing, TheInfoBarNamesTheTarget) {
  FixtureLevel level = CutRoom(32, "STEP", "GRATE", 0, 5);
  level.sectors[1].ceilingHeight = 96;
  InstallLevel(level);
  struct Case {
    ViewTarget target;
    const char* text;
  } cases[] = {
      {{TargetPart::Lower, 6, 6, 0, 1, -1}, "LineDef #6 SideDef #6  Lower: STEP  X: 0 Y: 5  0 to 32  Light: 160"},
      {{TargetPart::Upper, 6, 6, 0, 1, -1}, "LineDef #6 SideDef #6  Upper: -  X: 0 Y: 5  96 to 128  Light: 160"},
      {{TargetPart::Middle, 6, 6, 0, 1, -1}, "LineDef #6 SideDef #6  Normal: GRATE  X: 0 Y: 5  32 to 96  Light: 160"},
      {{TargetPart::Middle, 2, 2, 1, -1, -1}, "LineDef #2 SideDef #2  Normal: WALL  X: 0 Y: 0  32 to 96  Light: 160"},
      {{TargetPart::Floor, -1, -1, 1, -1, -1}, "Sector #1  Floor flat STEPTOP  Floor: 32  Ceiling: 96  Light: 160"},
      {{TargetPart::Ceiling, -1, -1, 0, -1, -1}, "Sector #0  Ceiling flat CEIL  Floor: 0  Ceiling: 128  Light: 160"},
      {{TargetPart::Thing, -1, -1, -1, -1, 5}, ""},  // no such thing
  };
  for (const Case& c : cases) {
    char text[96];
    PreviewTargetText(c.target, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

// Three raises of the floor (with = or the wheel) are three steps: Ctrl+Z in the view takes them back one by one,
// Ctrl+Y makes the last one taken back again; with everything taken back the level is as
// loaded, and Esc leaves without a question.
TEST_F(PreviewEditing, CtrlZAndCtrlYInsideTheView) {
  const std::string keys = "key =\nkey =\nkey =\n", wheel = "wheel up 3\n";
  struct Case {
    std::string raise, keys;
    int floor;
  } cases[] = {
      {keys, "", 24},
      {keys, "key Ctrl+Z\n", 16},
      {keys, "key Ctrl+Z\nkey Ctrl+Z\n", 8},
      {keys, "key Ctrl+Z\nkey Ctrl+Z\nkey Ctrl+Z\n", 0},
      {keys, "key Ctrl+Z\nkey Ctrl+Z\nkey Ctrl+Y\n", 16},
      {wheel, "key Ctrl+Z\n", 16},  // a click of the wheel is a step too
  };
  for (const Case& c : cases) {
    Run(CutRoom(32, "STEP", "GRATE", 0),
        "key W\n" + AtFloor + c.raise + c.keys + "key Esc\nwait 3\nkey Esc\n" +
            (c.floor != 0 ? "key y\n" : ""));
    EXPECT_EQ(LevelSectors[0].floorHeight, c.floor) << c.keys;
    EXPECT_EQ(LevelModified, c.floor != 0) << c.keys;
    EXPECT_EQ(dialogtest::BeepCount(), 0) << c.keys;
  }
}

// What the view shows after an edit is the edited level: the snapshot after the raise is the
// frame of a fresh view of the raised level, and the floor shows it.
TEST_F(PreviewEditing, TheViewShowsTheLevelAsEdited) {
  std::string png = dir + "/raised.png";
  Run(CutRoom(32, "STEP", "GRATE", 0), "key W\n" + AtFloor + "key =\nsnap " + png + "\nkey Esc\nwait 3\nkey Esc\nkey y\n");
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile(png.c_str(), &rgb, &w, &h));
  OpenPreviewRenderer(640, 468, 1);
  RenderAsShown({512, 512, 8 + 41, Pi / 2}, 320, 400);
  int wrong = 0;
  for (int i = 0; i < 640 * 468; i++) {
    uint8_t want[3];
    DisplayColourOf(PreviewFrame()[i], want);
    if (memcmp(&rgb[3 * (size_t)i], want, 3) != 0) wrong++;
  }
  EXPECT_EQ(wrong, 0);
  ClosePreviewRenderer();
}

// Keys that have nothing to act on beep and change nothing: a flat has no offsets or pegging,
// a paste needs a copy of its kind, the light stops at 255.
TEST_F(PreviewEditing, EditsWithoutATargetOfTheirKindBeep) {
  FixtureLevel level = CutRoom(32, "STEP", "GRATE", 0);
  level.sectors[0].lightLevel = 250;
  Run(level, "key W\n" + AtFloor + "key Ctrl+Left\nkey o\nkey u\nkey v\nkey l\nkey l\n" + AtNorthWall +
                 "key c\n" + AtFloor + "key v\nkey Esc\nwait 3\nkey Esc\nkey y\n");
  EXPECT_EQ(dialogtest::BeepCount(), 6);
  EXPECT_EQ(LevelSectors[0].lightLevel, 255);
  EXPECT_EQ(Name(LevelSectors[0].floorTexture), "FLOOR");
  EXPECT_EQ(LevelLineDefs[6].flags, 4);
}

// Walk mode (G): the viewer 32 short of the cut line walks 64 ahead over a step of 24, but not
// over one of 32 or across an impassable line; there it beeps and stays. Back on the map the
// pointer shows where it stood (1/8 of a map unit a pixel).
TEST_F(PreviewEditing, WalkModeClimbsStepsAndStopsAtWalls) {
  struct Case {
    int backFloor, flags;
    bool passes;
  } cases[] = {{24, 0, true}, {32, 0, false}, {0, 1, false}, {-100, 0, true}};
  for (const Case& c : cases) {
    // The pointer at map (512, 736): the view opens there facing north.
    Run(CutRoom(c.backFloor, "STEP", "-", c.flags), "mouse 319 211\nkey W\nkey g\nkey Shift+Up\nkey g\nkey Esc\nwait 3\nkey Esc\n");
    EXPECT_EQ(CursorY, c.passes ? 211 - 8 : 211) << c.backFloor << " " << c.flags;
    EXPECT_EQ(dialogtest::BeepCount(), c.passes ? 0 : 1) << c.backFloor << " " << c.flags;
  }
}

// In a sector whose floor is at or above its ceiling the eye stays under the ceiling: the view
// is the frame for an eye 1 below it, not a black screen.
TEST_F(PreviewEditing, AClosedSectorKeepsTheEyeUnderItsCeiling) {
  for (int floor : {128, 140}) {
    FixtureLevel level = CutRoom(floor, "STEP", "-", 0);
    std::string png = dir + "/closed.png";
    // The pointer at map (512, 896), in sector 1.
    Run(level, "mouse 319 191\nkey W\nsnap " + png + "\nkey Esc\nwait 3\nkey Esc\n");
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngFile(png.c_str(), &rgb, &w, &h));
    OpenPreviewRenderer(640, 468, 1);
    RenderAsShown({512, 896, 127, Pi / 2});
    int wrong = 0, black = 0;
    for (int i = 0; i < 640 * 468; i++) {
      uint8_t want[3];
      DisplayColourOf(PreviewFrame()[i], want);
      if (memcmp(&rgb[3 * (size_t)i], want, 3) != 0) wrong++;
      // Above the horizon the ceiling shows (below it, as in the game, the floor over the eye
      // is not seen and nothing is drawn).
      if (i < 640 * 230 && PreviewFrame()[i] == 0) black++;
    }
    ClosePreviewRenderer();
    EXPECT_EQ(wrong, 0) << floor;
    EXPECT_EQ(black, 0) << floor;
  }
}

// Walked to the far west edge of the map and back with Esc, the map view is centred where
// every point of the level is still within reach of 16-bit differences: no line of the level
// (far off to the east) is drawn across the screen.
TEST_F(PreviewEditing, BackFromTheFarEdgeOfTheMapTheLinesStayOffTheScreen) {
  std::string keys = "key W\n";
  for (int i = 0; i < 16; i++) keys += "key Left\n";  // a quarter turn: facing west
  for (int i = 0; i < 600; i++) keys += "key Shift+Up\n";
  std::string png = dir + "/map.png";
  Run(CutRoom(32, "STEP", "-", 0), keys + "key Esc\nsnap " + png + "\nkey Esc\n");
  EXPECT_GE(ViewOriginX, 1024 - 32767);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile(png.c_str(), &rgb, &w, &h));
  // The map between the menu bar and the object panel is all one colour but for the pointer
  // in the middle.
  int differ = 0;
  for (int y = 30; y < 400; y++)
    for (int x = 10; x < 630; x++)
      if ((std::abs(x - 320) > 20 || std::abs(y - 240) > 20) &&
          memcmp(&rgb[3 * ((size_t)y * 640 + x)], &rgb[3 * ((size_t)30 * 640 + 10)], 3) != 0)
        differ++;
  EXPECT_EQ(differ, 0);
}

}  // namespace
