// The fixture main WAD and rooms of the 3D preview tests. Every texture and
// flat is one colour or a simple pattern, and map k of the COLORMAP turns
// colour c into c + k, so that a pixel tells which light map drew it.
#pragma once
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "view3d/preview_render.h"

namespace previewtest {

// Colours of the fixture pictures.
constexpr int WallColour = 100, FloorColour = 50, CeilingColour = 150, StepTopColour = 30, GrateColour = 200,
              Sky2Colour = 77, StripeBase = 10;

// The entries of the main WAD: PLAYPAL, COLORMAP, the patches, TEXTURE1, PNAMES and the flats.
//   WALL 64x128 in WallColour; STEP 64x64 with row r in StripeBase + r; GRATE 64x64 whose
//   columns 0..31 are GrateColour and 32..63 uncovered; SKY1 256x128 with column x in colour x;
//   SKY2 256x128 in Sky2Colour; HUGE 30000x30000 (too large to compose). Flats FLOOR, CEIL, STEPTOP (one colour each) and PATTERN
//   (PatternFlat(0)).
std::vector<FixtureEntry> PreviewEntries();
// PreviewEntries with sprites between S_START and S_END: IMPXA1 (the Gargoyle's front) and
// IMPXA2A8, both 32 x 64 with their left offset 16 and top offset 60; the left half of IMPXA1
// is SpriteColour, its right half SpriteColour + 1, IMPXA2A8's SpriteColour + 10 and + 11.
std::vector<FixtureEntry> PreviewSpriteEntries();
constexpr int SpriteColour = 60;

// A room from (x0, y0) to (x1, y1), floor 0 and ceiling 128 in the light given, walls WALL,
// floor and ceiling flats as given; linedefs drawn clockwise (first sides inside); a player 1
// start in the middle facing east.
FixtureLevel Room(int x0, int y0, int x1, int y1, int light = 160, const char* floor = "FLOOR",
                  const char* ceiling = "CEIL");
// The room 0..1024 cut at y = 768 by a two-sided linedef 6 from (0, 768) to (1024, 768): sector 0
// south of it (floor 0), sector 1 north (floor backFloor, STEPTOP); the linedef's first side
// (sidedef 6, facing south) has the lower texture and middle texture given and the flags.
FixtureLevel CutRoom(int backFloor, const char* lower, const char* middle, int flags, int yOffset = 0);

// Draws the frame the 3D view shows for the eye with its pointer at (x, y) (the middle of the
// view at first): the target under the pointer highlighted. The renderer must be open.
void RenderAsShown(const PreviewEye& eye, int x = 319, int y = 239);

// Makes the Freedoom IWAD the main WAD again (when it is installed), as the other editor tests
// expect to find it.
void RestoreFreedoom();

}  // namespace previewtest
