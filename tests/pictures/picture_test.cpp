// Pictures and flats drawn on the headless screen, sound and damaged.
#include <gtest/gtest.h>

#include <functional>

#include "screen/graphics.h"
#include "pictures/flats.h"
#include "pictures/picture.h"
#include "pictures_support.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace {

// Whether the four corners of the box show colour 8: the crossed box of a missing picture.
bool Crossed(int x0, int y0, int x1, int y1) {
  int c = GameColourOf(8);
  return DisplayPixelAt((int16_t)x0, (int16_t)y0) == c && DisplayPixelAt((int16_t)x1, (int16_t)y1) == c &&
         DisplayPixelAt((int16_t)x0, (int16_t)y1) == c && DisplayPixelAt((int16_t)x1, (int16_t)y0) == c;
}

// Two columns, 8 rows: column 0 has rows 1..3 in 31, 32, 33, column 1 rows 0..1 in 41, 42.
// Column 0's data is at 16, column 1's at 24; the entry is 31 bytes long.
std::vector<uint8_t> TwoColumns() { return EncodePicture(8, {{{1, {31, 32, 33}}}, {{0, {41, 42}}}}); }

struct Pixel {
  int x, y, c;
};
const std::vector<Pixel> Column0 = {{0, 1, 31}, {0, 2, 32}, {0, 3, 33}};
const std::vector<Pixel> Column1 = {{1, 0, 41}, {1, 1, 42}};

std::vector<Pixel> Both() {
  std::vector<Pixel> v = Column0;
  v.insert(v.end(), Column1.begin(), Column1.end());
  return v;
}

}  // namespace

TEST_F(PictureTest, PostsAreDrawnWithTheirPaletteIndexesInsideTheBox) {
  Load({{"PICA", EncodePicture(10, {{{0, {10, 11, 12}}, {5, {13}}}, {}, {{2, {20, 21}}}})}});
  int background = At(0, 0);
  PaintPicture(100, 50, 300, 300, "PICA");
  EXPECT_EQ(At(100, 50), 10);
  EXPECT_EQ(At(100, 51), 11);
  EXPECT_EQ(At(100, 52), 12);
  EXPECT_EQ(At(100, 53), background);
  EXPECT_EQ(At(100, 55), 13);
  EXPECT_EQ(At(102, 52), 20);
  EXPECT_EQ(At(102, 53), 21);
  EXPECT_EQ(CountAll(background), (ScreenRight + 1) * (ScreenBottom + 1) - 6);

  // Only the part inside the box is shown.
  WipeScreen();
  PaintPicture(100, 50, 101, 51, "PICA");
  EXPECT_EQ(At(100, 50), 10);
  EXPECT_EQ(At(100, 51), 11);
  EXPECT_EQ(CountAll(background), (ScreenRight + 1) * (ScreenBottom + 1) - 2);
}

TEST_F(PictureTest, MissingOrMiscasedNameShowsTheCrossedBox) {
  Load({{"PICA", TwoColumns()}});
  PaintPicture(10, 10, 40, 30, "NOPE");
  EXPECT_TRUE(Crossed(10, 10, 40, 30));
  PaintPicture(100, 10, 140, 30, "pica");  // picture names must match exactly
  EXPECT_TRUE(Crossed(100, 10, 140, 30));
}

TEST_F(PictureTest, AWaitingKeySkipsTheDrawingAndStaysWaiting) {
  Load({{"PICA", TwoColumns()}}, 2, "key a\n");
  PaintPicture(10, 10, 40, 30, "PICA");
  PaintPicture(50, 10, 80, 30, "NOPE");
  EXPECT_EQ(Count(0, 0, 100, 40, 31), 0);
  EXPECT_FALSE(Crossed(50, 10, 80, 30));
  EXPECT_TRUE(KeyIsWaiting());
  EXPECT_EQ(WaitForKey() & 0xFF, 'a');
}

TEST_F(PictureTest, ColumnsBeyondTheFirstBlockAreReadOneByOne) {
  // Column 1's data lies 61,000 bytes after column 0's, and column 2 points before the first
  // column: both are read alone.
  std::vector<uint8_t> p = EncodePicture(8, {{{0, {31}}}, {{0, {41}}}, {}});
  int32_t first = PictureColumnOffset(p, 0), second = PictureColumnOffset(p, 1);
  std::vector<uint8_t> column1(p.begin() + second, p.begin() + second + 6);
  p.resize((size_t)first + 61000, 0);
  SetPictureColumnOffset(p, 1, (int32_t)p.size());
  p.insert(p.end(), column1.begin(), column1.end());
  // Column 2 starts inside the header: its bytes become one post of pixel 7 at row 3.
  SetPictureColumnOffset(p, 2, 2);
  p[2] = 3;  // the height field: row start 3
  p[3] = 1;  // count 1
  p[4] = 0;
  p[5] = 7;  // the pixel
  p[6] = 0;
  p[7] = 255;
  Load({{"BIG", p}});
  PaintPicture(10, 10, 100, 100, "BIG");
  EXPECT_EQ(At(10, 10), 31);
  EXPECT_EQ(At(11, 10), 41);
  EXPECT_EQ(At(12, 13), 7);
}

struct DamagedPicture {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
  bool crossed;
  std::vector<Pixel> shown;  // exactly these pixels of the picture's area
};

