// The graphics layer on top of our display library. The display drivers are
// the built-in 16-colour VGA driver and the user drivers "VESA" (256-colour
// modes 2: 640x480, 3: 800x600, 4: 1024x768) and "VGA256" (mode 0: 320x200);
// any other driver name cannot be loaded.
#include "screen/graphics.h"
#include <strings.h>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include "screen/mouse.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/fatal.h"
#include "wad/wadfile.h"

int16_t GraphicsState = 0;
int16_t ScreenRight = 639, ScreenBottom = 479, ScreenMidX = 319, ScreenMidY = 239;
int16_t ViewOriginX = 0, ViewOriginY = 0;
float ViewScale = 1.0f;
int16_t CursorX = 0, CursorY = 0;

namespace {

constexpr int16_t VgaDriver = 9;  // the built-in driver, mode 2 is 640x480 in 16 colours
constexpr int16_t FirstUserDriver = 10;
constexpr int MaxUserDrivers = 10;
constexpr double UnitsPerRadian = 10430.378350470453;

enum PictureDriverState : int16_t { PictureNotInstalled, PictureInstalled, PictureGivenUp };

int16_t Driver = VgaDriver, Mode = 2;
bool FirstTime = true;
int16_t PictureDriver = 0;
PictureDriverState PictureState = PictureNotInstalled;
int16_t TextX = 0, TextY = 0;
char UserDriverNames[MaxUserDrivers][9];
int UserDriverCount = 0;

const int16_t GameColours[16] = {0, 202, 118, 194, 183, 253, 144, 88, 96, 197, 112, 193, 176, 250, 231, 4};

// The colours the game's definition means by some palette indexes (red, green, blue), and the
// index of the loaded palette drawn for each index: itself, or for an index with a meant
// colour the nearest colour of the palette (the first of equally near ones).
bool ColourIsMeant[256];
uint8_t MeantColour[256][3];
uint8_t DrawnIndex[256];
bool DrawnIndexReady = false;

void MatchMeantColours(const uint8_t* palette) {
  for (int i = 0; i < 256; i++)
    DrawnIndex[i] = ColourIsMeant[i] ? NearestPaletteIndex(palette, MeantColour[i][0], MeantColour[i][1], MeantColour[i][2])
                                     : (uint8_t)i;
  DrawnIndexReady = true;
}

// Adds a user driver to the table (as the display library does; whether its
// file can be loaded shows when it is started) and returns its number.
int16_t InstallUserDriver(const char* name) {
  for (int i = 0; i < UserDriverCount; i++)
    if (strcasecmp(UserDriverNames[i], name) == 0) return (int16_t)(FirstUserDriver + i);
  if (UserDriverCount == MaxUserDrivers) return -1;
  snprintf(UserDriverNames[UserDriverCount], sizeof UserDriverNames[0], "%s", name);
  return (int16_t)(FirstUserDriver + UserDriverCount++);
}

// Starts the display with a driver and mode; false if the driver cannot run that mode or the screen cannot be opened.
bool InitDisplay(int16_t driver, int16_t mode) {
  int16_t width = 0, height = 0, colours = 0;
  if (driver == VgaDriver) {
    if (mode == 2) {
      width = 640;
      height = 480;
      colours = 16;
    }
  } else if (driver >= FirstUserDriver && driver < FirstUserDriver + UserDriverCount) {
    const char* name = UserDriverNames[driver - FirstUserDriver];
    if (strcasecmp(name, "VESA") == 0) {
      static const int16_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
      if (mode >= 2 && mode <= 4) {
        width = sizes[mode - 2][0];
        height = sizes[mode - 2][1];
        colours = 256;
      }
    } else if (strcasecmp(name, "VGA256") == 0) {
      if (mode == 0) {
        width = 320;
        height = 200;
        colours = 256;
      }
    }
  }
  if (!colours) return false;
  return DisplayOpen(width, height, colours);
}

void ReadScreenSize() {
  ScreenRight = DisplayMaxX();
  ScreenBottom = DisplayMaxY();
  ScreenMidX = (int16_t)(ScreenRight / 2);
  ScreenMidY = (int16_t)(ScreenBottom / 2);
}

// A float or double result truncated toward zero, kept within a range that
// every drawing coordinate can take without overflow.
int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return (int)v;
}

