// The 3D preview on E1M5 of the Freedoom IWAD at 640x468 (the screen less
// the info bar): opening the view (reading the level, COLORMAP and the first
// frame with the textures it composes), and a fixed walk from the middle of
// the level's largest sector, which turns a full circle and then walks
// across the sector and back. The walk's counters give the worst frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "base/options.h"
#include "editor/preview_render.h"
#include "fixture_wad.h"
#include "freedoom_fixtures.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/script.h"
#include "screen/graphics.h"
#include "wad/wadfile.h"

namespace {

constexpr double Pi = 3.141592653589793;

bool Prepare() {
  static bool ready = false, failed = false;
  if (ready || failed) return ready;
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty() || !UseRealLevel(wad, "E1M5")) {
    failed = true;
    return false;
  }
  setenv("QUARV_DISPLAY", "headless", 1);
  ScriptLoadText("");
  fflush(stdout);
  int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  LoadMainWad(QUARV_FREEDOOM_WAD);
  fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
  ready = true;
  return true;
}

// The sector whose linedefs span the largest box, with the middle and the size of that box.
int LargestSector(double* x, double* y, double* size) {
  std::vector<int> minX(SectorCount, 32767), maxX(SectorCount, -32768), minY(SectorCount, 32767),
      maxY(SectorCount, -32768);
  for (int i = 0; i < LineDefCount; i++) {
    const LineDef& l = LevelLineDefs[i];
    for (int16_t sd : {l.firstSideDef, l.secondSideDef}) {
      if (sd < 0) continue;
      int s = LevelSideDefs[sd].sector;
      for (int16_t v : {l.startVertex, l.endVertex}) {
        minX[s] = std::min<int>(minX[s], LevelVertexes[v].x);
        maxX[s] = std::max<int>(maxX[s], LevelVertexes[v].x);
        minY[s] = std::min<int>(minY[s], LevelVertexes[v].y);
        maxY[s] = std::max<int>(maxY[s], LevelVertexes[v].y);
      }
    }
  }
  int best = 0;
  double bestArea = -1;
  for (int s = 0; s < SectorCount; s++) {
    double area = (double)(maxX[s] - minX[s]) * (maxY[s] - minY[s]);
    if (maxX[s] >= minX[s] && area > bestArea) {
      bestArea = area;
      best = s;
    }
  }
  *x = (minX[best] + maxX[best]) / 2.0;
  *y = (minY[best] + maxY[best]) / 2.0;
  *size = std::max(maxX[best] - minX[best], maxY[best] - minY[best]);
  return best;
}

// The eyes of the walk: 64 steps of a full turn, then 64 steps east across the sector and 64 back.
std::vector<PreviewEye> Walk() {
  double x, y, size;
  int sector = LargestSector(&x, &y, &size);
  double z = LevelSectors[sector].floorHeight + 41;
  std::vector<PreviewEye> eyes;
  for (int i = 0; i < 64; i++) eyes.push_back({x, y, z, i * 2 * Pi / 64});
  for (int i = 0; i < 64; i++) eyes.push_back({x - size / 2 + i * size / 64, y, z, 0});
  for (int i = 0; i < 64; i++) eyes.push_back({x + size / 2 - i * size / 64, y, z, Pi});
  return eyes;
}

void OpenE1M5(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("the Freedoom IWAD is not installed");
    return;
  }
  std::vector<PreviewEye> eyes = Walk();
  for (auto _ : state) {
    OpenPreviewRenderer(640, 468, 1);
    RenderPreview(eyes[0]);
    state.PauseTiming();
    ClosePreviewRenderer();
    state.ResumeTiming();
  }
}

void WalkE1M5(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("the Freedoom IWAD is not installed");
    return;
  }
  std::vector<PreviewEye> eyes = Walk();
  OpenPreviewRenderer(640, 468, 1);
  for (const PreviewEye& e : eyes) RenderPreview(e);  // every texture of the walk composed
  double worst = 0;
  for (auto _ : state) {
    for (const PreviewEye& e : eyes) {
      auto start = std::chrono::steady_clock::now();
      RenderPreview(e);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ms > worst) worst = ms;
    }
  }
  state.counters["frames"] = (double)eyes.size();
  state.counters["worst_ms"] = worst;
  ClosePreviewRenderer();
}

}  // namespace

BENCHMARK(OpenE1M5)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkE1M5)->Unit(benchmark::kMillisecond);
