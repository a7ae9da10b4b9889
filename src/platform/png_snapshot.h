// PNG files of screen snapshots (8-bit RGB), through libpng.
#pragma once
#include <cstdint>
#include <vector>

// Writes width x height RGB pixels (3 bytes each, row by row); false when the file cannot be written.
bool WritePngFile(const char* fileName, const uint8_t* rgb, int width, int height);
// Writes width x height palette indexes (1 byte each, row by row) with the 256 RGB colours of the
// palette as a colour-mapped PNG; false when the file cannot be written.
bool WriteIndexedPngFile(const char* fileName, const uint8_t* indexes, int width, int height,
                         const uint8_t* palette);
// Reads a PNG file as RGB pixels; false when it cannot be read.
bool ReadPngFile(const char* fileName, std::vector<uint8_t>* rgb, int* width, int* height);
