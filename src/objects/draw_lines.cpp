// Drawn lines joined to the level: points become vertexes, lines are split
// where they meet linedefs and reuse the linedefs they run along.
#include <cmath>
#include <vector>
#include "level/level.h"
#include "level/swap.h"
#include "objects/drawing.h"
#include "objects/edit_objects.h"
#include "level/references.h"
#include "objects/surgery.h"

namespace {

// The linedefs of the drawing, and for every linedef number whether it is one of them.
std::vector<int16_t> Drawn;
std::vector<uint8_t> DrawnMark;

// Closer than this (in map units) a vertex lies on a line and a point on a linedef.
constexpr double Touching = 1.0;
// A drawn line that crosses a linedef closer than this to one of its ends goes through that end
// instead: no piece of a few units is cut off the linedef.
constexpr double NearEnd = 4.0;

void MarkDrawn(int16_t n) {
  if ((size_t)n >= DrawnMark.size()) DrawnMark.resize((size_t)n + 1, 0);
  if (DrawnMark[n]) return;
  DrawnMark[n] = 1;
  Drawn.push_back(n);
}

// The vertex at exactly (x, y), or -1.
int16_t VertexAt(int16_t x, int16_t y) {
  for (int16_t v = 0; v < VertexCount; v++)
    if (LevelVertexes[v].x == x && LevelVertexes[v].y == y) return v;
  return -1;
}

// A new vertex exactly at (x, y), widening the map bounds; -1 when the level is full.
int16_t NewVertex(int16_t x, int16_t y) {
  int16_t before = VertexCount;
  AddObject(ObjectKind::Vertex, -2, x, y);
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  if (VertexCount == before) return -1;
  if (x < LevelMinX) LevelMinX = x;
  if (x > LevelMaxX) LevelMaxX = x;
  if (y < LevelMinY) LevelMinY = y;
  if (y > LevelMaxY) LevelMaxY = y;
  LevelModified = true;
  GeometryModified = true;
  return (int16_t)(VertexCount - 1);
}

// Splits linedef n at vertex v; a drawn linedef's second half is drawn too.
void Split(int16_t n, int16_t v) {
  bool drawn = IsDrawnLine(n);
  if (SplitLineDefAt(n, v) && drawn) MarkDrawn((int16_t)(LineDefCount - 1));
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
}

// Where the point (px, py) lies along linedef n: its parameter u (0 at the start, 1 at the end)
// and its distance from the line; false for a linedef of no length or without vertexes.
bool PlaceOnLine(int16_t n, double px, double py, double* u, double* distance) {
  int16_t xs, ys, xe, ye;
  if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) return false;
  double dx = xe - xs, dy = ye - ys, length2 = dx * dx + dy * dy;
  if (length2 == 0) return false;
  *u = ((px - xs) * dx + (py - ys) * dy) / length2;
  *distance = std::fabs((px - xs) * dy - (py - ys) * dx) / std::sqrt(length2);
  return true;
}

// The linedef whose inside (away from its ends) passes closest to (x, y) within Touching, or -1.
int16_t LineDefThrough(int16_t x, int16_t y) {
  int16_t best = -1;
  double bestDistance = Touching;
  for (int16_t n = 0; n < LineDefCount; n++) {
    double u, distance;
    if (!PlaceOnLine(n, x, y, &u, &distance) || u <= 0 || u >= 1 || distance >= bestDistance) continue;
    int16_t xs, ys, xe, ye;
    LineDefEnds(n, &xs, &ys, &xe, &ye);
    if ((xs == x && ys == y) || (xe == x && ye == y)) continue;
    best = n;
    bestDistance = distance;
  }
  return best;
}

// The linedef between vertexes a and b in either direction, or -1.
int16_t LineDefBetween(int16_t a, int16_t b) {
  for (int16_t n = 0; n < LineDefCount; n++) {
    const LineDef& l = LevelLineDefs[n];
    if ((l.startVertex == a && l.endVertex == b) || (l.startVertex == b && l.endVertex == a)) return n;
  }
  return -1;
}

int16_t Round16(double v) {
  double r = std::floor(v + 0.5);
  return (int16_t)(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
}

// What the drawn line meets next on its way.
enum class Meeting { None, Vertex, Crossing, EndOnLine };

}  // namespace

void BeginDrawnLines() {
  Drawn.clear();
  DrawnMark.clear();
}

int16_t DrawnLineCount() { return (int16_t)Drawn.size(); }

