// The BLOCKMAP: the map cut into blocks of 128 by 128 units, with the list
// of the linedefs that touch each block.
#pragma once
#include <cstdint>

// A built BLOCKMAP entry.
struct BlockMapData {
  uint8_t* bytes;    // the entry as written (AllocHugeBlock)
  int32_t size;      // its length in bytes
  bool shared;       // blocks with equal lists point at one copy of it
  bool tooLarge;     // some list position passes 32,767, the largest the game reads
  bool shortOfMemory;  // no memory could be found for it: there is no entry (bytes null)
};

// The header words for the current map bounds: origin x and y, columns and rows
// (for a level without vertexes, whose bounds are empty, one block at 0, 0).
void BlockMapHeader(int16_t* originX, int16_t* originY, int16_t* columns, int16_t* rows);
// Whether the blockmap setting asks for the compact form.
bool CompactBlockMapWanted();
// The header words of the compact form: the origin at the lowest corner of the map bounds
// and the least columns and rows that reach its highest (an empty level as above).
void CompactBlockMapHeader(int16_t* originX, int16_t* originY, int16_t* columns, int16_t* rows);
// Builds the BLOCKMAP of the current level, setting the third panel's gauge once per row.
// The blocks lie row by row from the bottom; each list is 0, the touching linedefs in
// ascending order, -1. When the last list would start beyond word 32,767, or in the compact
// form (with its own header), each distinct list is written once and every block with that
// list points at it. When memory is short
// (after the undo history gave way and the level arrays went to disk) there is no entry.
BlockMapData BuildBlockMap();
// Frees the entry's bytes.
void FreeBlockMap(BlockMapData* data);
