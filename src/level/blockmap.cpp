// Building the BLOCKMAP.
//
// Every block lists the linedefs for which LineDefTouchesBox holds. A linedef
// can only touch the blocks its own bounding box meets, so each linedef is
// tested against those blocks alone, in linedef order, and the pairs found
// are then sorted by block (keeping the linedef order). Where a block corner
// or a linedef's extent does not fit the 16-bit arithmetic of that test, every
// block is tested against every linedef as it stands.
//
// The compact form (the blockmap setting "compact") has the fewest blocks that
// cover the map, from its lowest corner on, and stores every distinct list
// once; the game reads a block's list from wherever its offset points.
#include "level/blockmap.h"
#include <strings.h>
#include <cstring>
#include "base/options.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/geometry.h"
#include "platform/bytes.h"
#include "base/memory.h"

void BlockMapHeader(int16_t* originX, int16_t* originY, int16_t* columns, int16_t* rows) {
  if (LevelMinX > LevelMaxX || LevelMinY > LevelMaxY) {
    // No vertex, so no bounds: one empty block at the map's origin.
    *originX = *originY = 0;
    *columns = *rows = 1;
    return;
  }
  *originX = (int16_t)((LevelMinX / 8) * 8 - 64);
  *originY = (int16_t)((LevelMinY / 8) * 8 - 64);
  *columns = (int16_t)(LevelMaxX / 128 - *originX / 128 + 2);
  *rows = (int16_t)(LevelMaxY / 128 - *originY / 128 + 2);
}

bool CompactBlockMapWanted() { return strcasecmp(blockmap, "compact") == 0; }

void CompactBlockMapHeader(int16_t* originX, int16_t* originY, int16_t* columns, int16_t* rows) {
  if (LevelMinX > LevelMaxX || LevelMinY > LevelMaxY) {
    BlockMapHeader(originX, originY, columns, rows);
    return;
  }
  *originX = LevelMinX;
  *originY = LevelMinY;
  *columns = (int16_t)(((int32_t)LevelMaxX - LevelMinX) / 128 + 1);
  *rows = (int16_t)(((int32_t)LevelMaxY - LevelMinY) / 128 + 1);
}

// The (block, linedef) pairs found, in the order found.
struct TouchPairs {
  int32_t* block;
  int16_t* lineDef;
  int32_t count;
  int32_t room;
};

// Adds a pair; false when memory is short.
static bool AddPair(TouchPairs* pairs, int32_t block, int16_t lineDef) {
  if (pairs->count == pairs->room) {
    int32_t room = pairs->room > 0 ? pairs->room * 2 : 4096;
    int32_t* blocks = (int32_t*)ReallocHugeBlockOrNull(pairs->block, room * sizeof(int32_t));
    if (blocks == nullptr) return false;
    pairs->block = blocks;
    int16_t* lineDefs = (int16_t*)ReallocHugeBlockOrNull(pairs->lineDef, room * sizeof(int16_t));
    if (lineDefs == nullptr) return false;
    pairs->lineDef = lineDefs;
    pairs->room = room;
  }
  pairs->block[pairs->count] = block;
  pairs->lineDef[pairs->count] = lineDef;
  pairs->count++;
  return true;
}

static bool FitsInt16(int32_t v) { return v >= -32768 && v <= 32767; }

static void ShowRowGauge(int32_t row, int32_t rows) {
  if (MousePresent) HideMouse();
  PaintGauge(225, 188, (int16_t)(ScreenRight - 10), 208, (float)row / (float)rows);
  if (MousePresent) ShowMouse();
}

