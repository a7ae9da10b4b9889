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

int16_t ReadFlat(const char* name, uint8_t* pixels) {
  MasterEntry* e = LookUpEntry(MasterDirectory, name);
  if (e == nullptr) return 0;
  // Only the bytes the entry has are read; a short entry gives fewer rows.
  int32_t length = e->entry.size < FlatSize ? e->entry.size : FlatSize;
  int16_t rows = (int16_t)(length > 0 ? length / FlatSide : 0);
  if (rows <= 0) return 0;
  SeekWad(e->wad, e->entry.start);
  ReadWadBytes(e->wad, pixels, rows * FlatSide);
  return rows;
}

void PreviewFlat(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name) {
  uint8_t* pixels = (uint8_t*)AllocBlock(FlatSize);
  int16_t rows = ReadFlat(name, pixels);
  if (rows <= 0)
    PaintMissingPicture(x0, y0, x1, y1);
  else
    PaintImage(x0, y0, FlatSide, rows, pixels);
  ReleaseBlock(pixels);
}