bool IsDrawnLine(int16_t n) { return n >= 0 && (size_t)n < DrawnMark.size() && DrawnMark[n]; }

int16_t JoinPointToLevel(int16_t x, int16_t y) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  int16_t v = VertexAt(x, y);
  if (v >= 0) return v;
  int16_t line = LineDefThrough(x, y);
  v = NewVertex(x, y);
  if (v >= 0 && line >= 0) Split(line, v);
  return v;
}

int16_t JoinLineToLevel(int16_t from, int16_t x, int16_t y) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  if (from < 0 || from >= VertexCount) return -1;
  int16_t current = from;
  // Every step adds a vertex or a piece of the line, or splits a linedef at the current vertex:
  // the walk ends within as many steps as the level has room for.
  for (int guard = 0; guard < 4 * 32768; guard++) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    double cx = LevelVertexes[current].x, cy = LevelVertexes[current].y;
    double dx = x - cx, dy = y - cy, length2 = dx * dx + dy * dy;
    if (length2 == 0) return current;
    double length = std::sqrt(length2);
    Meeting meeting = Meeting::None;
    double bestT = 2;
    int16_t target = -1;  // the vertex met, or the linedef crossed or ended on
    double meetX = x, meetY = y;
    // Vertexes on the way (the end point's own vertex included).
    for (int16_t v = 0; v < VertexCount; v++) {
      if (v == current) continue;
      double vx = LevelVertexes[v].x - cx, vy = LevelVertexes[v].y - cy;
      double t = (vx * dx + vy * dy) / length2;
      if (t <= 0 || t > 1 + 1e-9) continue;
      if (std::fabs(vx * dy - vy * dx) / length >= Touching) continue;
      if (vx == 0 && vy == 0) continue;  // a second vertex at the current point
      if (t < bestT) {
        bestT = t;
        meeting = Meeting::Vertex;
        target = v;
      }
    }
    // Linedefs crossed on the way, away from their ends (a vertex near the way is met as a vertex).
    for (int16_t n = 0; n < LineDefCount; n++) {
      const LineDef& l = LevelLineDefs[n];
      if (l.startVertex == current || l.endVertex == current) continue;
      int16_t xs, ys, xe, ye;
      if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
      double ex = xe - xs, ey = ye - ys;
      double denominator = dx * ey - dy * ex;
      if (denominator == 0) continue;
      double px = xs - cx, py = ys - cy;
      double t = (px * ey - py * ex) / denominator;
      double u = (px * dy - py * dx) / denominator;
      if (t <= 0 || t > 1 || u <= 0 || u >= 1) continue;
      double ix = cx + t * dx, iy = cy + t * dy;
      double toStart = std::hypot(ix - xs, iy - ys), toEnd = std::hypot(ix - xe, iy - ye);
      if (toStart < NearEnd || toEnd < NearEnd) {
        // Through the end near the crossing (unless the line comes from it or ends at it).
        int16_t end = toStart <= toEnd ? l.startVertex : l.endVertex;
        double ex2 = LevelVertexes[end].x - cx, ey2 = LevelVertexes[end].y - cy;
        double te = (ex2 * dx + ey2 * dy) / length2;
        if (end != current && te > 0 && te <= 1 && te < bestT) {
          bestT = te;
          meeting = Meeting::Vertex;
          target = end;
        }
        continue;
      }
      if (t < bestT) {
        bestT = t;
        target = n;
        if ((1 - t) * length < NearEnd) {
          // Crossed right by the end point: that point lies on the linedef.
          meeting = Meeting::EndOnLine;
        } else {
          // Crossed right by the line's start: the linedef is bent to go through it.
          meeting = Meeting::Crossing;
          meetX = t * length < NearEnd ? cx : ix;
          meetY = t * length < NearEnd ? cy : iy;
        }
      }
    }
    // The end point lying on a linedef (it splits it there).
    if (meeting == Meeting::None) {
      int16_t line = LineDefThrough(x, y);
      if (line >= 0) {
        meeting = Meeting::EndOnLine;
        target = line;
        bestT = 1;
      }
    }

    int16_t next = -1;
    if (meeting == Meeting::Vertex) {
      next = target;
    } else if (meeting == Meeting::Crossing) {
      int16_t ix = Round16(meetX), iy = Round16(meetY);
      if (ix == LevelVertexes[current].x && iy == LevelVertexes[current].y) {
        // The crossing rounds to the current point: the linedef passes through it.
        Split(target, current);
        continue;
      }
      next = VertexAt(ix, iy);
      if (next < 0) next = NewVertex(ix, iy);
      if (next < 0) return -1;
      // A vertex already at the rounded point may be one end of the crossed linedef.
      const LineDef& l = LevelLineDefs[target];
      if (l.startVertex != next && l.endVertex != next) Split(target, next);
    } else {
      next = VertexAt(x, y);
      if (next < 0) next = NewVertex(x, y);
      if (next < 0) return -1;
      if (meeting == Meeting::EndOnLine) Split(target, next);
    }

    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    if (next != current && LineDefBetween(current, next) < 0) {
      int16_t before = LineDefCount;
      AddObject(ObjectKind::LineDef, -1, 0, 0);
      RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
      if (LineDefCount == before) return -1;
      int16_t n = (int16_t)(LineDefCount - 1);
      LevelLineDefs[n].startVertex = current;
      LevelLineDefs[n].endVertex = next;
      LevelModified = true;
      GeometryModified = true;
      MarkDrawn(n);
    }
    current = next;
    if (LevelVertexes[current].x == x && LevelVertexes[current].y == y) return current;
  }
  return current;
}

