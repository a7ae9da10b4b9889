#include "objects/highlight.h"
#include <vector>
#include "screen/graphics.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/references.h"

// The colour of tag partners; a highlight in this colour does not look for partners again.
static const int16_t PartnerColour = 12;
static const int16_t VertexMarkSize = 14;
// The rows the marks may cover.
static int16_t MarkTop = 0, MarkBottom = 32767;

static void MarkInXor(ObjectKind kind, int16_t number, int16_t colour);

static void PlotSquare(int16_t x, int16_t y, int16_t d) {
  int16_t x0 = (int16_t)(x - d), y0 = (int16_t)(y - d), x1 = (int16_t)(x + d), y1 = (int16_t)(y + d);
  PlotLine(x0, y0, x1, y0);
  PlotLine(x1, y0, x1, y1);
  PlotLine(x1, y1, x0, y1);
  PlotLine(x0, y1, x0, y0);
}

static void MarkThing(int16_t n) {
  RequireObjects({ObjectKind::Thing});
  if (n < 0 || n >= ThingCount) return;
  Thing t = LevelThings[n];
  // Half the side of the square is one and a half times the radius: a radius of 20 gives 30.
  int16_t d = (int16_t)(ThingTypeRadius(t.type) * 3 / 2);
  PlotSquare(t.x, t.y, d);
  PlotHeading(t.x, t.y, (int16_t)(t.angle * 182));
}

static void MarkLineDef(int16_t n, int16_t colour) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  int16_t xs, ys, xe, ye;
  if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) return;
  int16_t mx = (int16_t)(((int32_t)xs + xe) / 2), my = (int16_t)(((int32_t)ys + ye) / 2);
  // A tick towards the right-hand side, a third as long as the line.
  PlotLine(mx, my, (int16_t)(mx + (int16_t)(ye - ys) / 3), (int16_t)(my + (int16_t)(xs - xe) / 3));
  SetLineWidth(3);
  PlotLine(xs, ys, xe, ye);
  SetLineWidth(1);
  int16_t tag = LevelLineDefs[n].sectorTag;
  if (colour == PartnerColour || tag <= 0) return;
  for (int16_t s = 0; s < SectorCount; s++) {
    RequireObjects({ObjectKind::Sector});
    if (LevelSectors[s].lineDefTag == tag) MarkInXor(ObjectKind::Sector, s, PartnerColour);
  }
}

static void MarkSector(int16_t n, int16_t colour) {
  if (n < 0 || n >= SectorCount) return;
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex});
  SetLineWidth(3);
  for (int16_t ld = 0; ld < LineDefCount; ld++) {
    if (!LineDefFacesSector(ld, n)) continue;
    int16_t xs, ys, xe, ye;
    if (LineDefEnds(ld, &xs, &ys, &xe, &ye)) PlotLine(xs, ys, xe, ye);
  }
  SetLineWidth(1);
  RequireObjects({ObjectKind::Sector});
  int16_t tag = LevelSectors[n].lineDefTag;
  if (colour == PartnerColour || tag <= 0) return;
  for (int16_t ld = 0; ld < LineDefCount; ld++) {
    RequireObjects({ObjectKind::LineDef});
    if (LevelLineDefs[ld].sectorTag == tag) MarkInXor(ObjectKind::LineDef, ld, PartnerColour);
  }
}

void SetMarkArea(int16_t top, int16_t bottom) {
  MarkTop = top;
  MarkBottom = bottom;
}

void MarkObject(ObjectKind kind, int16_t number, int16_t colour) {
  ClipDrawingTo(0, MarkTop, ScreenRight, MarkBottom);
  MarkInXor(kind, number, colour);
  ResetViewport();
}

static void MarkInXor(ObjectKind kind, int16_t number, int16_t colour) {
  SetXorMode(true);
  PickColour(colour);
  switch (kind) {
    case ObjectKind::Thing:
      MarkThing(number);
      break;
    case ObjectKind::LineDef:
      MarkLineDef(number, colour);
      break;
    case ObjectKind::Vertex:
      RequireObjects({ObjectKind::Vertex});
      if (number >= 0 && number < VertexCount)
        PlotSquare(LevelVertexes[number].x, LevelVertexes[number].y, VertexMarkSize);
      break;
    case ObjectKind::Sector:
      MarkSector(number, colour);
      break;
    default:
      break;
  }
  SetXorMode(false);
  SetLineWidth(1);
}

