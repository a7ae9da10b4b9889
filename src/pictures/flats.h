// Flats: 64 x 64 palette indexes, top row first.
#pragma once
#include <cstdint>

// Draws the flat entry name with its top-left corner at (x0, y0); a missing entry shows the box
// (x0, y0)-(x1, y1) crossed. An entry shorter than a flat shows its complete rows.
void PreviewFlat(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name);
