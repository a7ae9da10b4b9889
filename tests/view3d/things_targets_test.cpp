// The things of the 3D view, the target under a pixel, the missing-texture
// pattern and the full bright, drawn from fixture rooms and checked pixel by
// pixel against values worked out by hand (see the projection described in
// preview_render_test.cpp: 640x468, horizon between rows 233 and 234, 1.25
// columns and 1.5 rows a unit at depth 256, light map 15 for a thing at that
// depth in light 160).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "gamedata/thing_types.h"
#include "level/level.h"
#include "screen/graphics.h"
#include "support/memory_level.h"
#include "support/preview_support.h"
#include "support/program.h"
#include "view3d/preview_render.h"
#include "wad/wadfile.h"

namespace {

using namespace previewtest;

constexpr double Pi = 3.141592653589793;

class ThingsAndTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = MakeTestDir("things_targets");
    RemoveTestDirIfAllPass(dir);
    WriteWadFile(dir + "/main.wad", "IWAD", PreviewSpriteEntries());
    ReleaseAllWads();
    LevelEntry = nullptr;
    testing::internal::CaptureStdout();
    LoadMainWad((dir + "/main.wad").c_str());
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    SetPreviewThingsShown(true);
    SetPreviewFullBright(false);
    ClosePreviewRenderer();
    FreeLevel();
    RestoreFreedoom();
  }
  void View(const FixtureLevel& level, double x, double y, double degrees, double z = 41) {
    ClosePreviewRenderer();
    InstallLevel(level);
    OpenPreviewRenderer(640, 468, 1);
    RenderPreview({x, y, z, degrees * Pi / 180});
  }
  static int At(int x, int y) { return PreviewFrame()[(size_t)y * 640 + x]; }
};

// A room with a Gargoyle 256 ahead of the eye, facing the angle given.
FixtureLevel RoomWithThing(int16_t type, int16_t angle) {
  FixtureLevel level = Room(-512, -512, 512, 512);
  level.things.push_back(MakeThing(0, 256, angle, type, 7));
  return level;
}

// The picture's columns 300..339 (its left offset 16 over the thing's point) and rows 205..300
// (its top 60 above the floor, 19 above the eye), lit by map 15. The frame faces the eye when
// the thing does; from its side the picture of that rotation, mirrored where the sprite has
// one picture for two rotations; a rotation the sprite lacks shows its front.
TEST_F(ThingsAndTargets, AThingShowsTheFrameOfTheRotationSeen) {
  struct Case {
    int16_t angle;
    int left, right;  // the colours of the picture's left and right halves on the screen
  } cases[] = {
      {270, SpriteColour, SpriteColour + 1},         // facing the eye: rotation 1
      {225, SpriteColour + 10, SpriteColour + 11},   // rotation 2
      {315, SpriteColour + 11, SpriteColour + 10},   // rotation 8: rotation 2 mirrored
      {90, SpriteColour, SpriteColour + 1},          // rotation 5, which the sprite lacks
  };
  for (const Case& c : cases) {
    View(RoomWithThing(66, c.angle), 0, 0, 90);
    EXPECT_EQ(At(300, 205), c.left + 15) << c.angle;
    EXPECT_EQ(At(319, 300), c.left + 15) << c.angle;
    EXPECT_EQ(At(320, 205), c.right + 15) << c.angle;
    EXPECT_EQ(At(339, 300), c.right + 15) << c.angle;
    // Around it the wall and the floor.
    EXPECT_EQ(At(299, 230), WallColour + 22) << c.angle;
    EXPECT_EQ(At(340, 230), WallColour + 22) << c.angle;
    EXPECT_EQ(At(320, 204), WallColour + 22) << c.angle;
    EXPECT_GE(At(320, 301), FloorColour) << c.angle;
    EXPECT_LE(At(320, 301), FloorColour + 31) << c.angle;
  }
}