// Tests every linedef against the blocks its bounding box meets; false when memory is short.
static bool FindTouchesByBox(TouchPairs* pairs, int32_t ox, int32_t oy, int32_t columns, int32_t rows) {
  for (int16_t k = 0; k < LineDefCount; k++) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    int16_t s = LevelLineDefs[k].startVertex, e = LevelLineDefs[k].endVertex;
    if (s < 0 || s >= VertexCount || e < 0 || e >= VertexCount) continue;
    int32_t xs = LevelVertexes[s].x, ys = LevelVertexes[s].y, xe = LevelVertexes[e].x, ye = LevelVertexes[e].y;
    int32_t j0 = 0, j1 = columns - 1, i0 = 0, i1 = rows - 1;
    int32_t minX = xs < xe ? xs : xe, maxX = xs < xe ? xe : xs;
    int32_t minY = ys < ye ? ys : ye, maxY = ys < ye ? ye : ys;
    if (maxX - minX <= 32767 && maxY - minY <= 32767) {
      // Floor division: a point left of or below the origin lies in no block.
      j0 = minX >= ox ? (minX - ox) / 128 : -1;
      j1 = maxX >= ox ? (maxX - ox) / 128 : -1;
      i0 = minY >= oy ? (minY - oy) / 128 : -1;
      i1 = maxY >= oy ? (maxY - oy) / 128 : -1;
      if (j0 < 0) j0 = 0;
      if (i0 < 0) i0 = 0;
      if (j1 > columns - 1) j1 = columns - 1;
      if (i1 > rows - 1) i1 = rows - 1;
    }
    for (int32_t i = i0; i <= i1; i++) {
      for (int32_t j = j0; j <= j1; j++) {
        int16_t x0 = (int16_t)(ox + 128 * j), y0 = (int16_t)(oy + 128 * i);
        if (LineDefTouchesBoxInMemory(k, x0, y0, (int16_t)(x0 + 127), (int16_t)(y0 + 127)) &&
            !AddPair(pairs, i * columns + j, k))
          return false;
      }
    }
  }
  return true;
}

// Tests every block against every linedef; false when memory is short. (The arrays required
// stay in memory while the pairs grow.)
static bool FindTouchesEverywhere(TouchPairs* pairs, int32_t ox, int32_t oy, int32_t columns, int32_t rows) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  for (int32_t i = 0; i < rows; i++) {
    for (int32_t j = 0; j < columns; j++) {
      int16_t x0 = (int16_t)(ox + 128 * j), y0 = (int16_t)(oy + 128 * i);
      for (int16_t k = 0; k < LineDefCount; k++)
        if (LineDefTouchesBoxInMemory(k, x0, y0, (int16_t)(x0 + 127), (int16_t)(y0 + 127)) &&
            !AddPair(pairs, i * columns + j, k))
          return false;
    }
  }
  return true;
}

// Whether blocks a and b have the same list.
static bool SameList(const int32_t* first, const int32_t* count, const int16_t* lines, int32_t a, int32_t b) {
  if (count[a] != count[b]) return false;
  return memcmp(&lines[first[a]], &lines[first[b]], (size_t)count[a] * sizeof(int16_t)) == 0;
}

static uint32_t HashList(const int16_t* lines, int32_t first, int32_t count) {
  uint32_t h = 2166136261u ^ (uint32_t)count;
  for (int32_t n = 0; n < count; n++) h = (h ^ (uint16_t)lines[first + n]) * 16777619u;
  return h;
}

