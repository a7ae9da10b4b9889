// What finishing a drawing costs on a large real level (E1M5 of the Freedoom
// IWAD: 6,951 linedefs): the lines joined to the level and the sectors made,
// and with them the undo step the editor ends after the command. Each drawing
// is taken back between the iterations (not timed).
//
// Measured on the development machine (Release, 15 cores shared with other
// builds, load about 20; means of 3 repetitions): a square in a room 2.3 ms,
// 2.4 ms with its undo step; the line across the level (17 new linedefs, 14
// new sectors) 3.8 ms with its undo step.
#include <benchmark/benchmark.h>
#include "bench_levels.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/drawing.h"

namespace {

bool StartOnE1M5(benchmark::State& state) {
  if (!StartOnRealLevel(state, QUARV_FREEDOOM_WAD, "E1M5")) return false;
  ResetSwapSlots();
  LevelModified = GeometryModified = false;
  StartUndoHistory();
  state.counters["linedefs"] = LineDefCount;
  return true;
}

// A square inside sector 976 (nothing else within 256 units of its middle).
const int16_t SquareX[] = {-5136, -5136, -5008, -5008, -5136};
const int16_t SquareY[] = {-1536, -1408, -1408, -1536, -1536};
// Eastwards across a thousand units of the level: through 16 linedefs, the sectors between them
// and the void.
const int16_t LineX[] = {-5072, -4048};
const int16_t LineY[] = {-978, -977};

void Finish(benchmark::State& state, const int16_t* xs, const int16_t* ys, int16_t count, bool undoStep) {
  if (!StartOnE1M5(state)) return;
  int16_t lines = 0, sectors = 0;
  for (auto _ : state) {
    DrawPath(xs, ys, count, &lines, &sectors);
    if (undoStep) EndUndoStep();
    state.PauseTiming();
    if (!undoStep) EndUndoStep();
    UndoStep();
    state.ResumeTiming();
  }
  state.counters["new linedefs"] = lines;
  state.counters["new sectors"] = sectors;
  EndUndoHistory();
  FreeLevel();
}

void BM_DrawSquareInARoom(benchmark::State& state) { Finish(state, SquareX, SquareY, 5, false); }
BENCHMARK(BM_DrawSquareInARoom)->Unit(benchmark::kMillisecond);

void BM_FinishSquareInARoomWithItsUndoStep(benchmark::State& state) { Finish(state, SquareX, SquareY, 5, true); }
BENCHMARK(BM_FinishSquareInARoomWithItsUndoStep)->Unit(benchmark::kMillisecond);

void BM_FinishLineAcrossTheLevelWithItsUndoStep(benchmark::State& state) { Finish(state, LineX, LineY, 2, true); }
BENCHMARK(BM_FinishLineAcrossTheLevelWithItsUndoStep)->Unit(benchmark::kMillisecond);

}  // namespace