// T hides the things; a type without a sprite is a box of its radius in its map colour; full
// bright draws everything with the first light map.
TEST_F(ThingsAndTargets, HiddenThingsMarkerBoxesAndFullBright) {
  View(RoomWithThing(66, 270), 0, 0, 90);
  SetPreviewThingsShown(false);
  RenderPreview({0, 0, 41, Pi / 2});
  EXPECT_EQ(At(310, 250), WallColour + 22);
  SetPreviewThingsShown(true);
  SetPreviewFullBright(true);
  RenderPreview({0, 0, 41, Pi / 2});
  EXPECT_EQ(At(310, 250), SpriteColour);
  EXPECT_EQ(At(320, 200), WallColour);
  EXPECT_EQ(At(320, 467), FloorColour);
  SetPreviewFullBright(false);

  // The Waterfall Sound has no picture: a box 2 x 16 wide and high, outlined, with diagonals.
  View(RoomWithThing(41, 270), 0, 0, 90);
  int colour = GameColourOf(ThingTypeColour(41));
  int left = -1, right = -1;
  for (int x = 250; x < 390; x++)
    if (At(x, 283) == colour) {
      if (left < 0) left = x;
      right = x;
    }
  EXPECT_EQ(left, 300);   // 320 - 16 * 1.25
  EXPECT_EQ(right, 339);  // 320 + 16 * 1.25 - 1
  EXPECT_EQ(At(310, 255), WallColour + 22);  // inside the box, off its lines, the wall shows
}

// The player starts and the deathmatch start show nothing in the game: the view neither draws
// them (where their marker box would be the wall shows) nor names them as the target.
TEST_F(ThingsAndTargets, PlayerStartsAreNotDrawn) {
  View(Room(-512, -512, 512, 512), 0, 0, 90);
  std::vector<uint8_t> empty(PreviewFrame(), PreviewFrame() + 640 * 468);
  for (int16_t type : {1, 2, 3, 4, 11}) {
    View(RoomWithThing(type, 270), 0, 0, 90);
    EXPECT_EQ(memcmp(PreviewFrame(), empty.data(), empty.size()), 0) << type;
    EXPECT_NE(PreviewTargetAt(300, 283).part, TargetPart::Thing) << type;
  }
  // The Waterfall Sound at the same spot is a box, and the target.
  View(RoomWithThing(41, 270), 0, 0, 90);
  EXPECT_EQ(At(300, 283), GameColourOf(ThingTypeColour(41)));
  EXPECT_EQ(PreviewTargetAt(300, 283).part, TargetPart::Thing);
}

// A thing the game shows glowing (the Mounted Torch, with the Gargoyle's picture here) is drawn
// with the first light map in a dark room, where the Gargoyle is dimmed.
TEST_F(ThingsAndTargets, GlowingThingsAreDrawnAtFullLight) {
  struct Case {
    int16_t type, light;
    int map;
  } cases[] = {
      {66, 160, 15}, {50, 160, 0}, {66, 64, 31}, {50, 64, 0}, {50, 255, 0},
  };
  for (const Case& c : cases) {
    FixtureLevel level = RoomWithThing(c.type, 270);
    level.sectors[0].lightLevel = c.light;
    View(level, 0, 0, 90);
    EXPECT_EQ(At(300, 205), SpriteColour + c.map) << c.type << " " << c.light;
    EXPECT_EQ(At(339, 300), SpriteColour + 1 + c.map) << c.type << " " << c.light;
  }
}

// A hanging thing's foot is its height below the ceiling, its picture's top its top offset above
// that, as the game places it: Hanging Skull 4 (height 35, the Gargoyle's picture here) under
// the ceiling at 128 has its foot at 93 (row 161.5 at depth 256) and its top at 153 (row 65.5).
TEST_F(ThingsAndTargets, AHangingThingIsItsHeightBelowTheCeiling) {
  View(RoomWithThing(26, 270), 0, 0, 90);
  EXPECT_EQ(At(300, 67), SpriteColour + 15);
  EXPECT_EQ(At(339, 160), SpriteColour + 1 + 15);
  for (int y : {64, 163}) {
    EXPECT_NE(At(300, y), SpriteColour + 15) << y;
    EXPECT_NE(At(339, y), SpriteColour + 1 + 15) << y;
  }
  EXPECT_EQ(PreviewTargetAt(320, 100).part, TargetPart::Thing);
  // Lower the ceiling by 32: the skull comes down with it.
  FixtureLevel low = RoomWithThing(26, 270);
  low.sectors[0].ceilingHeight = 96;
  View(low, 0, 0, 90);
  EXPECT_EQ(At(300, 67 + 48), SpriteColour + 15);
  EXPECT_NE(At(300, 64 + 48), SpriteColour + 15);
  EXPECT_EQ(At(339, 160 + 48), SpriteColour + 1 + 15);
  EXPECT_NE(At(339, 163 + 48), SpriteColour + 1 + 15);
}