// The screen position of a map point, not cut to 16 bits.
int ScreenX(int16_t x) { return ScreenMidX + TruncToInt((float)(int16_t)(x - ViewOriginX) * ViewScale); }
int ScreenY(int16_t y) { return ScreenMidY + TruncToInt((float)(int16_t)(ViewOriginY - y) * ViewScale); }

int16_t To16(int v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The arrow between two screen points, its head at the second.
void DrawArrow(int sx1, int sy1, int sx2, int sy2) {
  int dx = sx1 - sx2, dy = sy1 - sy2;
  double len = hypot((double)dx, (double)dy);
  int hx = 0, hy = 0;
  if (len >= 1) {
    hx = TruncToInt(dx * 8.0 / len * ViewScale);
    hy = TruncToInt(dy * 8.0 / len * ViewScale);
  }
  DisplayLine(sx1, sy1, sx2, sy2);
  DisplayLine(sx2 + 2 * hx - hy, sy2 + 2 * hy + hx, sx2, sy2);
  DisplayLine(sx2 + 2 * hx + hy, sy2 + 2 * hy - hx, sx2, sy2);
}

}  // namespace

uint8_t NearestPaletteIndex(const uint8_t* palette, int red, int green, int blue) {
  int32_t best = INT32_MAX;
  uint8_t nearest = 0;
  for (int j = 0; j < 256; j++) {
    int32_t dr = palette[3 * j] - red, dg = palette[3 * j + 1] - green, db = palette[3 * j + 2] - blue;
    int32_t d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      nearest = (uint8_t)j;
    }
  }
  return nearest;
}

// No screen could be opened: the display's reason, and how to run without one.
[[noreturn]] static void FailGraphics() {
  SetFatalAdvice("Run QUARV on a desktop, or with QUARV_DISPLAY=headless and a QUARV_SCRIPT for scripted use.\n");
  AbortWithError("graphics error: %s", DisplayErrorText());
}

void OpenGraphics() {
  printf("Switching to graphics mode...\n");
  fflush(stdout);
  // The window's title until the editor or the viewer names what it shows.
  DisplaySetTitle("QUARV");
  bool started = false;
  if (FirstTime) {
    Driver = VgaDriver;
    Mode = 2;
    if (video > 0) {
      int16_t d = InstallUserDriver(bgi ? bgi : "VESA");
      if (d >= 0 && InitDisplay(d, video)) {
        Driver = d;
        Mode = video;
        started = true;
      }
    }
  }
  if (!started && !InitDisplay(Driver, Mode)) FailGraphics();
  if (Driver == VgaDriver) {
    GraphicsState = 2;
  } else {
    GraphicsState = (int16_t)-Mode;
    ApplyGamePalette(0);
  }
  DisplaySetLineWidth(1);
  DisplaySetXorMode(false);
  DisplaySetBackground(GameColourOf(0));
  FirstTime = false;
  ReadScreenSize();
}

void ForgetGraphicsDriver() {
  FirstTime = true;
  Driver = VgaDriver;
  Mode = 2;
  PictureState = PictureNotInstalled;
}

void CloseGraphics() {
  if (GraphicsState == 0) return;
  DisplayClose();
  GraphicsState = 0;
}

bool EnterPictureMode() {
  if (GraphicsState <= 0 || PictureState == PictureGivenUp) return false;
  if (PictureState == PictureNotInstalled) {
    PictureDriver = InstallUserDriver("VGA256");
    PictureState = PictureInstalled;
  }
  if (MousePresent) HideMouse();
  DisplayClose();
  bool started = PictureDriver >= 0 && InitDisplay(PictureDriver, 0);
  if (!started) {
    PictureState = PictureGivenUp;
    if (!InitDisplay(VgaDriver, 2)) FailGraphics();
  }
  if (MousePresent) ShowMouse();
  if (started) {
    GraphicsState = -1;
    ApplyGamePalette(0);
  } else {
    GraphicsState = 2;
  }
  DisplaySetBackground(GameColourOf(0));
  ReadScreenSize();
  return true;
}

bool LeavePictureMode() {
  if (GraphicsState != -1) return false;
  if (MousePresent) HideMouse();
  DisplayClose();
  if (!InitDisplay(VgaDriver, 2)) FailGraphics();
  if (MousePresent) ShowMouse();
  GraphicsState = 2;
  DisplaySetBackground(GameColourOf(0));
  ReadScreenSize();
  return true;
}

