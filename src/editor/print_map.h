// Printing the map: the whole level, as the current mode draws it, into a
// PNG file.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

// The size of the picture of the map and its scale (pixels per map unit): the level's bounds at the
// largest scale that keeps the longer side within the largest picture, and at least 640 x 480.
void MapPictureSize(ObjectKind mode, int* width, int* height, float* scale, int16_t* centreX, int16_t* centreY);
// Draws the whole map as the mode shows it (with the grid when it is shown) into the PNG file;
// false when the file could not be written.
bool PrintMapToFile(const char* fileName, ObjectKind mode, int16_t grid, bool gridShown);
// File > Print: asks for the file name (proposing ExMy.PNG) and prints the map there.
void PrintMapCommand();
