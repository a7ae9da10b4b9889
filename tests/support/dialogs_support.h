// Running the dialogs in-process on the headless display: an input script
// written by the test, and pixel checks on the screen they leave behind.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace dialogtest {

// Opens the headless display (with or without a mouse) driven by the given script lines.
void StartHeadless(const std::string& script, bool mouse = true);
// How many error tones sounded since StartHeadless.
int BeepCount();
// Closes the display again.
void StopHeadless();
// The palette index at a screen pixel.
int16_t PixelAt(int x, int y);
// Whether the pixel shows colour number n (translated as the current mode does).
bool PixelIs(int x, int y, int16_t n);
// How many pixels of the rectangle (corners included) show colour number n.
int CountColour(int x1, int y1, int x2, int y2, int16_t n);
// Whether the pixels of colour number n in the rectangle of w x h pixels at (x, y) are exactly
// the ones that draw(x, y) paints in colour n. The reference is drawn on a scratch patch at the
// bottom left of the screen, so the rectangle itself stays as it was.
bool PatternShownAt(int x, int y, int w, int h, int16_t n, const std::function<void(int, int)>& draw);
// Whether the text is shown at (x, y) in colour number n: the pixels of that colour in its
// character cells are exactly the ones the 8x8 font draws for it.
bool TextShownAt(int x, int y, const char* text, int16_t n);
// The directory for this test's files.
std::string DialogTestDir();

}  // namespace dialogtest
