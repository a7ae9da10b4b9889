// The graphics layer (placeholder interface until the display lands).
#pragma once
#include <cstdint>

// 0 while the screen is in text mode.
extern int16_t GraphicsState;
// Returns the screen to text mode.
void CloseGraphics();
