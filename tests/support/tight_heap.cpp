/*
 * Runs the same edit twice on a freshly loaded level, the second time under a heap budget measured
 * from the level itself, and keeps the level's bytes after each run for comparison.
 */
#include "support/tight_heap.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "level/level.h"
#include "level/swap.h"
#include "platform/heap.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace {

const ObjectKind LevelKinds[] = {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                                 ObjectKind::Sector};

}  // namespace

std::vector<uint8_t> LevelBytes() {
  // All five kinds are requested in one call before any pointer is read, since arrays can be
  // swapped out.
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
  std::vector<uint8_t> v;
  auto add = [&](const void* p, size_t n) { v.insert(v.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
  add(LevelThings, ThingCount * sizeof(Thing));
  add(LevelLineDefs, LineDefCount * sizeof(LineDef));
  add(LevelSideDefs, SideDefCount * sizeof(SideDef));
  add(LevelVertexes, VertexCount * sizeof(Vertex));
  add(LevelSectors, SectorCount * sizeof(Sector));
  return v;
}

int SwappedArrays() {
  int n = 0;
  // A slot name of "..." counts as not swapped.
  for (ObjectKind k : LevelKinds) n += strcmp(SwapSlotOf(k), "...") != 0;
  return n;
}

TightHeapRun RunInTightHeap(const char* tag, int16_t episode, int16_t mission, uint64_t spare, int (*edit)()) {
  TightHeapRun r;
  setenv("TMP", MakeTestDir(tag).c_str(), 1);
  ResetSwapSlots();
  fflush(stdout);
  LoadMainWad(QUARV_FREEDOOM_WAD);
  LoadLevel(episode, mission);
  const uint64_t before = HeapUsedBytes();
  edit();
  r.roomy = LevelBytes();
  FreeLevel();
  const uint64_t base = HeapUsedBytes();
  LoadLevel(episode, mission);
  const uint64_t level = HeapUsedBytes() - base;
  // If the first run left memory in use, the budget would be too generous, so the tight run is
  // skipped and a failure reported.
  r.heapCameBack = base <= before;
  if (r.heapCameBack) {
    // With base 1000, level 500 and spare 100 the budget is 1600, leaving the edit 100 bytes
    // beyond the loaded level.
    SetHeapBudget(base + level + spare);
    r.swapped = edit();
    // Raised again before LevelBytes, which needs all five arrays in memory together.
    SetHeapBudget(RoomyHeapBudget);
    r.tight = LevelBytes();
  } else {
    ADD_FAILURE() << "the heap in use grew from " << before << " to " << base << " bytes over a freed level";
  }
  FreeLevel();
  ReleaseAllWads();
  unsetenv("TMP");
  return r;
}
