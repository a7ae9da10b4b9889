/*
 * Answers questions about the map by scanning the level arrays from number 0 upward; no index of
 * positions is kept between calls. Box lookups put the corners in order first and then test points
 * or linedefs against the box. Sectors have no coordinates here, so they are reached through
 * linedefs and the sectors of their sidedefs. Two lookups send a ray along an axis, take the
 * nearest linedef it crosses and read the sector from the side that looks back at the start. Each
 * scan calls RequireObjects for the arrays it reads before it touches them, and nothing in the
 * level is changed.
 */
#include "objects/lookup.h"
#include <cstdlib>
#include "level/geometry.h"
#include "level/level.h"
#include "level/nodes.h"
#include "level/swap.h"
#include "level/references.h"
#include "base/memory.h"

// The midpoint of two coordinates, truncating toward zero (no overflow of the sum).
static int16_t Middle(int16_t a, int16_t b) { return (int16_t)(((int32_t)a + b) / 2); }

// The edges count as inside, so a box of zero size still matches a point exactly on it. The
// corners must already be in order: with x0 > x1 or y0 > y1 no point passes.
static bool InBox(int16_t x, int16_t y, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Swaps x and y independently, so any two opposite corners will do: (10, 0) and (2, 8) become (2,
// 0) and (10, 8).
static void OrderCorners(int16_t* x0, int16_t* y0, int16_t* x1, int16_t* y1) {
  if (*x0 > *x1) {
    int16_t t = *x0;
    *x0 = *x1;
    *x1 = t;
  }
  if (*y0 > *y1) {
    int16_t t = *y0;
    *y0 = *y1;
    *y1 = t;
  }
}

// Reads only the counts, so it needs no RequireObjects. A kind with no objects gives 0 - 1 = -1,
// the same answer as a kind not handled here.
int16_t HighestObjectNumber(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Thing: return (int16_t)(ThingCount - 1);
    case ObjectKind::LineDef: return (int16_t)(LineDefCount - 1);
    case ObjectKind::SideDef: return (int16_t)(SideDefCount - 1);
    case ObjectKind::Vertex: return (int16_t)(VertexCount - 1);
    case ObjectKind::Segment: return (int16_t)(SegCount - 1);
    case ObjectKind::SSector: return (int16_t)(SSectorCount - 1);
    case ObjectKind::Sector: return (int16_t)(SectorCount - 1);
    default: return -1;
  }
}

// Whether linedef a bounds the corner the ray comes into before linedef b, when both leave
// the point (x, ty) upward: the one turned farther toward the west does.
static bool TurnedFartherWest(int16_t a, int16_t b, int16_t x, int16_t ty) {
  // Relies on the caller having required linedefs and vertexes. Every false answer keeps the line
  // found earlier, which is how the lower number wins a tie.
  int16_t ends[2][4];
  if (!LineDefEnds(a, &ends[0][0], &ends[0][1], &ends[0][2], &ends[0][3]) ||
      !LineDefEnds(b, &ends[1][0], &ends[1][1], &ends[1][2], &ends[1][3]))
    return false;
  // 32 bits, because the difference of two 16-bit coordinates can reach 65,535; the products below
  // then need 64 bits.
  int32_t way[2][2];
  for (int i = 0; i < 2; i++) {
    const int16_t* e = ends[i];
    // Only a line with an end at the point itself leaves it; the other end lies above.
    if (e[0] == x && e[1] == ty) {
      way[i][0] = e[2] - x;
      way[i][1] = e[3] - ty;
    } else if (e[2] == x && e[3] == ty) {
      way[i][0] = e[0] - x;
      way[i][1] = e[1] - ty;
    } else {
      // The line crosses the ray between its ends, so it forms no corner at this point and cannot
      // displace the earlier one.
      return false;
    }
  }
  // a lies counterclockwise of b (both point into the upper half): a is nearer the west.
  return (int64_t)way[1][0] * way[0][1] - (int64_t)way[1][1] * way[0][0] > 0;
}

// The sector east of the point (tx, ty): the nearest linedef crossed by the ray going east decides.
// Where the nearest lines meet at a vertex on the ray, the point lies in the corner between the
// ray's way back west and the first of them turning from there: that one decides. Other lines
// crossed at the same place (lines lying on each other) leave it to the lower-numbered one.
static int16_t SectorEastOf(int16_t tx, int16_t ty) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex});
  // One past the right bound, so a crossing at LevelMaxX itself still counts. 32 bits keep the sum
  // from wrapping when the bound is 32,767.
  int32_t best = (int32_t)LevelMaxX + 1;
  int16_t found = -1;
  bool southward = false;
  for (int16_t ld = 0; ld < LineDefCount; ld++) {
    int16_t xs, ys, xe, ye;
    if (!LineDefEnds(ld, &xs, &ys, &xe, &ye)) continue;
    // An end exactly on the ray counts as below it. With ty = 0 a line from (5, 0) to (5, 10) is
    // crossed and one from (5, 0) to (5, -10) is not, so lines that tie at a vertex on the ray all
    // leave it upward. Horizontal lines drop out too, which leaves CrossingAt a nonzero height to
    // divide by.
    if ((ys > ty) == (ye > ty)) continue;
    int16_t x = CrossingAt(xs, ys, xe, ye, ty);
    // A point lying on the line counts as crossed. The test of found comes before
    // TurnedFartherWest because x can equal the starting value of best while there is no line to
    // compare with yet.
    if (x >= tx && (x < best || (x == best && found >= 0 && TurnedFartherWest(ld, found, x, ty)))) {
      best = x;
      found = ld;
      southward = ys > ye;
    }
  }
  if (found < 0) return -1;
  // The point lies west of the line, and the first side is on the right of its direction. Going
  // south from (10, 10) to (10, 0), the right is west, so the first side faces the point; going
  // north it is the second.
  return SectorOfSideDef(southward ? LevelLineDefs[found].firstSideDef : LevelLineDefs[found].secondSideDef);
}

