// Drawing a flat in one image operation.
#include "pictures/flats.h"

#include "screen/graphics.h"
#include "pictures/picture.h"
#include "base/memory.h"
#include "wad/wadfile.h"

namespace {
constexpr int16_t FlatSide = 64;
constexpr int32_t FlatSize = FlatSide * FlatSide;
}  // namespace

void PreviewFlat(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name) {
  MasterEntry* e = LookUpEntry(MasterDirectory, name);
  if (e == nullptr) {
    PaintMissingPicture(x0, y0, x1, y1);
    return;
  }
  // Only the bytes the entry has are read; a short entry gives fewer rows.
  int32_t length = e->entry.size < FlatSize ? e->entry.size : FlatSize;
  int16_t rows = (int16_t)(length / FlatSide);
  if (rows <= 0) {
    PaintMissingPicture(x0, y0, x1, y1);
    return;
  }
  uint8_t* pixels = (uint8_t*)AllocBlock(FlatSize);
  SeekWad(e->wad, e->entry.start);
  ReadWadBytes(e->wad, pixels, rows * FlatSide);
  PaintImage(x0, y0, FlatSide, rows, pixels);
  ReleaseBlock(pixels);
}
