// How long a whole redraw of the map view takes on a large real level (E1M5
// of the Freedoom IWAD: 6,951 linedefs) on the headless framebuffer, the
// whole map in view at scale 1/8, in each mode.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "screen/graphics.h"
#include "editor/mapview.h"
#include "editor/panels.h"
#include "editor/print_map.h"
#include "fixture_wad.h"
#include "freedoom_fixtures.h"
#include "level/level.h"
#include "base/options.h"

namespace {

void PaintE1M5(benchmark::State& state, ObjectKind mode, int16_t grid) {
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty() || !UseRealLevel(wad, "E1M5")) {
    state.SkipWithError("the Freedoom IWAD is not installed");
    return;
  }
  setenv("QUARV_DISPLAY", "headless", 1);
  OpenGraphics();
  ViewScale = 0.125f;
  ViewOriginX = (int16_t)((LevelMinX + LevelMaxX) / 2);
  ViewOriginY = (int16_t)((LevelMinY + LevelMaxY) / 2);
  infobar = 1;
  for (auto _ : state) PaintMapView(mode, grid, grid > 0);
  state.counters["linedefs"] = LineDefCount;
  state.counters["things"] = ThingCount;
  CloseGraphics();
}

void PaintPanel(benchmark::State& state) {
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty() || !UseRealLevel(wad, "E1M5")) {
    state.SkipWithError("the Freedoom IWAD is not installed");
    return;
  }
  setenv("QUARV_DISPLAY", "headless", 1);
  OpenGraphics();
  for (auto _ : state) PaintObjectPanel(ObjectKind::Sector, (int16_t)(SectorCount - 1));
  CloseGraphics();
}

// Printing the whole of E1M5 to a PNG file: the map drawn into an off-screen picture whose
// longer side is 8192 pixels, and written.
void PrintE1M5(benchmark::State& state) {
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty() || !UseRealLevel(wad, "E1M5")) {
    state.SkipWithError("the Freedoom IWAD is not installed");
    return;
  }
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
