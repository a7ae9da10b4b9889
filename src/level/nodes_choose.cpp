// The choice of the partition line and the crossing point of two segs.
//
// ChooseNodeLine compares every seg of a list with every other. The segs'
// end points are first copied into flat arrays so that the inner loop reads
// memory in order and can run on several segs at once; it counts a block of
// segs at a time and stops a candidate at the end of the first block after
// which its cost exceeds the best so far. Since with a splitfactor of 0 or
// more the cost only grows while the segs are counted, this picks exactly the
// seg that counting one seg at a time picks (ChooseNodeLineStepwise, which is
// used as it stands for a negative splitfactor).
#include <cmath>
#include <cstdlib>
#include "level/level.h"
#include "level/nodes.h"
#include "shell/memory.h"
#include "shell/options.h"
#include "shell/startup.h"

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

Segment* ChooseNodeLineStepwise(Segment* list) {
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
      } else if (p1 > p2 || (p1 == p2 && q1 > q2)) {
        right++;
      } else if (p1 == p2 && q1 == q2) {
        int16_t bdx = (int16_t)(be.x - bs.x), bdy = (int16_t)(be.y - bs.y);
        if ((bdx > 0) == (dx > 0) && (bdy > 0) == (dy > 0))
          right++;
        else
          left++;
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
    if (right > 0 && left > 0 && cost < best) {
      best = cost;
      chosen = a;
    }
  }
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

static void MakeScratchRoom(int32_t count) {
  if (count <= ScratchRoom) return;
  int32_t room = ScratchRoom > 0 ? ScratchRoom : 1024;
  while (room < count) room *= 2;
  ScratchStartX = (int32_t*)ReallocHugeBlock(ScratchStartX, room * sizeof(int32_t));
  ScratchStartY = (int32_t*)ReallocHugeBlock(ScratchStartY, room * sizeof(int32_t));
  ScratchEndX = (int32_t*)ReallocHugeBlock(ScratchEndX, room * sizeof(int32_t));
  ScratchEndY = (int32_t*)ReallocHugeBlock(ScratchEndY, room * sizeof(int32_t));
  ScratchCode = (int32_t*)ReallocHugeBlock(ScratchCode, room * sizeof(int32_t));
  ScratchSegs = (Segment**)ReallocHugeBlock(ScratchSegs, room * sizeof(Segment*));
  ScratchRoom = room;
}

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
}

// Segs counted between two checks of a candidate's cost.
constexpr int32_t CountingBlock = 64;

// Counts the segs from..to-1 against the line from (x0, y0) with extent (dx, dy):
// how many go right by the side rule (their start's side, or on the line and
// running the way code says), and how many have their two ends strictly on
// opposite sides. dx and dy are never -32768 here, so p and q are exact.
static void CountSides(int32_t from, int32_t to, int32_t x0, int32_t y0, int32_t dx, int32_t dy, int32_t code,
                       int32_t* rightCount, int32_t* crossCount) {
  const int32_t* sx = ScratchStartX;
  const int32_t* sy = ScratchStartY;
  const int32_t* ex = ScratchEndX;
  const int32_t* ey = ScratchEndY;
  const int32_t* cd = ScratchCode;
  int32_t rs = 0, cs = 0;
  for (int32_t k = from; k < to; k++) {
    int32_t p = dy * (int16_t)(sx[k] - x0) - dx * (int16_t)(sy[k] - y0);
    int32_t q = dy * (int16_t)(ex[k] - x0) - dx * (int16_t)(ey[k] - y0);
    int32_t onRight = (p > 0) | ((p == 0) & ((q > 0) | ((q == 0) & (cd[k] == code))));
    int32_t crosses = ((p > 0) & (q < 0)) | ((p < 0) & (q > 0));
    rs += onRight;
    cs += crosses;
  }
  *rightCount = rs;
  *crossCount = cs;
}

Segment* ChooseNodeLine(Segment* list) {
  if (splitfactor < 0) return ChooseNodeLineStepwise(list);
  int32_t n = CountSegs(list);
  MakeScratchRoom(n);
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
  const int32_t factor = splitfactor;
  int32_t best = 32767;
  int32_t chosen = -1;
  for (int32_t a = 0; a < n; a++) {
    int16_t x0 = (int16_t)ScratchStartX[a], y0 = (int16_t)ScratchStartY[a];
    int16_t dx = (int16_t)(ScratchEndX[a] - x0), dy = (int16_t)(ScratchEndY[a] - y0);
    int32_t splits = (dx != 0 && dy != 0) ? 1 : 0;
    int32_t right = 0, left = 0;
    bool stopped = false;
    bool wide = dx == -32768 || dy == -32768;  // p and q could pass 32 bits
    for (int32_t from = 0; from < n && !stopped; from += CountingBlock) {
      int32_t to = from + CountingBlock < n ? from + CountingBlock : n;
      int32_t rs = 0, cs = 0;
      if (!wide) CountSides(from, to, x0, y0, dx, dy, ScratchCode[a], &rs, &cs);
      if (cs > 0 || wide) {
        rs = 0;
        for (int32_t k = from; k < to; k++) {
          int64_t p = (int64_t)dy * (int16_t)(ScratchStartX[k] - x0) - (int64_t)dx * (int16_t)(ScratchStartY[k] - y0);
          int64_t q = (int64_t)dy * (int16_t)(ScratchEndX[k] - x0) - (int64_t)dx * (int16_t)(ScratchEndY[k] - y0);
          bool onRight = p > 0 || (p == 0 && (q > 0 || (q == 0 && ScratchCode[k] == ScratchCode[a])));
          if (onRight) rs++;
          if ((p > 0 && q < 0) || (p < 0 && q > 0)) {
            int16_t cx, cy;
            if (CrossingOfLines(x0, y0, (int16_t)ScratchEndX[a], (int16_t)ScratchEndY[a], (int16_t)ScratchStartX[k],
                                (int16_t)ScratchStartY[k], (int16_t)ScratchEndX[k], (int16_t)ScratchEndY[k], &cx,
                                &cy)) {
              splits++;
              if (onRight)
                left++;
              else
                right++;
            }
          }
        }
      }
      right += rs;
      left += (to - from) - rs;
      if ((right > left ? right : left) + factor * splits > best) stopped = true;
    }
    if (stopped) continue;
    int32_t cost = (right > left ? right : left) + factor * splits;
    if (right > 0 && left > 0 && cost < best) {
      best = cost;
      chosen = a;
    }
  }
  Segment* pick = chosen >= 0 ? ScratchSegs[chosen] : nullptr;
  PickedTwiceCheck(pick);
  return pick;
}
