// The sectors of drawn lines. The level's linedefs are taken as a plane
// graph: every linedef gives two half-edges, one along it (its right side)
// and one against it (its left side), and the areas the lines enclose are
// found by walking round them, turning as far right as possible at every
// vertex, so that the area walked lies on the right. A walk that goes round
// clockwise is the outer edge of an area; one that goes round
// counter-clockwise is the outside of a group of joined lines, which lies in
// the smallest area around it (or in the void).
//
// Each area a drawn line bounds lay, before the drawing, inside one sector
// (or the void): the one at the middle of any drawn line on its edge. An area
// whose outer edge has no drawn line (the drawing sits inside it) keeps that
// sector; the others are new: a copy of the sector, or a sector with the
// default values in the void. When every area cut from a sector is new, the
// largest keeps the sector. A new area's old sides (and those of anything
// standing inside it) face its new sector.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "level/level.h"
#include "level/references.h"
#include "level/swap.h"
#include "objects/drawing.h"
#include "objects/edit_objects.h"
#include "base/options.h"
#include "platform/bytes.h"

namespace {

struct Walk {
  int first, count;    // its half-edges in WalkEdges
  int64_t twiceArea;   // negative: clockwise (the outer edge of an area)
  int16_t minX, minY, maxX, maxY;
  bool hasDrawn;       // a drawn line is on it
  int group;           // the group of joined lines it goes round
  int area;            // the area it bounds: its own number for an outer edge, else the outer edge around it (-1: the void outside)
};

// The half-edges: edge k of Edges gives 2k (along the linedef) and 2k + 1 (against it).
std::vector<int16_t> Edges;
std::vector<int> WalkEdges;
std::vector<Walk> Walks;
std::vector<int> WalkOf;
std::vector<int> GroupOf;  // by vertex: a vertex of the group (joined lines share one)

int GroupRoot(int v) {
  while (GroupOf[v] != v) v = GroupOf[v] = GroupOf[GroupOf[v]];
  return v;
}

int16_t FromVertex(int h) {
  const LineDef& l = LevelLineDefs[Edges[h >> 1]];
  return (h & 1) ? l.endVertex : l.startVertex;
}

int16_t ToVertex(int h) {
  const LineDef& l = LevelLineDefs[Edges[h >> 1]];
  return (h & 1) ? l.startVertex : l.endVertex;
}

// Builds the half-edges and every walk.
void FindWalks() {
  Edges.clear();
  WalkEdges.clear();
  Walks.clear();
  for (int16_t n = 0; n < LineDefCount; n++) {
    int16_t xs, ys, xe, ye;
    if (!LineDefEnds(n, &xs, &ys, &xe, &ye) || (xs == xe && ys == ye)) continue;
    Edges.push_back(n);
  }
  int halves = (int)Edges.size() * 2;
  GroupOf.resize(VertexCount);
  for (int v = 0; v < VertexCount; v++) GroupOf[v] = v;
  for (int16_t n : Edges) GroupOf[GroupRoot(LevelLineDefs[n].startVertex)] = GroupRoot(LevelLineDefs[n].endVertex);
  // The half-edges leaving each vertex, counter-clockwise by direction.
  std::vector<int> start(VertexCount + 1, 0), ring(halves), place(halves);
  std::vector<double> angle(halves);
  for (int h = 0; h < halves; h++) {
    int16_t a = FromVertex(h), b = ToVertex(h);
    angle[h] = std::atan2((double)LevelVertexes[b].y - LevelVertexes[a].y,
                          (double)LevelVertexes[b].x - LevelVertexes[a].x);
    start[a + 1]++;
  }
  for (int v = 0; v < VertexCount; v++) start[v + 1] += start[v];
  std::vector<int> filled(start.begin(), start.end() - 1);
  for (int h = 0; h < halves; h++) ring[filled[FromVertex(h)]++] = h;
  for (int v = 0; v < VertexCount; v++) {
    std::sort(ring.begin() + start[v], ring.begin() + start[v + 1], [&](int a, int b) {
      return angle[a] != angle[b] ? angle[a] < angle[b] : a < b;
    });
    for (int i = start[v]; i < start[v + 1]; i++) place[ring[i]] = i;
  }
  // After arriving along h, the walk leaves by the half-edge next counter-clockwise from the
  // way back: the sharpest right turn.
  auto next = [&](int h) {
    int back = h ^ 1;
    int16_t v = FromVertex(back);
    int i = place[back] + 1;
    if (i == start[v + 1]) i = start[v];
    return ring[i];
  };
  WalkOf.assign(halves, -1);
  for (int h = 0; h < halves; h++) {
    if (WalkOf[h] >= 0) continue;
    Walk w = {(int)WalkEdges.size(), 0, 0, INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN, false, GroupRoot(FromVertex(h)), -1};
    int id = (int)Walks.size();
    int e = h;
    do {
      WalkOf[e] = id;
      WalkEdges.push_back(e);
      w.count++;
      const Vertex& a = LevelVertexes[FromVertex(e)];
      const Vertex& b = LevelVertexes[ToVertex(e)];
      w.twiceArea += (int64_t)a.x * b.y - (int64_t)b.x * a.y;
      w.minX = std::min(w.minX, a.x);
      w.maxX = std::max(w.maxX, a.x);
      w.minY = std::min(w.minY, a.y);
      w.maxY = std::max(w.maxY, a.y);
      if (IsDrawnLine(Edges[e >> 1])) w.hasDrawn = true;
      e = next(e);
    } while (e != h && WalkOf[e] < 0);
    Walks.push_back(w);
  }
}

// Whether the point lies inside the polygon of a walk (crossings of a ray to the east).
bool InsideWalk(const Walk& w, double px, double py) {
  if (px < w.minX || px > w.maxX || py < w.minY || py > w.maxY) return false;
  bool inside = false;
  for (int i = 0; i < w.count; i++) {
    int h = WalkEdges[w.first + i];
    const Vertex& a = LevelVertexes[FromVertex(h)];
    const Vertex& b = LevelVertexes[ToVertex(h)];
    if ((a.y > py) == (b.y > py)) continue;
    double x = a.x + (double)(b.x - a.x) * (py - a.y) / (double)(b.y - a.y);
    if (x > px) inside = !inside;
  }
  return inside;
}

// Gives every walk the area it bounds; the outside of a group lies in the smallest outer edge
// around it.
void PlaceWalks() {
  for (size_t i = 0; i < Walks.size(); i++)
    if (Walks[i].twiceArea < 0) Walks[i].area = (int)i;
  for (size_t i = 0; i < Walks.size(); i++) {
    Walk& hole = Walks[i];
    if (hole.twiceArea < 0) continue;
    const Vertex& p = LevelVertexes[FromVertex(WalkEdges[hole.first])];
    int best = -1;
    for (size_t j = 0; j < Walks.size(); j++) {
      const Walk& outer = Walks[j];
      // Its own group's areas lie inside it, never round it.
      if (outer.twiceArea >= 0 || outer.group == hole.group) continue;
      if (best >= 0 && -outer.twiceArea >= -Walks[best].twiceArea) continue;
      if (InsideWalk(outer, p.x, p.y)) best = (int)j;
    }
    hole.area = best;
  }
}

// A new sidedef facing sector s (default textures); -1 when the level is full.
int16_t NewSideDef(int16_t s) {
  int16_t before = SideDefCount;
  AddObject(ObjectKind::SideDef, -1, 0, 0);
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  if (SideDefCount == before) return -1;
  LevelSideDefs[SideDefCount - 1].sector = s;
  return (int16_t)(SideDefCount - 1);
}

bool IsNoTexture(const char field[8]) { return field[0] == '-' && field[1] == 0; }

// The textures of a linedef that has just got its second side: no middle textures, the old
// wall's texture above and below where it had none, the defaults on the new side.
void MakeTwoSided(int16_t n, int16_t newSide) {
  LineDef& l = LevelLineDefs[n];
  l.flags = (int16_t)((l.flags | 4) & ~1);
  int16_t oldSide = l.firstSideDef == newSide ? l.secondSideDef : l.firstSideDef;
  if (oldSide >= 0 && oldSide < SideDefCount) {
    SideDef& s = LevelSideDefs[oldSide];
    if (!IsNoTexture(s.normalTexture)) {
      if (IsNoTexture(s.upperTexture)) memcpy(s.upperTexture, s.normalTexture, 8);
      if (IsNoTexture(s.lowerTexture)) memcpy(s.lowerTexture, s.normalTexture, 8);
    }
    SetNameField(s.normalTexture, "-");
  }
  SideDef& s = LevelSideDefs[newSide];
  SetNameField(s.upperTexture, uppertexture);
  SetNameField(s.lowerTexture, lowertexture);
  SetNameField(s.normalTexture, "-");
}

// Makes the right (first) or left side of an old linedef face sector s.
void FaceOldSide(int16_t n, bool right, int16_t s) {
  int16_t side = right ? LevelLineDefs[n].firstSideDef : LevelLineDefs[n].secondSideDef;
  if (side >= 0 && side < SideDefCount) {
    LevelSideDefs[side].sector = s;
    return;
  }
  side = NewSideDef(s);
  if (side < 0) return;
  LineDef& l = LevelLineDefs[n];
  if (right)
    l.firstSideDef = side;
  else
    l.secondSideDef = side;
  if (l.firstSideDef >= 0 && l.secondSideDef >= 0) MakeTwoSided(n, side);
}

// Swaps a linedef's ends and its sides.
void Reverse(int16_t n) {
  LineDef& l = LevelLineDefs[n];
  std::swap(l.startVertex, l.endVertex);
  std::swap(l.firstSideDef, l.secondSideDef);
}

}  // namespace

