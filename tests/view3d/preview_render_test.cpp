// The 3D view drawn from fixture rooms, checked pixel by pixel against
// values worked out by hand. The frame is 640x468: the horizon lies between
// rows 233 and 234, a unit of height at depth d covers 384 / d rows, and a
// column c looks along (c + 0.5 - 320) / 320 units sideways per unit ahead.
// Light 160 is the game's light level 10; a wall along x is one level
// darker and one along y one level lighter (the game's fake contrast).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "view3d/preview_render.h"
#include "level/level.h"
#include "support/preview_support.h"
#include "support/memory_level.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace {

using namespace previewtest;

constexpr double Pi = 3.141592653589793;

class PreviewRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = MakeTestDir("preview_render");
    RemoveTestDirIfAllPass(dir);
    WriteWadFile(dir + "/main.wad", "IWAD", PreviewEntries());
    ReleaseAllWads();
    LevelEntry = nullptr;  // it pointed into the directory just freed
    testing::internal::CaptureStdout();
    LoadMainWad((dir + "/main.wad").c_str());
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    ClosePreviewRenderer();
    FreeLevel();
    RestoreFreedoom();
  }
  // Views the level from (x, y) at eye height z, facing the angle in degrees.
  void View(const FixtureLevel& level, double x, double y, double degrees, int episode = 1, double z = 41) {
    InstallLevel(level);
    OpenPreviewRenderer(640, 468, (int16_t)episode);
    RenderPreview({x, y, z, degrees * Pi / 180});
  }
  static int At(int x, int y) { return PreviewFrame()[(size_t)y * 640 + x]; }
  // The first and last row of column x holding colour c (-1 when none).
  static void RowsOf(int x, int c, int* first, int* last) {
    *first = *last = -1;
    for (int y = 0; y < 468; y++)
      if (At(x, y) == c) {
        if (*first < 0) *first = y;
        *last = y;
      }
  }
};

// From the middle of a square room facing north, the north wall is at the same depth in every
// column: its top and bottom rows are those of the ceiling and floor at that depth, and it is
// lit by the light map of that depth. In a room of 32,000 units the wall shrinks to the rows
// around the horizon, where ceiling and floor meet.
TEST_F(PreviewRender, ASquareRoomSeenFromItsMiddle) {
  struct Case {
    int half;                 // half the room's side
    int top, bottom;          // the wall's rows
    int wall;                 // the wall's colour
  } cases[] = {
      // depth 512: 0.75 rows a unit; the ceiling 87 above the eye, the floor 41 below;
      // light level 9 (a wall along x), wall scale 2560 / 512 = 5: map 24 - 5 / 2 = 22.
      {512, 169, 264, WallColour + 22},
      // depth 16,000: 0.024 rows a unit, map 24 - 0 = 24.
      {16000, 232, 234, WallColour + 24},
  };
  for (const Case& c : cases) {
    View(Room(-c.half, -c.half, c.half, c.half), 0, 0, 90);
    for (int x : {0, 100, 319, 320, 639}) {
      int first, last;
      RowsOf(x, c.wall, &first, &last);
      EXPECT_EQ(first, c.top) << c.half << " column " << x;
      EXPECT_EQ(last, c.bottom) << c.half << " column " << x;
      EXPECT_GE(At(x, c.top - 1), CeilingColour);
      EXPECT_LE(At(x, c.top - 1), CeilingColour + 31);
      EXPECT_GE(At(x, c.bottom + 1), FloorColour);
      EXPECT_LE(At(x, c.bottom + 1), FloorColour + 31);
    }
    ClosePreviewRenderer();
  }
}

// Flats are lit by the distance of each row: light level 10 starts at map 20, less half of
// 160 / (distance / 16 + 1).
TEST_F(PreviewRender, FloorAndCeilingRowsAreLitByTheirDistance) {
  View(Room(-512, -512, 512, 512), 0, 0, 90);
  struct Case {
    int row, colour;
  } cases[] = {
      {0, CeilingColour + 12},    // 87 * 384 / 233.5 = 143: 160 / 9 = 17, map 20 - 8
      {168, CeilingColour + 18},  // 87 * 384 / 65.5 = 510: 160 / 32 = 5, map 20 - 2
      {265, FloorColour + 18},    // 41 * 384 / 31.5 = 500
      {467, FloorColour + 4},     // 41 * 384 / 233.5 = 67: 160 / 5 = 32, map 20 - 16
  };
  for (const Case& c : cases) EXPECT_EQ(At(200, c.row), c.colour) << c.row;
}

