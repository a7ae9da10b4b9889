// Drawing a picture entry. The header gives the width and a table of column
// offsets; the column data is read in one block of 61,440 bytes from the
// first column on, and only columns beyond its first 60,928 bytes are read
// one by one, 512 bytes each. Nothing outside the entry is ever read: every
// offset and every post is checked against the entry's size, and a column
// that runs off its data or has no end byte is drawn as far as it goes.
#include "pictures/picture.h"

#include "screen/graphics.h"
#include "platform/bytes.h"
#include "platform/keyboard.h"
#include "base/memory.h"
#include "wad/wadfile.h"

namespace {

constexpr int32_t BlockSize = 61440;
constexpr int32_t BlockColumnLimit = 60928;  // columns starting beyond this are read alone
constexpr int32_t ColumnSize = 512;          // the most data one column may have
constexpr int32_t HeaderSize = 8;
constexpr uint8_t ColumnEnd = 255;

// Draws the posts of column n from data (length bytes of it are the entry's), on the screen
// inside (x0, y0)-(x1, y1), or into the canvas when there is one.
void PaintColumn(const uint8_t* data, int32_t length, int16_t n, int16_t x0, int16_t y0, int16_t x1,
                 int16_t y1, PictureCanvas* canvas) {
  if (length > ColumnSize) length = ColumnSize;
  int x = x0 + n;
  bool inside = canvas ? x >= 0 && x < canvas->width : x >= x0 && x <= x1;
  int32_t at = 0;
  while (at < length) {
    uint8_t rowStart = data[at++];
    if (rowStart == ColumnEnd) return;
    if (at + 2 > length) return;  // no room for the count and the byte after it
    int32_t count = data[at];
    at += 2;
    // A post that runs past the column's data keeps the pixels that are there.
    int32_t shown = count < length - at ? count : length - at;
    if (inside && canvas) {
      for (int32_t i = 0; i < shown; i++) {
        int y = y0 + rowStart + i;
        if (y < 0 || y >= canvas->height) continue;
        size_t spot = (size_t)x * canvas->height + y;
        canvas->pixels[spot] = data[at + i];
        canvas->covered[spot] = 1;
      }
    } else if (inside) {
      for (int32_t i = 0; i < shown; i++) {
        int y = y0 + rowStart + i;
        if (y >= y0 && y <= y1) PaintPixel((int16_t)x, (int16_t)y, data[at + i]);
      }
    }
    at += count + 1;
  }
  // The column had no end byte within its data: what it had is drawn.
}

// Draws the picture entry name at (x0, y0): on the screen inside (x0, y0)-(x1, y1), or into the
// canvas. False when the entry is missing or its header cannot be sound.
bool DrawPicture(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name, PictureCanvas* canvas) {
  MasterEntry* e = LookUpEntry(MasterDirectory, name);
  if (e == nullptr) return false;
  WadFile* wad = e->wad;
  int32_t start = e->entry.start, size = e->entry.size;
  if (size < HeaderSize) return false;
  uint8_t header[HeaderSize];
  SeekWad(wad, start);
  ReadWadBytes(wad, header, HeaderSize);
  int32_t width = GetLE16(header);
  // A negative width, or a column offset table that does not fit in the entry: the header lies.
  if (width < 0 || (int64_t)HeaderSize + 4 * (int64_t)width > size) return false;
  if (width == 0) return true;
  uint8_t* table = (uint8_t*)AllocHugeBlock((size_t)width * 4);
  ReadWadBytes(wad, table, width * 4);

  // The block: from the first column's offset on, as much of the entry as there is, at most 61,440 bytes.
  int32_t first = GetLE32(table);
  bool firstSound = first >= 0 && first < size;
  int32_t blockLength = firstSound ? (size - first < BlockSize ? size - first : BlockSize) : 0;
  uint8_t* block = (uint8_t*)AllocBlock(BlockSize);
  if (blockLength > 0) {
    SeekWad(wad, start + first);
    ReadWadBytes(wad, block, blockLength);
  }

  for (int32_t n = 0; n < width; n++) {
    int32_t offset = GetLE32(table + 4 * n);
    if (offset < 0 || offset >= size) continue;  // a column outside the entry is left out
    if (firstSound && offset >= first && offset < first + BlockColumnLimit) {
      int32_t inBlock = offset - first;
      PaintColumn(block + inBlock, blockLength - inBlock, (int16_t)n, x0, y0, x1, y1, canvas);
    } else {
      int32_t length = size - offset < ColumnSize ? size - offset : ColumnSize;
      uint8_t* column = (uint8_t*)AllocBlock(ColumnSize);
      SeekWad(wad, start + offset);
      ReadWadBytes(wad, column, length);
      PaintColumn(column, length, (int16_t)n, x0, y0, x1, y1, canvas);
      ReleaseBlock(column);
    }
  }
  ReleaseBlock(block);
  ReleaseHugeBlock(table);
  return true;
}

}  // namespace

void PaintMissingPicture(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  PickColour(8);
  PaintLine(x0, y0, x1, y1);
  PaintLine(x0, y1, x1, y0);
}

void PaintPicture(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name) {
  if (KeyIsWaiting()) return;
  if (!DrawPicture(x0, y0, x1, y1, name, nullptr)) PaintMissingPicture(x0, y0, x1, y1);
}

bool DrawPictureInto(PictureCanvas* canvas, int16_t x0, int16_t y0, const char* name) {
  return DrawPicture(x0, y0, 0, 0, name, canvas);
}