// A thing behind a step higher than the eye: the step's lower wall hides its feet. The thing
// stands on the step's floor (80) 388 ahead: its rows 136..195, of which the wall of the step
// (from row 176 on, at depth 256) covers the lower ones.
TEST_F(ThingsAndTargets, NearerWallsHideThings) {
  FixtureLevel level = CutRoom(80, "STEP", "-", 0);
  level.things.push_back(MakeThing(512, 900, 270, 66, 7));
  View(level, 512, 512, 90);
  EXPECT_EQ(At(315, 140), SpriteColour + 17);  // 2560 / 388 = 6: map 20 - 3
  EXPECT_EQ(At(315, 174), SpriteColour + 17);
  EXPECT_GE(At(315, 178), StripeBase);
  EXPECT_LE(At(315, 178), StripeBase + 63 + 31);
  EXPECT_NE(At(315, 178), SpriteColour + 17);
}

// A thing behind a grating: the grate's covered columns hide it, its empty ones show it. The
// GRATE window 256 ahead hangs 40 lower (texture rows 0..63 on screen rows 163..257; its
// covered half from column 320 on); the Gargoyle stands 384 ahead (columns 307..332, rows
// 215..274), so row 230 shows the grate right of the middle and the thing left of it. A tint
// of the target goes only where it shows.
TEST_F(ThingsAndTargets, AGratingHidesTheThingBehindIt) {
  FixtureLevel level = CutRoom(0, "STEP", "GRATE", 0, -40);
  level.things.push_back(MakeThing(512, 896, 270, 66, 7));
  View(level, 512, 512, 90);
  EXPECT_EQ(At(312, 230), SpriteColour + 17);
  EXPECT_GE(At(326, 230), GrateColour);
  EXPECT_LE(At(326, 230), GrateColour + 31);
  EXPECT_EQ(At(326, 266), SpriteColour + 1 + 17);  // below the grate
  EXPECT_EQ(PreviewTargetAt(312, 230).part, TargetPart::Thing);
  ViewTarget grate = PreviewTargetAt(326, 230);
  EXPECT_EQ(grate.part, TargetPart::Middle);
  EXPECT_EQ(grate.lineDef, 6);
  // The highlighted thing is tinted only where it shows.
  std::vector<uint8_t> plain(PreviewFrame(), PreviewFrame() + 640 * 468);
  SetPreviewHighlight(PreviewTargetAt(312, 230));
  RenderPreview({512, 512, 41, Pi / 2});
  EXPECT_NE(At(312, 230), plain[230 * 640 + 312]);
  EXPECT_EQ(At(326, 230), plain[230 * 640 + 326]);
  EXPECT_NE(At(326, 266), plain[266 * 640 + 326]);
  // The highlighted north wall behind it is tinted around the thing, not over it.
  ViewTarget wall = PreviewTargetAt(300, 230);
  ASSERT_EQ(wall.lineDef, 2);
  SetPreviewHighlight(wall);
  RenderPreview({512, 512, 41, Pi / 2});
  EXPECT_NE(At(300, 230), plain[230 * 640 + 300]);
  EXPECT_EQ(At(312, 230), plain[230 * 640 + 312]);
}

// What lies under a pixel: the parts of the cut room's linedef 6 seen from (512, 512) facing
// north at 256 (a window of GRATE, whose columns 32..63 are empty, over a lower wall), the
// north wall behind it, the floors and ceilings, and a thing.
TEST_F(ThingsAndTargets, TheTargetUnderAPixel) {
  FixtureLevel level = CutRoom(32, "STEP", "GRATE", 0);
  level.sectors[1].ceilingHeight = 96;  // an upper wall from 96 to 128, rows 103..151
  level.things.push_back(MakeThing(450, 640, 270, 66, 7));  // 128 ahead: columns 125..204
  View(level, 512, 512, 90);
  struct Case {
    int x, y;
    TargetPart part;
    int lineDef, sideDef, sector, backSector, thing;
  } cases[] = {
      {320, 50, TargetPart::Ceiling, -1, -1, 0, -1, -1},
      {320, 120, TargetPart::Upper, 6, 6, 0, 1, -1},
      {320, 180, TargetPart::Middle, 6, 6, 0, 1, -1},  // the grate's covered column 0
      {360, 200, TargetPart::Middle, 2, 2, 1, -1, -1},  // through the uncovered half: the north wall
      {360, 180, TargetPart::Ceiling, -1, -1, 1, -1, -1},
      {360, 244, TargetPart::Floor, -1, -1, 1, -1, -1},
      {320, 260, TargetPart::Lower, 6, 6, 0, 1, -1},
      {320, 400, TargetPart::Floor, -1, -1, 0, -1, -1},
      {165, 250, TargetPart::Thing, -1, -1, -1, -1, 1},
  };
  for (const Case& c : cases) {
    ViewTarget t = PreviewTargetAt(c.x, c.y);
    EXPECT_EQ(t.part, c.part) << c.x << "," << c.y;
    if (c.part == TargetPart::Thing) {
      EXPECT_EQ(t.thing, c.thing);
      continue;
    }
    EXPECT_EQ(t.lineDef, c.lineDef) << c.x << "," << c.y;
    EXPECT_EQ(t.sideDef, c.sideDef) << c.x << "," << c.y;
    EXPECT_EQ(t.sector, c.sector) << c.x << "," << c.y;
    EXPECT_EQ(t.backSector, c.backSector) << c.x << "," << c.y;
  }
  EXPECT_EQ(PreviewTargetAt(-1, 10).part, TargetPart::None);
  EXPECT_EQ(PreviewTargetAt(640, 10).part, TargetPart::None);
  // With the things hidden the pixel of the thing shows what is behind it.
  SetPreviewThingsShown(false);
  RenderPreview({512, 512, 41, Pi / 2});
  EXPECT_NE(PreviewTargetAt(165, 250).part, TargetPart::Thing);
}