// The light level of the sector picks the wall's light map (at depth 512, wall scale 5).
TEST_F(PreviewRender, TheSectorLightPicksTheWallsMap) {
  struct Case {
    int light, colour;
  } cases[] = {{160, WallColour + 22}, {255, WallColour + 2}, {200, WallColour + 14}, {0, WallColour + 31}};
  for (const Case& c : cases) {
    View(Room(-512, -512, 512, 512, c.light), 0, 0, 90);
    EXPECT_EQ(At(320, 200), c.colour) << c.light;
    ClosePreviewRenderer();
  }
}

// Facing the north-east corner, it stands at the middle of the screen: the north wall (along
// x, level 9, map 24) to the left, the east wall (along y, level 11, map 16) to the right.
// Near the corner the depth is 724 (wall scale 3); at the left edge the ray meets the north
// wall at depth 362 (wall scale 7).
TEST_F(PreviewRender, WallsMeetAtTheCornerWithTheGamesContrast) {
  View(Room(-512, -512, 512, 512), 0, 0, 45);
  EXPECT_EQ(At(319, 234), WallColour + 23);
  EXPECT_EQ(At(320, 234), WallColour + 15);
  EXPECT_EQ(At(0, 234), WallColour + 21);
  EXPECT_EQ(At(639, 234), WallColour + 13);
}

// A flat shows the pixel of the map point under each screen pixel: x and -y, modulo 64. The
// bottom row of column 319 shows the floor 67.4 ahead and 0.1 to the left of (512, 512), at
// (511.9, 579.4): flat column 63, row 60 (-580 modulo 64), lit by map 4.
TEST_F(PreviewRender, FlatsLieOnTheMapGrid) {
  View(Room(0, 0, 1024, 1024, 160, "PATTERN"), 512, 512, 90);
  EXPECT_EQ(At(319, 467), (63 + 64 * 60) % 256 + 4);
}

// A step: the lower texture of the near side runs from the step's floor (row 247 at depth 256,
// 1.5 rows a unit) down to the near floor (row 294). Pegged, the texture's top row is at the
// step's floor; lower unpegged, it is aligned with the near ceiling (128 above the floor, so
// row 128 modulo 64 = 0 is at the ceiling and the step's top shows row 96 - 64 = 32). Two thirds
// of a texture row a screen row. The y offset moves the texture up. Light: map 24 - 10 / 2 = 19.
TEST_F(PreviewRender, AStepShowsItsLowerTexturePeggedOrNot) {
  struct Case {
    int flags, yOffset;
    int top, bottom;  // the colours of rows 247 and 294
  } cases[] = {
      {0, 0, StripeBase + 0 + 19, StripeBase + 31 + 19},
      {16, 0, StripeBase + 32 + 19, StripeBase + 63 + 19},
      {0, 5, StripeBase + 5 + 19, StripeBase + 36 + 19},
  };
  for (const Case& c : cases) {
    View(CutRoom(32, "STEP", "-", c.flags, c.yOffset), 512, 512, 90);
    EXPECT_GE(At(320, 246), StepTopColour);
    EXPECT_LE(At(320, 246), StepTopColour + 31);
    EXPECT_EQ(At(320, 247), c.top) << c.flags << " " << c.yOffset;
    EXPECT_EQ(At(320, 294), c.bottom) << c.flags << " " << c.yOffset;
    EXPECT_GE(At(320, 295), FloorColour);
    EXPECT_LE(At(320, 295), FloorColour + 31);
    // Behind the step, the north wall stands on the step's floor: its bottom row is 240.
    int first, last;
    RowsOf(320, WallColour + 22, &first, &last);
    EXPECT_EQ(first, 169);
    EXPECT_EQ(last, 240);
    ClosePreviewRenderer();
  }
}

