// Wall textures found in TEXTURE1 and TEXTURE2, composed from their patches, and damaged lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "screen/graphics.h"
#include "pictures/wall_textures.h"
#include "pictures_support.h"
#include "platform/bytes.h"

namespace {

// The preview box of the texture chooser.
constexpr int X0 = 200, Y0 = 100, X1 = 455, Y1 = 227;

// A placement is x, y and patch number, so WALL1 has patch 1 at (2, 1) over patch 0 at (0, 0). NEG
// starts its patch two columns left of the texture, MISSP uses the patch without a picture, and
// BOTH is also in the second list with another size.
std::vector<FixtureTexture> List1() {
  return {{"WALL1", 8, 4, {{0, 0, 0}, {2, 1, 1}}},
          {"BIG", 300, 200, {{0, 0, 2}}},
          {"NEG", 8, 8, {{-2, 0, 0}}},
          {"MISSP", 8, 8, {{0, 0, 3}}},
          {"BOTH", 16, 16, {{0, 0, 0}}}};
}

// BOTH is 32 by 32 here and 16 by 16 in the first list, so its measured size tells which list was
// used.
std::vector<FixtureTexture> List2() { return {{"ONLY2", 10, 10, {{0, 0, 1}}}, {"BOTH", 32, 32, {}}}; }

// Patch 0 is 4x4 in colour 60, patch 1 2x2 in 70, patch 2 300x200 in 80; patch 3 has no picture.
std::vector<uint8_t> Names() { return EncodePatchNames({"pa", "PB", "PBIG", "PMISS"}); }

// PNAMES spells the first patch "pa" and the entry is "PA", so the tests that count colour 60 also
// need patch names to match in either case.
std::vector<FixtureEntry> Patches() {
  return {{"PA", SolidPicture(4, 4, 60)}, {"PB", SolidPicture(2, 2, 70)}, {"PBIG", SolidPicture(300, 200, 80)}};
}

// An empty vector leaves its entry out of the WAD altogether, which is how the tests get a WAD
// without TEXTURE1 or PNAMES.
std::vector<FixtureEntry> Wad(const std::vector<uint8_t>& texture1, const std::vector<uint8_t>& pnames,
                              bool withTexture2 = true) {
  std::vector<FixtureEntry> v = Patches();
  if (!texture1.empty()) v.push_back({"TEXTURE1", texture1});
  if (withTexture2) v.push_back({"TEXTURE2", EncodeTextures(List2())});
  if (!pnames.empty()) v.push_back({"PNAMES", pnames});
  return v;
}

void Measure(const char* name, int* w, int* h) {
  int16_t a, b;
  MeasureWallTexture(name, &a, &b);
  *w = a;
  *h = b;
}

}  // namespace

// Names match in either case but must match whole: "WALL" does not find WALL1. A texture that is
// in neither list measures -1 by -1.
TEST_F(PictureTest, TexturesAreMeasuredFromTheFirstListThatHasThem) {
  Load(Wad(EncodeTextures(List1()), Names()));
  struct Case {
    const char* name;
    int w, h;
  } cases[] = {{"WALL1", 8, 4}, {"wall1", 8, 4}, {"Big", 300, 200}, {"ONLY2", 10, 10},
               {"BOTH", 16, 16}, {"NOPE", -1, -1}, {"WALL", -1, -1}, {"", -1, -1}};
  for (const Case& c : cases) {
    int w, h;
    Measure(c.name, &w, &h);
    EXPECT_EQ(w, c.w) << c.name;
    EXPECT_EQ(h, c.h) << c.name;
  }
}

TEST_F(PictureTest, ATextureIsComposedAtItsRealSizeInItsOwnBox) {
  Load(Wad(EncodeTextures(List1()), Names()));
  int background = At(0, 0);
  PreviewWallTexture(X0, Y0, X1, Y1, "wall1");
  // Patch 1 over patch 0.
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) {
      // Patch 1 is 2 by 2 at (2, 1), so it covers columns 2 and 3 of rows 1 and 2; the loop ends
      // at column 3, so x needs no upper limit.
      bool over = x >= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(At(X0 + x, Y0 + y), over ? 70 : 60) << x << "," << y;
    }
  // The box is 256 by 128. The texture is 8 by 4, but its patches cover just 4 * 4 = 16 pixels,
  // and the rest of it stays background.
  EXPECT_EQ(Count(X0, Y0, X1, Y1, background), 256 * 128 - 16);

  // The size label, in colour 0 on colour 7 left of the box, as PaintText writes it.
  int labelX = X0 - 171, labelY = Y0 + 40;
  // Paints a reference label at the lower left, clear of the preview box and the real label, then
  // compares the two pixel by pixel.
  PickColour(7);
  PaintFilledBox(0, 400, 61, 410);
  PickColour(0);
  PaintText(0, 400, "%dx%d", 8, 4);
  for (int y = 0; y <= 10; y++)
    for (int x = 0; x <= 61; x++) EXPECT_EQ(At(labelX + x, labelY + y), At(x, 400 + y)) << x << "," << y;
  // Two empty boxes would also compare equal; this makes sure that there is text in the label.
  EXPECT_GT(Count(labelX, labelY, labelX + 61, labelY + 10, GameColourOf(0)), 0);
}

