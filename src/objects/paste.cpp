// Pasting a copy: first a plan that changes nothing (where everything lands,
// which vertexes it shares, which linedefs it splits, which sectors its open
// sides face, its new tags) and the checks against the format's limits; then
// the records are appended in one go, and the splits and joins follow.
#include "objects/paste.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include "base/memory.h"
#include "level/geometry.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "objects/surgery.h"
#include "platform/bytes.h"
#include "base/options.h"

namespace {

constexpr int32_t MostRecords = 32767;
// How near a vertex must be to a linedef to split it (as after a move).
constexpr int16_t SplitReach = 3;

bool InBox(int16_t x, int16_t y, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// LineDefTouchesBox for a line given by its ends (a pasted one, before it is in the level).
bool SegmentTouchesBox(int16_t xs, int16_t ys, int16_t xe, int16_t ye, int16_t x0, int16_t y0, int16_t x1,
                       int16_t y1) {
  if (InBox(xs, ys, x0, y0, x1, y1) || InBox(xe, ye, x0, y0, x1, y1)) return true;
  for (int16_t b : {y0, y1})
    if ((ys > b) != (ye > b)) {
      int16_t x = CrossingAt(xs, ys, xe, ye, b);
      if (x >= x0 && x <= x1) return true;
    }
  for (int16_t a : {x0, x1})
    if ((xs > a) != (xe > a)) {
      int16_t y = CrossingAt(ys, xs, ye, xe, a);
      if (y >= y0 && y <= y1) return true;
    }
  return false;
}

int16_t Clamp16(int32_t v) { return (int16_t)(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v); }

// Whether the boxes of two segments, the first widened by reach, meet.
bool BoxesMeet(int16_t ax0, int16_t ay0, int16_t ax1, int16_t ay1, int16_t bx0, int16_t by0, int16_t bx1,
               int16_t by1, int16_t reach) {
  auto lo = [](int16_t a, int16_t b) { return a < b ? a : b; };
  auto hi = [](int16_t a, int16_t b) { return a > b ? a : b; };
  return (int32_t)lo(ax0, ax1) - reach <= hi(bx0, bx1) && (int32_t)hi(ax0, ax1) + reach >= lo(bx0, bx1) &&
         (int32_t)lo(ay0, ay1) - reach <= hi(by0, by1) && (int32_t)hi(ay0, ay1) + reach >= lo(by0, by1);
}

// The grid's point nearest v (halves upward), as the moves round.
int32_t OnGrid(int32_t v, int16_t grid) { return (v + grid / 2) & ~(int32_t)(grid - 1); }

// For qsort over existing vertex numbers by position.
int CompareVertexPositions(const void* a, const void* b) {
  const Vertex& va = LevelVertexes[*(const int16_t*)a];
  const Vertex& vb = LevelVertexes[*(const int16_t*)b];
  if (va.x != vb.x) return va.x < vb.x ? -1 : 1;
  if (va.y != vb.y) return va.y < vb.y ? -1 : 1;
  return *(const int16_t*)a < *(const int16_t*)b ? -1 : 1;
}

// The lowest-numbered vertex among the sorted candidates at exactly (x, y), or -1.
int16_t VertexAt(const int16_t* sorted, int32_t count, int16_t x, int16_t y) {
  int32_t low = 0, high = count;
  while (low < high) {
    int32_t mid = (low + high) / 2;
    const Vertex& v = LevelVertexes[sorted[mid]];
    if (v.x < x || (v.x == x && v.y < y))
      low = mid + 1;
    else
      high = mid;
  }
  if (low < count && LevelVertexes[sorted[low]].x == x && LevelVertexes[sorted[low]].y == y) return sorted[low];
  return -1;
}

// The first place of the sorted candidates whose vertex has an x of at least x.
int32_t FirstVertexFromX(const int16_t* sorted, int32_t count, int32_t x) {
  int32_t low = 0, high = count;
  while (low < high) {
    int32_t mid = (low + high) / 2;
    if (LevelVertexes[sorted[mid]].x < x)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

bool IsNoTexture(const char field[8]) { return field[0] == '-' && field[1] == 0; }

// A sidedef of a linedef that has become two-sided: its middle texture moves to the upper and
// lower textures that have none, and the middle becomes "-".
void OpenSideDef(SideDef* s) {
  if (IsNoTexture(s->normalTexture)) return;
  if (IsNoTexture(s->upperTexture)) memcpy(s->upperTexture, s->normalTexture, 8);
  if (IsNoTexture(s->lowerTexture)) memcpy(s->lowerTexture, s->normalTexture, 8);
  SetNameField(s->normalTexture, "-");
}

// Grows a level array by count records at its end (resident first; out of its global while it moves).
template <typename T>
void GrowLevelArray(ObjectKind kind, T*& array, int16_t* arrayCount, int32_t count) {
  if (count <= 0) return;
  RequireObjects({kind});
  T* block = array;
  array = nullptr;
  size_t size = ((size_t)*arrayCount + (size_t)count) * sizeof(T);
  block = block != nullptr ? (T*)ReallocHugeBlock(block, size) : (T*)AllocHugeBlock(size);
  array = block;
}

// The working state of one paste.
struct Plan {
  const ObjectCopy* copy;
  int32_t dx, dy;
  int16_t oldThings, oldLines, oldSides, oldVertexes, oldSectors;
  int16_t* vertexNumber;  // copy vertex -> level vertex (existing, or new from oldVertexes on)
  uint8_t* vertexShared;  // copy vertex lands on an existing vertex or linedef
  int16_t* sideNumber;    // copy sidedef -> level sidedef, -1 when dropped
  int16_t* sideSector;    // copy sidedef -> level sector
  int16_t* tagFrom;       // tag renumbering: copy tag -> new tag, for tagCount pairs
  int16_t* tagTo;
  int32_t tagCount;
  int16_t newVertexes, newSides;
  int32_t splits;         // a bound on the linedefs the splits add
  int16_t boxX0, boxY0, boxX1, boxY1;  // where the copy lands
  int32_t nearCount;      // existing vertexes in reach of the box (the sorted list's length)
  uint8_t* nearSplits;    // per sorted vertex: it lies on a pasted linedef
  int16_t* nearLines;     // the existing linedefs in reach of the box, in number order
  int32_t nearLineCount;
};

int16_t PastedX(const Plan& p, int16_t v) { return (int16_t)(p.copy->vertexes[v].x + p.dx); }
int16_t PastedY(const Plan& p, int16_t v) { return (int16_t)(p.copy->vertexes[v].y + p.dy); }

// The sector of the old level beside the middle of a pasted linedef, on its right (first side)
// or its left; -1 outside every sector.
int16_t SectorBeside(const Plan& p, const LineDef& l, bool firstSide) {
  double xs = PastedX(p, l.startVertex), ys = PastedY(p, l.startVertex);
  double xe = PastedX(p, l.endVertex), ye = PastedY(p, l.endVertex);
  double length = hypot(xe - xs, ye - ys);
  if (length < 1) return -1;
  // The right-hand normal of the line from start to end, 4 units long.
  double nx = (ye - ys) / length * 4, ny = -(xe - xs) / length * 4;
  if (!firstSide) {
    nx = -nx;
    ny = -ny;
  }
  int16_t px = Clamp16(lround((xs + xe) / 2 + nx)), py = Clamp16(lround((ys + ye) / 2 + ny));
  return FindObjectInBox(ObjectKind::Sector, px, py, px, py);
}

// Fills in the plan; a refusal when the paste cannot be made.
PasteRefusal MakePlan(Plan& p, int16_t x, int16_t y, int16_t grid, bool keepTags, int16_t* sortedVertexes,
                      uint8_t* usedTags) {
  const ObjectCopy* c = p.copy;
  int16_t minX, minY, maxX, maxY;
  if (!ObjectCopyBox(c, &minX, &minY, &maxX, &maxY)) return PasteRefusal::Empty;
  int32_t cx = ((int32_t)minX + maxX) / 2, cy = ((int32_t)minY + maxY) / 2;
  if (grid > 0) {
    p.dx = OnGrid(x, grid) - OnGrid(cx, grid);
    p.dy = OnGrid(y, grid) - OnGrid(cy, grid);
  } else {
    p.dx = x - cx;
    p.dy = y - cy;
  }
  if (minX + p.dx < INT16_MIN || maxX + p.dx > INT16_MAX || minY + p.dy < INT16_MIN || maxY + p.dy > INT16_MAX)
    return PasteRefusal::OutsideMap;
  p.boxX0 = (int16_t)(minX + p.dx);
  p.boxX1 = (int16_t)(maxX + p.dx);
  p.boxY0 = (int16_t)(minY + p.dy);
  p.boxY1 = (int16_t)(maxY + p.dy);

  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  // The existing vertexes in reach of the pasted box, sorted by position.
  int32_t near = 0;
  for (int16_t v = 0; v < VertexCount; v++)
    if ((int32_t)LevelVertexes[v].x >= p.boxX0 - SplitReach && LevelVertexes[v].x <= p.boxX1 + SplitReach &&
        (int32_t)LevelVertexes[v].y >= p.boxY0 - SplitReach && LevelVertexes[v].y <= p.boxY1 + SplitReach)
      sortedVertexes[near++] = v;
  qsort(sortedVertexes, (size_t)near, sizeof(int16_t), CompareVertexPositions);
  p.nearCount = near;
  p.newVertexes = 0;
  for (int16_t v = 0; v < c->vertexCount; v++) {
    int16_t at = VertexAt(sortedVertexes, near, PastedX(p, v), PastedY(p, v));
    p.vertexShared[v] = at >= 0;
    p.vertexNumber[v] = at >= 0 ? at : (int16_t)(VertexCount + p.newVertexes++);
  }
  // The splits: new vertexes on existing linedefs, existing vertexes on pasted linedefs.
  p.splits = 0;
  p.nearLineCount = 0;
  for (int16_t i = 0; i < LineDefCount; i++) {
    int16_t xs, ys, xe, ye;
    const LineDef& l = LevelLineDefs[i];
    if (l.startVertex < 0 || l.startVertex >= VertexCount || l.endVertex < 0 || l.endVertex >= VertexCount)
      continue;
    xs = LevelVertexes[l.startVertex].x;
    ys = LevelVertexes[l.startVertex].y;
    xe = LevelVertexes[l.endVertex].x;
    ye = LevelVertexes[l.endVertex].y;
    if (!BoxesMeet(xs, ys, xe, ye, p.boxX0, p.boxY0, p.boxX1, p.boxY1, SplitReach)) continue;
    p.nearLines[p.nearLineCount++] = i;
    for (int16_t v = 0; v < c->vertexCount; v++) {
      if (p.vertexShared[v] && p.vertexNumber[v] < VertexCount) {
        continue;  // an existing vertex splits nothing new
      }
      int16_t vx = PastedX(p, v), vy = PastedY(p, v);
      if (!BoxesMeet(xs, ys, xe, ye, vx, vy, vx, vy, SplitReach)) continue;
      if (SegmentTouchesBox(xs, ys, xe, ye, Clamp16(vx - SplitReach), Clamp16(vy - SplitReach),
                            Clamp16(vx + SplitReach), Clamp16(vy + SplitReach))) {
        p.vertexShared[v] = 2;
        p.splits++;
      }
    }
  }
  for (int16_t i = 0; i < c->lineDefCount; i++) {
    const LineDef& l = c->lineDefs[i];
    int16_t xs = PastedX(p, l.startVertex), ys = PastedY(p, l.startVertex);
    int16_t xe = PastedX(p, l.endVertex), ye = PastedY(p, l.endVertex);
    // Only the vertexes within reach of the line's x range (the list is sorted by x first).
    int32_t fromX = (xs < xe ? xs : xe) - SplitReach, toX = (xs > xe ? xs : xe) + SplitReach;
    for (int32_t k = FirstVertexFromX(sortedVertexes, near, fromX); k < near; k++) {
      int16_t e = sortedVertexes[k];
      int16_t vx = LevelVertexes[e].x, vy = LevelVertexes[e].y;
      if (vx > toX) break;
      if (e == p.vertexNumber[l.startVertex] || e == p.vertexNumber[l.endVertex]) continue;
      if (!BoxesMeet(xs, ys, xe, ye, vx, vy, vx, vy, SplitReach)) continue;
      if (SegmentTouchesBox(xs, ys, xe, ye, Clamp16(vx - SplitReach), Clamp16(vy - SplitReach),
                            Clamp16(vx + SplitReach), Clamp16(vy + SplitReach))) {
        p.nearSplits[k] = 1;
        p.splits++;
      }
    }
  }
  // The sidedefs: the sectors of the copy are appended; an open side faces the sector it lands in.
  p.newSides = 0;
  for (int16_t s = 0; s < c->sideDefCount; s++) p.sideSector[s] = -2;
  for (int16_t i = 0; i < c->lineDefCount; i++) {
    const LineDef& l = c->lineDefs[i];
    for (int side = 0; side < 2; side++) {
      int16_t sd = side == 0 ? l.firstSideDef : l.secondSideDef;
      if (sd < 0 || p.sideSector[sd] != -2) continue;
      int16_t sector = c->sideDefs[sd].sector;
      p.sideSector[sd] = sector == OutsideSector ? SectorBeside(p, l, side == 0) : (int16_t)(SectorCount + sector);
    }
  }
  for (int16_t s = 0; s < c->sideDefCount; s++) {
    // A sidedef no linedef uses still goes with its sector.
    if (p.sideSector[s] == -2) {
      int16_t sector = c->sideDefs[s].sector;
      p.sideSector[s] = sector == OutsideSector ? -1 : (int16_t)(SectorCount + sector);
    }
    p.sideNumber[s] = p.sideSector[s] >= 0 ? (int16_t)(SideDefCount + p.newSides++) : -1;
  }
  RequireObjects({ObjectKind::LineDef, ObjectKind::Sector});
  if ((int32_t)ThingCount + c->thingCount > MostRecords || (int32_t)VertexCount + p.newVertexes > MostRecords ||
      (int32_t)LineDefCount + c->lineDefCount + p.splits > MostRecords ||
      (int32_t)SideDefCount + p.newSides + 2 * p.splits > MostRecords ||
      (int32_t)SectorCount + c->sectorCount > MostRecords)
    return PasteRefusal::TooMany;

  // The tags: each tag of the copy to the lowest unused one, in the order of the tags.
  p.tagCount = 0;
  if (!keepTags) {
    for (int16_t i = 0; i < LineDefCount; i++)
      if (LevelLineDefs[i].sectorTag > 0) usedTags[LevelLineDefs[i].sectorTag] = 1;
    for (int16_t i = 0; i < SectorCount; i++)
      if (LevelSectors[i].lineDefTag > 0) usedTags[LevelSectors[i].lineDefTag] = 1;
    auto note = [&p](int16_t tag) {
      if (tag <= 0) return;
      for (int32_t k = 0; k < p.tagCount; k++)
        if (p.tagFrom[k] == tag) return;
      p.tagFrom[p.tagCount++] = tag;
    };
    for (int16_t i = 0; i < c->lineDefCount; i++) note(c->lineDefs[i].sectorTag);
    for (int16_t i = 0; i < c->sectorCount; i++) note(c->sectors[i].lineDefTag);
    // Sorted, so that the new tags keep the order of the old ones.
    qsort(p.tagFrom, (size_t)p.tagCount, sizeof(int16_t), [](const void* a, const void* b) {
      return (int)*(const int16_t*)a - (int)*(const int16_t*)b;
    });
    int32_t next = 1;
    for (int32_t k = 0; k < p.tagCount; k++) {
      while (next <= INT16_MAX && usedTags[next]) next++;
      if (next > INT16_MAX) return PasteRefusal::NoFreeTags;
      p.tagTo[k] = (int16_t)next++;
    }
  }
  return PasteRefusal::None;
}

int16_t NewTag(const Plan& p, int16_t tag) {
  for (int32_t k = 0; k < p.tagCount; k++)
    if (p.tagFrom[k] == tag) return p.tagTo[k];
  return tag;
}

// Appends the copy's records as the plan says.
void AppendRecords(const Plan& p) {
  const ObjectCopy* c = p.copy;
  GrowLevelArray(ObjectKind::Thing, LevelThings, &ThingCount, c->thingCount);
  GrowLevelArray(ObjectKind::Vertex, LevelVertexes, &VertexCount, p.newVertexes);
  GrowLevelArray(ObjectKind::Sector, LevelSectors, &SectorCount, c->sectorCount);
  GrowLevelArray(ObjectKind::SideDef, LevelSideDefs, &SideDefCount, p.newSides);
  GrowLevelArray(ObjectKind::LineDef, LevelLineDefs, &LineDefCount, c->lineDefCount);
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
  for (int16_t i = 0; i < c->thingCount; i++) {
    Thing t = c->things[i];
    t.x = (int16_t)(t.x + p.dx);
    t.y = (int16_t)(t.y + p.dy);
    LevelThings[ThingCount++] = t;
  }
  for (int16_t v = 0; v < c->vertexCount; v++) {
    if (p.vertexNumber[v] < p.oldVertexes) continue;
    Vertex n = {PastedX(p, v), PastedY(p, v)};
    LevelVertexes[VertexCount++] = n;
  }
  for (int16_t i = 0; i < c->sectorCount; i++) {
    Sector s = c->sectors[i];
    s.lineDefTag = NewTag(p, s.lineDefTag);
    LevelSectors[SectorCount++] = s;
  }
  for (int16_t i = 0; i < c->sideDefCount; i++) {
    if (p.sideNumber[i] < 0) continue;
    SideDef s = c->sideDefs[i];
    s.sector = p.sideSector[i];
    LevelSideDefs[SideDefCount++] = s;
  }
  for (int16_t i = 0; i < c->lineDefCount; i++) {
    LineDef l = c->lineDefs[i];
    bool twoSided = l.firstSideDef >= 0 && l.secondSideDef >= 0;
    // The side that may be dropped, for the textures the wall left behind takes.
    const SideDef* gone = nullptr;
    if (l.firstSideDef >= 0 && p.sideNumber[l.firstSideDef] < 0) gone = &c->sideDefs[l.firstSideDef];
    if (l.secondSideDef >= 0 && p.sideNumber[l.secondSideDef] < 0) gone = &c->sideDefs[l.secondSideDef];
    l.startVertex = p.vertexNumber[l.startVertex];
    l.endVertex = p.vertexNumber[l.endVertex];
    l.firstSideDef = l.firstSideDef >= 0 ? p.sideNumber[l.firstSideDef] : -1;
    l.secondSideDef = l.secondSideDef >= 0 ? p.sideNumber[l.secondSideDef] : -1;
    l.sectorTag = NewTag(p, l.sectorTag);
    // A side dropped outside the map: the line keeps its other side as its first one and
    // becomes a wall.
    if (l.firstSideDef < 0 && l.secondSideDef >= 0) {
      int16_t t = l.startVertex;
      l.startVertex = l.endVertex;
      l.endVertex = t;
      l.firstSideDef = l.secondSideDef;
      l.secondSideDef = -1;
    }
    if (twoSided && l.secondSideDef < 0 && l.firstSideDef >= 0) {
      l.flags = (int16_t)((l.flags & ~4) | 1);
      GiveWallTexture(&LevelSideDefs[l.firstSideDef], gone);
    }
    LevelLineDefs[LineDefCount++] = l;
  }
  for (int16_t v = 0; v < c->vertexCount; v++) {
    int16_t px = PastedX(p, v), py = PastedY(p, v);
    if (px < LevelMinX) LevelMinX = px;
    if (px > LevelMaxX) LevelMaxX = px;
    if (py < LevelMinY) LevelMinY = py;
    if (py > LevelMaxY) LevelMaxY = py;
  }
  LevelModified = true;
  if (c->vertexCount > 0 || p.newSides > 0) GeometryModified = true;
}

// Marks of the linedefs while the splits and joins run (one byte a linedef).
constexpr uint8_t Pasted = 1, Kept = 2;

// Splits linedef i at vertex v; the new piece carries the linedef's mark and its sidedefs the
// marks of the sidedefs they copy.
void SplitMarked(int16_t i, int16_t v, uint8_t* lineMarks, uint8_t* sideOuter) {
  int16_t before = LineDefCount;
  if (!SplitLineDefAt(i, v) || LineDefCount == before) return;
  int16_t piece = (int16_t)(LineDefCount - 1);
  lineMarks[piece] = lineMarks[i];
  RequireObjects({ObjectKind::LineDef});
  const LineDef &from = LevelLineDefs[i], &to = LevelLineDefs[piece];
  if (from.firstSideDef >= 0 && to.firstSideDef >= 0) sideOuter[to.firstSideDef] = sideOuter[from.firstSideDef];
  if (from.secondSideDef >= 0 && to.secondSideDef >= 0) sideOuter[to.secondSideDef] = sideOuter[from.secondSideDef];
}

// Whether vertex v of the level lies on linedef i (within reach), the linedef not ending at it.
bool SplitsLine(int16_t i, int16_t v) {
  const LineDef& l = LevelLineDefs[i];
  if (l.startVertex == v || l.endVertex == v || l.startVertex < 0 || l.endVertex < 0 ||
      l.startVertex >= VertexCount || l.endVertex >= VertexCount)
    return false;
  const Vertex &a = LevelVertexes[l.startVertex], &b = LevelVertexes[l.endVertex];
  int16_t vx = LevelVertexes[v].x, vy = LevelVertexes[v].y;
  if (!BoxesMeet(a.x, a.y, b.x, b.y, vx, vy, vx, vy, SplitReach)) return false;
  return LineDefTouchesBoxInMemory(i, Clamp16(vx - SplitReach), Clamp16(vy - SplitReach), Clamp16(vx + SplitReach),
                                   Clamp16(vy + SplitReach));
}

// Splits existing linedefs at the new vertexes on them, and pasted linedefs at existing vertexes
// on them; the new pieces carry the marks of the linedef they come from. Only the vertexes the
// plan found on a linedef are tried, against the existing linedefs in reach of the pasted box
// and the pieces the splits add; never more splits are made than the plan has room for.
void MakeSplits(const Plan& p, uint8_t* lineMarks, uint8_t* sideOuter, const int16_t* sortedVertexes,
                int32_t nearCount) {
  int16_t firstPiece = LineDefCount;
  int32_t room = p.splits;
  auto split = [&](int16_t i, int16_t v) {
    if (room <= 0 || !SplitsLine(i, v)) return;
    room--;
    SplitMarked(i, v, lineMarks, sideOuter);
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  };
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  for (int16_t c = 0; c < p.copy->vertexCount; c++) {
    int16_t v = p.vertexNumber[c];
    if (v < p.oldVertexes || p.vertexShared[c] != 2) continue;
    for (int32_t k = 0; k < p.nearLineCount; k++) split(p.nearLines[k], v);
    for (int16_t i = firstPiece; i < LineDefCount; i++)
      if (!(lineMarks[i] & Pasted)) split(i, v);
  }
  for (int32_t k = 0; k < nearCount; k++) {
    if (!p.nearSplits[k]) continue;
    for (int16_t i = p.oldLines; i < LineDefCount; i++)
      if (lineMarks[i] & Pasted) split(i, sortedVertexes[k]);
  }
}

// Takes sidedef n out of the marks of the sidedefs, as its removal takes it out of the array.
void DropSideMark(uint8_t* sideOuter, int16_t n) {
  memmove(sideOuter + n, sideOuter + n + 1, (size_t)(SideDefCount - n));
}

// Joins every pasted linedef that lies on an existing one: the existing one takes the pasted
// sidedefs on its free sides, and a pasted open side (one that faced a sector left out of the
// copy) gives way to the side the existing one has there. A pasted side that meets a side of the
// existing one, and is not open, leaves both linedefs as they are. The pasted one goes; the
// existing one is kept with the mark Kept.
void MakeJoins(uint8_t* lineMarks, uint8_t* sideOuter, const uint8_t* vertexOnOld) {
  // The existing linedefs that may lie on a pasted one: both their ends are ends of pasted ones.
  uint8_t* atPasted = (uint8_t*)AllocHugeBlock((size_t)VertexCount + 1);
  int16_t* candidates = (int16_t*)AllocHugeBlock(((size_t)LineDefCount + 1) * 2);
  RequireObjects({ObjectKind::LineDef});
  auto ends = [](const LineDef& l) {
    return l.startVertex >= 0 && l.endVertex >= 0 && l.startVertex < VertexCount && l.endVertex < VertexCount;
  };
  for (int16_t i = 0; i < LineDefCount; i++)
    if ((lineMarks[i] & Pasted) && ends(LevelLineDefs[i])) {
      atPasted[LevelLineDefs[i].startVertex] = 1;
      atPasted[LevelLineDefs[i].endVertex] = 1;
    }
  int32_t candidateCount = 0;
  for (int16_t j = 0; j < LineDefCount; j++)
    if (!(lineMarks[j] & Pasted) && ends(LevelLineDefs[j]) && atPasted[LevelLineDefs[j].startVertex] &&
        atPasted[LevelLineDefs[j].endVertex])
      candidates[candidateCount++] = j;
  ReleaseHugeBlock(atPasted);
  for (int16_t i = (int16_t)(LineDefCount - 1); i >= 0 && candidateCount > 0; i--) {
    if (!(lineMarks[i] & Pasted)) continue;
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    LineDef pl = LevelLineDefs[i];
    if (pl.startVertex < 0 || pl.endVertex < 0 || !vertexOnOld[pl.startVertex] || !vertexOnOld[pl.endVertex])
      continue;
    for (int32_t k = 0; k < candidateCount; k++) {
      int16_t j = candidates[k];
      LineDef& el = LevelLineDefs[j];
      bool same = el.startVertex == pl.startVertex && el.endVertex == pl.endVertex;
      bool reversed = el.startVertex == pl.endVertex && el.endVertex == pl.startVertex;
      if (!same && !reversed) continue;
      int16_t* toFirst = reversed ? &el.secondSideDef : &el.firstSideDef;
      int16_t* toSecond = reversed ? &el.firstSideDef : &el.secondSideDef;
      auto blocked = [&](int16_t side, const int16_t* to) { return side >= 0 && *to >= 0 && !sideOuter[side]; };
      if (blocked(pl.firstSideDef, toFirst) || blocked(pl.secondSideDef, toSecond)) continue;
      if (pl.firstSideDef >= 0 && *toFirst < 0) {
        *toFirst = pl.firstSideDef;
        LevelLineDefs[i].firstSideDef = -1;
      }
      if (pl.secondSideDef >= 0 && *toSecond < 0) {
        *toSecond = pl.secondSideDef;
        LevelLineDefs[i].secondSideDef = -1;
      }
      // A line of no action of its own takes the pasted one's, facing as the pasted one did (a
      // door's front stays where the player opens it from).
      if (el.type == 0 && el.sectorTag == 0 && (pl.type != 0 || pl.sectorTag != 0)) {
        el.type = pl.type;
        el.sectorTag = pl.sectorTag;
        if (reversed) {
          std::swap(el.startVertex, el.endVertex);
          std::swap(el.firstSideDef, el.secondSideDef);
        }
      }
      if (el.firstSideDef >= 0 && el.secondSideDef >= 0) {
        if (!(el.flags & 4)) el.flags = 4;
        if (el.firstSideDef < SideDefCount) OpenSideDef(&LevelSideDefs[el.firstSideDef]);
        if (el.secondSideDef < SideDefCount) OpenSideDef(&LevelSideDefs[el.secondSideDef]);
      }
      lineMarks[j] |= Kept;
      // The open sides that gave way go with the pasted linedef.
      int16_t first = LevelLineDefs[i].firstSideDef, second = LevelLineDefs[i].secondSideDef;
      RemoveObject(ObjectKind::LineDef, i);
      memmove(lineMarks + i, lineMarks + i + 1, (size_t)(LineDefCount - i));
      for (int32_t m = 0; m < candidateCount; m++)
        if (candidates[m] > i) candidates[m]--;
      if (first >= 0) {
        DropSideMark(sideOuter, first);
        if (second > first) second--;
      }
      if (second >= 0) DropSideMark(sideOuter, second);
      break;
    }
  }
  ReleaseHugeBlock(candidates);
}

}  // namespace

PasteRefusal PasteObjects(const ObjectCopy* copy, int16_t x, int16_t y, int16_t grid, bool keepTags, ObjectKind kind,
                          SelectionChain* pasted) {
  if (pasted != nullptr) ClearSelection(pasted);
  if (ObjectCopyIsEmpty(copy)) return PasteRefusal::Empty;
  Plan p;
  memset(&p, 0, sizeof p);
  p.copy = copy;
  p.oldThings = ThingCount;
  p.oldLines = LineDefCount;
  p.oldSides = SideDefCount;
  p.oldVertexes = VertexCount;
  p.oldSectors = SectorCount;
  // Every block the paste needs, before the arrays are looked at.
  int32_t copyVertexes = copy->vertexCount > 0 ? copy->vertexCount : 1;
  int32_t copySides = copy->sideDefCount > 0 ? copy->sideDefCount : 1;
  int32_t copyTags = copy->lineDefCount + copy->sectorCount + 1;
  p.vertexNumber = (int16_t*)AllocHugeBlock((size_t)copyVertexes * 2);
  p.vertexShared = (uint8_t*)AllocHugeBlock((size_t)copyVertexes);
  p.sideNumber = (int16_t*)AllocHugeBlock((size_t)copySides * 2);
  p.sideSector = (int16_t*)AllocHugeBlock((size_t)copySides * 2);
  p.tagFrom = (int16_t*)AllocHugeBlock((size_t)copyTags * 2);
  p.tagTo = (int16_t*)AllocHugeBlock((size_t)copyTags * 2);
  int16_t* sortedVertexes = (int16_t*)AllocHugeBlock(((size_t)VertexCount + 1) * 2);
  p.nearLines = (int16_t*)AllocHugeBlock(((size_t)LineDefCount + 1) * 2);
  p.nearSplits = (uint8_t*)AllocHugeBlock((size_t)VertexCount + 1);
  uint8_t* usedTags = keepTags ? nullptr : (uint8_t*)AllocHugeBlock(32768);
  PasteRefusal refusal = MakePlan(p, x, y, grid, keepTags, sortedVertexes, usedTags);
  ReleaseHugeBlock(usedTags);
  if (refusal == PasteRefusal::None) {
    int32_t lineRoom = (int32_t)LineDefCount + copy->lineDefCount + p.splits + 1;
    uint8_t* lineMarks = (uint8_t*)AllocHugeBlock((size_t)lineRoom);
    uint8_t* vertexOnOld = (uint8_t*)AllocHugeBlock((size_t)VertexCount + p.newVertexes + 1);
    uint8_t* sideOuter = (uint8_t*)AllocHugeBlock((size_t)SideDefCount + p.newSides + 2 * (size_t)p.splits + 1);
    AppendRecords(p);
    for (int16_t i = p.oldLines; i < LineDefCount; i++) lineMarks[i] = Pasted;
    for (int16_t k = 0; k < copy->sideDefCount; k++)
      if (p.sideNumber[k] >= 0 && copy->sideDefs[k].sector == OutsideSector) sideOuter[p.sideNumber[k]] = 1;
    if (p.splits > 0) MakeSplits(p, lineMarks, sideOuter, sortedVertexes, p.nearCount);
    // The vertexes a pasted linedef must end on both to lie on an existing one.
    for (int16_t v = 0; v < p.oldVertexes; v++) vertexOnOld[v] = 1;
    for (int16_t v = 0; v < copy->vertexCount; v++)
      if (p.vertexShared[v]) vertexOnOld[p.vertexNumber[v]] = 1;
    MakeJoins(lineMarks, sideOuter, vertexOnOld);
    if (pasted != nullptr) {
      if (kind == ObjectKind::Thing)
        for (int16_t i = p.oldThings; i < ThingCount; i++) SelectObject(pasted, i);
      else if (kind == ObjectKind::Vertex)
        for (int16_t v = 0; v < copy->vertexCount; v++) {
          if (!SelectionContains(*pasted, p.vertexNumber[v])) SelectObject(pasted, p.vertexNumber[v]);
        }
      else if (kind == ObjectKind::LineDef)
        for (int16_t i = 0; i < LineDefCount; i++) {
          if (lineMarks[i]) SelectObject(pasted, i);
        }
      else if (kind == ObjectKind::Sector)
        for (int16_t i = p.oldSectors; i < SectorCount; i++) SelectObject(pasted, i);
    }
    ReleaseHugeBlock(lineMarks);
    ReleaseHugeBlock(vertexOnOld);
    ReleaseHugeBlock(sideOuter);
  }
  ReleaseHugeBlock(sortedVertexes);
  ReleaseHugeBlock(p.nearLines);
  ReleaseHugeBlock(p.nearSplits);
  ReleaseHugeBlock(p.vertexNumber);
  ReleaseHugeBlock(p.vertexShared);
  ReleaseHugeBlock(p.sideNumber);
  ReleaseHugeBlock(p.sideSector);
  ReleaseHugeBlock(p.tagFrom);
  ReleaseHugeBlock(p.tagTo);
  return refusal;
}
