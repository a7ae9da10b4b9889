// The graphics layer: mode changes, the colour model, the map-to-screen
// transform, drawing in map and screen coordinates, the pointer mark and the
// numeric helpers.
#pragma once
#include <cstdint>

extern int16_t GraphicsState;  // 0 text mode, 2 16-colour VGA, negative in 256 colours (-1 picture mode)
extern int16_t ScreenRight, ScreenBottom;  // largest x and y pixel coordinate
extern int16_t ScreenMidX, ScreenMidY;
extern int16_t ViewOriginX, ViewOriginY;  // the map point at the screen centre
extern float ViewScale;                    // screen pixels per map unit
extern int16_t CursorX, CursorY;           // the pointer in screen pixels

// Switches to graphics mode (the first call settles driver and mode).
void OpenGraphics();
// Returns the screen to text mode if it is in graphics.
void CloseGraphics();
// Forgets the driver and mode the first OpenGraphics settled, so that the next one reads the settings again (tests).
void ForgetGraphicsDriver();
// Switches a 16-colour editor to the 320x200 picture mode; true if the display was re-initialised.
bool EnterPictureMode();
// Returns from the picture mode to the 16-colour mode; true if the display was re-initialised.
bool LeavePictureMode();

// Drawing goes to an off-screen picture of width x height pixels in the screen's colours; the
// screen size (ScreenRight, ScreenBottom, ScreenMidX, ScreenMidY) describes the picture until
// EndOffscreenPicture. False (nothing changes) when the picture cannot be made.
bool BeginOffscreenPicture(int16_t width, int16_t height);
// Writes the picture as a PNG file (none: drops it) and returns to the screen; false when no file was written.
bool EndOffscreenPicture(const char* fileName);

// Clears the whole screen to the background colour.
void WipeScreen();
// Makes colour number n the drawing colour.
void PickColour(int16_t n);
// The palette index of colour number n in the current mode.
int16_t GameColourOf(int16_t n);
// Loads palette n (0..13) of PLAYPAL into the display.
void ApplyGamePalette(int16_t n);
// The index of the colour of a 768-byte palette nearest to (red, green, blue), the first of
// equally near ones.
uint8_t NearestPaletteIndex(const uint8_t* palette, int red, int green, int blue);
// The colour (8-bit red, green, blue) the game means by a palette index: once a palette is
// loaded, drawing in that index draws the palette's nearest colour instead.
void SetMeantColour(int16_t index, uint8_t red, uint8_t green, uint8_t blue);
// Forgets the meant colours: every index is drawn as itself.
void ForgetMeantColours();
// Exclusive-or writing on (true) or plain copying (false).
void SetXorMode(bool on);
// Line width 1 or 3 pixels.
void SetLineWidth(int16_t width);

// The screen x and y of a map point.
int16_t ScreenXOf(int16_t x);
int16_t ScreenYOf(int16_t y);
// The map x and y under a screen pixel.
int16_t MapXOf(int16_t sx);
int16_t MapYOf(int16_t sy);

// Drawing in map coordinates.
void PlotLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PlotCircle(int16_t x, int16_t y, int16_t r);
void PlotArrow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PlotHeading(int16_t x, int16_t y, int16_t angle);

// Drawing in screen coordinates.
void PaintLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PaintCircle(int16_t x, int16_t y, int16_t r);
void PaintFilledBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PaintRaisedPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PaintSunkenPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PaintGauge(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float fraction);
// One pixel of palette index index, used directly (not through the colour model).
void PaintPixel(int16_t x, int16_t y, uint8_t index);
// An image of w x h palette indexes, row by row, with its top-left corner at (x, y).
void PaintImage(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* pixels);
// Limits drawing to the rectangle (x1, y1)-(x2, y2), with coordinates relative to (x1, y1).
void SetViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The whole screen as viewport again.
void ResetViewport();
// Limits drawing to the rectangle (x1, y1)-(x2, y2), keeping the screen's coordinates; ResetViewport ends it.
void ClipDrawingTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// printf-style text at (x, y); a negative x or y continues below the previous text.
void PaintText(int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The program-drawn pointer at (CursorX, CursorY), in exclusive-or mode.
void PaintPointerMark(bool rulers);

// The 16-bit binary angle of a vector (65,536 to a turn).
int16_t AngleOfVector(int16_t dx, int16_t dy);
// The rounded length of a vector.
int16_t LengthOfVector(int16_t dx, int16_t dy);
// Rotates (x, y) about the origin by angle radians and scales its distance by factor.
void TurnAndScalePoint(int16_t* x, int16_t* y, double angle, double factor);
// Makes a fatal error close the graphics screen before its message is printed.
void ConnectGraphicsToFatalErrors();
