// The choice of the partition line and the crossing point of two segs.
//
// ChooseNodeLine compares every seg of a list with every other. The segs'
// end points are first copied into flat arrays so that the inner loop reads
// memory in order and can run on several segs at once; it counts a block of
// segs at a time and stops a candidate at the end of the first block after
// which its cost is sure to exceed the best so far: the larger side already
// counted, or half of all the segs and splits, plus the splits found. In long
// lists a candidate parallel to an axis is first measured in sorted arrays of
// the segs' starts: when the larger side by the segs' starts alone exceeds
// the best cost, splits can only add to it. With a splitfactor of 0 or more
// a candidate is thus only dropped when its full cost would exceed the best,
// and the choice is exactly that of counting one seg at a time
// (ChooseNodeLineStepwise, which is used as it stands for a negative
// splitfactor).
//
// In long lists the candidates are examined on several threads, and each is
// counted over the segs gathered in groups of neighbours: a group whose
// bounding box lies wholly on one side of the candidate's line is counted in
// one step. A diagonal candidate is first held against grids of the segs'
// starts, which bound its sides from below in a few operations a row of
// cells. None of this changes the choice: of the candidates of least cost the
// earliest in the list still wins.
//
// A seg split at a crossing point that was truncated to whole units can keep
// a piece that lies a fraction of a unit across the partition line, on the
// side it was not sorted to. In the list of that side the partition seg then
// has segs on both of its sides and would be chosen again (E1M2 of Freedoom
// has such a case). The choice is then made again without that seg, so that
// no line is picked twice in a row.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "level/level.h"
#include "level/nodes.h"
#include "level/nodes_side.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/fatal.h"
#include "platform/workers.h"

// A double truncated toward zero and stored in 16 bits.
static int16_t TruncateToInt16(double v) {
  if (v >= 2147483647.0) v = 2147483647.0;
  if (v <= -2147483648.0) v = -2147483648.0;
  return (int16_t)(int32_t)v;
}

static bool Within7(int16_t x, int16_t y, int16_t vx, int16_t vy) {
  return std::abs((int32_t)x - vx) <= 7 && std::abs((int32_t)y - vy) <= 7;
}

// CrossingPoint on end points: seg A from (ax, ay) to (aex, aey), seg B from (bx, by) to (bex, bey).
static int16_t CrossingOfLines(int16_t ax, int16_t ay, int16_t aex, int16_t aey, int16_t bx, int16_t by,
                               int16_t bex, int16_t bey, int16_t* outX, int16_t* outY) {
  double x1 = ax, y1 = ay, dx1 = (int16_t)(aex - ax), dy1 = (int16_t)(aey - ay);
  double x2 = bx, y2 = by, dx2 = (int16_t)(bex - bx), dy2 = (int16_t)(bey - by);
  double det = dy1 * dx2 - dx1 * dy2;
  if (det == 0.0) return 0;
  double c1 = y1 * dx1 - x1 * dy1;
  double c2 = y2 * dx2 - x2 * dy2;
  int16_t x = TruncateToInt16((dx1 * c2 - dx2 * c1) / det);
  int16_t y = TruncateToInt16((dy1 * c2 - dy2 * c1) / det);
  *outX = x;
  *outY = y;
  if (Within7(x, y, ax, ay) || Within7(x, y, aex, aey) || Within7(x, y, bx, by) || Within7(x, y, bex, bey))
    return 0;
  return 1;
}

int16_t CrossingPoint(const Segment* a, const Segment* b, int16_t* x, int16_t* y) {
  const Vertex& as = LevelVertexes[a->startVertex];
  const Vertex& ae = LevelVertexes[a->endVertex];
  const Vertex& bs = LevelVertexes[b->startVertex];
  const Vertex& be = LevelVertexes[b->endVertex];
  return CrossingOfLines(as.x, as.y, ae.x, ae.y, bs.x, bs.y, be.x, be.y, x, y);
}

// Which way a seg runs: bit 0 set when its x grows, bit 1 when its y grows.
static int32_t DirectionCode(int16_t dx, int16_t dy) { return (dx > 0 ? 1 : 0) | (dy > 0 ? 2 : 0); }

static void PickedTwiceCheck(Segment* chosen) {
  if (chosen != nullptr && chosen == LastNodeLine) AbortWithError("nodeline picked twice (this is a BUG!)");
  LastNodeLine = chosen;
}

// The stepwise choice among the segs of the list other than excluded.
static Segment* ChooseStepwise(Segment* list, const Segment* excluded) {
  int32_t best = 32767;
  Segment* chosen = nullptr;
  for (Segment* a = list; a != nullptr; a = a->next) {
    const Vertex& as = LevelVertexes[a->startVertex];
    const Vertex& ae = LevelVertexes[a->endVertex];
    int16_t x0 = as.x, y0 = as.y;
    int16_t dx = (int16_t)(ae.x - x0), dy = (int16_t)(ae.y - y0);
    int32_t splits = (dx != 0 && dy != 0) ? 1 : 0;
    int32_t right = 0, left = 0;
    bool stopped = false;
    for (Segment* b = list; b != nullptr; b = b->next) {
      if (b == a) {
        right++;
        continue;
      }
      const Vertex& bs = LevelVertexes[b->startVertex];
      const Vertex& be = LevelVertexes[b->endVertex];
      int32_t p1 = (int32_t)dy * (int16_t)(bs.x - x0), p2 = (int32_t)dx * (int16_t)(bs.y - y0);
      int32_t q1 = (int32_t)dy * (int16_t)(be.x - x0), q2 = (int32_t)dx * (int16_t)(be.y - y0);
      int16_t cx, cy;
      if (p1 != p2 && q1 != q2 && (p1 > p2) != (q1 > q2) && CrossingPoint(a, b, &cx, &cy)) {
        splits++;
        right++;
        left++;
      } else if (SegGoesRight((int64_t)p1 - p2, (int64_t)q1 - q2, RunsSameWay(bs.x, bs.y, be.x, be.y, dx, dy))) {
        right++;
      } else {
        left++;
      }
      int32_t side = right > left ? right : left;
      if (side + (int32_t)splitfactor * splits > best) {
        stopped = true;
        break;
      }
    }
    if (stopped) continue;
    int32_t cost = (right > left ? right : left) + (int32_t)splitfactor * splits;
    if (right > 0 && left > 0 && cost < best && a != excluded) {
      best = cost;
      chosen = a;
    }
  }
  return chosen;
}

Segment* ChooseNodeLineStepwise(Segment* list) {
  Segment* chosen = ChooseStepwise(list, nullptr);
  if (chosen != nullptr && chosen == LastNodeLine) chosen = ChooseStepwise(list, LastNodeLine);
  PickedTwiceCheck(chosen);
  return chosen;
}

// The end points of the list being examined, one entry per seg in list order.
static int32_t* ScratchStartX;
static int32_t* ScratchStartY;
static int32_t* ScratchEndX;
static int32_t* ScratchEndY;
static int32_t* ScratchCode;
static Segment** ScratchSegs;
static int32_t ScratchRoom;
static uint64_t* SortedStartX;  // the sort key above the seg's number
static uint64_t* SortedStartY;
static uint64_t* SortedTemp;
static int32_t SortedRoom;

// Grows a scratch array to count entries; false, the array as it was, when memory is short.
template <typename T>
static bool GrowScratch(T*& array, size_t count) {
  T* grown = (T*)ReallocHugeBlockOrNull(array, count * sizeof(T));
  if (grown == nullptr) return false;
  array = grown;
  return true;
}

// Room for count segs in the scratch arrays; when memory is short all scratch space is given back
// and the choice is made seg by seg, which needs none.
static bool MakeScratchRoom(int32_t count) {
  if (count <= ScratchRoom) return true;
  int32_t room = ScratchRoom > 0 ? ScratchRoom : 1024;
  while (room < count) room *= 2;
  const size_t n = (size_t)room;
  if (!GrowScratch(ScratchStartX, n) || !GrowScratch(ScratchStartY, n) || !GrowScratch(ScratchEndX, n) ||
      !GrowScratch(ScratchEndY, n) || !GrowScratch(ScratchCode, n) || !GrowScratch(ScratchSegs, n)) {
    ReleaseNodeChoiceScratch();
    return false;
  }
  ScratchRoom = room;
  return true;
}

