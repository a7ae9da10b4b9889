// The game palette: PLAYPAL through the WAD layer into the colour registers,
// and a whole dialog-like screen snapshotted in the game's colours.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "support/graphics_fixture.h"
#include "fixture_wad.h"
#include "platform/keyboard.h"
#include "platform/png_snapshot.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace {

// Fourteen palettes; colour i of palette n is (i, 16n + 3, 255 - i).
std::vector<uint8_t> TestPlaypal(int palettes) {
  std::vector<uint8_t> p;
  for (int n = 0; n < palettes; n++)
    for (int i = 0; i < 256; i++) {
      p.push_back((uint8_t)i);
      p.push_back((uint8_t)(16 * n + 3));
      p.push_back((uint8_t)(255 - i));
    }
  return p;
}

// What a colour register shows for an 8-bit palette component.
uint8_t Shown(uint8_t v) { return (uint8_t)(((v / 4) << 2) | ((v / 4) >> 4)); }

class PaletteTest : public GraphicsTest {
 protected:
  void SetUp() override {}  // each test opens the screen after loading its WAD
  void TearDown() override {
    GraphicsTest::TearDown();
    ReleaseAllWads();
  }
  void LoadWad(const std::vector<FixtureEntry>& entries) {
    std::string dir = MakeTestDir("palette");
    std::string wad = dir + "/TEST.WAD";
    WriteWadFile(wad, "IWAD", entries);
    ReleaseAllWads();
    testing::internal::CaptureStdout();
    LoadMainWad(wad.c_str());
    testing::internal::GetCapturedStdout();
  }
  static void ExpectPalette(int n) {
    for (int i : {0, 1, 88, 200, 255}) {
      uint8_t rgb[3];
      DisplayColourOf((uint8_t)i, rgb);
      EXPECT_EQ(rgb[0], Shown((uint8_t)i)) << "palette " << n << " colour " << i;
      EXPECT_EQ(rgb[1], Shown((uint8_t)(16 * n + 3))) << "palette " << n << " colour " << i;
      EXPECT_EQ(rgb[2], Shown((uint8_t)(255 - i))) << "palette " << n << " colour " << i;
    }
  }
};

TEST_F(PaletteTest, OpeningA256ColourModeLoadsPaletteZero) {
  LoadWad({{"PLAYPAL", TestPlaypal(14)}});
  OpenScreen(2, "VESA");
  ExpectPalette(0);
  ApplyGamePalette(13);
  ExpectPalette(13);
  ApplyGamePalette(14);  // outside 0..13: nothing changes
  ApplyGamePalette(-1);
  ExpectPalette(13);
  ApplyGamePalette(3);
  ExpectPalette(3);
}

TEST_F(PaletteTest, ShortOrMissingPlaypalLeavesTheRegisters) {
  LoadWad({{"PLAYPAL", TestPlaypal(1)}});
  OpenScreen(2, "VESA");
  ExpectPalette(0);
  ApplyGamePalette(1);  // the entry holds one palette only
  ExpectPalette(0);
  CloseGraphics();
  ReleaseAllWads();

  LoadWad({{"COLORMAP", std::vector<uint8_t>(256, 0)}});
  OpenScreen(2, "VESA");
  uint8_t rgb[3];
  DisplayColourOf(15, rgb);  // the driver's own start-up colours
  EXPECT_EQ(rgb[0], 0xFF);
  EXPECT_EQ(rgb[1], 0xFF);
  EXPECT_EQ(rgb[2], 0xFF);
}

TEST_F(PaletteTest, PictureModeUsesTheGamePalette) {
  LoadWad({{"PLAYPAL", TestPlaypal(14)}});
  OpenScreen(0, "VESA");
  uint8_t rgb[3];
  DisplayColourOf(7, rgb);
  EXPECT_EQ(rgb[1], 0xAA);
  ASSERT_TRUE(EnterPictureMode());
  ExpectPalette(0);
}

// A screen the way the editor's dialogs look, in Freedoom's palette.
TEST_F(PaletteTest, HeadlessSnapshotOfADialog) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  ReleaseAllWads();
  testing::internal::CaptureStdout();
  LoadMainWad(QUARV_FREEDOOM_WAD);
  testing::internal::GetCapturedStdout();
  std::string dir = MakeTestDir("dialog");
  std::string file = dir + "/dialog.png";
  OpenScreen(2, "VESA");
  ScriptLoadText(("snap " + file + "\nkey Esc\n").c_str());
  ViewScale = 0.5f;
  PickColour(8);
  for (int16_t x = -600; x <= 600; x += 64) PlotLine(x, -480, x, 480);
  PickColour(15);
  PlotLine(-300, -200, 300, -200);
  PlotLine(300, -200, 300, 200);
  PlotArrow(-500, -300, -300, -400);
  PlotHeading(300, -350, 8192);
  PaintRaisedPanel(160, 120, 480, 260);
  PickColour(14);
  PaintText(170, 128, "Select a colour:");
  PickColour(0);
  PaintText(-1, 148, "\xFB Checked  \xF8 degrees  \x04 diamond");
  PaintText(-1, -1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
  PaintText(-1, -1, "abcdefghijklmnopqrstuvwxyz !\"#$%%&'()");
  PaintText(-1, -1, "*+,-./");
  PaintText(-1, -1, ":;<=>?@[\\]^_`{|}~");
  PaintSunkenPanel(170, 200, 231, 213);
  PickColour(92);
  PaintText(173, 203, "%d", 1234);
  PickColour(15);
  PaintFilledBox(250, 200, 460, 212);
  PaintGauge(250, 200, 460, 212, 0.4f);
  CursorX = 400;
  CursorY = 350;
  PaintPointerMark(false);
  EXPECT_EQ(WaitForKey(), KeyEsc);

  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile(file.c_str(), &rgb, &w, &h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  auto px = [&](int x, int y) {
    const uint8_t* p = &rgb[3 * ((size_t)y * w + x)];
    return (uint32_t)(p[0] << 16 | p[1] << 8 | p[2]);
  };
  auto colour = [](int index) {
    uint8_t c[3];
    DisplayColourOf((uint8_t)index, c);
    return (uint32_t)(c[0] << 16 | c[1] << 8 | c[2]);
  };
  EXPECT_EQ(px(300, 250), colour(88));   // the panel's light grey
  EXPECT_EQ(px(300, 120), colour(4));    // its white top edge
  EXPECT_EQ(px(300, 260), colour(96));   // its dark grey bottom edge
  EXPECT_EQ(px(200, 206), colour(0));    // the number field
  EXPECT_EQ(px(251, 206), colour(122));  // the gauge, lit part
  EXPECT_EQ(px(459, 206), colour(0));    // and its dark part
  EXPECT_EQ(px(385, 337), colour(255));  // a stroke of the pointer mark
  EXPECT_EQ(px(469, 300), colour(4));    // the map line x = 300
  EXPECT_EQ(px(169, 439), colour(4));    // the arrow's tip
  EXPECT_EQ(px(469, 414), colour(4));    // the heading's start
  EXPECT_NE(colour(88), colour(96));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) ASSERT_EQ(px(x, y), colour(DisplayPixelAt((int16_t)x, (int16_t)y)));
  printf("snapshot: %s\n", file.c_str());
}

}  // namespace