bool BeginOffscreenPicture(int16_t width, int16_t height) {
  if (GraphicsState == 0 || !DisplayBeginPicture(width, height)) return false;
  DisplaySetXorMode(false);
  DisplaySetLineWidth(1);
  ReadScreenSize();
  return true;
}

bool EndOffscreenPicture(const char* fileName) {
  if (!DisplayDrawsPicture()) return false;
  bool written = DisplayEndPicture(fileName);
  ReadScreenSize();
  return written;
}

void WipeScreen() { DisplayClear(); }

void PickColour(int16_t n) { DisplaySetColour(GraphicsState < 0 ? GameColourOf(n) : n); }

int16_t GameColourOf(int16_t n) {
  if (GraphicsState >= 0) return n;
  int16_t index = n >= 0 && n <= 15 ? GameColours[n] : n;
  if (DrawnIndexReady && index >= 0 && index <= 255) return DrawnIndex[index];
  return index;
}

void SetMeantColour(int16_t index, uint8_t red, uint8_t green, uint8_t blue) {
  if (index < 0 || index > 255) return;
  ColourIsMeant[index] = true;
  MeantColour[index][0] = red;
  MeantColour[index][1] = green;
  MeantColour[index][2] = blue;
  DrawnIndexReady = false;
}

void ForgetMeantColours() {
  for (bool& meant : ColourIsMeant) meant = false;
  DrawnIndexReady = false;
}

void ApplyGamePalette(int16_t n) {
  if (n < 0 || n > 13) return;
  MasterEntry* e = LookUpEntry(MasterDirectory, "PLAYPAL");
  if (!e) return;
  // A damaged entry too short for the palette asked for is treated as none.
  if (e->entry.size < 768 * (int32_t)(n + 1)) return;
  uint8_t* buffer = (uint8_t*)AllocBlock(768);
  SeekWad(e->wad, e->entry.start);
  for (int i = 0; i <= n; i++) ReadWadBytes(e->wad, buffer, 768);
  MatchMeantColours(buffer);
  for (int i = 0; i < 768; i++) buffer[i] = (uint8_t)(buffer[i] / 4);
  DisplaySetColourRegisters(0, 256, buffer);
  ReleaseBlock(buffer);
}

void SetXorMode(bool on) { DisplaySetXorMode(on); }
void SetLineWidth(int16_t width) { DisplaySetLineWidth(width); }

int16_t ScreenXOf(int16_t x) { return To16(ScreenX(x)); }
int16_t ScreenYOf(int16_t y) { return To16(ScreenY(y)); }
int16_t MapXOf(int16_t sx) { return (int16_t)(ViewOriginX + TruncToInt((float)(sx - ScreenMidX) / ViewScale)); }
int16_t MapYOf(int16_t sy) { return (int16_t)(ViewOriginY + TruncToInt((float)(ScreenMidY - sy) / ViewScale)); }

void PlotLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DisplayLine(ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2));
}

void PlotCircle(int16_t x, int16_t y, int16_t r) {
  DisplayCircle(ScreenX(x), ScreenY(y), TruncToInt((float)r * ViewScale));
}

void PlotArrow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawArrow(ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2));
}

void PlotHeading(int16_t x, int16_t y, int16_t angle) {
  double a = (uint16_t)angle / UnitsPerRadian;
  int16_t ex = (int16_t)(x + (int)(cos(a) * 50.0)), ey = (int16_t)(y + (int)(sin(a) * 50.0));
  PlotArrow(x, y, ex, ey);
}

void PaintLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { DisplayLine(x1, y1, x2, y2); }
void PaintCircle(int16_t x, int16_t y, int16_t r) { DisplayCircle(x, y, r); }
void PaintFilledBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { DisplayFillBox(x1, y1, x2, y2); }

void PaintPixel(int16_t x, int16_t y, uint8_t index) { DisplayPutPixel(x, y, index); }
void PaintImage(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* pixels) {
  DisplayPutImage(x, y, w, h, pixels);
}
void SetViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { DisplaySetViewport(x1, y1, x2, y2, true); }
void ResetViewport() { DisplaySetViewport(0, 0, ScreenRight, ScreenBottom, true); }
void ClipDrawingTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { DisplaySetClip(x1, y1, x2, y2); }