static void ReleaseNearGroups();
static void ReleaseGrid();

void ReleaseNodeChoiceScratch() {
  ReleaseHugeBlock(ScratchStartX);
  ReleaseHugeBlock(ScratchStartY);
  ReleaseHugeBlock(ScratchEndX);
  ReleaseHugeBlock(ScratchEndY);
  ReleaseHugeBlock(ScratchCode);
  ReleaseHugeBlock(ScratchSegs);
  ScratchStartX = ScratchStartY = ScratchEndX = ScratchEndY = ScratchCode = nullptr;
  ScratchSegs = nullptr;
  ScratchRoom = 0;
  ReleaseHugeBlock(SortedStartX);
  ReleaseHugeBlock(SortedStartY);
  ReleaseHugeBlock(SortedTemp);
  SortedTemp = nullptr;
  SortedStartX = SortedStartY = nullptr;
  SortedRoom = 0;
  ReleaseNearGroups();
}

// Segs counted between two checks of a candidate's cost.
constexpr int32_t CountingBlock = 32;

// Whether the candidate is sure to cost more than best: the larger side
// already counted, or half of all the segs and splits (every seg adds one to
// a side and every split one more, so in the end right + left = sideTotal +
// splits, sideTotal being the segs less the diagonal's own count among the
// splits), plus the splits found.
static bool SureToCostMore(int32_t right, int32_t left, int32_t splits, int32_t sideTotal, int32_t factor,
                           int32_t best) {
  int32_t larger = right > left ? right : left;
  int32_t half = (sideTotal + splits + 1) / 2;
  return (larger > half ? larger : half) + factor * splits > best;
}

// Counts the seg k against candidate a: its side, and a split when its ends lie strictly on
// opposite sides of a's line and the crossing point is far enough from every end.
static void CountOneSeg(int32_t a, int32_t k, int64_t p, int64_t q, int32_t* right, int32_t* left, int32_t* splits) {
  bool onRight = SegGoesRight(p, q, ScratchCode[k] == ScratchCode[a]);
  if (onRight)
    (*right)++;
  else
    (*left)++;
  int16_t cx, cy;
  if (((p > 0 && q < 0) || (p < 0 && q > 0)) &&
      CrossingOfLines((int16_t)ScratchStartX[a], (int16_t)ScratchStartY[a], (int16_t)ScratchEndX[a],
                      (int16_t)ScratchEndY[a], (int16_t)ScratchStartX[k], (int16_t)ScratchStartY[k],
                      (int16_t)ScratchEndX[k], (int16_t)ScratchEndY[k], &cx, &cy)) {
    (*splits)++;
    if (onRight)
      (*left)++;
    else
      (*right)++;
  }
}

// The cost of candidate a over the n segs of the scratch arrays, or -1 when it
// is sure to cost more than best; its side counts go to right and left.
__attribute__((target_clones("avx2", "default"))) static int32_t CandidateCost(int32_t a, int32_t n, int32_t best,
                                                                                int32_t factor, int32_t* rightOut,
                                                                                int32_t* leftOut) {
  const int32_t x0 = (int16_t)ScratchStartX[a], y0 = (int16_t)ScratchStartY[a];
  const int32_t dx = (int16_t)(ScratchEndX[a] - x0), dy = (int16_t)(ScratchEndY[a] - y0);
  const int32_t code = ScratchCode[a];
  int32_t splits = (dx != 0 && dy != 0) ? 1 : 0;
  // The sides end with n segs and one more for every split; the diagonal's own count is no seg.
  const int32_t sideTotal = n - splits;
  int32_t right = 0, left = 0;
  if (dx == -32768 || dy == -32768) {
    // p and q could pass 32 bits: one seg at a time in 64 bits.
    for (int32_t k = 0; k < n; k++) {
      int64_t p = (int64_t)dy * (int16_t)(ScratchStartX[k] - x0) - (int64_t)dx * (int16_t)(ScratchStartY[k] - y0);
      int64_t q = (int64_t)dy * (int16_t)(ScratchEndX[k] - x0) - (int64_t)dx * (int16_t)(ScratchEndY[k] - y0);
      CountOneSeg(a, k, p, q, &right, &left, &splits);
      if (SureToCostMore(right, left, splits, sideTotal, factor, best)) return -1;
    }
  } else {
    const int32_t* sx = ScratchStartX;
    const int32_t* sy = ScratchStartY;
    const int32_t* ex = ScratchEndX;
    const int32_t* ey = ScratchEndY;
    const int32_t* cd = ScratchCode;
    for (int32_t from = 0; from < n; from += CountingBlock) {
      int32_t count = n - from < CountingBlock ? n - from : CountingBlock;
      // With dx and dy never -32768, p and q are exact in 32 bits.
      int32_t rs = 0, cs = 0;
      int32_t crosses[CountingBlock];
      for (int32_t j = 0; j < count; j++) {
        int32_t k = from + j;
        int32_t p = dy * (int16_t)(sx[k] - x0) - dx * (int16_t)(sy[k] - y0);
        int32_t q = dy * (int16_t)(ex[k] - x0) - dx * (int16_t)(ey[k] - y0);
        int32_t onRight = SegGoesRight(p, q, cd[k] == code);
        int32_t c = ((p > 0) & (q < 0)) | ((p < 0) & (q > 0));
        crosses[j] = c;
        rs += onRight;
        cs += c;
      }
      right += rs;
      left += count - rs;
      if (cs > 0) {
        for (int32_t j = 0; j < count; j++) {
          if (!crosses[j]) continue;
          int32_t k = from + j;
          int16_t cx, cy;
          if (CrossingOfLines((int16_t)x0, (int16_t)y0, (int16_t)ex[a], (int16_t)ey[a], (int16_t)sx[k],
                              (int16_t)sy[k], (int16_t)ex[k], (int16_t)ey[k], &cx, &cy)) {
            splits++;
            int32_t p = dy * (int16_t)(sx[k] - x0) - dx * (int16_t)(sy[k] - y0);
            if (p > 0)
              left++;
            else
              right++;
          }
        }
      }
      if (SureToCostMore(right, left, splits, sideTotal, factor, best)) return -1;
    }
  }
  *rightOut = right;
  *leftOut = left;
  return (right > left ? right : left) + factor * splits;
}

// Lists at least this long have their keys sorted digit by digit rather than by comparisons.
constexpr int32_t RadixSortMinimum = 64;

// Sorts the n keys ascending by their bits from `shift` up, `passes` digits of `bits` bits
// each (at most 11), keeping the order of keys that are equal in those bits; temp has room
// for n keys. Keys already in the order of their other bits so end as by a full sort.
template <typename Key>
static void RadixSort(Key* keys, Key* temp, int32_t n, int shift, int bits, int passes) {
  const int32_t buckets = 1 << bits;
  int32_t counts[1 << 11];
  // Digits above the highest bit in which some keys differ leave the order as it is: the keys
  // of a small part of the map share their high bits.
  Key differ = 0;
  for (int32_t i = 1; i < n; i++) differ |= keys[i] ^ keys[0];
  differ >>= shift;
  int needed = 0;
  for (; differ != 0 && needed < passes; needed++) differ >>= bits;
  passes = needed;
  Key* from = keys;
  Key* to = temp;
  for (int pass = 0; pass < passes; pass++, shift += bits) {
    for (int32_t b = 0; b < buckets; b++) counts[b] = 0;
    for (int32_t i = 0; i < n; i++) counts[(from[i] >> shift) & (Key)(buckets - 1)]++;
    int32_t at = 0;
    for (int32_t b = 0; b < buckets; b++) {
      int32_t c = counts[b];
      counts[b] = at;
      at += c;
    }
    for (int32_t i = 0; i < n; i++) to[counts[(from[i] >> shift) & (Key)(buckets - 1)]++] = from[i];
    std::swap(from, to);
  }
  if (from != keys) memcpy(keys, from, (size_t)n * sizeof(Key));
}

