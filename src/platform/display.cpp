// The framebuffer and its drawing operations; presentation and input go to
// the window or the headless backend.
#include "platform/display.h"
#include "platform/end_signals.h"
#include <time.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/display_sdl.h"
#include "platform/font8x8.h"
#include "platform/mouse_driver.h"
#include "platform/png_snapshot.h"
#include "platform/script.h"

namespace {

bool Open = false;
bool Headless = false;
// Size of the current drawing target, and so the row stride of Pixels. While a picture is drawn
// they hold the picture's size and ScreenWidth and ScreenHeight keep the screen's.
int Width = 0, Height = 0;
int16_t Colours = 16;
std::vector<uint8_t> Frame;
// Where drawing goes: the screen's frame, or an off-screen picture while one is drawn.
uint8_t* Pixels = nullptr;
// Non-null exactly while an off-screen picture is being drawn; allocated by DisplayBeginPicture
// and freed by DisplayEndPicture.
uint8_t* Picture = nullptr;
int ScreenWidth = 0, ScreenHeight = 0;
uint8_t Registers[256][3];  // 6-bit components, as the colour registers hold them
int16_t Colour = 15, Background = 0;
bool XorWriting = false;
int16_t LineWidth = 1;
// The view origin is added to drawing coordinates; the clip edges are absolute pixel positions of
// the target, all inclusive.
int ViewLeft = 0, ViewTop = 0, ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
bool Dirty = false;
char ErrorText[256] = "";
int64_t LastPoll = 0, LastShown = 0;  // milliseconds

int64_t Milliseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Long work that draws without reading input (progress gauges, busy
// notices) is still shown in the window, a few times a second.
void ShowLongWork() {
  if (Headless || !Open || Picture) return;
  int64_t now = Milliseconds();
  // Both times must be 100 ms old: a program that polls regularly gets its screen shown by the
  // poll, and one that draws in a tight loop is not slowed by presenting after each call.
  if (now - LastPoll >= 100 && now - LastShown >= 100) DisplayPresent();
}

// The standard 16 colours as 6-bit register values.
const uint8_t StandardColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

void LoadDefaultRegisters() {
  for (int i = 0; i < 256; i++) {
    if (i < 16) {
      memcpy(Registers[i], StandardColours[i], 3);
    } else if (i < 32) {
      // A grey ramp over the 6-bit range: 16 gives 0, 20 gives 4 * 63 / 15 = 16, and 31 gives 63.
      uint8_t g = (uint8_t)((i - 16) * 63 / 15);
      Registers[i][0] = Registers[i][1] = Registers[i][2] = g;
    } else {
      // A spread of hues for the rest, as a card's start-up palette would have.
      Registers[i][0] = (uint8_t)(((i >> 5) & 7) * 9);
      // The index is read as 3 bits red, 3 bits green and 2 bits blue; the factors 9 and 21
      // stretch 7 and 3 to the full 63.
      Registers[i][1] = (uint8_t)(((i >> 2) & 7) * 9);
      Registers[i][2] = (uint8_t)((i & 3) * 21);
    }
  }
}

uint8_t ColourByte(int16_t c) { return (uint8_t)(Colours == 16 ? (c & 15) : (c & 255)); }

// One pixel in viewport coordinates, clipped, in the given write mode.
inline void Put(int x, int y, uint8_t c, bool xorMode) {
  x += ViewLeft;
  y += ViewTop;
  // The clip edges are absolute, so the test comes after the view origin has been added.
  if (x < ClipLeft || x > ClipRight || y < ClipTop || y > ClipBottom) return;
  uint8_t* p = &Pixels[(size_t)y * Width + x];
  *p = xorMode ? (uint8_t)(*p ^ c) : c;
}

// The part [lo, hi] of a step range whose coordinate start + dir*i stays within [min, max].
bool StepRange(int start, int dir, int steps, int min, int max, int* lo, int* hi) {
  // Example: start -5, dir 1, 20 steps, range 0 to 9 gives a = 5 and b = 14, the steps that land
  // on 0 and 9. When walking down, the step enters at max and leaves at min, so the two swap
  // roles. lo and hi are written only when the result is true.
  int a, b;
  if (dir > 0) {
    a = min - start;
    b = max - start;
  } else {
    a = start - max;
    b = start - min;
  }
  if (a < 0) a = 0;
  if (b > steps) b = steps;
  if (a > b) return false;
  *lo = a;
  *hi = b;
  return true;
}

// The integer line: the minor coordinate at step i is the major one's i * d / D
// rounded to nearest (halves away from the start), so that a line can be
// started at any step when it is clipped.
void DrawLine(int x1, int y1, int x2, int y2) {
  if (!Open) return;
  Dirty = true;
  uint8_t c = ColourByte(Colour);
  int dx = abs(x2 - x1), dy = abs(y2 - y1);
  int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  // A three-pixel line whose centre runs just outside the clip rectangle still shows one edge
  // inside it, so the rectangle is widened by one here and Put does the exact clipping.
  int pad = LineWidth == 3 ? 1 : 0;
  // The clip rectangle in viewport coordinates.
  int left = ClipLeft - ViewLeft - pad, right = ClipRight - ViewLeft + pad;
  int top = ClipTop - ViewTop - pad, bottom = ClipBottom - ViewTop + pad;
  if (std::max(x1, x2) < left || std::min(x1, x2) > right || std::max(y1, y2) < top || std::min(y1, y2) > bottom)
    return;
  // Thick lines along an axis go on to the general loop, which draws their side pixels.
  if (!pad && (dx == 0 || dy == 0)) {
    // A line along an axis sets every pixel between its ends once: one run of the row or column.
    int a = std::max(std::min(x1, x2), left) + ViewLeft, b = std::min(std::max(x1, x2), right) + ViewLeft;
    int t = std::max(std::min(y1, y2), top) + ViewTop, u = std::min(std::max(y1, y2), bottom) + ViewTop;
    for (int y = t; y <= u; y++) {
      uint8_t* row = &Pixels[(size_t)y * Width];
      if (!XorWriting) {
        memset(row + a, c, (size_t)(b - a + 1));
      } else {
        for (int x = a; x <= b; x++) row[x] ^= c;
      }
    }
    return;
  }
  // The axis with more steps leads, x on a tie, so the minor coordinate moves by at most one a
  // step.
  bool xMajor = dx >= dy;
  int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int lo, hi;
  if (xMajor) {
    if (!StepRange(x1, sx, major, left, right, &lo, &hi)) return;
  } else {
    if (!StepRange(y1, sy, major, top, bottom, &lo, &hi)) return;
  }
  int64_t twoMajor = 2 * (int64_t)major, twoMinor = 2 * (int64_t)minor;
  // Line (0,0)-(5,2): twoMajor is 10, twoMinor 4, and the remainder starts at 5, so y runs 0 0 1 1
  // 2 2. Entering at step 3 gives 4 * 3 + 5 = 17, so q = 1 and r = 7, just what stepping from the
  // start would have reached. A clipped line therefore keeps its exact pixels.
  int64_t num = twoMinor * lo + major;  // the rounding numerator at step lo
  // major is 0 only for a thick line whose ends coincide, as a thin one has already returned; the
  // test avoids dividing by zero.
  int64_t q = major ? num / twoMajor : 0;
  int64_t r = major ? num % twoMajor : 0;
  for (int i = lo; i <= hi; i++) {
    int x, y;
    if (xMajor) {
      x = x1 + sx * i;
      y = y1 + sy * (int)q;
    } else {
      x = x1 + sx * (int)q;
      y = y1 + sy * i;
    }
    // The two extra pixels lie across the leading axis. Each step has its own major coordinate, so
    // no pixel is written twice, which exclusive-or writing depends on.
    if (pad) {
      if (xMajor) {
        Put(x, y - 1, c, XorWriting);
        Put(x, y, c, XorWriting);
        Put(x, y + 1, c, XorWriting);
      } else {
        Put(x - 1, y, c, XorWriting);
        Put(x, y, c, XorWriting);
        Put(x + 1, y, c, XorWriting);
      }
    } else {
      Put(x, y, c, XorWriting);
    }
    r += twoMinor;
    // One subtraction is enough because twoMinor never exceeds twoMajor.
    if (r >= twoMajor) {
      r -= twoMajor;
      q++;
    }
  }
}

}  // namespace

// The window's title; it is kept while the display is closed and opened again.
static char Title[256] = "QUARV";

bool DisplayOpen(int16_t width, int16_t height, int16_t colours) {
  // The old screen is closed before Headless is read again, so that the backend that opened it is
  // the one told to close.
  if (Open) DisplayClose();
  const char* kind = getenv("QUARV_DISPLAY");
  Headless = kind && strcmp(kind, "headless") == 0;
  if (width < 1 || height < 1 || (colours != 16 && colours != 256)) {
    snprintf(ErrorText, sizeof ErrorText, "invalid mode %dx%d in %d colours", width, height, colours);
    return false;
  }
  // The window comes before the mode variables are set; if it cannot be opened, the display stays
  // closed and the error text tells why.
  if (!Headless && !SdlWindowOpen(width, height, Title, ErrorText, sizeof ErrorText)) return false;
  Width = width;
  Height = height;
  Colours = colours;
  Frame.assign((size_t)Width * Height, 0);
  Pixels = Frame.data();
  LoadDefaultRegisters();
  Colour = (int16_t)(colours - 1);
  Background = 0;
  XorWriting = false;
  LineWidth = 1;
  Open = true;
  // Needs the new Width and Height, from which it takes the full-screen clip rectangle.
  DisplayResetViewport();
  MouseDriverScreenChanged((int16_t)(Width - 1), (int16_t)(Height - 1));
  Dirty = true;
  // The script starts last, once the frame, the registers and the mouse limits are set up.
  if (Headless) ScriptStart();
  return true;
}

void DisplayClose() {
  if (!Open) return;
  if (Headless) ScriptScreenClosing();
  else SdlWindowClose();
  // Ending the picture points Pixels back at Frame and restores the screen's size, so it must come
  // before Frame is emptied and Pixels cleared.
  if (Picture) DisplayEndPicture(nullptr);
  Open = false;
  Pixels = nullptr;
  Frame.clear();
  // clear alone would keep the vector's memory.
  Frame.shrink_to_fit();
}

void DisplaySetTitle(const char* title) {
  if (strcmp(title, Title) == 0) return;
  snprintf(Title, sizeof Title, "%s", title);
  if (Open && !Headless) SdlWindowSetTitle(Title);
}

const char* DisplayTitle() { return Title; }

void DisplaySetHidden(bool hidden) {
  if (Open && !Headless) SdlWindowSetHidden(hidden);
  if (!hidden) Dirty = true;
}

bool DisplayIsOpen() { return Open; }
bool DisplayIsHeadless() {
  // An open display answers with the backend it was opened with; a closed one looks at the
  // environment, so the question can be asked before DisplayOpen.
  if (Open) return Headless;
  const char* kind = getenv("QUARV_DISPLAY");
  return kind && strcmp(kind, "headless") == 0;
}
const char* DisplayErrorText() { return ErrorText; }
int16_t DisplayMaxX() { return (int16_t)(Width - 1); }
int16_t DisplayMaxY() { return (int16_t)(Height - 1); }
int16_t DisplayColours() { return Colours; }

// The masked value is what is stored and what DisplayColour returns: in the 16-colour mode, 17 is
// read back as 1.
void DisplaySetColour(int16_t colour) { Colour = (int16_t)ColourByte(colour); }
int16_t DisplayColour() { return Colour; }
void DisplaySetBackground(int16_t colour) { Background = (int16_t)ColourByte(colour); }
void DisplaySetXorMode(bool on) { XorWriting = on; }
void DisplaySetLineWidth(int16_t width) { LineWidth = width == 3 ? 3 : 1; }

// The origin may lie off the target while the clip edges are cut to it: x1 = -5 gives ViewLeft -5
// but ClipLeft 0. Without clip only the origin moves, and drawing may reach the whole target.
void DisplaySetViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
  ViewLeft = x1;
  ViewTop = y1;
  if (clip) {
    ClipLeft = std::max<int>(0, x1);
    ClipTop = std::max<int>(0, y1);
    ClipRight = std::min<int>(Width - 1, x2);
    ClipBottom = std::min<int>(Height - 1, y2);
  } else {
    ClipLeft = ClipTop = 0;
    ClipRight = Width - 1;
    ClipBottom = Height - 1;
  }
}