int16_t SectorBeforeDrawing(double px, double py) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::SideDef});
  double best = 0;
  int16_t found = -1;
  for (int16_t n = 0; n < LineDefCount; n++) {
    if (IsDrawnLine(n)) continue;
    int16_t xs, ys, xe, ye;
    if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
    if ((ys > py) == (ye > py)) continue;
    double x = xs + (double)(xe - xs) * (py - ys) / (double)(ye - ys);
    if (x < px || (found >= 0 && x >= best)) continue;
    best = x;
    found = n;
  }
  if (found < 0) return -1;
  // A line running southward has the point on its right-hand side.
  const LineDef& l = LevelLineDefs[found];
  bool right = LevelVertexes[l.startVertex].y > LevelVertexes[l.endVertex].y;
  return SectorOfSideDef(right ? l.firstSideDef : l.secondSideDef);
}

int16_t MakeSectorsOfDrawnLines() {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  if (DrawnLineCount() == 0) return 0;
  FindWalks();
  PlaceWalks();

  // The areas (outer walks, and -1 for the void outside every one) that drawn lines bound.
  struct Area {
    int outer;              // its outer walk, -1 for the void outside
    int16_t oldSector;      // where it lay before the drawing
    bool kept;              // keeps the old sector
    int16_t sector;         // what it is now (-1 void)
  };
  std::vector<Area> areas;
  std::vector<int> areaIndexOfWalk(Walks.size() + 1, -1);  // by outer walk + 1
  for (size_t i = 0; i < Walks.size(); i++) {
    const Walk& w = Walks[i];
    if (!w.hasDrawn) continue;
    int slot = w.area + 1;
    if (areaIndexOfWalk[slot] >= 0) continue;
    Area a = {w.area, -1, w.area < 0 || !Walks[w.area].hasDrawn, -1};
    // The old sector: at the middle of the first drawn line on this walk.
    for (int k = 0; k < w.count; k++) {
      int16_t n = Edges[WalkEdges[w.first + k] >> 1];
      if (!IsDrawnLine(n)) continue;
      int16_t xs, ys, xe, ye;
      LineDefEnds(n, &xs, &ys, &xe, &ye);
      a.oldSector = SectorBeforeDrawing((xs + xe) / 2.0, (ys + ye) / 2.0);
      break;
    }
    areaIndexOfWalk[slot] = (int)areas.size();
    areas.push_back(a);
  }
  // An area's old sector is the same whichever drawn line on its edge gave it; where several
  // walks bound it, the first one found speaks for all.
  // Where every area cut from a sector is new, the largest keeps it.
  for (size_t i = 0; i < areas.size(); i++) {
    if (areas[i].oldSector < 0) continue;
    bool anyKept = false;
    int largest = -1;
    for (size_t j = 0; j < areas.size(); j++) {
      if (areas[j].oldSector != areas[i].oldSector) continue;
      if (areas[j].kept) anyKept = true;
      if (largest < 0 || -Walks[areas[j].outer].twiceArea > -Walks[areas[largest].outer].twiceArea)
        largest = (int)j;
    }
    if (!anyKept && largest >= 0) areas[largest].kept = true;
  }

  int16_t made = 0;
  for (Area& a : areas) {
    if (a.kept) {
      a.sector = a.oldSector;
      continue;
    }
    int16_t before = SectorCount;
    AddObject(ObjectKind::Sector, a.oldSector, 0, 0);
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
    if (SectorCount == before) {
      a.sector = a.oldSector;
      continue;
    }
    a.sector = (int16_t)(SectorCount - 1);
    made++;
  }

  // The sectors on the two sides of every drawn line (-1 the void), and the old sides that now
  // face a new sector.
  std::vector<int16_t> rightOf(LineDefCount, -1), leftOf(LineDefCount, -1);
  for (size_t i = 0; i < Walks.size(); i++) {
    const Walk& w = Walks[i];
    int index = areaIndexOfWalk[w.area + 1];
    if (index < 0) continue;
    const Area& a = areas[index];
    for (int k = 0; k < w.count; k++) {
      int h = WalkEdges[w.first + k];
      int16_t n = Edges[h >> 1];
      bool right = (h & 1) == 0;
      if (IsDrawnLine(n)) {
        (right ? rightOf : leftOf)[n] = a.sector;
      } else if (!a.kept && a.sector >= 0) {
        FaceOldSide(n, right, a.sector);
      }
    }
  }

  for (int16_t n = 0; n < (int16_t)rightOf.size(); n++) {
    if (!IsDrawnLine(n)) continue;
    int16_t right = rightOf[n], left = leftOf[n];
    if (right < 0 && left >= 0) {
      Reverse(n);
      std::swap(right, left);
    }
    if (right < 0) continue;
    int16_t first = NewSideDef(right);
    if (first < 0) continue;
    LevelLineDefs[n].firstSideDef = first;
    if (left < 0) {
      LevelLineDefs[n].flags = 1;
      continue;
    }
    int16_t second = NewSideDef(left);
    if (second < 0) continue;
    LevelLineDefs[n].secondSideDef = second;
    LevelLineDefs[n].flags = 4;
    for (int16_t side : {first, second}) {
      SideDef& s = LevelSideDefs[side];
      SetNameField(s.upperTexture, uppertexture);
      SetNameField(s.lowerTexture, lowertexture);
      SetNameField(s.normalTexture, "-");
    }
  }
  LevelModified = true;
  GeometryModified = true;
  Edges.clear();
  WalkEdges.clear();
  Walks.clear();
  WalkOf.clear();
  GroupOf.clear();
  return made;
}
