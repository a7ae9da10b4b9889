// Wall textures: records of TEXTURE1 (or TEXTURE2) composed of patches named
// in PNAMES.
#pragma once
#include <cstdint>

// Composes and draws the wall texture name at its real size in the box (x0, y0)-(x1, y1), with its
// size shown left of the box; what does not fit is cut off. Nothing is drawn while a key is waiting.
void PreviewWallTexture(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name);
// The width and height of the wall texture name; both -1 when there is none.
void MeasureWallTexture(const char* name, int16_t* width, int16_t* height);