void DisplayResetViewport() { DisplaySetViewport(0, 0, (int16_t)(Width - 1), (int16_t)(Height - 1), true); }

void DisplaySetClip(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DisplaySetViewport(x1, y1, x2, y2, true);
  // DisplaySetViewport has just moved the origin to the rectangle's corner; it is put back so that
  // only the clipping remains.
  ViewLeft = 0;
  ViewTop = 0;
}

void DisplayClear() {
  if (!Open) return;
  // Ignores viewport and clip: the whole target is filled, which is the picture while one is
  // drawn.
  memset(Pixels, ColourByte(Background), (size_t)Width * Height);
  Dirty = true;
  ShowLongWork();
}

void DisplayClearViewport() {
  if (!Open) return;
  // Works on the clip rectangle, so after a viewport set without clip it covers the whole target.
  for (int y = ClipTop; y <= ClipBottom; y++)
    memset(&Pixels[(size_t)y * Width + ClipLeft], ColourByte(Background), (size_t)(ClipRight - ClipLeft + 1));
  Dirty = true;
}

void DisplayPlot(int16_t x, int16_t y) {
  if (!Open) return;
  Put(x, y, ColourByte(Colour), XorWriting);
  Dirty = true;
}

void DisplayPutPixel(int16_t x, int16_t y, uint8_t index) {
  if (!Open) return;
  Put(x, y, ColourByte(index), false);
  Dirty = true;
}

