/*
 * Draws on an open screen and reads the pixels back, to fix exactly which pixels and colours the
 * graphics functions leave behind. A fixture test begins with a 256-colour screen already open,
 * and CloseGraphics comes before OpenScreen when another mode is wanted. Colour, line width, write
 * mode, view scale, view origin and cursor are shared state that stays set between calls, so the
 * tests set them before drawing and wipe the screen between cases. Most expectations use the
 * colour number stored on the screen, which is the picked number after translation by
 * GameColourOf. The font and number tests need no screen.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include "screen/graphics.h"
#include "support/graphics_fixture.h"
#include "platform/font8x8.h"

// Colour numbers as the 256-colour editor puts them on the screen.
constexpr uint8_t Black = 0, LightGrey = 88, DarkGrey = 96, White = 4, LightBlue = 197;

TEST_F(GraphicsTest, SettingsChooseTheModeAndTheColourModel) {
  EXPECT_EQ(opened, "Switching to graphics mode...\n");
  // GraphicsState is 0 when closed, 2 in the 16-colour mode, and the negated video setting in a
  // 256-colour VESA mode.
  EXPECT_EQ(GraphicsState, -2);
  EXPECT_EQ(ScreenRight, 639);
  EXPECT_EQ(ScreenBottom, 479);
  // The middle is the last coordinate halved and truncated: 639 / 2 is 319 and 479 / 2 is 239.
  EXPECT_EQ(ScreenMidX, 319);
  EXPECT_EQ(ScreenMidY, 239);
  // In 256 colours the numbers 0 to 15 are translated through this table, while numbers from 16 up
  // pass unchanged. Colour 15 therefore reads back as 4, which is why later tests pick 15 and
  // expect White.
  const int16_t table[16] = {0, 202, 118, 194, 183, 253, 144, 88, 96, 197, 112, 193, 176, 250, 231, 4};
  for (int16_t n = 0; n < 16; n++) EXPECT_EQ(GameColourOf(n), table[n]) << n;
  EXPECT_EQ(GameColourOf(20), 20);
  EXPECT_EQ(GameColourOf(255), 255);
  PickColour(7);
  // Both corners belong to the box, so equal corners paint exactly one pixel.
  PaintFilledBox(0, 0, 0, 0);
  EXPECT_EQ(At(0, 0), LightGrey);
  PickColour(92);
  PaintFilledBox(1, 0, 1, 0);
  EXPECT_EQ(At(1, 0), 92);
  CloseGraphics();
  EXPECT_EQ(GraphicsState, 0);

  // video 0: the 16-colour mode, colour 7 is light grey itself.
  OpenScreen(0, "VESA");
  EXPECT_EQ(GraphicsState, 2);
  EXPECT_EQ(GameColourOf(7), 7);
  PickColour(7);
  PaintFilledBox(0, 0, 0, 0);
  EXPECT_EQ(At(0, 0), 7);
  uint8_t rgb[3];
  DisplayColourOf(7, rgb);
  EXPECT_EQ(rgb[0], 0xAA);
  EXPECT_EQ(rgb[2], 0xAA);
  CloseGraphics();

  // A driver that cannot be loaded: 16 colours, without a word.
  OpenScreen(2, "NOSUCH");
  EXPECT_EQ(opened, "Switching to graphics mode...\n");
  EXPECT_EQ(GraphicsState, 2);
  EXPECT_EQ(ScreenRight, 639);
  CloseGraphics();

  // Later calls keep what the first one settled.
  video = 2;
  // OpenGraphics is called directly here. Although video and bgi now ask for the 256-colour mode,
  // the 16-colour fallback settled by the call before stays in force.
  bgi = (char*)"VESA";
  testing::internal::CaptureStdout();
  OpenGraphics();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(GraphicsState, 2);
}

TEST_F(GraphicsTest, BiggerVesaModesReadTheirSizeBack) {
  CloseGraphics();
  // The driver name is accepted in lower case too. The screen limits must follow the mode really
  // opened, here 800 by 600.
  OpenScreen(3, "vesa");
  EXPECT_EQ(GraphicsState, -3);
  EXPECT_EQ(ScreenRight, 799);
  EXPECT_EQ(ScreenBottom, 599);
  EXPECT_EQ(ScreenMidX, 399);
  CloseGraphics();
  OpenScreen(9, "VESA");  // no such mode: the 16-colour fallback
  EXPECT_EQ(GraphicsState, 2);
}

TEST_F(GraphicsTest, PictureModeComesAndGoesFrom16Colours) {
  // In 256 colours the picture mode is not used and the screen stays.
  PickColour(14);
  // This pixel is a witness: if the refused EnterPictureMode switched or cleared the screen, its
  // colour 231, the translation of 14, would be gone.
  PaintFilledBox(5, 5, 5, 5);
  EXPECT_FALSE(EnterPictureMode());
  EXPECT_EQ(GraphicsState, -2);
  EXPECT_EQ(At(5, 5), 231);
  EXPECT_FALSE(LeavePictureMode());
  CloseGraphics();

  OpenScreen(0, "VESA");
  // Leaving is refused unless picture mode is on, just as entering is refused a second time below.
  // The only round trip is state 2 to -1 and back to 2, with the screen limits changing along with
  // it.
  EXPECT_FALSE(LeavePictureMode());
  ASSERT_TRUE(EnterPictureMode());
  EXPECT_EQ(GraphicsState, -1);
  EXPECT_EQ(ScreenRight, 319);
  EXPECT_EQ(ScreenBottom, 199);
  EXPECT_EQ(ScreenMidX, 159);
  EXPECT_EQ(ScreenMidY, 99);
  // Picture mode translates colours as the 256-colour modes do, unlike the 16-colour mode it was
  // entered from.
  EXPECT_EQ(GameColourOf(15), 4);
  EXPECT_FALSE(EnterPictureMode());
  ASSERT_TRUE(LeavePictureMode());
  EXPECT_EQ(GraphicsState, 2);
  EXPECT_EQ(ScreenRight, 639);
  EXPECT_EQ(ScreenBottom, 479);
}

TEST_F(GraphicsTest, LinesIncludeBothEndPoints) {
  PickColour(15);
  PaintLine(10, 20, 15, 22);
  // Five steps in x share two in y, rounded to nearest: the offsets 0, 0.4, 0.8, 1.2, 1.6 and 2
  // become 0, 0, 1, 1, 2 and 2.
  std::set<std::pair<int, int>> want = {{10, 20}, {11, 20}, {12, 21}, {13, 21}, {14, 22}, {15, 22}};
  std::set<std::pair<int, int>> got;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      if (At(x, y)) got.insert({x, y});
  EXPECT_EQ(got, want);

  // Wiping clears the pixels but keeps the picked colour, so the next line is still white.
  WipeScreen();
  PaintLine(100, 100, 100, 100);
  EXPECT_EQ(InkCount(), 1);
  EXPECT_EQ(At(100, 100), White);

  WipeScreen();
  PaintLine(50, 60, 50, 40);  // vertical, drawn upwards
  EXPECT_EQ(InkCount(), 21);
  EXPECT_EQ(At(50, 40), White);
  EXPECT_EQ(At(50, 60), White);

  WipeScreen();
  SetLineWidth(3);
  PaintLine(200, 100, 210, 100);
  // A flat line is widened up and down: 11 columns times 3 rows. The steep one below is widened
  // left and right: 21 rows times 3 columns.
  EXPECT_EQ(InkCount(), 33);
  EXPECT_EQ(At(200, 99), White);
  EXPECT_EQ(At(210, 101), White);
  WipeScreen();
  PaintLine(300, 100, 302, 120);  // steep: widened sideways
  EXPECT_EQ(InkCount(), 63);
  EXPECT_EQ(At(299, 100), White);
  EXPECT_EQ(At(303, 120), White);
  // The width stays set until it is changed, so it goes back to one pixel here.
  SetLineWidth(1);
}

// The pixels of a line by its definition: along the longer axis one pixel
// per step, the other coordinate rounded to nearest.
static std::set<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> s;
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1), sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  int major = std::max(dx, dy), minor = std::min(dx, dy);
  for (int i = 0; i <= major; i++) {
    // Adding half the divisor before dividing rounds to nearest, with halves going away from the
    // start point. With minor 2, major 5 and i = 2 this is (8 + 5) / 10 = 1. A single point has
    // major 0 and must not reach the division.
    int64_t m = major ? (2LL * minor * i + major) / (2LL * major) : 0;
    int x = dx >= dy ? x1 + sx * i : x1 + sx * (int)m;
    int y = dx >= dy ? y1 + sy * (int)m : y1 + sy * i;
    // Pixels are dropped only after their place has been worked out from the full line. A line
    // restarted at the screen edge would round from another origin and could shift by a pixel.
    if (x >= 0 && x < 640 && y >= 0 && y < 480) s.insert({x, y});
  }
  return s;
}

TEST_F(GraphicsTest, LinesLeavingTheScreenAreCutWithoutMovingTheirPixels) {
  struct Case {
    // The last two cases must draw nothing: one lies wholly above and left of the screen, the
    // other ends at x = 640, one column past the right edge.
    int x1, y1, x2, y2;
  } cases[] = {
      {-100, -50, 700, 500}, {650, -7, -3, 470}, {-30000, 240, 30000, 240}, {320, -20000, 321, 20000},
      {-5000, 100, 900, 400}, {639, 479, -1000, -1000}, {-10, -10, -1, -1}, {700, 10, 640, 300},
  };
  PickColour(15);
  for (const Case& c : cases) {
    WipeScreen();
    DisplayLine(c.x1, c.y1, c.x2, c.y2);
    std::set<std::pair<int, int>> got;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
        if (At(x, y)) got.insert({x, y});
    EXPECT_EQ(got, ReferenceLine(c.x1, c.y1, c.x2, c.y2)) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphicsTest, ExclusiveOrDrawingErasesItself) {
  // A busy background first.
  for (int i = 0; i < 40; i++) {
    // The colours and overlapping boxes give the exclusive-or many different values to work on, so
    // restoring is tested over more than plain black.
    PickColour((int16_t)(i * 7 % 256));
    PaintFilledBox((int16_t)(i * 15), (int16_t)(i * 11 % 400), (int16_t)(i * 15 + 30), (int16_t)(i * 11 % 400 + 60));
  }
  std::vector<uint8_t> before = Screen();
  auto drawAll = [] {
    // The pass ends with the scale at 0.5, so it has to be set back here. Otherwise the second
    // pass would draw the arrows at another size and not erase the first.
    ViewScale = 1.0f;
    SetXorMode(true);
    PickColour(156);
    PaintLine(5, 5, 600, 470);
    PaintLine(600, 5, 5, 470);
    PaintCircle(320, 240, 100);
    PaintCircle(320, 240, 7);
    PaintCircle(0, 0, 300);
    SetLineWidth(3);
    PaintLine(10, 400, 630, 380);
    SetLineWidth(1);
    PlotArrow(0, 0, 120, -80);
    PlotHeading(-100, 50, 12345);
    SetXorMode(false);
    ViewScale = 0.5f;  // the rulers
    // Exclusive-or was switched off just before, so the pointer marks have to turn it on
    // themselves to be erasable.
    PaintPointerMark(false);
    PaintPointerMark(true);
  };
  CursorX = 300;
  CursorY = 200;
  drawAll();
  EXPECT_NE(Screen(), before);
  drawAll();
  EXPECT_EQ(Screen(), before);
  // Text and boxes are never exclusive-or.
  SetXorMode(true);
  PickColour(15);
  // Drawn twice on purpose: if the write mode applied to text or boxes, the second drawing would
  // wipe out the first and the checks below would find black.
  PaintText(0, 0, "X");
  PaintText(0, 0, "X");
  PaintFilledBox(600, 0, 610, 10);
  PaintFilledBox(600, 0, 610, 10);
  SetXorMode(false);
  EXPECT_EQ(At(605, 5), White);
  EXPECT_EQ(At(0, 0), White);  // the X's top-left ink
}

TEST_F(GraphicsTest, CirclesSetEachPixelOnce) {
  for (int r = 0; r <= 60; r++) {
    WipeScreen();
    SetXorMode(false);
    PickColour(15);
    PaintCircle(320, 240, (int16_t)r);
    // On a black screen, copying and exclusive-or give the same picture only if no pixel is hit an
    // even number of times. A pixel set twice, say where two octants meet, would cancel to black
    // in the second picture.
    std::vector<uint8_t> copied = Screen();
    WipeScreen();
    SetXorMode(true);
    PaintCircle(320, 240, (int16_t)r);
    SetXorMode(false);
    ASSERT_EQ(Screen(), copied) << "radius " << r;
    EXPECT_EQ(At(320 + r, 240), White);
    EXPECT_EQ(At(320 - r, 240), White);
    EXPECT_EQ(At(320, 240 + r), White);
    EXPECT_EQ(At(320, 240 - r), White);
    // At radius 0 the centre is the circle itself, so it cannot be black.
    if (r > 1) {
      EXPECT_EQ(At(320, 240), Black);
    }
  }
  // Around a point off the screen only the arc on it shows.
  WipeScreen();
  // The rightmost point is at -50 + 60 = 10. Column 0 on the same row lies inside the circle and
  // stays black.
  PaintCircle(-50, 240, 60);
  EXPECT_EQ(At(10, 240), White);
  EXPECT_EQ(At(0, 240), Black);
}

TEST_F(GraphicsTest, RaisedAndSunkenPanels) {
  PaintRaisedPanel(100, 100, 200, 150);
  // The panel leaves its last set colour behind: black after a raised panel, white after a sunken
  // one. Code that draws next without picking a colour gets that one.
  EXPECT_EQ(DisplayColour(), Black);
  EXPECT_EQ(At(150, 125), LightGrey);  // inside
  EXPECT_EQ(At(150, 100), White);      // top edge
  EXPECT_EQ(At(100, 125), White);      // left edge
  EXPECT_EQ(At(150, 150), DarkGrey);   // bottom edge
  EXPECT_EQ(At(200, 125), DarkGrey);   // right edge
  EXPECT_EQ(At(150, 101), White);      // inner bevel
  EXPECT_EQ(At(101, 125), White);
  EXPECT_EQ(At(150, 149), DarkGrey);
  EXPECT_EQ(At(199, 125), DarkGrey);
  EXPECT_EQ(At(100, 150), White);  // the white edges are drawn last
  EXPECT_EQ(At(200, 100), White);
  EXPECT_EQ(At(200, 150), DarkGrey);
  EXPECT_EQ(At(201, 125), Black);  // nothing outside
  EXPECT_EQ(At(150, 99), Black);

  // A small panel has no inner bevel.
  PaintRaisedPanel(10, 10, 30, 30);
  EXPECT_EQ(At(11, 20), LightGrey);
  EXPECT_EQ(At(29, 20), LightGrey);
  EXPECT_EQ(At(20, 29), LightGrey);
  EXPECT_EQ(At(10, 20), White);
  EXPECT_EQ(At(30, 20), DarkGrey);

  PaintSunkenPanel(300, 300, 361, 313);  // a number field: no inner bevel
  EXPECT_EQ(DisplayColour(), White);
  EXPECT_EQ(At(330, 306), Black);
  EXPECT_EQ(At(330, 300), DarkGrey);
  EXPECT_EQ(At(300, 306), DarkGrey);
  EXPECT_EQ(At(330, 313), White);
  EXPECT_EQ(At(361, 306), White);
  // Here the dark edges win the two shared corners, the reverse of the raised panel.
  EXPECT_EQ(At(300, 313), DarkGrey);
  EXPECT_EQ(At(361, 300), DarkGrey);
  PickColour(7);
  // The grey ground makes the last check meaningful: the centre turns black only if the sunken
  // panel fills its inside.
  PaintFilledBox(400, 400, 460, 460);
  PaintSunkenPanel(400, 400, 460, 460);
  EXPECT_EQ(At(401, 430), DarkGrey);
  EXPECT_EQ(At(459, 430), White);
  EXPECT_EQ(At(430, 459), White);
  EXPECT_EQ(At(430, 430), Black);
}

TEST_F(GraphicsTest, GaugeFillsFromTheLeft) {
  struct Case {
    float fraction;
    // The inside runs from column 101 to 199. Fractions below 0 count as 0 and those above 1 as 1,
    // and column 101 is lit even at 0, so the bar never vanishes.
    int lastLit;  // the last column in colour 122
  } cases[] = {{0.5f, 150}, {0.0f, 101}, {-3.0f, 101}, {1.0f, 199}, {7.0f, 199}, {0.25f, 125}};
  for (const Case& c : cases) {
    WipeScreen();
    PickColour(15);
    // The white box shows two things: the gauge must paint its unlit part black, and it must leave
    // the outermost rows and columns alone.
    PaintFilledBox(100, 100, 200, 110);
    PaintGauge(100, 100, 200, 110, c.fraction);
    for (int x = 101; x <= 199; x++) {
      ASSERT_EQ(At(x, 105), x <= c.lastLit ? 122 : Black) << c.fraction << " at " << x;
      ASSERT_EQ(At(x, 101), At(x, 109));
    }
    EXPECT_EQ(At(100, 105), White);  // the frame is the caller's
    EXPECT_EQ(At(200, 105), White);
    EXPECT_EQ(At(150, 100), White);
    EXPECT_EQ(At(150, 110), White);
  }
}

// Whether the glyph of c is drawn in colour with its top-left corner at (x, y) and nothing else in the cell.
static bool GlyphAt(uint8_t c, int x, int y, uint8_t colour) {
  const uint8_t* rows = FontGlyph(c);
  for (int r = 0; r < 8; r++)
    for (int k = 0; k < 8; k++) {
      // The highest bit of a row is its leftmost pixel. Pixels without ink must be 0, so this
      // works only for text on a black ground.
      bool ink = rows[r] & (0x80 >> k);
      if (DisplayPixelAt((int16_t)(x + k), (int16_t)(y + r)) != (ink ? colour : 0)) return false;
    }
  return true;
}

TEST_F(GraphicsTest, TextPositionRule) {
  PickColour(15);
  PaintText(147, 110, "A%d", 7);
  // A y of -1 means ten pixels below the last text, and an x of -1 means the same x as the last
  // text. So B lands at (147, 120), C at (147, 130), D at (20, 140) and E at (20, 300).
  PaintText(-1, -1, "B");
  // The argument holds a percent sign to show that inserted text is not formatted a second time.
  PaintText(-1, -1, "%s", "C%d");
  PaintText(20, -1, "D");
  PaintText(-1, 300, "E");
  EXPECT_TRUE(GlyphAt('A', 147, 110, White));
  EXPECT_TRUE(GlyphAt('7', 155, 110, White));
  EXPECT_TRUE(GlyphAt('B', 147, 120, White));
  EXPECT_TRUE(GlyphAt('C', 147, 130, White));
  EXPECT_TRUE(GlyphAt('%', 155, 130, White));
  EXPECT_TRUE(GlyphAt('d', 163, 130, White));
  EXPECT_TRUE(GlyphAt('D', 20, 140, White));
  EXPECT_TRUE(GlyphAt('E', 20, 300, White));

  // A long text is cut at 119 characters (on a screen wide enough to show it).
  CloseGraphics();
  OpenScreen(4, "VESA");
  PickColour(15);
  std::string text(150, 'M');
  PaintText(0, 0, "%s", text.c_str());
  // Characters count from 0, so number 118 is the 119th and last. The cell after it must be blank.
  EXPECT_TRUE(GlyphAt('M', 118 * 8, 0, White));
  EXPECT_TRUE(GlyphAt(' ', 119 * 8, 0, White));
}

TEST(Font, CoversAsciiAndTheSpecialSigns) {
  for (int c = 33; c < 127; c++) {
    const uint8_t* g = FontGlyph((uint8_t)c);
    int ink = 0;
    for (int r = 0; r < 8; r++) ink += g[r] != 0;
    EXPECT_GT(ink, 0) << "character " << c;
  }
  for (uint8_t c : {0x04, 0xF8, 0xFB}) {
    const uint8_t* g = FontGlyph(c);
    int ink = 0;
    for (int r = 0; r < 8; r++) ink += g[r] != 0;
    EXPECT_GT(ink, 0) << "character " << (int)c;
  }
  const uint8_t* space = FontGlyph(' ');
  for (int r = 0; r < 8; r++) EXPECT_EQ(space[r], 0);
  // Different characters look different.
  std::set<std::string> seen;
  // The length 8 is given because glyph rows may be zero, and a string built without it would end
  // at the first zero byte. There are 127 - 32 = 95 characters.
  for (int c = 32; c < 127; c++) seen.insert(std::string((const char*)FontGlyph((uint8_t)c), 8));
  EXPECT_EQ(seen.size(), 95u);
}

TEST_F(GraphicsTest, MapToScreenTransform) {
  EXPECT_EQ(ScreenXOf(100), 419);
  // Map y grows upwards and screen y downwards, so the scaled offset is subtracted from the
  // middle: 239 - 100.
  EXPECT_EQ(ScreenYOf(100), 139);
  EXPECT_EQ(ScreenXOf(0), 319);
  ViewScale = 0.5f;
  EXPECT_EQ(ScreenXOf(-1), 319);  // trunc(-0.5) is 0
  EXPECT_EQ(ScreenXOf(-3), 318);
  EXPECT_EQ(ScreenYOf(3), 238);
  EXPECT_EQ(MapXOf(419), 200);
  EXPECT_EQ(MapYOf(139), 200);
  ViewScale = 3.0f;
  EXPECT_EQ(MapXOf(318), 0);  // trunc(-1/3)
  EXPECT_EQ(MapXOf(316), -1);
  EXPECT_EQ(MapYOf(242), -1);

  // The difference is taken in 16 bits: far points wrap around.
  ViewScale = 0.05f;
  ViewOriginX = -30000;
  ViewOriginY = 30000;
  // 60000 - 65536 is -5536, times 0.05 is -276.8, cut to -276.
  EXPECT_EQ(ScreenXOf(30000), 319 - 276);  // 60000 is -5536
  EXPECT_EQ(ScreenYOf(-30000), 239 - 276);
  EXPECT_EQ(ScreenXOf(-29000), 319 + 50);
  PickColour(15);
  PlotLine(30000, 30000, 30000, 29000);  // shown at the wrapped place
  EXPECT_EQ(At(43, 239), White);
  EXPECT_EQ(At(43, 289), White);
  EXPECT_EQ(InkCount(), 51);

  ViewScale = 0.25f;
  ViewOriginX = ViewOriginY = 0;
  WipeScreen();
  PlotCircle(0, 0, 400);
  EXPECT_EQ(At(419, 239), White);
  EXPECT_EQ(At(319, 139), White);
}

TEST_F(GraphicsTest, ArrowHead) {
  PickColour(15);
  PlotArrow(0, 0, 100, 0);
  EXPECT_EQ(At(319, 239), White);
  EXPECT_EQ(At(419, 239), White);
  EXPECT_EQ(At(403, 231), White);
  EXPECT_EQ(At(411, 235), White);
  EXPECT_EQ(At(403, 247), White);
  EXPECT_EQ(At(411, 243), White);
  // Each stroke covers the 17 columns 403 to 419, but its pixels at 418 and 419 lie on the shaft,
  // so it adds 15.
  EXPECT_EQ(InkCount(), 101 + 15 + 15);  // each stroke meets the shaft twice

  // The head grows with the zoom.
  WipeScreen();
  ViewScale = 2.0f;
  PlotArrow(0, 0, 0, 50);  // straight up: (319, 239) to (319, 139)
  EXPECT_EQ(At(319, 139), White);
  // The stroke ends 32 pixels back from the tip and 16 to the side, twice the 16 and 8 seen at
  // scale 1.
  EXPECT_EQ(At(303, 171), White);  // hx 0, hy 16
  EXPECT_EQ(At(335, 171), White);

  // Two points on one pixel: that pixel and no head.
  WipeScreen();
  ViewScale = 0.1f;
  // Both offsets, 0.3 and 0.2, are cut to 0, which leaves no direction for a head to point in.
  PlotArrow(0, 0, 3, 2);
  EXPECT_EQ(InkCount(), 1);
  EXPECT_EQ(At(319, 239), White);
}

TEST_F(GraphicsTest, HeadingPointsAlongTheBinaryAngle) {
  struct Case {
    int16_t angle;
    // A full turn is 65536, counted anticlockwise from east, and the shaft is 50 pixels long at
    // scale 1. For 8192, an eighth of a turn, 50 times 0.707 is 35.4, so the tip is 35 right and
    // 35 up.
    int tipX, tipY;
  } cases[] = {{0, 369, 239}, {16384, 319, 189}, {-32768, 269, 239}, {-16384, 319, 289}, {8192, 354, 204}};
  PickColour(15);
  for (const Case& c : cases) {
    WipeScreen();
    PlotHeading(0, 0, c.angle);
    EXPECT_EQ(At(319, 239), White) << c.angle;
    EXPECT_EQ(At(c.tipX, c.tipY), White) << c.angle;
    std::vector<uint8_t> heading = Screen();
    WipeScreen();
    // Turns the tip back into map coordinates, which works because scale is 1 and the origin is 0.
    // A heading must match the plain arrow pixel for pixel, head included.
    PlotArrow(0, 0, (int16_t)(c.tipX - 319), (int16_t)(239 - c.tipY));
    EXPECT_EQ(Screen(), heading) << c.angle;
  }
}

TEST_F(GraphicsTest, PointerMark) {
  CursorX = 320;
  CursorY = 240;
  PickColour(3);
  PaintPointerMark(false);
  EXPECT_EQ(At(305, 227), 255);
  EXPECT_EQ(At(335, 253), 255);
  EXPECT_EQ(At(305, 253), 255);
  EXPECT_EQ(At(335, 227), 255);
  EXPECT_EQ(At(320, 240), Black);  // the two strokes cross there
  EXPECT_EQ(At(319, 239), 255);
  // Two strokes of 31 pixels make 62, and the shared centre is drawn twice and cancels, which
  // takes away 2. The mark uses its own colour 255, not the picked 3.
  EXPECT_EQ(InkCount(), 60);
  // It is drawn in exclusive-or: the write mode is copy again afterwards.
  PickColour(15);
  PaintLine(0, 0, 0, 0);
  PaintLine(0, 0, 0, 0);
  EXPECT_EQ(At(0, 0), White);
  WipeScreen();

  ViewScale = 0.25f;  // circles of 128, 64, 32 and 16 pixels, a cross of 256 each way
  PaintPointerMark(true);
  // Row 241 is checked instead of 240 because on the cursor's own row the circles cross the
  // horizontal arm and cancel to black.
  EXPECT_EQ(At(448, 241), LightBlue);
  EXPECT_EQ(At(384, 241), LightBlue);
  EXPECT_EQ(At(352, 241), LightBlue);
  EXPECT_EQ(At(336, 241), LightBlue);
  EXPECT_EQ(At(320, 112), Black);  // circle and cross meet there
  EXPECT_EQ(At(320, 113), LightBlue);
  EXPECT_EQ(At(64, 240), LightBlue);
  EXPECT_EQ(At(576, 240), LightBlue);
  EXPECT_EQ(At(577, 240), Black);
  EXPECT_EQ(At(320, 0), LightBlue);
  EXPECT_EQ(At(320, 479), LightBlue);
  // 91 and 90 squared add up to 16381, next to 128 squared, 16384.
  EXPECT_EQ(At(320 + 91, 240 + 90), LightBlue);  // on the largest circle
  PaintPointerMark(true);
  EXPECT_EQ(InkCount(), 0);
}

TEST(Numbers, AngleLengthAndTurn) {
  struct AngleCase {
    int16_t dx, dy, angle;
  } angles[] = {
      {1, 0, 0},
      {0, 1, 16384},
      {-1, 0, -32768},
      {0, -1, -16383},  // negative angles are rounded toward zero
      {1, 1, 8192},
      {-1, -1, -24575},
      {0, 0, 0},
      {100, 1, 104},
      {-32768, 1, -32768},  // 32768 taken as a 16-bit number
      {-32768, -1, -32767},
  };
  for (const AngleCase& c : angles) EXPECT_EQ(AngleOfVector(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;

  EXPECT_EQ(LengthOfVector(3, 4), 5);
  EXPECT_EQ(LengthOfVector(-3, 4), 5);
  EXPECT_EQ(LengthOfVector(1, 1), 1);
  EXPECT_EQ(LengthOfVector(1, 2), 2);
  EXPECT_EQ(LengthOfVector(0, 0), 0);
  // The true length is about 46341, too big for 16 bits, so it is held at the largest value
  // instead of wrapping.
  EXPECT_EQ(LengthOfVector(-32768, -32768), 32767);

  struct TurnCase {
    int16_t x, y;
    double angle, factor;
    int16_t wantX, wantY;
  } turns[] = {
      {100, 0, M_PI / 2, 1.0, 0, 100},   {10, 0, M_PI, 2.0, -19, 0},  // trunc(-20 + 0.5) is -19
      {30, 40, 0.0, 0.5, 15, 20},        {0, 0, 1.0, 3.0, 0, 0},
      {-64, 64, -M_PI / 2, 1.0, 64, 64},
  };
  for (const TurnCase& c : turns) {
    int16_t x = c.x, y = c.y;
    // The point is changed in place, so the test hands over copies and keeps the case for its
    // messages.
    TurnAndScalePoint(&x, &y, c.angle, c.factor);
    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
  }
}
