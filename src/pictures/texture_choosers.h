// Choosing flat and wall texture names with a preview of the choice, and the
// frame the choosers and the sprite viewer share.
#pragma once
#include <cstdint>
#include "screen/dialogs.h"

// Lets the user choose a flat from the sorted list of count names, with a 64 x 64 preview. name
// (at least 9 bytes) holds the current name and receives the choice; it is emptied after Esc.
void PickFlatName(int16_t x, int16_t y, const char* title, int16_t count, char** names, char* name);
// The same for wall textures, with a 256 x 128 preview and the texture's size.
void PickWallTextureName(int16_t x, int16_t y, const char* title, int16_t count, char** names, char* name);
// The common frame: the picture mode around ChooseNameWithPreview. The position is the caller's
// only on a 256-colour screen; otherwise (flatX, -1).
void ChooseWithPicturePreview(int16_t x, int16_t y, int16_t flatX, const char* title, int16_t count,
                              char** names, int16_t listLines, char* name, int16_t previewWidth,
                              int16_t previewHeight, PreviewCallback preview);
