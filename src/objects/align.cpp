// Texture alignment along a chain of sidedefs.
#include "objects/align.h"
#include "level/level.h"
#include "level/swap.h"

static bool IsSector(int16_t s) { return s >= 0 && s < SectorCount; }

int16_t SideDefReferenceHeight(int16_t sideDef) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector});
  if (sideDef < 0 || sideDef >= SideDefCount) return 0;
  int16_t other = -1;
  for (int16_t n = 0; n < LineDefCount; n++) {
    const LineDef& ld = LevelLineDefs[n];
    if (ld.firstSideDef == sideDef) {
      other = ld.secondSideDef;
      break;
    }
    if (ld.secondSideDef == sideDef) {
      other = ld.firstSideDef;
      break;
    }
  }
  int16_t e = LevelSideDefs[sideDef].sector;
  if (!IsSector(e)) return 0;
  if (other >= 0 && other < SideDefCount) {
    int16_t f = LevelSideDefs[other].sector;
    if (IsSector(f) && LevelSectors[f].ceilingHeight > LevelSectors[e].floorHeight &&
        LevelSectors[f].ceilingHeight < LevelSectors[e].ceilingHeight)
      e = f;
  }
  return LevelSectors[e].ceilingHeight;
}

void AlignSideDefsY(SelectionChain* list) {
  if (!*list) return;
  int16_t first = (*list)->number;
  int32_t ref = SideDefReferenceHeight(first);
  RequireObjects({ObjectKind::SideDef});
  if (first < SideDefCount) LevelSideDefs[first].yOffset = 0;
  UnSelectObject(list, first);
  while (*list) {
    int16_t s = (*list)->number;
    int32_t h = SideDefReferenceHeight(s);
    RequireObjects({ObjectKind::SideDef});
    if (s >= 0 && s < SideDefCount) LevelSideDefs[s].yOffset = (int16_t)((ref - h) % 128);
    UnSelectObject(list, s);
  }
  LevelModified = true;
}