// For a partition line parallel to an axis the side of every seg follows from
// comparing coordinates, so the number of segs that go right by the side of
// their start can be counted in sorted arrays, for all candidates in one
// pass over each array, without counting each candidate's segs. A candidate whose larger side is already above the best cost needs no
// further look. Each array entry packs a coordinate of a seg's start with a
// class of the seg's own direction along that axis (0 growing, 1 shrinking,
// 2 and 3 not moving along it, by its direction code), sorted ascending.

// Lists shorter than this are counted seg by seg only.
constexpr int32_t SortedCountMinimum = 64;

// A key of the sorted arrays: the coordinate, above the least one of the list, and the class.
static uint32_t PackKey(int32_t coordinate, int32_t least, int32_t klass) {
  return (uint32_t)((coordinate - least) << 2) | (uint32_t)klass;
}

// Whether the n segs of the scratch arrays span at most 32,767 units on each axis, so that
// no 16-bit difference between their coordinates wraps.
static bool SpanFits(int32_t n) {
  int32_t minX = 32767, maxX = -32768, minY = 32767, maxY = -32768;
  for (int32_t k = 0; k < n; k++) {
    minX = std::min({minX, ScratchStartX[k], ScratchEndX[k]});
    maxX = std::max({maxX, ScratchStartX[k], ScratchEndX[k]});
    minY = std::min({minY, ScratchStartY[k], ScratchEndY[k]});
    maxY = std::max({maxY, ScratchStartY[k], ScratchEndY[k]});
  }
  return maxX - minX <= 32767 && maxY - minY <= 32767;
}

static int32_t* AxisRight;  // for each candidate parallel to an axis its segs right by their starts, else -1

// For one axis: sets AxisRight of the candidates parallel to the other one from the
// sorted keys of the n segs' starts along this axis. All segs whose start lies at the
// candidate's coordinate follow each other there, its own among them.
static void CountAxisRight(const uint64_t* sorted, int32_t n, bool vertical) {
  for (int32_t lo = 0; lo < n;) {
    const uint32_t coordinate = (uint32_t)(sorted[lo] >> 34);
    int32_t equal[4] = {0, 0, 0, 0};
    int32_t hi = lo;
    for (; hi < n && (uint32_t)(sorted[hi] >> 34) == coordinate; hi++) equal[(sorted[hi] >> 32) & 3]++;
    const int32_t below = lo, above = n - hi;
    for (int32_t i = lo; i < hi; i++) {
      const int32_t a = (int32_t)(uint32_t)sorted[i];
      const int32_t dx = ScratchEndX[a] - ScratchStartX[a], dy = ScratchEndY[a] - ScratchStartY[a];
      if (vertical && dx == 0 && dy != 0)
        AxisRight[a] = dy > 0 ? above + equal[0] + equal[2]  // northward: right is east
                              : below + equal[1] + equal[3];  // southward: right is west
      else if (!vertical && dy == 0 && dx != 0)
        AxisRight[a] = dx > 0 ? below + equal[1] + equal[2]  // eastward: right is south
                              : above + equal[0] + equal[3];  // westward: right is north
    }
    lo = hi;
  }
}

// Sets AxisRight for the n segs of the scratch arrays, which span at most 32,767 units on
// each axis: the number of segs that go right of each candidate parallel to an axis by the
// side rule (counting a crossing seg by its start).
// Room for n segs in the sorted arrays; false when memory is short (the candidates are then
// counted without them: the choice is the same).
static bool MakeSortedRoom(int32_t n) {
  if (n <= SortedRoom) return true;
  const int32_t room = std::max(n, 2 * SortedRoom);
  if (!GrowScratch(SortedStartX, (size_t)room) || !GrowScratch(SortedStartY, (size_t)room) ||
      !GrowScratch(SortedTemp, (size_t)room))
    return false;
  SortedRoom = room;
  return true;
}

static void SortStarts(int32_t n) {
  int32_t leastX = 32767, leastY = 32767;
  for (int32_t k = 0; k < n; k++) {
    leastX = std::min(leastX, ScratchStartX[k]);
    leastY = std::min(leastY, ScratchStartY[k]);
  }
  for (int32_t k = 0; k < n; k++) {
    int32_t dx = ScratchEndX[k] - ScratchStartX[k], dy = ScratchEndY[k] - ScratchStartY[k];
    int32_t classX = dx > 0 ? 0 : dx < 0 ? 1 : (ScratchCode[k] == 2 ? 2 : 3);
    int32_t classY = dy > 0 ? 0 : dy < 0 ? 1 : (ScratchCode[k] == 1 ? 2 : 3);
    SortedStartX[k] = (uint64_t)PackKey(ScratchStartX[k], leastX, classX) << 32 | (uint32_t)k;
    SortedStartY[k] = (uint64_t)PackKey(ScratchStartY[k], leastY, classY) << 32 | (uint32_t)k;
    AxisRight[k] = -1;
  }
  if (n >= RadixSortMinimum) {
    // The keys have 18 bits; the seg numbers below them are in order already.
    RadixSort(SortedStartX, SortedTemp, n, 32, 9, 2);
    RadixSort(SortedStartY, SortedTemp, n, 32, 9, 2);
  } else {
    std::sort(SortedStartX, SortedStartX + n);
    std::sort(SortedStartY, SortedStartY + n);
  }
  CountAxisRight(SortedStartX, n, true);
  CountAxisRight(SortedStartY, n, false);
}

// The segs of a long list once more, in an order that keeps neighbours
// together (by the Morton code of their middles), cut into groups of
// NearGroup, with a tree of bounding boxes over them: level 0 has the box of
// each group's end points, every box of the level above bounds NearGroup
// boxes of the one below, and the top level is one box. A box that lies
// wholly on one side of a candidate's line sends all its segs to that side in
// one step: none of them can be split. A candidate is counted from the top
// down, a level at a time, looking only into the boxes its line passes
// through; after each level its cost so far (the sides of the segs of the
// boxes already placed) is held against the best, so that a line far from an
// even cut is dropped after a few boxes. The segs that cross the line are
// only tested for a split once all sides are counted. The counts do not
// depend on the order of the segs, so they are those of the list order.
constexpr int32_t NearGroup = 8;
constexpr int32_t NearGroupBits = 3;
// Lists shorter than this are counted seg by seg.
constexpr int32_t NearMinimum = 8;
// Lists shorter than this keep their own order in the groups.
constexpr int32_t NearSortMinimum = 64;
// Levels of boxes at most (8^8 groups are more segs than a list can hold).
constexpr int32_t BoxLevelLimit = 8;
static int32_t* NearStartX;
static int32_t* NearStartY;
static int32_t* NearEndX;
static int32_t* NearEndY;
static int32_t* NearCode;
// The boxes of all levels, level 0 first, each level's room a whole number of NearGroup
// (the boxes past a level's last repeat it).
static int32_t* TreeMinX;
static int32_t* TreeMaxX;
static int32_t* TreeMinY;
static int32_t* TreeMaxY;
static int32_t* TreeSegs;  // the segs inside each box (0 for the repeats past a level's last)
static int32_t BoxLevelAt[BoxLevelLimit];     // the first box of each level
static int32_t BoxLevelCount[BoxLevelLimit];  // the boxes of each level
static int32_t BoxTop;                        // the level of the one box around all
// For each thread, the boxes still open on two levels and the segs that cross the line.
static int32_t* NearWork;
static int32_t NearWorkStride;  // entries of NearWork a thread has
static int32_t NearOpenRoom;    // entries of each list of open boxes
static uint64_t* NearKeys;
static uint64_t* NearTemp;
static int32_t NearRoom;

