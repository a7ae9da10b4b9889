// How long a whole redraw of the map view takes on a large real level (E1M5
// of the Freedoom IWAD: 6,951 linedefs) on the headless framebuffer, the
// whole map in view at scale 1/8, in each mode.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "bench_levels.h"
#include "screen/graphics.h"
#include "editor/mapview.h"
#include "editor/panels.h"
#include "editor/print_map.h"
#include "level/level.h"
#include "base/options.h"

namespace {

void PaintE1M5(benchmark::State& state, ObjectKind mode, int16_t grid) {
  if (!StartOnRealLevel(state, QUARV_FREEDOOM_WAD, "E1M5")) return;
  OpenHeadlessOnWholeLevel();
  infobar = 1;
  for (auto _ : state) PaintMapView(mode, grid, grid > 0);
  state.counters["linedefs"] = LineDefCount;
  state.counters["things"] = ThingCount;
  CloseGraphics();
}

void PaintPanel(benchmark::State& state) {
  if (!StartOnRealLevel(state, QUARV_FREEDOOM_WAD, "E1M5")) return;
  setenv("QUARV_DISPLAY", "headless", 1);
  OpenGraphics();
  for (auto _ : state) PaintObjectPanel(ObjectKind::Sector, (int16_t)(SectorCount - 1));
  CloseGraphics();
}

// Printing the whole of E1M5 to a PNG file: the map drawn into an off-screen picture whose
// longer side is 8192 pixels, and written.
void PrintE1M5(benchmark::State& state) {
  if (!StartOnRealLevel(state, QUARV_FREEDOOM_WAD, "E1M5")) return;
  setenv("QUARV_DISPLAY", "headless", 1);
  OpenGraphics();
  char dir[] = "/tmp/quarv-print-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary directory");
    CloseGraphics();
    return;
  }
  std::string file = std::string(dir) + "/E1M5.PNG";
  for (auto _ : state)
    if (!PrintMapToFile(file.c_str(), ObjectKind::LineDef, 0, false)) state.SkipWithError("not written");
  remove(file.c_str());
  rmdir(dir);
  CloseGraphics();
}

}  // namespace

BENCHMARK(PrintE1M5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintE1M5, LineDefs, ObjectKind::LineDef, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintE1M5, LineDefsGrid64, ObjectKind::LineDef, 64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintE1M5, Things, ObjectKind::Thing, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintE1M5, Vertexes, ObjectKind::Vertex, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintE1M5, Sectors, ObjectKind::Sector, 0)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintPanel)->Unit(benchmark::kMicrosecond);