// Where several things, vertexes or linedefs match, the lowest number wins.
int16_t FindObjectInBox(ObjectKind kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  OrderCorners(&x0, &y0, &x1, &y1);
  switch (kind) {
    case ObjectKind::Thing:
      RequireObjects({ObjectKind::Thing});
      for (int16_t n = 0; n < ThingCount; n++)
        if (InBox(LevelThings[n].x, LevelThings[n].y, x0, y0, x1, y1)) return n;
      return -1;
    case ObjectKind::Vertex:
      RequireObjects({ObjectKind::Vertex});
      for (int16_t n = 0; n < VertexCount; n++)
        if (InBox(LevelVertexes[n].x, LevelVertexes[n].y, x0, y0, x1, y1)) return n;
      return -1;
    case ObjectKind::LineDef:
      RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
      for (int16_t n = 0; n < LineDefCount; n++)
        if (LineDefTouchesBoxInMemory(n, x0, y0, x1, y1)) return n;
      return -1;
    case ObjectKind::Sector:
      // Only the centre of the box matters for a sector; its size plays no part.
      return SectorEastOf(Middle(x0, x1), Middle(y0, y1));
    default:
      return -1;
  }
}

SelectionChain SelectionFromBox(ObjectKind kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  OrderCorners(&x0, &y0, &x1, &y1);
  SelectionChain list = nullptr;
  switch (kind) {
    case ObjectKind::Thing:
      RequireObjects({ObjectKind::Thing});
      for (int16_t n = 0; n < ThingCount; n++)
        if (InBox(LevelThings[n].x, LevelThings[n].y, x0, y0, x1, y1)) SelectObject(&list, n);
      break;
    case ObjectKind::Vertex:
      RequireObjects({ObjectKind::Vertex});
      for (int16_t n = 0; n < VertexCount; n++)
        if (InBox(LevelVertexes[n].x, LevelVertexes[n].y, x0, y0, x1, y1)) SelectObject(&list, n);
      break;
    case ObjectKind::LineDef:
      RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
      for (int16_t n = 0; n < LineDefCount; n++) {
        int16_t xs, ys, xe, ye;
        // Both ends must be inside, unlike FindObjectInBox, where touching the box is enough.
        if (LineDefEnds(n, &xs, &ys, &xe, &ye) && InBox(xs, ys, x0, y0, x1, y1) && InBox(xe, ye, x0, y0, x1, y1))
          SelectObject(&list, n);
      }
      break;
    case ObjectKind::Sector: {
      // Leaves before a block of size zero would be requested.
      if (SectorCount <= 0) break;
      // A sector stays unless some side of it lies on a linedef that is not wholly inside the box.
      bool* keep = (bool*)AllocBlock((size_t)SectorCount);
      // Linedefs can only clear these marks, so a sector that no linedef faces stays selected
      // whatever the box.
      for (int16_t s = 0; s < SectorCount; s++) keep[s] = true;
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex});
      for (int16_t n = 0; n < LineDefCount; n++) {
        int16_t xs, ys, xe, ye;
        // A linedef with a missing vertex fails this test as well and so rules out the sectors on
        // both its sides.
        if (LineDefEnds(n, &xs, &ys, &xe, &ye) && InBox(xs, ys, x0, y0, x1, y1) && InBox(xe, ye, x0, y0, x1, y1))
          continue;
        int16_t s = SectorOfSideDef(LevelLineDefs[n].firstSideDef);
        if (s >= 0) keep[s] = false;
        s = SectorOfSideDef(LevelLineDefs[n].secondSideDef);
        if (s >= 0) keep[s] = false;
      }
      for (int16_t s = 0; s < SectorCount; s++)
        if (keep[s]) SelectObject(&list, s);
      ReleaseBlock(keep);
      break;
    }
    default:
      break;
  }
  return list;
}

