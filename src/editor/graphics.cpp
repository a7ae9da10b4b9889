// Placeholder until the display lands.
#include "editor/graphics.h"
#include <cmath>

int16_t GraphicsState = 0;
// The right and bottom values are the last pixel column and row of a 640 by 480 screen, not its
// size, and the middle is half of them rounded down, 639 / 2 = 319 and 479 / 2 = 239.
int16_t ScreenRight = 639, ScreenBottom = 479, ScreenMidX = 319, ScreenMidY = 239;
int16_t ViewOriginX = 0, ViewOriginY = 0;
float ViewScale = 1.0f;
int16_t CursorX = 0, CursorY = 0;

void OpenGraphics() {}
void CloseGraphics() { GraphicsState = 0; }
bool EnterPictureMode() { return false; }
bool LeavePictureMode() { return false; }
void WipeScreen() {}
void PickColour(int16_t n) {}
int16_t GameColourOf(int16_t n) { return n; }
void ApplyGamePalette(int16_t n) {}
void SetXorMode(bool on) {}
void SetLineWidth(int16_t width) {}
int16_t ScreenXOf(int16_t x) { return 0; }
int16_t ScreenYOf(int16_t y) { return 0; }
int16_t MapXOf(int16_t sx) { return 0; }
int16_t MapYOf(int16_t sy) { return 0; }
void PlotLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}
void PlotCircle(int16_t x, int16_t y, int16_t r) {}
void PlotArrow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}
void PlotHeading(int16_t x, int16_t y, int16_t angle) {}
void PaintLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}
void PaintCircle(int16_t x, int16_t y, int16_t r) {}
void PaintFilledBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}
void PaintRaisedPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}
void PaintSunkenPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {}
void PaintGauge(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float fraction) {}
void PaintText(int16_t x, int16_t y, const char* format, ...) {}
void PaintPointerMark(bool rulers) {}
// Scales radians so that a full turn is 65536 units, which makes a quarter turn, dx 0 and dy 1,
// come out as 16384. A half turn, dx -1 and dy 0, gives 32768, so the value goes through 32 bits
// first and then wraps to -32768.
int16_t AngleOfVector(int16_t dx, int16_t dy) { return (int16_t)(int32_t)(atan2((double)dy, (double)dx) * 10430.378350470453 + 0.5); }
// Works in double, so squaring large differences cannot overflow; (3, 4) gives 5. The result fits
// 16 bits up to a length of 32767.
int16_t LengthOfVector(int16_t dx, int16_t dy) { return (int16_t)(int32_t)(hypot((double)dx, (double)dy) + 0.5); }
void TurnAndScalePoint(int16_t* x, int16_t* y, double angle, double factor) {}