static void ReleaseNearGroups() {
  ReleaseHugeBlock(NearStartX);
  ReleaseHugeBlock(NearStartY);
  ReleaseHugeBlock(NearEndX);
  ReleaseHugeBlock(NearEndY);
  ReleaseHugeBlock(NearCode);
  NearStartX = NearStartY = NearEndX = NearEndY = NearCode = nullptr;
  ReleaseHugeBlock(TreeMinX);
  ReleaseHugeBlock(TreeMaxX);
  ReleaseHugeBlock(TreeMinY);
  ReleaseHugeBlock(TreeMaxY);
  ReleaseHugeBlock(TreeSegs);
  TreeMinX = TreeMaxX = TreeMinY = TreeMaxY = TreeSegs = nullptr;
  ReleaseHugeBlock(NearWork);
  NearWork = nullptr;
  ReleaseHugeBlock(AxisRight);
  AxisRight = nullptr;
  ReleaseHugeBlock(NearKeys);
  ReleaseHugeBlock(NearTemp);
  NearKeys = NearTemp = nullptr;
  NearRoom = 0;
  ReleaseGrid();
}

// The bits of v spread to the even bit places.
static uint64_t SpreadBits(uint32_t v) {
  uint64_t x = v & 0xFFFF;
  x = (x | (x << 8)) & 0x00FF00FFull;
  x = (x | (x << 4)) & 0x0F0F0F0Full;
  x = (x | (x << 2)) & 0x33333333ull;
  x = (x | (x << 1)) & 0x55555555ull;
  return x;
}

// Boxes of level 0 for room segs, rounded up to whole groups.
static size_t GroupRoom(size_t room) { return (room + NearGroup - 1) / NearGroup / NearGroup * NearGroup + NearGroup; }

// Room for n segs in the near-order arrays and the boxes; when memory is short they are given
// back (the candidates are then counted seg by seg: the choice is the same).
static bool MakeNearRoom(int32_t n) {
  if (n <= NearRoom) return true;
  const size_t room = (size_t)std::max(n, 2 * NearRoom);
  // Each level has at most an eighth of the boxes of the one below, plus a group of room.
  const size_t boxes = 2 * GroupRoom(room) + (size_t)NearGroup * BoxLevelLimit;
  const size_t stride = 2 * GroupRoom(room) + room;
  bool good = GrowScratch(NearStartX, room) && GrowScratch(NearStartY, room) && GrowScratch(NearEndX, room) &&
              GrowScratch(NearEndY, room) && GrowScratch(NearCode, room) && GrowScratch(AxisRight, room) &&
              GrowScratch(TreeMinX, boxes) && GrowScratch(TreeMaxX, boxes) && GrowScratch(TreeMinY, boxes) &&
              GrowScratch(TreeMaxY, boxes) && GrowScratch(TreeSegs, boxes) && GrowScratch(NearWork, stride * (size_t)WorkerCount()) &&
              GrowScratch(NearKeys, room) && GrowScratch(NearTemp, room);
  if (!good) {
    ReleaseNearGroups();
    return false;
  }
  NearRoom = (int32_t)room;
  NearOpenRoom = (int32_t)GroupRoom(room);
  NearWorkStride = (int32_t)stride;
  return true;
}

// Sets box `at` to the box around the segs from .. to - 1 of the near-order arrays.
static void BoundNearSegs(int32_t at, int32_t from, int32_t to) {
  int32_t minX = 32767, maxX = -32768, minY = 32767, maxY = -32768;
  for (int32_t i = from; i < to; i++) {
    minX = std::min({minX, NearStartX[i], NearEndX[i]});
    maxX = std::max({maxX, NearStartX[i], NearEndX[i]});
    minY = std::min({minY, NearStartY[i], NearEndY[i]});
    maxY = std::max({maxY, NearStartY[i], NearEndY[i]});
  }
  TreeMinX[at] = minX;
  TreeMaxX[at] = maxX;
  TreeMinY[at] = minY;
  TreeMaxY[at] = maxY;
  TreeSegs[at] = to - from;
}

// Repeats the last box of a level of count boxes from `at` up to a whole number of NearGroup.
static int32_t PadBoxLevel(int32_t at, int32_t count) {
  const int32_t padded = (count + NearGroup - 1) / NearGroup * NearGroup;
  for (int32_t b = count; b < padded; b++) {
    TreeMinX[at + b] = TreeMinX[at + count - 1];
    TreeMaxX[at + b] = TreeMaxX[at + count - 1];
    TreeMinY[at + b] = TreeMinY[at + count - 1];
    TreeMaxY[at + b] = TreeMaxY[at + count - 1];
    TreeSegs[at + b] = 0;
  }
  return padded;
}

// Fills the near-order arrays and the tree of boxes for the n segs of the scratch arrays.
static void MakeNearGroups(int32_t n) {
  if (n < NearSortMinimum) {
    // Few boxes: the list order will do.
    memcpy(NearStartX, ScratchStartX, (size_t)n * sizeof(int32_t));
    memcpy(NearStartY, ScratchStartY, (size_t)n * sizeof(int32_t));
    memcpy(NearEndX, ScratchEndX, (size_t)n * sizeof(int32_t));
    memcpy(NearEndY, ScratchEndY, (size_t)n * sizeof(int32_t));
    memcpy(NearCode, ScratchCode, (size_t)n * sizeof(int32_t));
  } else {
    // The middles measured from the least ones: the codes of a small part of the map share
    // their high bits, and the sort looks only at the others.
    int32_t leastX = 65535, leastY = 65535;
    for (int32_t k = 0; k < n; k++) {
      leastX = std::min(leastX, (ScratchStartX[k] + ScratchEndX[k]) / 2 + 32768);
      leastY = std::min(leastY, (ScratchStartY[k] + ScratchEndY[k]) / 2 + 32768);
    }
    for (int32_t k = 0; k < n; k++) {
      uint32_t mx = (uint32_t)((ScratchStartX[k] + ScratchEndX[k]) / 2 + 32768 - leastX);
      uint32_t my = (uint32_t)((ScratchStartY[k] + ScratchEndY[k]) / 2 + 32768 - leastY);
      NearKeys[k] = (SpreadBits(mx) << 1 | SpreadBits(my)) << 32 | (uint32_t)k;
    }
    if (n >= RadixSortMinimum)
      RadixSort(NearKeys, NearTemp, n, 32, 8, 4);  // by the code: the seg numbers below it are in order already
    else
      std::sort(NearKeys, NearKeys + n);
    for (int32_t i = 0; i < n; i++) {
      int32_t k = (int32_t)(NearKeys[i] & 0xFFFFFFFFu);
      NearStartX[i] = ScratchStartX[k];
      NearStartY[i] = ScratchStartY[k];
      NearEndX[i] = ScratchEndX[k];
      NearEndY[i] = ScratchEndY[k];
      NearCode[i] = ScratchCode[k];
    }
  }
  int32_t count = (n + NearGroup - 1) / NearGroup;
  for (int32_t g = 0; g < count; g++) BoundNearSegs(g, g * NearGroup, std::min(n, (g + 1) * NearGroup));
  int32_t level = 0, at = 0;
  BoxLevelAt[0] = 0;
  BoxLevelCount[0] = count;
  while (count > 1) {
    const int32_t below = at, belowCount = count;
    at += PadBoxLevel(at, count);
    count = (count + NearGroup - 1) / NearGroup;
    level++;
    for (int32_t b = 0; b < count; b++) {
      int32_t minX = 32767, maxX = -32768, minY = 32767, maxY = -32768, segs = 0;
      for (int32_t c = b * NearGroup; c < belowCount && c < (b + 1) * NearGroup; c++) {
        segs += TreeSegs[below + c];
        minX = std::min(minX, TreeMinX[below + c]);
        maxX = std::max(maxX, TreeMaxX[below + c]);
        minY = std::min(minY, TreeMinY[below + c]);
        maxY = std::max(maxY, TreeMaxY[below + c]);
      }
      TreeMinX[at + b] = minX;
      TreeMaxX[at + b] = maxX;
      TreeMinY[at + b] = minY;
      TreeMaxY[at + b] = maxY;
      TreeSegs[at + b] = segs;
    }
    BoxLevelAt[level] = at;
    BoxLevelCount[level] = count;
  }
  PadBoxLevel(at, count);
  BoxTop = level;
}