int16_t SectorFacingSide(int16_t lineDef, int16_t side) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex});
  int16_t xs, ys, xe, ye;
  if (!LineDefEnds(lineDef, &xs, &ys, &xe, &ye)) return -1;
  int16_t dx = (int16_t)(xe - xs), dy = (int16_t)(ye - ys);
  // Turns the direction a quarter towards the wanted side. For a line from (0, 0) to (100, 0),
  // side 1 gives dx = -100 and a ray going down, to the right of the line; side 0 keeps dx = 100
  // and the ray goes up.
  if (side == 1)
    dx = (int16_t)-dx;
  else
    dy = (int16_t)-dy;
  int16_t mx = Middle(xs, xe), my = Middle(ys, ye);

  int16_t found = -1;
  int16_t bestHit = 0, bestMid = 0;
  bool foundRuns = false;  // the found line's direction along the ray's cross axis
  // The ray follows the axis more nearly perpendicular to the line; an exact diagonal takes the
  // horizontal one.
  if (abs(dy) < abs(dx)) {
    // A vertical ray from the midpoint, up when dx > 0.
    bool up = dx > 0;
    for (int16_t n = 0; n < LineDefCount; n++) {
      if (n == lineDef) continue;
      int16_t xs2, ys2, xe2, ye2;
      if (!LineDefEnds(n, &xs2, &ys2, &xe2, &ye2)) continue;
      if ((xs2 > mx) == (xe2 > mx)) continue;
      // The axes are passed swapped, so the result is the y at which the line crosses the column
      // mx.
      int16_t yc = CrossingAt(ys2, xs2, ye2, xe2, mx);
      // Only hits strictly beyond the midpoint count, which also passes over lines lying on this
      // one.
      if (up ? yc <= my : yc >= my) continue;
      // Breaks ties where lines meet on the ray: the line whose middle lies farther back towards
      // the start is the one facing it.
      int16_t mid = (int16_t)(ys2 + (int16_t)(ye2 - ys2) / 2);
      bool better = found < 0 || (up ? yc < bestHit : yc > bestHit) ||
                    (yc == bestHit && (up ? mid < bestMid : mid > bestMid));
      if (better) {
        found = n;
        bestHit = yc;
        bestMid = mid;
        foundRuns = xs2 < xe2;
      }
    }
    if (found < 0) return -1;
    // A ray going up meets an eastward line from the south, its right, so the first side is taken;
    // for a westward line it is the second. A ray going down reverses both.
    bool second = foundRuns != (dx > 0);
    return SectorOfSideDef(second ? LevelLineDefs[found].secondSideDef : LevelLineDefs[found].firstSideDef);
  }
  // A horizontal ray from the midpoint, east when dy > 0.
  bool east = dy > 0;
  for (int16_t n = 0; n < LineDefCount; n++) {
    if (n == lineDef) continue;
    int16_t xs2, ys2, xe2, ye2;
    if (!LineDefEnds(n, &xs2, &ys2, &xe2, &ye2)) continue;
    if ((ys2 > my) == (ye2 > my)) continue;
    int16_t xc = CrossingAt(xs2, ys2, xe2, ye2, my);
    if (east ? xc <= mx : xc >= mx) continue;
    int16_t mid = (int16_t)(xs2 + (int16_t)(xe2 - xs2) / 2);
    bool better = found < 0 || (east ? xc < bestHit : xc > bestHit) ||
                  (xc == bestHit && (east ? mid < bestMid : mid > bestMid));
    if (better) {
      found = n;
      bestHit = xc;
      bestMid = mid;
      foundRuns = ys2 < ye2;
    }
  }
  if (found < 0) return -1;
  // The comparison is the opposite of the vertical case: a ray going east meets a northward line
  // from the west, which is its left, so the second side faces the start.
  bool second = foundRuns == (dy > 0);
  return SectorOfSideDef(second ? LevelLineDefs[found].secondSideDef : LevelLineDefs[found].firstSideDef);
}