TEST_F(PictureTest, ALargeTextureIsCutOffAtThePreviewBox) {
  Load(Wad(EncodeTextures(List1()), Names()));
  PreviewWallTexture(X0, Y0, X1, Y1, "BIG");
  EXPECT_EQ(Count(X0, Y0, X1, Y1, 80), 256 * 128);
  // The same count over the whole screen shows that nothing of the 300 by 200 patch was painted
  // outside the box.
  EXPECT_EQ(CountAll(80), 256 * 128);
}

TEST_F(PictureTest, APatchLeftOfTheTextureIsCutOffAtItsEdge) {
  Load(Wad(EncodeTextures(List1()), Names()));
  PreviewWallTexture(X0, Y0, X1, Y1, "NEG");
  // The patch is 4 wide and starts at -2, so its last two columns remain, each 4 high.
  EXPECT_EQ(CountAll(60), 2 * 4);
  EXPECT_EQ(At(X0, Y0), 60);
  EXPECT_EQ(At(X0 + 1, Y0 + 3), 60);
  EXPECT_NE(At(X0 - 1, Y0), 60);
}

TEST_F(PictureTest, TexturesOfTheSecondListAndMissingPatchesAndNames) {
  Load(Wad(EncodeTextures(List1()), Names()));
  PreviewWallTexture(X0, Y0, X1, Y1, "ONLY2");
  EXPECT_EQ(CountAll(70), 4);
  EXPECT_EQ(At(X0 + 1, Y0 + 1), 70);

  // A patch without a picture: the crossed box of the texture's own size.
  WipeScreen();
  PreviewWallTexture(X0, Y0, X1, Y1, "MISSP");
  EXPECT_EQ(At(X0, Y0), GameColourOf(8));
  // The crossed box includes both corners, so for a texture of 8 by 8 it runs from X0 to X0 + 8.
  EXPECT_EQ(At(X0 + 8, Y0 + 8), GameColourOf(8));
  EXPECT_NE(At(X0 + 9, Y0 + 9), GameColourOf(8));

  // An unknown name: only the size label is cleared, the box stays as it was.
  PickColour(3);
  PaintFilledBox(0, 0, (int16_t)ScreenRight, (int16_t)ScreenBottom);
  PreviewWallTexture(X0, Y0, X1, Y1, "NOPE");
  // The label's box is 62 by 11 pixels with its corners included, and all of it is colour 7, so no
  // size was written. The fill in colour 3 beforehand makes untouched pixels easy to tell.
  EXPECT_EQ(Count(X0 - 171, Y0 + 40, X0 - 110, Y0 + 50, GameColourOf(7)), 62 * 11);
  EXPECT_EQ(Count(X0, Y0, X1, Y1, GameColourOf(3)), 256 * 128);
}