TEST_F(PictureTest, DamagedPicturesAreDrawnAsFarAsTheyAreSound) {
  auto set16 = [](std::vector<uint8_t>& p, size_t at, int v) {
    p[at] = (uint8_t)(v & 0xFF);
    p[at + 1] = (uint8_t)((v >> 8) & 0xFF);
  };
  const std::vector<DamagedPicture> cases = {
      {"sound", [](std::vector<uint8_t>&) {}, false, Both()},
      {"header cut short", [](std::vector<uint8_t>& p) { p.resize(6); }, true, {}},
      {"empty entry", [](std::vector<uint8_t>& p) { p.clear(); }, true, {}},
      {"column table beyond the entry", [&](std::vector<uint8_t>& p) { set16(p, 0, 100); }, true, {}},
      {"negative width", [&](std::vector<uint8_t>& p) { set16(p, 0, -1); }, true, {}},
      {"zero width", [&](std::vector<uint8_t>& p) { set16(p, 0, 0); }, false, {}},
      {"column offset beyond the entry", [](std::vector<uint8_t>& p) { SetPictureColumnOffset(p, 1, 1000); },
       false, Column0},
      {"column offset at the entry's end", [](std::vector<uint8_t>& p) { SetPictureColumnOffset(p, 1, 31); },
       false, Column0},
      {"negative column offset", [](std::vector<uint8_t>& p) { SetPictureColumnOffset(p, 1, -5); }, false,
       Column0},
      {"huge column offset", [](std::vector<uint8_t>& p) { SetPictureColumnOffset(p, 1, 0x7FFFFFF0); }, false,
       Column0},
      {"first column offset beyond the entry",
       [](std::vector<uint8_t>& p) { SetPictureColumnOffset(p, 0, 5000); }, false, Column1},
      {"post running past the entry's end", [](std::vector<uint8_t>& p) { p.resize(28); }, false,
       {Column0[0], Column0[1], Column0[2], Column1[0]}},
      {"post count cut off", [](std::vector<uint8_t>& p) { p.resize(25); }, false, Column0},
      {"last end byte missing", [](std::vector<uint8_t>& p) { p.resize(30); }, false, Both()},
  };
  for (const DamagedPicture& c : cases) {
    std::vector<uint8_t> p = TwoColumns();
    c.damage(p);
    Load({{"PICA", p}});
    int background = At(0, 0);
    PaintPicture(100, 100, 140, 120, "PICA");
    EXPECT_EQ(Crossed(100, 100, 140, 120), c.crossed) << c.what;
    if (c.crossed) continue;
    for (const Pixel& px : c.shown) EXPECT_EQ(At(100 + px.x, 100 + px.y), px.c) << c.what;
    EXPECT_EQ(Count(100, 100, 140, 120, background), 41 * 21 - (int)c.shown.size()) << c.what;
    CloseGraphics();
  }
}

TEST_F(PictureTest, AColumnWithoutItsEndByteIsDrawnAsFarAsItsDataGoes) {
  // Three posts of 200 pixels and no end byte: the third is cut at the column's 512 bytes.
  std::vector<uint8_t> p = EncodePicture(255, {{{0, std::vector<uint8_t>(200, 51)},
                                               {10, std::vector<uint8_t>(200, 52)},
                                               {20, std::vector<uint8_t>(200, 53)}}});
  p.pop_back();  // the end byte
  p.resize(p.size() + 400, 0xEE);
  Load({{"LONG", p}});
  PaintPicture(10, 10, 20, 400, "LONG");
  for (int y = 0; y < 10; y++) EXPECT_EQ(At(10, 10 + y), 51) << y;
  for (int y = 10; y < 20; y++) EXPECT_EQ(At(10, 10 + y), 52) << y;
  // The third post's pixels start at byte 411 of the column: 101 of them are within 512 bytes.
  for (int y = 20; y < 121; y++) EXPECT_EQ(At(10, 10 + y), 53) << y;
  for (int y = 121; y < 210; y++) EXPECT_EQ(At(10, 10 + y), 52) << y;
  EXPECT_NE(At(10, 10 + 210), 52);
}

TEST_F(PictureTest, FlatsAreDrawnWhole) {
  std::vector<uint8_t> shortFlat = PatternFlat(0);
  shortFlat.resize(64 * 3 + 10);
  Load({{"FLAT1", PatternFlat(5)}, {"SHORT", shortFlat}, {"F_START", {}}});
  int background = At(0, 0);
  PreviewFlat(100, 100, 163, 163, "FLAT1");
  for (int y = 0; y < 64; y += 7)
    for (int x = 0; x < 64; x += 5) EXPECT_EQ(At(100 + x, 100 + y), (x + 64 * y + 5) & 255) << x << "," << y;
  EXPECT_EQ(At(163, 163), (63 + 64 * 63 + 5) & 255);
  EXPECT_EQ(At(164, 100), background);
  EXPECT_EQ(At(100, 164), background);

  PreviewFlat(200, 100, 263, 163, "NOPE");
  EXPECT_TRUE(Crossed(200, 100, 263, 163));
  PreviewFlat(300, 100, 363, 163, "flat1");
  EXPECT_TRUE(Crossed(300, 100, 363, 163));
  PreviewFlat(400, 100, 463, 163, "F_START");  // a marker holds no flat
  EXPECT_TRUE(Crossed(400, 100, 463, 163));

  // A short entry shows its complete rows only.
  PreviewFlat(100, 200, 163, 263, "SHORT");
  EXPECT_EQ(At(101, 202), (1 + 128) & 255);
  EXPECT_EQ(Count(100, 203, 163, 263, background), 64 * 61);
}
