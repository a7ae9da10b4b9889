/*
 * Builds in memory the WAD entries and levels that the 3D view tests draw, with colours plain
 * enough that the expected pixels can be worked out by hand. The entry lists become the main WAD,
 * and the levels name their textures and flats, so a level only draws fully while that WAD is
 * loaded. A test loads the WAD, installs a level and opens the renderer before it calls
 * RenderAsShown. RestoreFreedoom then undoes the WAD change for the tests that follow.
 */
#include "support/preview_support.h"

#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "level/level.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace previewtest {

std::vector<FixtureEntry> PreviewEntries() {
  std::vector<uint8_t> palette(14 * 768);
  for (int i = 0; i < 256; i++) {
    palette[3 * i] = (uint8_t)i;
    palette[3 * i + 1] = (uint8_t)(255 - i);
    palette[3 * i + 2] = (uint8_t)((i * 7) & 255);
  }
  std::vector<uint8_t> maps(34 * 256);
  // The sum wraps at 256, which GrateColour never reaches: 200 + 33 is 233.
  for (int k = 0; k < 34; k++)
    for (int c = 0; c < 256; c++) maps[256 * k + c] = (uint8_t)((c + k) & 255);
  std::vector<FixtureColumn> stripes(64), half(32), sky(256);
  for (FixtureColumn& column : stripes) {
    std::vector<uint8_t> pixels;
    for (int r = 0; r < 64; r++) pixels.push_back((uint8_t)(StripeBase + r));
    column.push_back({0, pixels});
  }
  // The patch has only 32 columns, half the width of GRATE, so nothing covers the texture's right
  // half.
  for (FixtureColumn& column : half) column.push_back({0, std::vector<uint8_t>(64, GrateColour)});
  for (int x = 0; x < 256; x++) sky[x].push_back({0, std::vector<uint8_t>(128, (uint8_t)x)});
  std::vector<uint8_t> floor(4096, FloorColour), ceiling(4096, CeilingColour), top(4096, StepTopColour);
  // The last number of each patch triple is an index into PNAMES (GRATE's 2 is PHALF), so the
  // order of the names there must not change.
  return {{"PLAYPAL", palette},
          {"COLORMAP", maps},
          {"PWALL", SolidPicture(64, 128, WallColour)},
          {"PSTEP", EncodePicture(64, stripes)},
          {"PHALF", EncodePicture(64, half)},
          {"PSKY1", EncodePicture(128, sky)},
          {"PSKY2", SolidPicture(256, 128, Sky2Colour)},
          {"TEXTURE1", EncodeTextures({{"WALL", 64, 128, {{0, 0, 0}}},
                                       {"STEP", 64, 64, {{0, 0, 1}}},
                                       {"GRATE", 64, 64, {{0, 0, 2}}},
                                       {"SKY1", 256, 128, {{0, 0, 3}}},
                                       {"SKY2", 256, 128, {{0, 0, 4}}},
                                       {"HUGE", 30000, 30000, {{0, 0, 0}}}})},
          {"PNAMES", EncodePatchNames({"PWALL", "PSTEP", "PHALF", "PSKY1", "PSKY2"})},
          {"F1_START", {}},
          {"FLOOR", floor},
          {"CEIL", ceiling},
          {"STEPTOP", top},
          {"PATTERN", PatternFlat(0)},
          {"F_SKY1", floor},
          {"F1_END", {}}};
}

// A sprite picture of two colours, left and right half, with its offsets.
static std::vector<uint8_t> SpritePicture(uint8_t left, uint8_t right) {
  std::vector<FixtureColumn> columns(32);
  for (int x = 0; x < 32; x++) columns[x].push_back({0, std::vector<uint8_t>(64, x < 16 ? left : right)});
  std::vector<uint8_t> p = EncodePicture(64, columns);
  // These are the low bytes of 16-bit little-endian header fields, enough for offsets below 256.
  p[4] = 16;  // left offset
  p[6] = 60;  // top offset
  return p;
}

std::vector<FixtureEntry> PreviewSpriteEntries() {
  std::vector<FixtureEntry> entries = PreviewEntries();
  entries.push_back({"S_START", {}});
  entries.push_back({"IMPXA1", SpritePicture(SpriteColour, SpriteColour + 1)});
  // By the sprite naming rule this one picture serves rotation 2 and, mirrored, rotation 8; the
  // differing halves show which way round it was drawn.
  entries.push_back({"IMPXA2A8", SpritePicture(SpriteColour + 10, SpriteColour + 11)});
  entries.push_back({"WTRHA0", SpritePicture(SpriteColour, SpriteColour + 1)});
  entries.push_back({"SKH4A0", SpritePicture(SpriteColour, SpriteColour + 1)});
  entries.push_back({"S_END", {}});
  return entries;
}

FixtureLevel Room(int x0, int y0, int x1, int y1, int light, const char* floor, const char* ceiling) {
  FixtureLevel l;
  l.vertexes = {{(int16_t)x0, (int16_t)y0}, {(int16_t)x0, (int16_t)y1}, {(int16_t)x1, (int16_t)y1}, {(int16_t)x1, (int16_t)y0}};
  // Linedef i uses sidedef i, and the modulo closes the loop (3 -> 0). Linedef 1 is the north
  // wall, which tests alter by number.
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "WALL", 0));
  }
  l.sectors.push_back(MakeSector(0, 128, floor, ceiling, light, 0, 0));
  l.things.push_back(MakeThing((x0 + x1) / 2, (y0 + y1) / 2, 0, 1, 7));
  return l;
}

FixtureLevel CutRoom(int backFloor, const char* lower, const char* middle, int flags, int yOffset) {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 768}, {0, 1024}, {1024, 1024}, {1024, 768}, {1024, 0}};
  // The sector each outer wall faces: walls 1 to 3 enclose the part north of the cut.
  const int sectors[6] = {0, 1, 1, 1, 0, 0};
  for (int i = 0; i < 6; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 6, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "WALL", sectors[i]));
  }
  // Drawn west to east, so its first side faces south. The 4 marks it two-sided; flags of 16 give
  // 20, also lower unpegged.
  l.lineDefs.push_back(MakeLineDef(1, 4, 4 | flags, 0, 0, 6, 7));
  l.sideDefs.push_back(MakeSideDef(0, yOffset, "-", lower, middle, 0));
  l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 1));
  l.sectors.push_back(MakeSector(0, 128, "FLOOR", "CEIL", 160, 0, 0));
  l.sectors.push_back(MakeSector(backFloor, 128, "STEPTOP", "CEIL", 160, 0, 0));
  l.things.push_back(MakeThing(512, 512, 90, 1, 7));
  return l;
}

void RenderAsShown(const PreviewEye& eye, int x, int y) {
  // The target is looked up only after a plain frame for this eye, so an earlier highlight or view
  // plays no part.
  SetPreviewHighlight({TargetPart::None, -1, -1, -1, -1, -1});
  RenderPreview(eye);
  SetPreviewHighlight(PreviewTargetAt(x, y));
  RenderPreview(eye);
}

void RestoreFreedoom() {
  ReleaseAllWads();
  // Cleared before the early return, so no pointer into the freed directory is left even without
  // Freedoom.
  LevelEntry = nullptr;
  if (!HaveFreedoom()) return;
  testing::internal::CaptureStdout();
  LoadMainWad(QUARV_FREEDOOM_WAD);
  testing::internal::GetCapturedStdout();
}

}  // namespace previewtest