BlockMapData BuildBlockMap() {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  int16_t originX, originY, columns16, rows16;
  const bool compact = CompactBlockMapWanted();
  if (compact)
    CompactBlockMapHeader(&originX, &originY, &columns16, &rows16);
  else
    BlockMapHeader(&originX, &originY, &columns16, &rows16);
  int32_t columns = columns16 > 0 ? columns16 : 0, rows = rows16 > 0 ? rows16 : 0;
  int32_t blocks = columns * rows;
  if (columns == 0 || rows == 0) blocks = columns = rows = 0;

  TouchPairs pairs = {};
  int32_t ox = originX, oy = originY;
  bool cornersFit = (compact || (FitsInt16((LevelMinX / 8) * 8 - 64) && FitsInt16((LevelMinY / 8) * 8 - 64))) &&
                    FitsInt16(ox + 128 * columns + 127) && FitsInt16(oy + 128 * rows + 127);
  BlockMapData data = {};
  bool found = true;
  if (blocks > 0) {
    if (cornersFit)
      found = FindTouchesByBox(&pairs, ox, oy, columns, rows);
    else
      found = FindTouchesEverywhere(&pairs, ox, oy, columns, rows);
  }

  // Sort the pairs by block, keeping the linedef order within a block.
  size_t blockRoom = (size_t)blocks + 1;
  int32_t* count = found ? (int32_t*)AllocHugeBlockOrNull(blockRoom * sizeof(int32_t)) : nullptr;
  int32_t* first = count ? (int32_t*)AllocHugeBlockOrNull(blockRoom * sizeof(int32_t)) : nullptr;
  int32_t* position = first ? (int32_t*)AllocHugeBlockOrNull(blockRoom * sizeof(int32_t)) : nullptr;
  int16_t* lines = position ? (int16_t*)AllocHugeBlockOrNull(((size_t)pairs.count + 1) * sizeof(int16_t)) : nullptr;
  // 'writes' marks the blocks whose list is written; the others share an earlier one.
  bool* writes = lines ? (bool*)AllocHugeBlockOrNull(blockRoom * sizeof(bool)) : nullptr;
  if (writes == nullptr) {
    ReleaseHugeBlock(pairs.block);
    ReleaseHugeBlock(pairs.lineDef);
    ReleaseHugeBlock(count);
    ReleaseHugeBlock(first);
    ReleaseHugeBlock(position);
    ReleaseHugeBlock(lines);
    data.shortOfMemory = true;
    return data;
  }
  memset(count, 0, blockRoom * sizeof(int32_t));
  for (int32_t n = 0; n < pairs.count; n++) count[pairs.block[n]]++;
  int32_t at = 0;
  for (int32_t b = 0; b < blocks; b++) {
    first[b] = at;
    at += count[b];
  }
  int32_t* fill = position;  // used as the fill cursor first
  for (int32_t b = 0; b < blocks; b++) fill[b] = first[b];
  for (int32_t n = 0; n < pairs.count; n++) lines[fill[pairs.block[n]]++] = pairs.lineDef[n];
  ReleaseHugeBlock(pairs.block);
  ReleaseHugeBlock(pairs.lineDef);

  // The layout: every block's list in block order.
  int32_t words = 4 + blocks;
  for (int32_t b = 0; b < blocks; b++) {
    if (b % (columns > 0 ? columns : 1) == 0) ShowRowGauge(b / columns, rows);
    position[b] = words;
    words += 2 + count[b];
  }
  int32_t largest = blocks > 0 ? position[blocks - 1] : 0;
  for (int32_t b = 0; b < blocks; b++) writes[b] = true;
  int32_t* table = nullptr;
  int32_t tableSize = 1;
  if (largest > 32767 || compact) {
    while (tableSize < 2 * blocks) tableSize *= 2;
    table = (int32_t*)AllocHugeBlockOrNull((size_t)tableSize * sizeof(int32_t));
  }
  if (table != nullptr) {
    data.shared = true;
    for (int32_t t = 0; t < tableSize; t++) table[t] = -1;
    words = 4 + blocks;
    largest = 0;
    for (int32_t b = 0; b < blocks; b++) {
      uint32_t slot = HashList(lines, first[b], count[b]) & (uint32_t)(tableSize - 1);
      while (table[slot] >= 0 && !SameList(first, count, lines, table[slot], b)) slot = (slot + 1) & (uint32_t)(tableSize - 1);
      if (table[slot] >= 0) {
        position[b] = position[table[slot]];
        writes[b] = false;
        continue;
      }
      table[slot] = b;
      position[b] = words;
      if (words > largest) largest = words;
      words += 2 + count[b];
    }
    ReleaseHugeBlock(table);
  }
  data.tooLarge = largest > 32767;

  data.size = 2 * words;
  data.bytes = (uint8_t*)AllocHugeBlockOrNull((size_t)data.size);
  if (data.bytes == nullptr || (largest > 32767 && !data.shared)) {
    ReleaseHugeBlock(data.bytes);
    ReleaseHugeBlock(writes);
    ReleaseHugeBlock(count);
    ReleaseHugeBlock(first);
    ReleaseHugeBlock(position);
    ReleaseHugeBlock(lines);
    data = BlockMapData{};
    data.shortOfMemory = true;
    return data;
  }
  uint8_t* p = data.bytes;
  PutLE16(p, originX);
  PutLE16(p + 2, originY);
  PutLE16(p + 4, columns16);
  PutLE16(p + 6, rows16);
  for (int32_t b = 0; b < blocks; b++) PutLE16(p + 8 + 2 * b, position[b]);
  uint8_t* out = p + 8 + 2 * blocks;
  for (int32_t b = 0; b < blocks; b++) {
    if (!writes[b]) continue;
    PutLE16(out, 0);
    out += 2;
    for (int32_t n = 0; n < count[b]; n++, out += 2) PutLE16(out, lines[first[b] + n]);
    PutLE16(out, -1);
    out += 2;
  }
  ReleaseHugeBlock(writes);
  ReleaseHugeBlock(count);
  ReleaseHugeBlock(first);
  ReleaseHugeBlock(position);
  ReleaseHugeBlock(lines);
  return data;
}

void FreeBlockMap(BlockMapData* data) {
  ReleaseHugeBlock(data->bytes);
  data->bytes = nullptr;
  data->size = 0;
}
