// The kinds of level object, as 16-bit codes.
#pragma once
#include <cstdint>

enum class ObjectKind : int16_t {
  None = 0,
  Thing = 1,
  LineDef = 2,
  SideDef = 3,
  Vertex = 4,
  Segment = 5,
  SSector = 6,
  Node = 7,
  Sector = 8,
  Reject = 9,
  Blockmap = 10,
};
