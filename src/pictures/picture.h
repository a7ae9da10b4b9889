// Pictures in the column format of sprites and wall patches, drawn pixel by
// pixel with their palette indexes.
#pragma once
#include <cstddef>
#include <cstdint>

// Draws the picture entry name with its top-left corner at (x0, y0), showing only the pixels
// inside (x0, y0)-(x1, y1); a missing entry shows the box crossed. Nothing is drawn while a key
// is waiting. Damaged column data is drawn as far as it is sound.
void PaintPicture(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name);
// Draws the two diagonals of the box in colour 8 (the mark of a missing picture).
void PaintMissingPicture(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// A picture made in memory: width x height palette indexes column by column (column x starts at
// x * height), and for each pixel a mark (1) that some picture covers it.
struct PictureCanvas {
  uint8_t* pixels;
  uint8_t* covered;
  int16_t width, height;
};
// What drawing a picture takes for a while beside its canvas: the column table of a picture up
// to 4,096 columns wide, the block of columns and one column.
constexpr size_t PictureReadingRoom = 16384 + 61440 + 4096;
// Draws the picture entry name into the canvas with its top-left corner at (x0, y0); what falls
// outside is cut off. False when the entry is missing or its header is damaged (nothing drawn).
bool DrawPictureInto(PictureCanvas* canvas, int16_t x0, int16_t y0, const char* name);
