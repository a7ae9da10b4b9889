// Plain operations on the level's geometry that the saver, the node builder
// and the object operations share.
#pragma once
#include <cstdint>

// Appends a vertex at (x, y) exactly as given: the map bounds and the change flags stay as they
// are (the node builder's split points). The vertex array may move.
void AppendVertex(int16_t x, int16_t y);
// The same for work that can stop and say so: false, the level as it was, when memory is short.
bool AppendVertexOrFail(int16_t x, int16_t y);
// Whether any part of the linedef lies in the box x0..x1, y0..y1 (borders included): an end in
// the box, or a crossing of one of its sides. False for a linedef or vertex that does not exist.
bool LineDefTouchesBox(int16_t lineDef, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// The same without naming the arrays: LineDefs and Vertexes must be in memory.
bool LineDefTouchesBoxInMemory(int16_t lineDef, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Where the line from (a0, b0) to (a1, b1) meets the line b = b: a0 + (a1 - a0) * (b - b0) /
// (b1 - b0), with 16-bit differences and a 32-bit truncating quotient; b0 != b1.
int16_t CrossingAt(int16_t a0, int16_t b0, int16_t a1, int16_t b1, int16_t b);