// The values of one field of a group's segs, or of NearGroup boxes, one lane each.
typedef int32_t SegLanes __attribute__((vector_size(NearGroup * sizeof(int32_t))));

// Which side of the line through (x0, y0) along (dx, dy) each of the NearGroup boxes from `at`
// lies on wholly: 1 right, -1 left, 0 neither. The side values of a box's corners lie between
// lowX - highY and highX - lowY (the products are exact in 32 bits: no difference passes 32,767).
[[gnu::always_inline]] static inline SegLanes SidesOfBoxes(int32_t at, int32_t x0, int32_t y0, int32_t dx,
                                                           int32_t dy) {
  SegLanes minX, maxX, minY, maxY;
  memcpy(&minX, &TreeMinX[at], sizeof minX);
  memcpy(&maxX, &TreeMaxX[at], sizeof maxX);
  memcpy(&minY, &TreeMinY[at], sizeof minY);
  memcpy(&maxY, &TreeMaxY[at], sizeof maxY);
  SegLanes ax = dy * (minX - x0), bx = dy * (maxX - x0);
  SegLanes ay = dx * (minY - y0), by = dx * (maxY - y0);
  // Comparisons give -1 in the lanes where they hold.
  SegLanes xLess = ax < bx, yLess = ay < by;
  SegLanes lowX = (ax & xLess) | (bx & ~xLess), highX = (bx & xLess) | (ax & ~xLess);
  SegLanes lowY = (ay & yLess) | (by & ~yLess), highY = (by & yLess) | (ay & ~yLess);
  return (highX < lowY) - (lowX > highY);
}

// The sum of the lanes.
[[gnu::always_inline]] static inline int32_t LaneSum(SegLanes v) {
  // (__builtin_shufflevector, which both GCC and clang know.)
  v += __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
  v += __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5);
  v += __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
  return v[0];
}

// Bit j set for each lane j that holds -1 (a comparison that held).
[[gnu::always_inline]] static inline uint32_t LaneBits(SegLanes holds) {
  return (uint32_t)LaneSum(holds & SegLanes{1, 2, 4, 8, 16, 32, 64, 128});
}

// The least cost of the best so far.
static inline int32_t BestCost(const std::atomic<int64_t>* best) {
  return (int32_t)(best->load(std::memory_order_relaxed) >> 16);
}

// Whether a seg from (bx, by) along (bdx, bdy) whose ends lie strictly on opposite sides of
// the line from (ax, ay) along (adx, ady), with side values p and q, is split there, decided
// without the crossing point where that is sure: 0 when the point lies within 6 units of an end
// of either on both axes, 1 when it lies 8 units or more from every end on some axis, else -1
// (CrossingOfLines must tell). The point truncated to whole units, as CrossingOfLines gives
// it, moves by less than a unit. For no difference passing 32,767 units.
[[gnu::always_inline]] static inline int32_t SplitDecided(int64_t p, int64_t q, int32_t bx, int32_t by, int32_t bdx,
                                                          int32_t bdy, int32_t ax, int32_t ay, int32_t adx,
                                                          int32_t ady) {
  // Along each seg the point lies at a fraction of its length: the side value of an end over
  // the difference of the side values of its two ends, which is the same for both (|det|).
  const int64_t det = p > q ? p - q : q - p;
  const int64_t r1 = (int64_t)bdy * (ax - bx) - (int64_t)bdx * (ay - by);
  const int64_t r2 = r1 + (int64_t)bdy * adx - (int64_t)bdx * ady;
  const int64_t ends[4] = {p < 0 ? -p : p, q < 0 ? -q : q, r1 < 0 ? -r1 : r1, r2 < 0 ? -r2 : r2};
  const int64_t wx[2] = {bdx < 0 ? -bdx : bdx, adx < 0 ? -adx : adx};
  const int64_t wy[2] = {bdy < 0 ? -bdy : bdy, ady < 0 ? -ady : ady};
  bool allFar = true;
  for (int32_t i = 0; i < 4; i++) {
    // The distances from the end on each axis, times det.
    const int64_t ux = ends[i] * wx[i / 2], uy = ends[i] * wy[i / 2];
    if (ux <= 6 * det && uy <= 6 * det) return 0;
    allFar = allFar && (ux >= 8 * det || uy >= 8 * det);
  }
  return allFar ? 1 : -1;
}

// The cost of the candidate from (x0, y0) to (xe, ye) once its sides are counted and the segs
// that cross its line are known: a crossing seg that is split adds a piece to the other side;
// -1 as soon as it is sure to cost more than the best.
[[gnu::always_inline]] static inline int32_t CostWithCrossings(const int32_t* crossing, int32_t crossCount, int32_t x0,
                                                               int32_t y0, int32_t xe, int32_t ye, int32_t right,
                                                               int32_t left, int32_t splits, int32_t sideTotal,
                                                               int32_t factor, int32_t best, int32_t* rightOut,
                                                               int32_t* leftOut) {
  const int32_t dx = xe - x0, dy = ye - y0;
  const int32_t* sx = NearStartX;
  const int32_t* sy = NearStartY;
  const int32_t* ex = NearEndX;
  const int32_t* ey = NearEndY;
  for (int32_t i = 0; i < crossCount; i++) {
    const int32_t k = crossing[i];
    const int32_t p = dy * (sx[k] - x0) - dx * (sy[k] - y0);
    const int32_t q = dy * (ex[k] - x0) - dx * (ey[k] - y0);
    int32_t split = SplitDecided(p, q, sx[k], sy[k], ex[k] - sx[k], ey[k] - sy[k], x0, y0, dx, dy);
    if (split < 0) {
      int16_t cx, cy;
      split = CrossingOfLines((int16_t)x0, (int16_t)y0, (int16_t)xe, (int16_t)ye, (int16_t)sx[k], (int16_t)sy[k],
                              (int16_t)ex[k], (int16_t)ey[k], &cx, &cy);
    }
    if (!split) continue;
    splits++;
    if (p > 0)
      left++;
    else
      right++;
    if (SureToCostMore(right, left, splits, sideTotal, factor, best)) return -1;
  }
  *rightOut = right;
  *leftOut = left;
  return (right > left ? right : left) + factor * splits;
}

