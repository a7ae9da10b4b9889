// Wall textures: records of TEXTURE1 (or TEXTURE2) composed of patches named
// in PNAMES.
#pragma once
#include <cstdint>
#include "pictures/picture.h"

// Composes and draws the wall texture name at its real size in the box (x0, y0)-(x1, y1), with its
// size shown left of the box; what does not fit is cut off. Nothing is drawn while a key is waiting.
void PreviewWallTexture(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name);
// The width and height of the wall texture name; both -1 when there is none.
void MeasureWallTexture(const char* name, int16_t* width, int16_t* height);
// Composes the wall texture name in memory (found as the preview finds it); pixels no patch covers
// stay 0 and uncovered. False, with an empty canvas, when there is no such texture or its size is not
// positive or above 4 Mi pixels.
bool ComposeWallTexture(const char* name, PictureCanvas* texture);
// Frees what ComposeWallTexture allocated.
void FreeComposedTexture(PictureCanvas* texture);
// Keeps TEXTURE1, TEXTURE2 and PNAMES in memory, for composing many textures, until
// ReleaseTextureLists; false, nothing held, when memory for them cannot be found.
bool HoldTextureLists();
void ReleaseTextureLists();