// The highlighted target is tinted, and only it: the lower wall's pixels change, the window's
// and the floor's do not.
TEST_F(ThingsAndTargets, TheHighlightTintsTheTargetOnly) {
  View(CutRoom(32, "STEP", "GRATE", 0), 512, 512, 90);
  std::vector<uint8_t> plain(PreviewFrame(), PreviewFrame() + 640 * 468);
  SetPreviewHighlight(PreviewTargetAt(320, 260));
  RenderPreview({512, 512, 41, Pi / 2});
  for (int y : {247, 260, 294}) EXPECT_NE(At(320, y), plain[(size_t)y * 640 + 320]) << y;
  for (int y : {180, 246, 295, 400}) EXPECT_EQ(At(320, y), plain[(size_t)y * 640 + 320]) << y;
}

// A wall part that needs a texture and has "-" shows a pattern of 16-unit squares in two
// colours: the lower wall of a step from 0 to 32 changes colour at 16 (row 271.5), the middle of
// a one-sided wall too.
TEST_F(ThingsAndTargets, AMissingTextureShowsThePattern) {
  View(CutRoom(32, "-", "-", 0), 512, 512, 90);
  int upper = At(320, 250), lower = At(320, 290);
  EXPECT_NE(upper, lower);
  EXPECT_EQ(At(320, 247), upper);
  EXPECT_EQ(At(320, 270), upper);
  EXPECT_EQ(At(320, 273), lower);
  EXPECT_EQ(At(320, 294), lower);
  // Squares of 16 across the wall too: texture columns 0..15 and 16..31 at 1.25 columns a unit.
  EXPECT_EQ(At(339, 250), upper);
  EXPECT_EQ(At(340, 250), lower);
  std::set<int> colours;
  for (int y = 247; y <= 294; y++) colours.insert(At(320, y));
  EXPECT_EQ(colours.size(), 2u);

  FixtureLevel room = Room(-512, -512, 512, 512);
  memcpy(room.sideDefs[1].normalTexture, "-\0\0\0\0\0\0\0", 8);
  View(room, 0, 0, 90);
  EXPECT_NE(At(320, 200), WallColour + 22);
  EXPECT_NE(At(320, 200), 0);
}

// Lower unpegged between two sky sectors: the walls are measured from the back sector's ceiling
// (the sky comes down to it), and so is the lower texture, as the game draws it. With the
// back ceiling at 96 the step's top shows texture row 64 modulo 64 = 0; at 160, row 128 modulo
// 64 = 0 too; with the front ceiling (128) it would show row 32.
TEST_F(ThingsAndTargets, LowerUnpeggedBetweenSkiesHangsFromTheBackCeiling) {
  for (int backCeiling : {96, 160}) {
    FixtureLevel level = CutRoom(32, "STEP", "-", 16);
    memcpy(level.sectors[0].ceilingTexture, "F_SKY1\0\0", 8);
    memcpy(level.sectors[1].ceilingTexture, "F_SKY1\0\0", 8);
    level.sectors[1].ceilingHeight = (int16_t)backCeiling;
    View(level, 512, 512, 90);
    EXPECT_EQ(At(320, 247), StripeBase + 0 + 19) << backCeiling;
    EXPECT_EQ(At(320, 294), StripeBase + 31 + 19) << backCeiling;
  }
}

}  // namespace