// CandidateCost over the tree of boxes, for a list that spans at most 32,767 units on each
// axis (so no difference wraps and the side of a point is linear in it); the best so far is
// read again after each level, work is the calling thread's part of NearWork.
__attribute__((target_clones("avx2", "default"))) static int32_t CandidateCostNear(
    int32_t a, int32_t n, const std::atomic<int64_t>* bestPlace, int32_t factor, int32_t* work, int32_t* rightOut,
    int32_t* leftOut) {
  const int32_t x0 = ScratchStartX[a], y0 = ScratchStartY[a];
  const int32_t xe = ScratchEndX[a], ye = ScratchEndY[a];
  const int32_t dx = xe - x0, dy = ye - y0;
  const int32_t code = ScratchCode[a];
  int32_t splits = (dx != 0 && dy != 0) ? 1 : 0;
  const int32_t sideTotal = n - splits;  // as in CandidateCost
  int32_t right = 0, left = 0;
  int32_t* open = work;
  int32_t* opened = work + NearOpenRoom;
  int32_t* crossing = work + 2 * NearOpenRoom;
  int32_t openCount = 1;
  open[0] = 0;
  // Until the crossings are tested the cost is the larger side plus the diagonal's split: it is
  // sure to exceed the best once a side passes this.
  int32_t sideLimit = BestCost(bestPlace) - factor * splits;
  for (int32_t level = BoxTop; level > 0; level--) {
    // The boxes below the open ones: placed on a side, or open in their turn.
    const int32_t childAt = BoxLevelAt[level - 1];
    int32_t openedCount = 0;
    for (int32_t i = 0; i < openCount; i++) {
      const int32_t first = open[i] * NearGroup;
      SegLanes sides = SidesOfBoxes(childAt + first, x0, y0, dx, dy);
      SegLanes segs;
      memcpy(&segs, &TreeSegs[childAt + first], sizeof segs);
      // The segs of the boxes on the right in the low 16 bits, on the left in the high ones (a
      // list counted so has fewer than 32,768 segs); the repeats past a level's last box hold none.
      const uint32_t placed = (uint32_t)LaneSum((segs & (sides > 0)) | ((segs & (sides < 0)) << 16));
      right += (int32_t)(placed & 0xFFFF);
      left += (int32_t)(placed >> 16);
      for (uint32_t neither = LaneBits((sides == 0) & (segs != 0)); neither != 0; neither &= neither - 1)
        opened[openedCount++] = first + __builtin_ctz(neither);
      if (right > sideLimit || left > sideLimit) return -1;
    }
    std::swap(open, opened);
    openCount = openedCount;
    if (SureToCostMore(right, left, splits, sideTotal, factor, BestCost(bestPlace))) return -1;
    sideLimit = BestCost(bestPlace) - factor * splits;
  }
  // The segs of the open groups, each by its start's side; those whose ends lie strictly on
  // opposite sides are noted.
  const int32_t* sx = NearStartX;
  const int32_t* sy = NearStartY;
  const int32_t* ex = NearEndX;
  const int32_t* ey = NearEndY;
  const int32_t* cd = NearCode;
  int32_t crossCount = 0;
  for (int32_t i = 0; i < openCount; i++) {
    const int32_t from = open[i] * NearGroup;
    const int32_t count = std::min(NearGroup, n - from);
    int32_t rs = 0;
    if (count == NearGroup) {
      // A whole group in one go, each seg in a lane of its own.
      SegLanes lx, ly, lex, ley, lcd;
      memcpy(&lx, &sx[from], sizeof lx);
      memcpy(&ly, &sy[from], sizeof ly);
      memcpy(&lex, &ex[from], sizeof lex);
      memcpy(&ley, &ey[from], sizeof ley);
      memcpy(&lcd, &cd[from], sizeof lcd);
      SegLanes p = dy * (lx - x0) - dx * (ly - y0);
      SegLanes q = dy * (lex - x0) - dx * (ley - y0);
      // Comparisons give -1 in the lanes where they hold.
      SegLanes onRight = SegGoesRight(p, q, lcd == code);
      SegLanes c = ((p > 0) & (q < 0)) | ((p < 0) & (q > 0));
      rs = -LaneSum(onRight);
      for (uint32_t crosses = LaneBits(c); crosses != 0; crosses &= crosses - 1)
        crossing[crossCount++] = from + __builtin_ctz(crosses);
    } else {
      for (int32_t k = from; k < from + count; k++) {
        int32_t p = dy * (sx[k] - x0) - dx * (sy[k] - y0);
        int32_t q = dy * (ex[k] - x0) - dx * (ey[k] - y0);
        rs += SegGoesRight(p, q, cd[k] == code);
        crossing[crossCount] = k;
        crossCount += ((p > 0) & (q < 0)) | ((p < 0) & (q > 0));
      }
    }
    right += rs;
    left += count - rs;
    if (right > sideLimit || left > sideLimit) return -1;
  }
  int32_t best = BestCost(bestPlace);
  if (SureToCostMore(right, left, splits, sideTotal, factor, best)) return -1;
  return CostWithCrossings(crossing, crossCount, x0, y0, xe, ye, right, left, splits, sideTotal, factor, best,
                           rightOut, leftOut);
}

// The cost of candidate a parallel to an axis, whose segs right of it by the side rule
// (counting a crossing seg by its start) are known: only the segs that cross its line are
// looked at, found through the boxes whose insides the line passes through; as
// CandidateCostNear otherwise.
__attribute__((target_clones("avx2", "default"))) static int32_t CandidateCostAxis(
    int32_t a, int32_t n, int32_t startsRight, const std::atomic<int64_t>* bestPlace, int32_t factor, int32_t* work,
    int32_t* rightOut, int32_t* leftOut) {
  const int32_t x0 = ScratchStartX[a], y0 = ScratchStartY[a];
  const int32_t xe = ScratchEndX[a], ye = ScratchEndY[a];
  const bool vertical = xe == x0;
  // The coordinate of the line across it, and the boxes and segs along that axis.
  const int32_t at = vertical ? x0 : y0;
  const int32_t* boxLow = vertical ? TreeMinX : TreeMinY;
  const int32_t* boxHigh = vertical ? TreeMaxX : TreeMaxY;
  const int32_t* starts = vertical ? NearStartX : NearStartY;
  const int32_t* ends = vertical ? NearEndX : NearEndY;
  int32_t splits = 0, right = startsRight, left = n - startsRight;
  int32_t best = BestCost(bestPlace);
  if (SureToCostMore(right, left, splits, n, factor, best)) return -1;
  int32_t* open = work;
  int32_t* opened = work + NearOpenRoom;
  int32_t* crossing = work + 2 * NearOpenRoom;
  int32_t openCount = 1;
  open[0] = 0;
  for (int32_t level = BoxTop; level > 0; level--) {
    const int32_t childAt = BoxLevelAt[level - 1], childCount = BoxLevelCount[level - 1];
    int32_t openedCount = 0;
    for (int32_t i = 0; i < openCount; i++) {
      const int32_t first = open[i] * NearGroup;
      SegLanes low, high;
      memcpy(&low, &boxLow[childAt + first], sizeof low);
      memcpy(&high, &boxHigh[childAt + first], sizeof high);
      uint32_t across = LaneBits((low < at) & (high > at));
      if (first + NearGroup > childCount) across &= (1u << (childCount - first)) - 1;
      for (; across != 0; across &= across - 1) opened[openedCount++] = first + __builtin_ctz(across);
    }
    std::swap(open, opened);
    openCount = openedCount;
  }
  int32_t crossCount = 0;
  for (int32_t i = 0; i < openCount; i++) {
    const int32_t from = open[i] * NearGroup;
    if (from + NearGroup <= n) {
      SegLanes s, e;
      memcpy(&s, &starts[from], sizeof s);
      memcpy(&e, &ends[from], sizeof e);
      for (uint32_t across = LaneBits(((s < at) & (e > at)) | ((s > at) & (e < at))); across != 0; across &= across - 1)
        crossing[crossCount++] = from + __builtin_ctz(across);
    } else {
      for (int32_t k = from; k < n; k++) {
        crossing[crossCount] = k;
        crossCount += (starts[k] < at && ends[k] > at) || (starts[k] > at && ends[k] < at);
      }
    }
  }
  return CostWithCrossings(crossing, crossCount, x0, y0, xe, ye, right, left, splits, n, factor,
                           BestCost(bestPlace), rightOut, leftOut);
}