// Rows of the source are w bytes apart. Clipping is done pixel by pixel in Put, so an image may
// lie partly outside the clip rectangle.
void DisplayPutImage(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* pixels) {
  if (!Open) return;
  for (int row = 0; row < h; row++)
    for (int column = 0; column < w; column++)
      Put(x + column, y + row, ColourByte(pixels[(size_t)row * w + column]), false);
  Dirty = true;
}

uint8_t DisplayPixelAt(int16_t x, int16_t y) {
  if (!Open || x < 0 || y < 0 || x >= Width || y >= Height) return 0;
  return Pixels[(size_t)y * Width + x];
}

void DisplayLine(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2); }

void DisplayCircle(int cx, int cy, int radius) {
  if (!Open) return;
  Dirty = true;
  uint8_t c = ColourByte(Colour);
  // A negative radius draws the same circle as its absolute value.
  int r = radius < 0 ? -radius : radius;
  int left = ClipLeft - ViewLeft, right = ClipRight - ViewLeft, top = ClipTop - ViewTop, bottom = ClipBottom - ViewTop;
  if (cx + r < left || cx - r > right || cy + r < top || cy - r > bottom) return;
  // A circle that encloses the whole clip rectangle shows nothing.
  int64_t far = 0;
  // far becomes the squared distance from the centre to the farthest clip corner. With a clip of 0
  // to 9 both ways and the centre at (5,5) it is 25 + 25 = 50: radius 9 is skipped (64 > 50),
  // radius 8 is still drawn (49). The one taken off the radius allows for the outline's rounding.
  for (int corner = 0; corner < 4; corner++) {
    int64_t ex = (corner & 1 ? right : left) - (int64_t)cx, ey = (corner & 2 ? bottom : top) - (int64_t)cy;
    int64_t d2 = ex * ex + ey * ey;
    if (corner == 0 || d2 > far) far = d2;
  }
  if ((int64_t)(r - 1) * (r - 1) > far) return;
  if (r == 0) {
    Put(cx, cy, c, XorWriting);
    return;
  }
  // Midpoint circle over one octant; every pixel is set exactly once, so
  // that exclusive-or drawing twice leaves no trace.
  int x = 0, y = r, d = 1 - r;
  while (x <= y) {
    // On the axes and the diagonals the eight mirror images fall together in pairs, so only four
    // are drawn; a second exclusive-or would wipe out the first.
    if (x == 0) {
      Put(cx, cy + y, c, XorWriting);
      Put(cx, cy - y, c, XorWriting);
      Put(cx + y, cy, c, XorWriting);
      Put(cx - y, cy, c, XorWriting);
    } else if (x == y) {
      Put(cx + x, cy + y, c, XorWriting);
      Put(cx - x, cy + y, c, XorWriting);
      Put(cx + x, cy - y, c, XorWriting);
      Put(cx - x, cy - y, c, XorWriting);
    } else {
      Put(cx + x, cy + y, c, XorWriting);
      Put(cx - x, cy + y, c, XorWriting);
      Put(cx + x, cy - y, c, XorWriting);
      Put(cx - x, cy - y, c, XorWriting);
      Put(cx + y, cy + x, c, XorWriting);
      Put(cx - y, cy + x, c, XorWriting);
      Put(cx + y, cy - x, c, XorWriting);
      Put(cx - y, cy - x, c, XorWriting);
    }
    // The sign of d tells whether y stays or steps inward. For r = 3, d starts at -2 and goes to
    // 1, then 2, giving the octant points (0,3), (1,3) and (2,2).
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      y--;
    }
    x++;
  }
}

