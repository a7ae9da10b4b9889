/*
 * Adds vertexes to the level and tells whether a linedef meets a box. Both append calls share one
 * growing routine and differ only in what a lack of memory does. The box test looks at the
 * linedef's ends first, then at its crossings with the four sides; one crossing formula serves
 * both axes.
 */
#include "level/geometry.h"
#include "base/memory.h"
#include "level/level.h"
#include "level/references.h"
#include "level/swap.h"

// Grows the vertex array by one record at (x, y); the required array stays where it is through
// any eviction the growth sets off. False (the array as it was) when fatal is false and there is
// no room.
static bool GrowVertexes(int16_t x, int16_t y, bool fatal) {
  RequireObjects({ObjectKind::Vertex});
  size_t size = (size_t)(VertexCount + 1) * sizeof(Vertex);
  void* block;
  if (LevelVertexes == nullptr)
    block = fatal ? AllocHugeBlock(size) : AllocHugeBlockOrNull(size);
  else
    block = fatal ? ReallocHugeBlock(LevelVertexes, size) : ReallocHugeBlockOrNull(LevelVertexes, size);
  // Tested before LevelVertexes is assigned, so a failed growth does not lose the address of the
  // existing array.
  if (block == nullptr) return false;
  LevelVertexes = (Vertex*)block;
  LevelVertexes[VertexCount] = {x, y};
  VertexCount++;
  return true;
}

void AppendVertex(int16_t x, int16_t y) { GrowVertexes(x, y, true); }

bool AppendVertexOrFail(int16_t x, int16_t y) { return GrowVertexes(x, y, false); }

int16_t CrossingAt(int16_t a0, int16_t b0, int16_t a1, int16_t b1, int16_t b) {
  int16_t da = (int16_t)(a1 - a0);
  int16_t db = (int16_t)(b - b0);
  int16_t dd = (int16_t)(b1 - b0);
  // From (0, 0) to (10, 4) at b = 1 this is 0 + 10 * 1 / 4 = 2.
  return (int16_t)(a0 + (int32_t)da * db / dd);
}

static bool InBox(int16_t x, int16_t y, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

bool LineDefTouchesBoxInMemory(int16_t lineDef, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  int16_t xs, ys, xe, ye;
  if (!LineDefEnds(lineDef, &xs, &ys, &xe, &ye)) return false;
  if (InBox(xs, ys, x0, y0, x1, y1) || InBox(xe, ye, x0, y0, x1, y1)) return true;
  // Ends on different sides of y0 differ in y, so CrossingAt never divides by zero here. A line
  // running along the border skips this test; if it reaches the box with both ends outside, the x
  // sides below find it.
  if ((ys > y0) != (ye > y0)) {
    int16_t x = CrossingAt(xs, ys, xe, ye, y0);
    if (x >= x0 && x <= x1) return true;
  }
  if ((ys > y1) != (ye > y1)) {
    int16_t x = CrossingAt(xs, ys, xe, ye, y1);
    if (x >= x0 && x <= x1) return true;
  }
  // The coordinates go in swapped, which yields y at a given x.
  if ((xs > x0) != (xe > x0)) {
    int16_t y = CrossingAt(ys, xs, ye, xe, x0);
    if (y >= y0 && y <= y1) return true;
  }
  if ((xs > x1) != (xe > x1)) {
    int16_t y = CrossingAt(ys, xs, ye, xe, x1);
    if (y >= y0 && y <= y1) return true;
  }
  return false;
}

bool LineDefTouchesBox(int16_t lineDef, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  return LineDefTouchesBoxInMemory(lineDef, x0, y0, x1, y1);
}
