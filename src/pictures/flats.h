// Flats: 64 x 64 palette indexes, top row first.
#pragma once
#include <cstdint>

// Draws the flat entry name with its top-left corner at (x0, y0); a missing entry shows the box
// (x0, y0)-(x1, y1) crossed. An entry shorter than a flat shows its complete rows.
void PreviewFlat(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name);
// Reads the flat entry name into pixels (4,096 bytes); the number of complete rows read, 0 when
// the entry is missing or shorter than a row. Rows the entry lacks are left as they were.
int16_t ReadFlat(const char* name, uint8_t* pixels);