// For a number out of range, or a linedef without both ends, x and y keep the caller's values, so
// set them beforehand.
void ObjectPosition(ObjectKind kind, int16_t number, int16_t* x, int16_t* y) {
  switch (kind) {
    case ObjectKind::Thing:
      RequireObjects({ObjectKind::Thing});
      if (number < 0 || number >= ThingCount) return;
      *x = LevelThings[number].x;
      *y = LevelThings[number].y;
      return;
    case ObjectKind::Vertex:
      RequireObjects({ObjectKind::Vertex});
      if (number < 0 || number >= VertexCount) return;
      *x = LevelVertexes[number].x;
      *y = LevelVertexes[number].y;
      return;
    case ObjectKind::LineDef: {
      RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
      int16_t xs, ys, xe, ye;
      if (!LineDefEnds(number, &xs, &ys, &xe, &ye)) return;
      *x = Middle(xs, xe);
      *y = Middle(ys, ye);
      return;
    }
    case ObjectKind::SideDef: {
      RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
      if (number < 0 || number >= SideDefCount) return;
      for (int16_t n = 0; n < LineDefCount; n++) {
        if (LevelLineDefs[n].firstSideDef != number && LevelLineDefs[n].secondSideDef != number) continue;
        int16_t xs, ys, xe, ye;
        // A linedef without both ends is passed over in case another one uses the same sidedef; if
        // none serves, the centre of the level stands in.
        if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
        *x = Middle(xs, xe);
        *y = Middle(ys, ye);
        return;
      }
      *x = Middle(LevelMinX, LevelMaxX);
      *y = Middle(LevelMinY, LevelMaxY);
      return;
    }
    case ObjectKind::Sector: {
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex});
      if (number < 0 || number >= SectorCount) return;
      // Averages the ends of all linedefs facing the sector, so a corner shared by two lines
      // counts twice. A square from 0 to 64 gives sumX = 256 and count = 8, hence (256 + 4) / 8 =
      // 32. The point can lie outside a sector with a hollow shape.
      int32_t sumX = 0, sumY = 0, count = 0;
      for (int16_t n = 0; n < LineDefCount; n++) {
        if (!LineDefFacesSector(n, number)) continue;
        int16_t xs, ys, xe, ye;
        if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
        sumX += xs + xe;
        sumY += ys + ye;
        count += 2;
      }
      // No usable linedef faces the sector; this branch also prevents a division by zero.
      if (count == 0) {
        *x = Middle(LevelMinX, LevelMaxX);
        *y = Middle(LevelMinY, LevelMaxY);
      } else {
        *x = (int16_t)((sumX + count / 2) / count);
        *y = (int16_t)((sumY + count / 2) / count);
      }
      return;
    }
    default:
      return;
  }
}
