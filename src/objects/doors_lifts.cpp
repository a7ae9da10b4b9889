// Spreading heights over a row of sectors.
#include "objects/doors_lifts.h"
#include <cstdint>
#include "level/level.h"
#include "level/swap.h"

// The sector's floor or ceiling height field.
static int16_t* HeightOf(int16_t sector, bool floor) {
  Sector& s = LevelSectors[sector];
  return floor ? &s.floorHeight : &s.ceilingHeight;
}

static void DistributeHeights(SelectionChain list, bool floor) {
  RequireObjects({ObjectKind::Sector});
  int n = 0;
  SelectionChain last = nullptr;
  for (SelectionChain e = list; e; e = e->next) {
    if (e->number < 0 || e->number >= SectorCount) return;  // a list that names no sector of this level
    n++;
    last = e;
  }
  if (n < 3) return;
  int32_t a = *HeightOf(list->number, floor), b = *HeightOf(last->number, floor);
  int i = 0;
  for (SelectionChain e = list; e; e = e->next, i++)
    *HeightOf(e->number, floor) = (int16_t)(a + (int32_t)i * (b - a) / (n - 1));
  LevelModified = true;
}

void DistributeFloorHeights(SelectionChain list) { DistributeHeights(list, true); }

void DistributeCeilingHeights(SelectionChain list) { DistributeHeights(list, false); }