// A panel filled with one colour, its bottom and right edges (and, when it
// is large enough, an inner bevel) in a second and its top and left ones in a
// third; the drawing colour is left as given last.
static void PaintPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fill, int16_t lowerRight,
                       int16_t upperLeft, int16_t after) {
  PickColour(fill);
  DisplayFillBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  PickColour(lowerRight);
  DisplayLine(x1, y2, x2, y2);
  DisplayLine(x2, y1, x2, y2);
  if (x2 - x1 > 20 && y2 - y1 > 20) {
    DisplayLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    DisplayLine(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    PickColour(upperLeft);
    DisplayLine(x1 + 1, y1 + 1, x1 + 1, y2 - 1);
    DisplayLine(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
  }
  PickColour(upperLeft);
  DisplayLine(x1, y1, x2, y1);
  DisplayLine(x1, y1, x1, y2);
  PickColour(after);
}

void PaintRaisedPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { PaintPanel(x1, y1, x2, y2, 7, 8, 15, 0); }

void PaintSunkenPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { PaintPanel(x1, y1, x2, y2, 0, 15, 8, 15); }

void PaintGauge(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float fraction) {
  if (!(fraction >= 0.0f)) fraction = 0.0f;
  if (fraction > 1.0f) fraction = 1.0f;
  int w = TruncToInt((float)(x2 - x1 - 2) * fraction);
  PickColour(0);
  DisplayFillBox(x1 + 1 + w, y1 + 1, x2 - 1, y2 - 1);
  PickColour(122);
  DisplayFillBox(x1 + 1, y1 + 1, x1 + 1 + w, y2 - 1);
}

void PaintText(int16_t x, int16_t y, const char* format, ...) {
  char line[120];  // longer texts are cut at 119 characters
  va_list ap;
  va_start(ap, format);
  vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  if (x < 0) x = TextX;
  if (y < 0) y = TextY;
  DisplayText(x, y, line);
  TextX = x;
  TextY = (int16_t)(y + 10);
}

void PaintPointerMark(bool rulers) {
  DisplaySetXorMode(true);
  if (!rulers) {
    PickColour(255);
    DisplayLine(CursorX - 15, CursorY - 13, CursorX + 15, CursorY + 13);
    DisplayLine(CursorX - 15, CursorY + 13, CursorX + 15, CursorY - 13);
  } else {
    PickColour(9);
    int r = TruncToInt(512.0 * ViewScale);
    DisplayCircle(CursorX, CursorY, r);
    DisplayCircle(CursorX, CursorY, r >> 1);
    DisplayCircle(CursorX, CursorY, r >> 2);
    DisplayCircle(CursorX, CursorY, r >> 3);
    int s = TruncToInt(1024.0 * ViewScale);
    DisplayLine(CursorX - s, CursorY, CursorX + s, CursorY);
    DisplayLine(CursorX, CursorY - s, CursorX, CursorY + s);
  }
  DisplaySetXorMode(false);
}

int16_t AngleOfVector(int16_t dx, int16_t dy) {
  return (int16_t)TruncToInt(atan2((double)dy, (double)dx) * UnitsPerRadian + 0.5);
}

int16_t LengthOfVector(int16_t dx, int16_t dy) {
  // The longest vector (-32768, -32768) is 46,341 long; lengths stop at 32,767.
  return To16(TruncToInt(hypot((double)dx, (double)dy) + 0.5));
}

void TurnAndScalePoint(int16_t* x, int16_t* y, double angle, double factor) {
  double r = hypot((double)*x, (double)*y);
  double a = atan2((double)*y, (double)*x) + angle;
  *x = (int16_t)TruncToInt(cos(a) * r * factor + 0.5);
  *y = (int16_t)TruncToInt(sin(a) * r * factor + 0.5);
}

// A fatal error shows its message on the text screen: the graphics screen
// stays a second so that the user sees where it happened, then closes.
static void CloseGraphicsForFatalError() {
  if (GraphicsState != 0) {
    WaitMilliseconds(1000);
    CloseGraphics();
  }
}

void ConnectGraphicsToFatalErrors() { CallBeforeFatalMessage(CloseGraphicsForFatalError); }
