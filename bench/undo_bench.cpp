// What the undo history costs on a large real level (E1M5 of the Freedoom
// IWAD: 6,951 linedefs): ending a step after a key that changed nothing,
// recording a small and a large step, and undoing and redoing a large one.
#include <benchmark/benchmark.h>
#include "bench_levels.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"

namespace {

// E1M5 in the level globals with a fresh history; false when the IWAD is missing.
bool StartOnE1M5(benchmark::State& state) {
  if (!StartOnRealLevel(state, QUARV_FREEDOOM_WAD, "E1M5")) return false;
  ResetSwapSlots();
  LevelModified = GeometryModified = false;
  ActiveMode = ObjectKind::Vertex;
  StartUndoHistory();
  state.counters["linedefs"] = LineDefCount;
  return true;
}

void Finish() {
  EndUndoHistory();
  FreeLevel();
}

// Deletes vertex n with its linedefs and sidedefs: every linedef after them is renumbered.
void DeleteVertex(int16_t n) {
  SelectionChain list = nullptr;
  SelectObject(&list, n);
  RemoveObjects(ObjectKind::Vertex, &list);
}

// A key that changed nothing: the whole level is compared with the copy.
void BM_EndStepWithoutChange(benchmark::State& state) {
  if (!StartOnE1M5(state)) return;
  for (auto _ : state) EndUndoStep();
  Finish();
}
BENCHMARK(BM_EndStepWithoutChange)->Unit(benchmark::kMicrosecond);

// A thing moved by a drag: one record changed.
void BM_RecordThingMove(benchmark::State& state) {
  if (!StartOnE1M5(state)) return;
  int16_t n = 0;
  for (auto _ : state) {
    LevelThings[n].x = (int16_t)(LevelThings[n].x + 8);
    LevelModified = true;
    EndUndoStep();
    n = (int16_t)((n + 7) % ThingCount);
  }
  state.counters["steps"] = UndoStepsBehind();
  Finish();
}
BENCHMARK(BM_RecordThingMove)->Unit(benchmark::kMicrosecond);

// Vertex 10 deleted: the step holds nearly all of LINEDEFS and the vertexes after it. The
// deletion is taken back between the iterations (not timed).
void BM_RecordVertexDeletion(benchmark::State& state) {
  if (!StartOnE1M5(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    DeleteVertex(10);
    state.ResumeTiming();
    EndUndoStep();
    state.PauseTiming();
    UndoStep();
    state.ResumeTiming();
  }
  Finish();
}
BENCHMARK(BM_RecordVertexDeletion)->Unit(benchmark::kMicrosecond);

// Undo and redo of that deletion, one of them per iteration.
void BM_UndoRedoVertexDeletion(benchmark::State& state) {
  if (!StartOnE1M5(state)) return;
  DeleteVertex(10);
  EndUndoStep();
  bool back = true;
  for (auto _ : state) {
    if (back)
      UndoStep();
    else
      RedoStep();
    back = !back;
  }
  Finish();
}
BENCHMARK(BM_UndoRedoVertexDeletion)->Unit(benchmark::kMicrosecond);

}  // namespace