void DisplayFillBox(int x1, int y1, int x2, int y2) {
  if (!Open) return;
  Dirty = true;
  // The corners may come in any order; they are sorted first and then cut to the clip rectangle.
  int a = std::min(x1, x2) + ViewLeft, b = std::max(x1, x2) + ViewLeft;
  int t = std::min(y1, y2) + ViewTop, u = std::max(y1, y2) + ViewTop;
  a = std::max(a, ClipLeft);
  b = std::min(b, ClipRight);
  t = std::max(t, ClipTop);
  u = std::min(u, ClipBottom);
  // Nothing is left of the box after clipping; without this the run length below could go negative
  // and turn into a huge size.
  if (a > b || t > u) return;
  uint8_t c = ColourByte(Colour);
  for (int y = t; y <= u; y++) memset(&Pixels[(size_t)y * Width + a], c, (size_t)(b - a + 1));
  ShowLongWork();
}

void DisplayText(int x, int y, const char* text) {
  if (!Open) return;
  Dirty = true;
  uint8_t c = ColourByte(Colour);
  int left = x;
  // Read as unsigned characters, so that codes from 128 up do not reach FontGlyph as negative
  // numbers.
  for (const unsigned char* p = (const unsigned char*)text; *p; p++, left += 8) {
    // Glyphs past the right edge end the text, as later ones lie farther right; glyphs left of the
    // edge are merely skipped, since later ones may show.
    if (left > ClipRight - ViewLeft) break;
    if (left + 7 < ClipLeft - ViewLeft) continue;
    const uint8_t* rows = FontGlyph(*p);
    int gx = left + ViewLeft, gy = y + ViewTop;
    if (gx >= ClipLeft && gx + 7 <= ClipRight && gy >= ClipTop && gy + 7 <= ClipBottom) {
      // The whole glyph is inside the clip rectangle: each row of eight pixels at once, the
      // set bits taking the colour and the others keeping what is there.
      static uint64_t rowMasks[256];
      // The entry for 255 is filled last and is all ones, so it doubles as the mark that the table
      // is ready. Bits 0x80 give 0xFF in the first byte only, the leftmost pixel; building the
      // masks by memcpy keeps that true in either byte order.
      if (rowMasks[255] == 0)
        for (int b = 0; b < 256; b++) {
          uint8_t bytes[8];
          for (int col = 0; col < 8; col++) bytes[col] = (b & (0x80 >> col)) ? 0xFF : 0;
          memcpy(&rowMasks[b], bytes, 8);
        }
      // The multiplication repeats the colour in all eight bytes: 0x0E becomes 0x0E0E0E0E0E0E0E0E.
      const uint64_t ink = 0x0101010101010101ull * c;
      for (int row = 0; row < 8; row++) {
        uint8_t bits = rows[row];
        if (bits == 0) continue;
        uint8_t* out = &Pixels[(size_t)(gy + row) * Width + gx];
        uint64_t eight;
        // memcpy reads and writes the eight pixels because a glyph may start at an address not
        // aligned for a 64-bit access.
        memcpy(&eight, out, 8);
        const uint64_t mask = rowMasks[bits];
        eight = (eight & ~mask) | (ink & mask);
        memcpy(out, &eight, 8);
      }
      continue;
    }
    // A glyph cut by the clip rectangle goes through Put pixel by pixel; a row ends as soon as no
    // set bits remain.
    for (int row = 0; row < 8; row++) {
      uint8_t bits = rows[row];
      for (int col = 0; bits; col++, bits = (uint8_t)(bits << 1))
        if (bits & 0x80) Put(left + col, y + row, c, false);
    }
  }
  ShowLongWork();
}

