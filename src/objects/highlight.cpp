#include "objects/highlight.h"
#include "screen/graphics.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/references.h"

// The colour of tag partners; a highlight in this colour does not look for partners again.
static const int16_t PartnerColour = 12;
static const int16_t VertexMarkSize = 14;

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
    if (LevelSectors[s].lineDefTag == tag) MarkObject(ObjectKind::Sector, s, PartnerColour);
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
    if (LevelLineDefs[ld].sectorTag == tag) MarkObject(ObjectKind::LineDef, ld, PartnerColour);
  }
}

void MarkObject(ObjectKind kind, int16_t number, int16_t colour) {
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

void MarkSelection(ObjectKind kind, SelectionChain list) {
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) MarkObject(kind, cur->number, 1);
}