bool PointTouchesLevel(int16_t x, int16_t y, int16_t* vertex, int16_t* lineDef) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  *vertex = VertexAt(x, y);
  *lineDef = *vertex >= 0 ? -1 : LineDefThrough(x, y);
  return *vertex >= 0 || *lineDef >= 0;
}

bool PointsJoinedByLines(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  int16_t v0, l0, v1, l1;
  if (!PointTouchesLevel(x0, y0, &v0, &l0) || !PointTouchesLevel(x1, y1, &v1, &l1)) return false;
  if (l0 >= 0 && l0 == l1) return true;
  // Which vertexes are reached from the first point's vertex (or the ends of its linedef).
  std::vector<uint8_t> reached(VertexCount, 0);
  std::vector<int16_t> todo;
  auto reach = [&](int16_t v) {
    if (v >= 0 && v < VertexCount && !reached[v]) {
      reached[v] = 1;
      todo.push_back(v);
    }
  };
  if (v0 >= 0) {
    reach(v0);
  } else {
    reach(LevelLineDefs[l0].startVertex);
    reach(LevelLineDefs[l0].endVertex);
  }
  // The linedefs at each vertex, then a walk over them from the reached vertexes.
  std::vector<int> first(VertexCount + 1, 0), others;
  for (int16_t n = 0; n < LineDefCount; n++) {
    int16_t a = LevelLineDefs[n].startVertex, b = LevelLineDefs[n].endVertex;
    if (a < 0 || a >= VertexCount || b < 0 || b >= VertexCount) continue;
    first[a + 1]++;
    first[b + 1]++;
  }
  for (int v = 0; v < VertexCount; v++) first[v + 1] += first[v];
  others.resize(first[VertexCount]);
  std::vector<int> filled(first.begin(), first.end() - 1);
  for (int16_t n = 0; n < LineDefCount; n++) {
    int16_t a = LevelLineDefs[n].startVertex, b = LevelLineDefs[n].endVertex;
    if (a < 0 || a >= VertexCount || b < 0 || b >= VertexCount) continue;
    others[filled[a]++] = b;
    others[filled[b]++] = a;
  }
  while (!todo.empty()) {
    int16_t v = todo.back();
    todo.pop_back();
    for (int i = first[v]; i < first[v + 1]; i++) reach((int16_t)others[i]);
  }
  if (v1 >= 0) return reached[v1] != 0;
  int16_t a = LevelLineDefs[l1].startVertex, b = LevelLineDefs[l1].endVertex;
  return (a >= 0 && a < VertexCount && reached[a]) || (b >= 0 && b < VertexCount && reached[b]);
}

void DrawPath(const int16_t* xs, const int16_t* ys, int16_t count, int16_t* lineDefs, int16_t* sectors) {
  BeginDrawnLines();
  *lineDefs = 0;
  *sectors = 0;
  if (count < 2) return;
  int16_t v = JoinPointToLevel(xs[0], ys[0]);
  for (int16_t i = 1; i < count && v >= 0; i++) v = JoinLineToLevel(v, xs[i], ys[i]);
  *lineDefs = DrawnLineCount();
  *sectors = MakeSectorsOfDrawnLines();
}
