// Our display library: one framebuffer of palette indexes in a 16- or
// 256-colour mode, the drawing operations the graphics layer needs, the
// colour registers, and the backend that shows the framebuffer and brings in
// input: an SDL2 window, or (QUARV_DISPLAY=headless) no window at all, with
// input from the script named by QUARV_SCRIPT and PNG snapshots.
#pragma once
#include <cstdint>

// Opens the display in a width x height mode of 16 or 256 colours; false (see DisplayErrorText) if no screen can be opened.
bool DisplayOpen(int16_t width, int16_t height, int16_t colours);
// Closes the display (the window goes away); nothing when it is not open.
void DisplayClose();
// The title of the window (kept for the next window while none is open); the headless display
// only keeps it.
void DisplaySetTitle(const char* title);
const char* DisplayTitle();
// Hides the window while another program has the screen; false shows it again, to be drawn anew.
void DisplaySetHidden(bool hidden);
// Whether the display is open.
bool DisplayIsOpen();
// Whether the headless backend is in use (QUARV_DISPLAY=headless).
bool DisplayIsHeadless();
// Why the last DisplayOpen failed.
const char* DisplayErrorText();
// The largest x and y pixel coordinate of the open mode.
int16_t DisplayMaxX();
int16_t DisplayMaxY();
// 16 or 256.
int16_t DisplayColours();

// The drawing colour (masked to 4 bits in the 16-colour mode).
void DisplaySetColour(int16_t colour);
int16_t DisplayColour();
// The colour the screen is cleared to.
void DisplaySetBackground(int16_t colour);
// Exclusive-or writing (true) or copying (false) for lines and circles.
void DisplaySetXorMode(bool on);
// Line width 1 or 3 pixels.
void DisplaySetLineWidth(int16_t width);
// Drawing coordinates are relative to (x1, y1); with clip, nothing is drawn outside the rectangle.
void DisplaySetViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
// Back to the whole screen as viewport.
void DisplayResetViewport();
// Drawing keeps the whole screen's coordinates and is clipped to the rectangle (until the next
// viewport).
void DisplaySetClip(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Clears the whole screen to the background colour.
void DisplayClear();
// Clears the viewport to the background colour.
void DisplayClearViewport();
// One pixel, in the write mode.
void DisplayPlot(int16_t x, int16_t y);
// One pixel of palette index index, copied (not in the write mode).
void DisplayPutPixel(int16_t x, int16_t y, uint8_t index);
// An image of w x h palette indexes, row by row, with its top-left corner at (x, y), copied.
void DisplayPutImage(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* pixels);
// The palette index at an absolute screen position (0 outside the screen).
uint8_t DisplayPixelAt(int16_t x, int16_t y);
// A line, both end points included, in the current colour, width and write mode.
void DisplayLine(int x1, int y1, int x2, int y2);
// A circle outline of radius r around (x, y), in the current colour and write mode.
void DisplayCircle(int x, int y, int r);
// A solid rectangle, corners inclusive, in the current colour (always copied).
void DisplayFillBox(int x1, int y1, int x2, int y2);
// Text in the 8x8 font with its top-left corner at (x, y); only the ink is drawn.
void DisplayText(int x, int y, const char* text);

// Loads count colour registers from first on with 6-bit red, green, blue triples.
void DisplaySetColourRegisters(int first, int count, const uint8_t* rgb);
// The 8-bit red, green and blue shown for a palette index.
void DisplayColourOf(uint8_t index, uint8_t rgb[3]);
// The framebuffer, (DisplayMaxX()+1) x (DisplayMaxY()+1) indexes row by row.
const uint8_t* DisplayPixels();
// Writes the screen as an RGB PNG file in the current palette; false when it cannot be written.
bool DisplayWriteSnapshot(const char* fileName);

// The longest side of an off-screen picture.
constexpr int MaxPictureSide = 8192;
// Drawing goes to an off-screen picture of width x height pixels (cleared to index 0), in the
// screen's colours, until DisplayEndPicture; the screen stays as it is and is not presented
// meanwhile. False (nothing changes) without a display, or when the size is beyond
// MaxPictureSide or there is no memory for it.
bool DisplayBeginPicture(int width, int height);
// Writes the picture as a PNG file of palette indexes (none given: it is dropped), frees it and
// returns drawing to the screen; false when no file was written.
bool DisplayEndPicture(const char* fileName);
// Whether drawing goes to an off-screen picture.
bool DisplayDrawsPicture();

// What an input poll is for: a key, the mouse, or a look for keys pressed while long work runs.
enum DisplayPoll : int16_t { PollForKey = 0, PollForMouse = 1, PollDuringWork = 2 };
// Lets the backend bring in input (and show the screen); waiting: the caller blocks until a key comes.
void DisplayPollInput(DisplayPoll kind, bool waiting);
// Shows the framebuffer in the window now (nothing headless).
void DisplayPresent();
// Whether anything was drawn since the last presentation.
bool DisplayIsDirty();
// Marks the screen as changed (the pointer moved, the palette changed).
void DisplayMarkDirty();
