// The mouse driver's state; the position is kept within the limits.
#include "platform/mouse_driver.h"
#include <cstdlib>
#include <cstring>
#include "platform/display.h"
#include "platform/display_sdl.h"

namespace {

// Holds the pointer's position, limits, show level, button bits and wheel turns. Input arrives
// through MouseDriverMoved, MouseDriverSetButtons and MouseDriverWheelTurned, and is picked up by
// MouseDriverRead and MouseDriverTakeWheel. Moves, placements and new limits end in
// KeepWithinLimits; showing, hiding, placing or resetting the pointer marks the display dirty.
int16_t PointerX = 0, PointerY = 0, Buttons = 0;
int WheelClicks = 0;  // turned since the last look: away from the user positive
int16_t ShowLevel = -1;  // visible at 0, as the driver counts
int16_t MinX = 0, MaxX = 639, MinY = 0, MaxY = 479;
int16_t ScreenMaxX = 639, ScreenMaxY = 479;

int16_t Clamp(int v, int lo, int hi) { return (int16_t)(v < lo ? lo : v > hi ? hi : v); }

void KeepWithinLimits() {
  PointerX = Clamp(PointerX, MinX, MaxX);
  PointerY = Clamp(PointerY, MinY, MaxY);
}

// The arrow: 'X' outline, 'o' body.
const char* const Arrow[] = {
    "X",           "XX",          "XoX",         "XooX",        "XoooX",      "XooooX",
    "XoooooX",     "XooooooX",    "XoooooooX",   "XooooooooX",  "XoooooXXXXX", "XooXooX",
    "XoX XooX",    "XX  XooX",    "X    XooX",   "     XooX",   "      XX",
};

}  // namespace

bool MouseDriverReset() {
  // Both checks come before any change, so a reset that returns false leaves the state as it was.
  const char* m = getenv("QUARV_MOUSE");
  if (m && strcmp(m, "none") == 0) return false;
  if (!DisplayIsOpen()) return false;
  ShowLevel = -1;
  Buttons = 0;
  WheelClicks = 0;
  MinX = 0;
  MinY = 0;
  MaxX = ScreenMaxX;
  MaxY = ScreenMaxY;
  PointerX = (int16_t)(ScreenMaxX / 2);
  PointerY = (int16_t)(ScreenMaxY / 2);
  DisplayMarkDirty();
  return true;
}

void MouseDriverShow() {
  // The level stops at 0, so extra shows are not saved up, but hides do add up: two hides from 0
  // give -2 and need two shows.
  if (ShowLevel < 0) ShowLevel++;
  DisplayMarkDirty();
}

void MouseDriverHide() {
  ShowLevel--;
  DisplayMarkDirty();
}

bool MouseDriverPointerShown() { return ShowLevel == 0; }

void MouseDriverRead(int16_t* x, int16_t* y, int16_t* buttons) {
  DisplayPollInput(PollForMouse, false);
  if (x) *x = PointerX;
  if (y) *y = PointerY;
  if (buttons) *buttons = Buttons;
}

void MouseDriverPosition(int16_t* x, int16_t* y) {
  *x = PointerX;
  *y = PointerY;
}

void MouseDriverPlace(int16_t x, int16_t y) {
  PointerX = x;
  PointerY = y;
  KeepWithinLimits();
  if (DisplayIsOpen() && !DisplayIsHeadless()) SdlWindowWarp(PointerX, PointerY);
  DisplayMarkDirty();
}

void MouseDriverSetLimits(bool horizontal, int16_t min, int16_t max) {
  // Clamp needs the lower bound first, so limits given in reverse are swapped.
  if (min > max) {
    int16_t t = min;
    min = max;
    max = t;
  }
  if (horizontal) {
    MinX = min;
    MaxX = max;
  } else {
    MinY = min;
    MaxY = max;
  }
  KeepWithinLimits();
}

void MouseDriverScreenChanged(int16_t maxX, int16_t maxY) {
  ScreenMaxX = maxX;
  ScreenMaxY = maxY;
  MinX = MinY = 0;
  MaxX = maxX;
  MaxY = maxY;
  KeepWithinLimits();
}

void MouseDriverMoved(int x, int y) {
  int16_t oldX = PointerX, oldY = PointerY;
  // The value is brought into the 16-bit range before it is narrowed: a plain cast would turn
  // 40000 into -25536 and put the pointer at the opposite edge.
  PointerX = Clamp(x, -32768, 32767);
  PointerY = Clamp(y, -32768, 32767);
  KeepWithinLimits();
  if ((oldX != PointerX || oldY != PointerY) && MouseDriverPointerShown()) DisplayMarkDirty();
}

void MouseDriverSetButtons(int16_t buttons) { Buttons = (int16_t)(buttons & 7); }

void MouseDriverWheelTurned(int clicks) { WheelClicks += clicks; }

int16_t MouseDriverTakeWheel() {
  // At most 100 clicks either way are handed out and the rest is dropped: 130 gives 100, and
  // counting starts again from 0.
  int clicks = WheelClicks < -100 ? -100 : WheelClicks > 100 ? 100 : WheelClicks;
  WheelClicks = 0;
  return (int16_t)clicks;
}

// Each pixel is checked against the picture's bounds, so x and y may be negative and an arrow
// partly outside is cut off. Blanks in the arrow leave the picture showing through.
void PaintPointerOverlay(uint32_t* argb, int width, int height, int x, int y) {
  for (int row = 0; row < (int)(sizeof Arrow / sizeof Arrow[0]); row++) {
    int py = y + row;
    if (py < 0 || py >= height) continue;
    for (int col = 0; Arrow[row][col]; col++) {
      int px = x + col;
      if (px < 0 || px >= width) continue;
      char c = Arrow[row][col];
      if (c == 'X') argb[(size_t)py * width + px] = 0xFF000000u;
      else if (c == 'o') argb[(size_t)py * width + px] = 0xFFFFFFFFu;
    }
  }
}