// Grids of counts over the list's box, for a first look at each diagonal
// candidate. Every seg whose start lies strictly right of a candidate's line
// goes right (and is perhaps split, which only adds to the other side), every
// one whose start lies strictly left goes left; so the starts in the cells a
// line leaves wholly on one side are a lower bound of that side. Walking a
// grid a row at a time (a column at a time for a line nearer the horizontal),
// with the starts of each row summed from its first cell on, takes a few
// operations a row. The grids go from GridFirst cells a side to twice as many
// each time, as long as a cell holds a start on the whole: a line is
// looked at in the finer grid only when the coarser one did not drop it and
// could still have, and a line far from an even cut is dropped without a look
// at any seg. The lines that pass are counted as before.
// Lists shorter than this have no grids.
constexpr int32_t GridMinimum = 512;
constexpr int32_t GridFirst = 8;    // cells along each side of the coarsest grid
constexpr int32_t GridLimit = 128;  // and of the finest at most
constexpr int32_t GridStarts = 1;   // starts a cell of the finest grid holds on the whole at least
constexpr int32_t GridLevelLimit = 5;  // grids at most, 8 to 128 cells a side
// Lists with fewer than one diagonal line in this many have no grids.
constexpr int32_t GridDiagonalShare = 8;
static size_t GridRoom;       // entries of GridSums
static int32_t GridLevels;    // grids made
static int32_t GridX, GridY;  // the lowest corner of every grid
// For each grid: cells along each side, their width and height, and for each row, then for
// each column, the starts in its cells before each cell (side + 1 entries a row, the last one
// all the row's starts).
static int32_t GridSide[GridLevelLimit];
static int32_t GridCellWidth[GridLevelLimit], GridCellHeight[GridLevelLimit];
static int32_t* GridRowSums[GridLevelLimit];
static int32_t* GridColumnSums[GridLevelLimit];
static int32_t* GridSums;  // room for all of them

static void ReleaseGrid() {
  ReleaseHugeBlock(GridSums);
  GridSums = nullptr;
  GridRoom = 0;
}

// Fills the grids for the n segs of the scratch arrays; false when memory is short (the
// candidates are then counted without them: the choice is the same).
static bool MakeGrids(int32_t n) {
  int32_t finest = GridFirst, levels = 1;
  while (finest < GridLimit && finest * finest * 4 * GridStarts <= n) {
    finest *= 2;
    levels++;
  }
  int32_t minX = 32767, maxX = -32768, minY = 32767, maxY = -32768, diagonals = 0;
  for (int32_t k = 0; k < n; k++) {
    minX = std::min(minX, ScratchStartX[k]);
    maxX = std::max(maxX, ScratchStartX[k]);
    minY = std::min(minY, ScratchStartY[k]);
    maxY = std::max(maxY, ScratchStartY[k]);
    diagonals += ScratchStartX[k] != ScratchEndX[k] && ScratchStartY[k] != ScratchEndY[k];
  }
  // Lines parallel to an axis have their own counts: with few diagonal lines a grid costs more
  // than it saves.
  if (diagonals * GridDiagonalShare < n) return false;
  size_t room = 0;
  for (int32_t side = finest; side >= GridFirst; side /= 2) room += 2 * (size_t)side * (side + 1);
  if (room > GridRoom) {
    if (!GrowScratch(GridSums, room)) return false;
    GridRoom = room;
  }
  GridX = minX;
  GridY = minY;
  GridLevels = levels;
  // The finest grid last; each coarser one has cells twice as wide and high.
  int32_t* at = GridSums;
  for (int32_t l = levels - 1, side = finest; l >= 0; l--, side /= 2) {
    GridSide[l] = side;
    GridRowSums[l] = at;
    GridColumnSums[l] = at + side * (side + 1);
    at += 2 * side * (side + 1);
  }
  const int32_t side = finest;
  GridCellWidth[levels - 1] = (maxX - minX + side) / side;
  GridCellHeight[levels - 1] = (maxY - minY + side) / side;
  for (int32_t l = levels - 2; l >= 0; l--) {
    GridCellWidth[l] = 2 * GridCellWidth[l + 1];
    GridCellHeight[l] = 2 * GridCellHeight[l + 1];
  }
  memset(GridSums, 0, (size_t)(at - GridSums) * sizeof(int32_t));
  // Counts first, one entry past each cell: the finest grid's from the starts, each coarser
  // one's from the four cells below each of its own, every grid's columns from its rows; then
  // summed along each row and column.
  {
    const int32_t w = GridCellWidth[levels - 1], h = GridCellHeight[levels - 1];
    int32_t* rows = GridRowSums[levels - 1];
    for (int32_t k = 0; k < n; k++) {
      const int32_t i = (ScratchStartX[k] - minX) / w, j = (ScratchStartY[k] - minY) / h;
      rows[j * (side + 1) + i + 1]++;
    }
  }
  for (int32_t l = levels - 2; l >= 0; l--) {
    const int32_t sd = GridSide[l], below = GridSide[l + 1];
    const int32_t* fine = GridRowSums[l + 1];
    int32_t* rows = GridRowSums[l];
    for (int32_t r = 0; r < sd; r++)
      for (int32_t i = 0; i < sd; i++)
        rows[r * (sd + 1) + i + 1] = fine[2 * r * (below + 1) + 2 * i + 1] + fine[2 * r * (below + 1) + 2 * i + 2] +
                                     fine[(2 * r + 1) * (below + 1) + 2 * i + 1] +
                                     fine[(2 * r + 1) * (below + 1) + 2 * i + 2];
  }
  for (int32_t l = 0; l < levels; l++) {
    const int32_t sd = GridSide[l];
    int32_t* rows = GridRowSums[l];
    int32_t* columns = GridColumnSums[l];
    for (int32_t r = 0; r < sd; r++)
      for (int32_t i = 0; i < sd; i++) columns[i * (sd + 1) + r + 1] = rows[r * (sd + 1) + i + 1];
    for (int32_t r = 0; r < sd; r++) {
      int32_t* row = rows + r * (sd + 1);
      int32_t* column = columns + r * (sd + 1);
      for (int32_t i = 1; i <= sd; i++) {
        row[i] += row[i - 1];
        column[i] += column[i - 1];
      }
    }
  }
  return true;
}

// Whether the diagonal candidate a is sure to cost more than best by the starts in the cells
// its line leaves wholly on one side (a side so counted passes best less its own split).
static bool GridDropsCandidate(int32_t a, int32_t n, int32_t best, int32_t factor) {
  const int32_t limit = best - factor;
  const double x0 = ScratchStartX[a], y0 = ScratchStartY[a];
  const double dx = ScratchEndX[a] - x0, dy = ScratchEndY[a] - y0;
  // Along rows when the line is steep, along columns otherwise: u is the coordinate along a
  // row, v the one across; the line's u at v is u0 + (v - v0) * slope. p = dy (x - x0) -
  // dx (y - y0) is positive on the right: for rows that is above the line's u when dy > 0,
  // for columns below the line's u when dx > 0.
  const bool rows = std::fabs(dy) >= std::fabs(dx);
  const double u0 = rows ? x0 : y0, v0 = rows ? y0 : x0;
  const double slope = rows ? dx / dy : dy / dx;
  const bool highIsRight = rows ? dy > 0 : dx < 0;
  const int32_t uAt = rows ? GridX : GridY, vAt = rows ? GridY : GridX;
  for (int32_t l = 0; l < GridLevels; l++) {
    const int32_t side = GridSide[l];
    const int32_t uSize = rows ? GridCellWidth[l] : GridCellHeight[l];
    const int32_t vSize = rows ? GridCellHeight[l] : GridCellWidth[l];
    const int32_t* sums = rows ? GridRowSums[l] : GridColumnSums[l];
    // In cells of the row, with 32 bits of fraction: the line's u on the first points of row
    // r is start + r * step, on its last ones `along` more; a hundred-thousandth of a cell
    // more than the rounding can move them is allowed for on both sides.
    const double scale = 4294967296.0 / uSize;
    const double along = (vSize - 1) * slope * scale, margin = 1e-5 * 4294967296.0;
    const int64_t start = (int64_t)((u0 + (vAt - v0) * slope - uAt) * scale);
    const int64_t step = (int64_t)(vSize * slope * scale);
    // Cells wholly above the line's greatest u from floor(greatest) + 1 on; the cells wholly
    // below its least u, ceil(least + 1 / uSize) - 1 of them.
    const int64_t toHigh = (int64_t)(std::max(along, 0.0) + margin) + 2;
    const int64_t toLow = (int64_t)(std::min(along, 0.0) - margin + 4294967296.0 / uSize) - 2;
    int32_t right = 0, left = 0;
    int64_t t = start;
    for (int32_t r = 0; r < side; r++, t += step) {
      const int32_t* row = sums + r * (side + 1);
      const int64_t firstAbove = std::clamp<int64_t>(((t + toHigh) >> 32) + 1, 0, side);
      const int64_t belowCount = std::clamp<int64_t>(-((-(t + toLow)) >> 32) - 1, 0, side);
      const int32_t highSum = row[side] - row[firstAbove], lowSum = row[belowCount];
      right += highIsRight ? highSum : lowSum;
      left += highIsRight ? lowSum : highSum;
    }
    if (right > limit || left > limit) return true;
    // Even the starts still unknown all on one side would not make a side pass the limit:
    // no finer grid can drop the line.
    if (std::max(right, left) + (n - right - left) <= limit) return false;
  }
  return false;
}