// A window: the middle texture of a two-sided linedef is drawn once, from the lower ceiling
// down one texture height (rows 103 to 198 at depth 256), and only where a patch covers it:
// texture columns 0..31. Column 320 meets the window at x 512.4 (texture column 0), column 360
// at 544.4 (column 32, uncovered), where the north wall behind shows through.
TEST_F(PreviewRender, AWindowShowsItsMiddleTextureAndWhatIsBehind) {
  View(CutRoom(0, "-", "GRATE", 0), 512, 512, 90);
  int first, last;
  RowsOf(320, GrateColour + 19, &first, &last);
  EXPECT_EQ(first, 103);
  EXPECT_EQ(last, 198);
  EXPECT_EQ(At(320, 250), WallColour + 22);  // below the window
  EXPECT_EQ(At(360, 180), WallColour + 22);  // through the uncovered half
  EXPECT_EQ(At(320, 180), GrateColour + 19);
  EXPECT_GE(At(320, 100), CeilingColour);  // above: the ceiling
  EXPECT_LE(At(320, 100), CeilingColour + 31);
}

// A sky ceiling shows the episode's sky, unlit. 1,024 sky columns make a turn and the columns
// run from left to right against the angle, as in the game: facing north, the left edge looks
// at 134.96 degrees (sky column 383, that is 127), the right edge at 45.04 (128); the middle
// falls between columns 0 and 255.
TEST_F(PreviewRender, ASkyCeilingShowsTheEpisodesSky) {
  struct Case {
    int episode;
    int left, leftOfMiddle, rightOfMiddle, right;
  } cases[] = {{1, 127, 0, 255, 128}, {2, Sky2Colour, Sky2Colour, Sky2Colour, Sky2Colour}};
  for (const Case& c : cases) {
    View(Room(-512, -512, 512, 512, 160, "FLOOR", "F_SKY1"), 0, 0, 90, c.episode);
    EXPECT_EQ(At(0, 0), c.left) << c.episode;
    EXPECT_EQ(At(319, 0), c.leftOfMiddle) << c.episode;
    EXPECT_EQ(At(320, 0), c.rightOfMiddle) << c.episode;
    EXPECT_EQ(At(639, 0), c.right) << c.episode;
    EXPECT_EQ(At(320, 200), WallColour + 22);
    ClosePreviewRenderer();
  }
}

// Damaged references are passed over: a linedef to a missing vertex, sidedefs that do not
// exist, a sidedef of a missing sector, and textures and flats that are not there. The rest of
// the room is drawn.
TEST_F(PreviewRender, DamagedReferencesAreSkipped) {
  FixtureLevel level = Room(-512, -512, 512, 512);
  level.lineDefs.push_back(MakeLineDef(0, 9, 1, 0, 0, 0, -1));
  level.lineDefs.push_back(MakeLineDef(0, 2, 4, 0, 0, 40, -7));
  level.lineDefs.push_back(MakeLineDef(1, 3, 4, 0, 0, 4, 4));
  level.sideDefs.push_back(MakeSideDef(0, 0, "NOPE", "NOPE", "NOPE", 12));
  level.lineDefs[1].flags = 4;
  level.lineDefs[1].secondSideDef = 4;
  level.sectors[0].floorTexture[0] = 'X';
  View(level, 0, 0, 90);
  EXPECT_EQ(At(320, 200), WallColour + 22);
  EXPECT_EQ(At(320, 467), 0);  // a floor that cannot be found is not drawn
  for (double a = 0; a < 360; a += 30) RenderPreview({0, 0, 41, a * Pi / 180});
  ClosePreviewRenderer();
  // A texture record of a size no texture has is not composed: the wall is left out.
  level = Room(-512, -512, 512, 512);
  memcpy(level.sideDefs[1].normalTexture, "HUGE\0\0\0\0", 8);
  View(level, 0, 0, 90);
  EXPECT_EQ(At(320, 200), 0);
  EXPECT_GE(At(320, 467), FloorColour);
}

}  // namespace