namespace {

// The thick line of a linedef (and the tick towards its right-hand side when ticked) in the colour.
void PlotLineDefMark(int16_t ld, int16_t colour, bool ticked) {
  int16_t xs, ys, xe, ye;
  if (!LineDefEnds(ld, &xs, &ys, &xe, &ye)) return;
  PickColour(colour);
  if (ticked) {
    int16_t mx = (int16_t)(((int32_t)xs + xe) / 2), my = (int16_t)(((int32_t)ys + ye) / 2);
    PlotLine(mx, my, (int16_t)(mx + (int16_t)(ye - ys) / 3), (int16_t)(my + (int16_t)(xs - xe) / 3));
  }
  SetLineWidth(3);
  PlotLine(xs, ys, xe, ye);
  SetLineWidth(1);
}

// How often a linedef is drawn when every sector counted in times is marked once for each count:
// once for each of its two sectors (once when both sides face the same one).
int TimesFaced(int16_t ld, const std::vector<int>& times) {
  int16_t s1 = SectorOfSideDef(LevelLineDefs[ld].firstSideDef), s2 = SectorOfSideDef(LevelLineDefs[ld].secondSideDef);
  int n = s1 >= 0 ? times[s1] : 0;
  if (s2 >= 0 && s2 != s1) n += times[s2];
  return n;
}

// The marks of selected linedefs or sectors with their tag partners, each line drawn once at most.
// Marking in exclusive-or mode, a line drawn twice in one colour is not there: only an odd number
// of drawings counts, and the picture is the one that marking each object in turn leaves.
void MarkLinesAndSectors(ObjectKind kind, SelectionChain list) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  std::vector<int> selected(kind == ObjectKind::LineDef ? LineDefCount : SectorCount, 0);
  std::vector<int> tagged(32768, 0);  // selected objects by their tag (partners of that tag)
  bool anyTag = false;
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    int16_t n = cur->number;
    if (n < 0 || n >= (int16_t)selected.size()) continue;
    selected[n]++;
    // A linedef without both ends is not drawn, and neither are its partners.
    int16_t xs, ys, xe, ye;
    if (kind == ObjectKind::LineDef && !LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
    int16_t tag = kind == ObjectKind::LineDef ? LevelLineDefs[n].sectorTag : LevelSectors[n].lineDefTag;
    if (tag > 0) {
      tagged[tag]++;
      anyTag = true;
    }
  }
  SetXorMode(true);
  if (kind == ObjectKind::LineDef) {
    // Partners: the sectors of the selected linedefs' tags, each as often as linedefs name it.
    std::vector<int> partners(SectorCount, 0);
    if (anyTag)
      for (int16_t s = 0; s < SectorCount; s++)
        if (LevelSectors[s].lineDefTag > 0) partners[s] = tagged[LevelSectors[s].lineDefTag];
    for (int16_t ld = 0; ld < LineDefCount; ld++) {
      if (selected[ld] % 2) PlotLineDefMark(ld, 1, true);
      if (anyTag && TimesFaced(ld, partners) % 2) PlotLineDefMark(ld, PartnerColour, false);
    }
  } else {
    for (int16_t ld = 0; ld < LineDefCount; ld++) {
      if (TimesFaced(ld, selected) % 2) PlotLineDefMark(ld, 1, false);
      int16_t tag = LevelLineDefs[ld].sectorTag;
      if (tag > 0 && tagged[tag] % 2) PlotLineDefMark(ld, PartnerColour, true);
    }
  }
  SetXorMode(false);
  SetLineWidth(1);
}

}  // namespace

void MarkSelection(ObjectKind kind, SelectionChain list) {
  if (list == nullptr) return;
  ClipDrawingTo(0, MarkTop, ScreenRight, MarkBottom);
  if (kind == ObjectKind::LineDef || kind == ObjectKind::Sector)
    MarkLinesAndSectors(kind, list);
  else
    for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) MarkInXor(kind, cur->number, 1);
  ResetViewport();
}