void DisplaySetColourRegisters(int first, int count, const uint8_t* rgb) {
  // Registers outside 0 to 255 are passed over, but their triples still count: with first = -2,
  // register 0 takes the third triple.
  for (int i = 0; i < count && first + i < 256; i++) {
    if (first + i < 0) continue;
    for (int k = 0; k < 3; k++) Registers[first + i][k] = (uint8_t)(rgb[3 * i + k] & 63);
  }
  Dirty = true;
}

void DisplayColourOf(uint8_t index, uint8_t rgb[3]) {
  int i = Colours == 16 ? (index & 15) : index;
  // The top two bits are repeated at the bottom so that the full range is reached: 63 becomes 252
  // | 3 = 255, and 42 becomes 168 | 2 = 170.
  for (int k = 0; k < 3; k++) rgb[k] = (uint8_t)((Registers[i][k] << 2) | (Registers[i][k] >> 4));
}

const uint8_t* DisplayPixels() { return Pixels; }

bool DisplayWriteSnapshot(const char* fileName) {
  if (!Open) return false;
  std::vector<uint8_t> rgb((size_t)Width * Height * 3);
  uint8_t table[256][3];
  // Each index is converted once, and the pixels then only look it up. The pointer is not in the
  // snapshot, as only DisplayPresent paints it, on its own copy.
  for (int i = 0; i < 256; i++) DisplayColourOf((uint8_t)i, table[i]);
  for (size_t i = 0; i < (size_t)Width * Height; i++) memcpy(&rgb[3 * i], table[Pixels[i]], 3);
  return WritePngFile(fileName, rgb.data(), Width, Height);
}