// Lists at least this long have their candidates examined on several threads.
constexpr int32_t ParallelMinimum = 1024;
// Candidates a thread takes at a time.
constexpr int32_t CandidatesPerTake = 8;

// One block-wise choice: the candidates are handed out in order, a few at a
// time, to whichever thread is free; the best so far is the least of
// cost * 65536 + candidate, so that of equal costs the earliest candidate
// wins whatever order the threads finish in. A candidate is only dropped when
// its cost is sure to exceed a cost some candidate has, so the choice is the
// one a single thread makes.
struct BlockwiseChoice {
  int32_t n;
  int32_t factor;
  bool near;    // counted over the near groups
  bool sorted;  // with the even-cut counts of the candidates parallel to an axis
  bool grid;    // with the grid of starts for a first look at the diagonal ones
  const Segment* excluded;
  std::atomic<int32_t> next;
  std::atomic<int64_t> best;
};

constexpr int64_t NoChoice = (int64_t)32767 << 16 | 0xFFFF;

static void ExamineCandidate(BlockwiseChoice* c, int32_t a, int32_t worker) {
  if (ScratchSegs[a] == c->excluded) return;
  const int32_t n = c->n;
  const int32_t best = BestCost(&c->best);
  if (c->sorted && AxisRight[a] >= 0 && std::max(AxisRight[a], n - AxisRight[a]) > best) return;
  if (c->grid && AxisRight[a] < 0 && GridDropsCandidate(a, n, best, c->factor)) return;
  int32_t right, left;
  int32_t* work = NearWork + (size_t)worker * NearWorkStride;
  int32_t cost = c->sorted && AxisRight[a] >= 0
                     ? CandidateCostAxis(a, n, AxisRight[a], &c->best, c->factor, work, &right, &left)
                 : c->near ? CandidateCostNear(a, n, &c->best, c->factor, work, &right, &left)
                           : CandidateCost(a, n, best, c->factor, &right, &left);
  if (cost < 0 || right == 0 || left == 0 || cost >= 32767) return;
  int64_t mine = (int64_t)cost << 16 | a;
  int64_t seen = c->best.load(std::memory_order_relaxed);
  while (mine < seen && !c->best.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
  }
}

static void ExamineCandidates(void* data, int32_t worker) {
  BlockwiseChoice* c = (BlockwiseChoice*)data;
  for (;;) {
    int32_t from = c->next.fetch_add(CandidatesPerTake, std::memory_order_relaxed);
    if (from >= c->n) return;
    int32_t to = std::min(from + CandidatesPerTake, c->n);
    for (int32_t a = from; a < to; a++) ExamineCandidate(c, a, worker);
  }
}

// Candidates examined first, before all the others in list order: those whose lines pass
// nearest the middle of the list's segs, likely to cut it evenly.
constexpr int32_t FirstCandidates = 8;
// Lists shorter than this have no candidates examined before the others.
constexpr int32_t MiddleMinimum = 256;

// Examines the FirstCandidates lines that pass nearest the mean of the middles of the n segs.
static void ExamineMiddleCandidates(BlockwiseChoice* c) {
  const int32_t n = c->n;
  double sumX = 0, sumY = 0;
  for (int32_t k = 0; k < n; k++) {
    sumX += ScratchStartX[k] + ScratchEndX[k];
    sumY += ScratchStartY[k] + ScratchEndY[k];
  }
  const double mx = sumX / (2.0 * n), my = sumY / (2.0 * n);
  double nearest[FirstCandidates];
  int32_t chosen[FirstCandidates];
  int32_t found = 0;
  for (int32_t a = 0; a < n; a++) {
    const double dx = ScratchEndX[a] - ScratchStartX[a], dy = ScratchEndY[a] - ScratchStartY[a];
    const double side = dy * (mx - ScratchStartX[a]) - dx * (my - ScratchStartY[a]);
    const double distance = side * side / (dx * dx + dy * dy);
    if (found == FirstCandidates && distance >= nearest[found - 1]) continue;
    int32_t at = found < FirstCandidates ? found++ : found - 1;
    for (; at > 0 && nearest[at - 1] > distance; at--) {
      nearest[at] = nearest[at - 1];
      chosen[at] = chosen[at - 1];
    }
    nearest[at] = distance;
    chosen[at] = a;
  }
  for (int32_t i = 0; i < found; i++) ExamineCandidate(c, chosen[i], 0);
}

// The block-wise choice among the segs of the list other than excluded.
static Segment* ChooseBlockwise(Segment* list, const Segment* excluded) {
  int32_t n = CountSegs(list);
  if (!MakeScratchRoom(n)) return ChooseStepwise(list, excluded);
  int32_t i = 0;
  for (Segment* s = list; s != nullptr; s = s->next, i++) {
    const Vertex& vs = LevelVertexes[s->startVertex];
    const Vertex& ve = LevelVertexes[s->endVertex];
    ScratchStartX[i] = vs.x;
    ScratchStartY[i] = vs.y;
    ScratchEndX[i] = ve.x;
    ScratchEndY[i] = ve.y;
    ScratchCode[i] = DirectionCode((int16_t)(ve.x - vs.x), (int16_t)(ve.y - vs.y));
    ScratchSegs[i] = s;
  }
  BlockwiseChoice c;
  c.n = n;
  c.factor = splitfactor;
  c.near = n >= NearMinimum && n < 32768 && SpanFits(n) && MakeNearRoom(n);
  c.sorted = c.near && n >= SortedCountMinimum && MakeSortedRoom(n);
  if (c.near) MakeNearGroups(n);
  if (c.sorted) SortStarts(n);
  c.grid = c.sorted && n >= GridMinimum && MakeGrids(n);
  c.excluded = excluded;
  c.next.store(0);
  c.best.store(NoChoice);
  // The most even cut among the lines parallel to an axis, examined first,
  // gives a cost that lets the other candidates be dropped early.
  if (c.sorted) {
    int32_t seed = -1, seedLarger = n + 1;
    for (int32_t a = 0; a < n; a++) {
      int32_t right = AxisRight[a];
      if (right < 0 || ScratchSegs[a] == excluded) continue;
      int32_t larger = std::max(right, n - right);
      if (larger < seedLarger) {
        seedLarger = larger;
        seed = a;
      }
    }
    if (seed >= 0) ExamineCandidate(&c, seed, 0);
  }
  if (c.near && n >= MiddleMinimum) ExamineMiddleCandidates(&c);
  RunOnWorkers(n >= ParallelMinimum ? WorkerCount() : 1, ExamineCandidates, &c);
  int64_t best = c.best.load();
  return best != NoChoice ? ScratchSegs[best & 0xFFFF] : nullptr;
}

bool NodeChoiceStepwise = false;

Segment* ChooseNodeLine(Segment* list) {
  if (splitfactor < 0 || NodeChoiceStepwise) return ChooseNodeLineStepwise(list);
  Segment* chosen = ChooseBlockwise(list, nullptr);

  if (chosen != nullptr && chosen == LastNodeLine) chosen = ChooseBlockwise(list, LastNodeLine);
  PickedTwiceCheck(chosen);
  return chosen;
}
