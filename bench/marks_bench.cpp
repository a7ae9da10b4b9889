// How long the marks of a large selection take to draw: every linedef (or
// every sector, or every thing) of Freedoom 2's MAP12 selected, the whole map
// in view at scale 1/8 on the headless framebuffer, as the editor draws them
// after each redraw of the map.
#include <benchmark/benchmark.h>
#include <vector>
#include "bench_levels.h"
#include "level/level.h"
#include "objects/highlight.h"
#include "objects/selection.h"
#include "screen/graphics.h"

namespace {

void MarkEverything(benchmark::State& state, ObjectKind kind) {
  if (!StartOnRealLevel(state, QUARV_FREEDOOM2_WAD, "MAP12")) return;
  OpenHeadlessOnWholeLevel();
  int16_t count = kind == ObjectKind::LineDef ? LineDefCount : kind == ObjectKind::Sector ? SectorCount : ThingCount;
  SelectionChain all = nullptr;
  for (int16_t n = 0; n < count; n++) SelectObject(&all, n);
  for (auto _ : state) MarkSelection(kind, all);
  state.counters["objects"] = count;
  ClearSelection(&all);
  CloseGraphics();
}

}  // namespace

BENCHMARK_CAPTURE(MarkEverything, LineDefs, ObjectKind::LineDef)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkEverything, Sectors, ObjectKind::Sector)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkEverything, Things, ObjectKind::Thing)->Unit(benchmark::kMillisecond);