bool DisplayBeginPicture(int width, int height) {
  // There is room for one picture only, so a second one is refused until the first is ended.
  if (!Open || Picture || width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide) return false;
  Picture = (uint8_t*)calloc((size_t)width * height, 1);
  if (!Picture) return false;
  ScreenWidth = Width;
  ScreenHeight = Height;
  Width = width;
  Height = height;
  Pixels = Picture;
  // The caller's viewport and clip are not saved; here and in DisplayEndPicture they are reset to
  // the whole target.
  DisplayResetViewport();
  return true;
}

bool DisplayEndPicture(const char* fileName) {
  if (!Picture) return false;
  bool written = false;
  if (fileName) {
    // The picture is written with the palette it was drawn in, one byte a pixel.
    uint8_t palette[256 * 3];
    for (int i = 0; i < 256; i++) DisplayColourOf((uint8_t)i, &palette[3 * i]);
    if (Colours == 16)
      for (size_t i = 0; i < (size_t)Width * Height; i++) Picture[i] &= 15;
    written = WriteIndexedPngFile(fileName, Picture, Width, Height, palette);
  }
  free(Picture);
  Picture = nullptr;
  Width = ScreenWidth;
  Height = ScreenHeight;
  // Frame was not drawn on meanwhile, so the screen returns as it was.
  Pixels = Frame.data();
  DisplayResetViewport();
  return written;
}

bool DisplayDrawsPicture() { return Picture != nullptr; }

void DisplayPollInput(DisplayPoll kind, bool waiting) {
  // Comes before the test for an open display, so that an ending signal is acted on while it is
  // closed too.
  ActOnEndingSignal();
  if (!Open) return;
  // A fresh poll time keeps ShowLongWork quiet for the next 100 ms.
  LastPoll = Milliseconds();
  if (Headless) {
    ScriptPoll(kind);
  } else {
    SdlWindowPoll(waiting);
  }
}

void DisplayPresent() {
  // Returning here leaves Dirty set, so changes made while a picture is drawn are still shown
  // afterwards.
  if (!Open || Headless || Picture) return;
  // Kept between calls so that a frame of the same size needs no new allocation.
  static std::vector<uint32_t> argb;
  argb.resize((size_t)Width * Height);
  uint32_t table[256];
  for (int i = 0; i < 256; i++) {
    uint8_t rgb[3];
    DisplayColourOf((uint8_t)i, rgb);
    table[i] = 0xFF000000u | ((uint32_t)rgb[0] << 16) | ((uint32_t)rgb[1] << 8) | rgb[2];
  }
  for (size_t i = 0; i < Frame.size(); i++) argb[i] = table[Frame[i]];
  if (MouseDriverPointerShown()) {
    int16_t px, py;
    MouseDriverPosition(&px, &py);
    // The pointer goes on the converted copy, never on Frame, so nothing beneath it has to be
    // saved or restored when it moves.
    PaintPointerOverlay(argb.data(), Width, Height, px, py);
  }
  SdlWindowShow(argb.data(), Width, Height);
  Dirty = false;
  LastShown = Milliseconds();
}

bool DisplayIsDirty() { return Dirty; }
void DisplayMarkDirty() { Dirty = true; }
