// The object operations on a real level in a heap with little room: their
// allocations send level arrays to temporary files and back, and the result
// is the same as with room to spare.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "support/memory_level.h"
#include "platform/heap.h"
#include "base/memory.h"
#include "support/program.h"
#include "support/tight_heap.h"
#include "wad/wadfile.h"

namespace {

const ObjectKind AllKinds[] = {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                               ObjectKind::Sector};

// A run of edits over the whole level; returns how many times an array was found on disk in between.
int EditTheLevel() {
  int swapped = 0;
  auto countSwapped = [&] { swapped += SwappedArrays(); };
  SelectionChain sectors = SelectionFromBox(ObjectKind::Sector, -32000, -32000, 32000, 32000);
  countSwapped();
  // The 40 lowest-numbered sectors.
  SelectionChain few = nullptr;
  for (SelectionEntry* e = sectors; e != nullptr; e = e->next)
    if (e->number < 40) SelectObject(&few, e->number);
  ClearSelection(&sectors);
  DuplicateObjects(ObjectKind::Sector, few);
  countSwapped();
  MoveObjectsTo(ObjectKind::Sector, nullptr, 0, 0, 0);
  MoveObjectsTo(ObjectKind::Sector, few, 512, -256, 8);
  countSwapped();
  // The linedefs of a corner of the map, 2,048 units square.
  SelectionChain lines = SelectionFromBox(ObjectKind::LineDef, LevelMinX, LevelMinY, (int16_t)(LevelMinX + 2048),
                                          (int16_t)(LevelMinY + 2048));
  TurnAndScaleObjects(ObjectKind::LineDef, lines, 0.5, 1.25);
  countSwapped();
  RemoveObjects(ObjectKind::LineDef, &lines);
  RemoveObject(ObjectKind::Vertex, 100);
  RemoveObjects(ObjectKind::Sector, &few);
  countSwapped();
  for (int i = 0; i < 60; i++)
    for (ObjectKind k : AllKinds) AddObject(k, (int16_t)(i % 3 - 1), (int16_t)(i * 8), (int16_t)-i);
  countSwapped();
  return swapped;
}

}  // namespace

TEST(TightHeap, EditsOfARealLevelSurviveSwapping) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  // Room for the level as loaded and 16 KB more.
  TightHeapRun r = RunInTightHeap("tight_heap", 1, 5, 16 * 1024, EditTheLevel);
  ASSERT_TRUE(r.heapCameBack);
  EXPECT_GT(r.swapped, 3) << "little was swapped: the heap was not tight";
  EXPECT_EQ(r.tight, r.roomy);
}
