// Our mouse driver: present or absent, a pointer shown and hidden in counted
// pairs (drawn over the framebuffer when the window is shown), a position in
// screen pixels kept within limits, and the button bits (1 left, 2 right,
// 4 middle). The window or the input script moves it.
#pragma once
#include <cstdint>

// Resets the driver (pointer hidden, at the screen centre, limits the whole screen); whether a mouse is there.
bool MouseDriverReset();
// One show: the pointer appears when the shows have caught up with the hides.
void MouseDriverShow();
// One hide.
void MouseDriverHide();
// Whether the pointer is visible.
bool MouseDriverPointerShown();
// Polls the input, then gives the position and the buttons.
void MouseDriverRead(int16_t* x, int16_t* y, int16_t* buttons);
// The position without polling.
void MouseDriverPosition(int16_t* x, int16_t* y);
// Moves the pointer (kept within the limits); the window's pointer follows.
void MouseDriverPlace(int16_t x, int16_t y);
// The horizontal (or vertical) range the pointer is kept in.
void MouseDriverSetLimits(bool horizontal, int16_t min, int16_t max);
// The screen size changed: limits to the whole screen, the pointer kept on it.
void MouseDriverScreenChanged(int16_t maxX, int16_t maxY);

// For the backends: the pointer moved to a screen pixel.
void MouseDriverMoved(int x, int y);
// For the backends: the buttons now held.
void MouseDriverSetButtons(int16_t buttons);
// For the backends: the wheel turned by clicks (away from the user positive).
void MouseDriverWheelTurned(int clicks);
// The clicks the wheel turned since the last call (without polling).
int16_t MouseDriverTakeWheel();
// Draws the pointer arrow with its tip at (x, y) into a 32-bit picture.
void PaintPointerOverlay(uint32_t* argb, int width, int height, int x, int y);