// Damages one field of a sound list or of PNAMES at a time, and checks what can still be measured
// and drawn.
TEST_F(PictureTest, DamagedTextureListsNeverReadOutsideTheirEntries) {
  auto texture1 = [](const std::function<void(std::vector<uint8_t>&)>& damage) {
    // With a single texture the count is at 0, the record's offset at 4 and the record itself at
    // 8.
    std::vector<uint8_t> v = EncodeTextures({{"WALL1", 8, 4, {{0, 0, 0}, {2, 1, 1}}}});
    damage(v);
    return v;
  };
  auto names = [](const std::function<void(std::vector<uint8_t>&)>& damage) {
    std::vector<uint8_t> v = Names();
    damage(v);
    return v;
  };
  auto none = [](std::vector<uint8_t>&) {};
  // In the record (at 8): width at 20, patch count at 28, the placements' patch numbers at 34 and 44.
  struct Case {
    const char* what;
    std::vector<uint8_t> list, pnames;
    bool found;
    // Pixels expected of each patch. Sound, patch 1 hides 4 of patch 0's 16 pixels: 12 and 4. If
    // patch 1 is lost, patch 0 shows whole: 16 and 0. If patch 0 is lost, patch 1 remains: 0 and
    // 4. Cutting PNAMES to 4 + 8 + 5 bytes keeps the count and the first name but breaks the
    // second, so it gives 16 and 0.
    int colour60, colour70;
  } cases[] = {
      {"sound", texture1(none), Names(), true, 12, 4},
      {"count beyond the offset table", texture1([](auto& v) { PutLE32(v.data(), 1000); }), Names(), true, 12, 4},
      {"negative count", texture1([](auto& v) { PutLE32(v.data(), -1); }), Names(), false, 0, 0},
      {"record offset beyond the entry", texture1([](auto& v) { PutLE32(v.data() + 4, 100000); }), Names(),
       false, 0, 0},
      {"negative record offset", texture1([](auto& v) { PutLE32(v.data() + 4, -8); }), Names(), false, 0, 0},
      {"record cut short", texture1([](auto& v) { v.resize(26); }), Names(), false, 0, 0},
      {"list shorter than its count", texture1([](auto& v) { v.resize(2); }), Names(), false, 0, 0},
      {"patch count beyond the entry", texture1([](auto& v) { PutLE16(v.data() + 28, 5000); }), Names(), true,
       12, 4},
      {"placement cut short", texture1([](auto& v) { v.resize(v.size() - 1); }), Names(), true, 16, 0},
      {"negative patch count", texture1([](auto& v) { PutLE16(v.data() + 28, -3); }), Names(), true, 0, 0},
      {"patch number beyond PNAMES", texture1([](auto& v) { PutLE16(v.data() + 44, 4); }), Names(), true, 16,
       0},
      {"negative patch number", texture1([](auto& v) { PutLE16(v.data() + 34, -1); }), Names(), true, 0, 4},
      {"PNAMES count beyond its entry", texture1(none), names([](auto& v) { PutLE32(v.data(), 999); }), true, 12,
       4},
      {"PNAMES cut inside a name", texture1(none), names([](auto& v) { v.resize(4 + 8 + 5); }), true, 16, 0},
      {"negative PNAMES count", texture1(none), names([](auto& v) { PutLE32(v.data(), -7); }), true, 0, 0},
      {"PNAMES shorter than its count", texture1(none), names([](auto& v) { v.resize(3); }), true, 0, 0},
      {"no PNAMES", texture1(none), {}, true, 0, 0},
  };
  for (const Case& c : cases) {
    // TEXTURE2 is left out, so the damaged list is the only place where WALL1 could be found.
    Load(Wad(c.list, c.pnames, false));
    int w, h;
    Measure("WALL1", &w, &h);
    // Damage to PNAMES or to the placements does not touch the size: the texture is still found as
    // 8 by 4, even if no patch can be drawn.
    EXPECT_EQ(w, c.found ? 8 : -1) << c.what;
    EXPECT_EQ(h, c.found ? 4 : -1) << c.what;
    PreviewWallTexture(X0, Y0, X1, Y1, "WALL1");
    EXPECT_EQ(CountAll(60), c.colour60) << c.what;
    EXPECT_EQ(CountAll(70), c.colour70) << c.what;
    CloseGraphics();
  }
  // Without TEXTURE1 the second list is still searched.
  Load(Wad({}, Names()));
  int w, h;
  Measure("ONLY2", &w, &h);
  EXPECT_EQ(w, 10);
  // WALL1 is in the first list alone, so without TEXTURE1 it is not found.
  Measure("WALL1", &w, &h);
  EXPECT_EQ(w, -1);
}

// Composed in memory, as the 3D preview uses them: later patches over earlier ones, a patch at a
// negative origin cut off, and the pixels no patch covers marked so.
TEST_F(PictureTest, TexturesAreComposedInMemoryWithTheirCoverage) {
  Load(Wad(EncodeTextures(List1()), Names()));
  struct Case {
    // NEG's patch spans columns -2 to 1, so column 1 is covered and column 2 is not. MISSP still
    // composes, with its pixels uncovered.
    const char* name;
    int x, y, colour;
    bool covered;
  } cases[] = {{"WALL1", 0, 0, 60, true},  {"WALL1", 3, 2, 70, true}, {"WALL1", 2, 3, 60, true},
               {"WALL1", 5, 0, 0, false}, {"NEG", 1, 3, 60, true},   {"NEG", 2, 0, 0, false},
               {"MISSP", 0, 0, 0, false}, {"ONLY2", 1, 1, 70, true}};
  for (const Case& c : cases) {
    PictureCanvas t;
    ASSERT_TRUE(ComposeWallTexture(c.name, &t)) << c.name;
    // Pixels are stored column by column: (3, 2) in WALL1, which is 4 high, is at 3 * 4 + 2 = 14.
    size_t spot = (size_t)c.x * t.height + c.y;
    EXPECT_EQ(t.pixels[spot], c.colour) << c.name << " " << c.x << "," << c.y;
    // Coverage has to be checked apart from the colour, because an uncovered pixel holds 0, which
    // is also a palette index.
    EXPECT_EQ(t.covered[spot] != 0, c.covered) << c.name << " " << c.x << "," << c.y;
    FreeComposedTexture(&t);
  }
  PictureCanvas none;
  EXPECT_FALSE(ComposeWallTexture("NOPE", &none));
  // After a failure the canvas has no pixels, so there is nothing to free.
  EXPECT_EQ(none.pixels, nullptr);
}
