// PNG files of screen snapshots (8-bit RGB), through libpng.
#pragma once
#include <cstdint>
#include <vector>

// Writes width x height RGB pixels (3 bytes each, row by row); false when the file cannot be written.
bool WritePngFile(const char* fileName, const uint8_t* rgb, int width, int height);
// Reads a PNG file as RGB pixels; false when it cannot be read.
bool ReadPngFile(const char* fileName, std::vector<uint8_t>* rgb, int* width, int* height);
