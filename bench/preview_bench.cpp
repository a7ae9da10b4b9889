// The 3D preview on E1M5 of the Freedoom IWAD at 640x468 (the screen less
// the info bar), each frame drawn and put on the headless screen: opening
// the view (reading the level, COLORMAP and the first frame with the
// textures it composes), and a fixed walk from the spot that sees the most of
// the level, which turns a full circle there and walks ahead and back. The
// walk's counters give its worst frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "base/options.h"
#include "view3d/preview_render.h"
#include "fixture_wad.h"
#include "freedoom_fixtures.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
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
  OpenGraphics();
  fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
  ready = true;
  return true;
}

// The eye at a map point: 41 above the floor of the sector there; false outside every sector.
bool EyeAt(double x, double y, double angle, PreviewEye* eye) {
  int16_t s = FindObjectInBox(ObjectKind::Sector, (int16_t)x, (int16_t)y, (int16_t)x, (int16_t)y);
  if (s < 0) return false;
  *eye = {x, y, LevelSectors[s].floorHeight + 41.0, angle};
  return true;
}

// One frame drawn and put on the screen, in milliseconds.
double FrameTime(const PreviewEye& eye) {
  auto start = std::chrono::steady_clock::now();
  RenderPreview(eye);
  PaintImage(0, 0, 640, 468, PreviewFrame());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The walk: from the point and direction, of every 256th map point inside a sector and every
// eighth of a turn, whose frame is drawn from the most linedef crossings (the view over the
// most of the level), a full turn in 64 steps, then 64 steps of 16 units ahead and 64 back.
std::vector<PreviewEye> Walk() {
  static std::vector<PreviewEye> eyes;
  if (!eyes.empty()) return eyes;
  OpenPreviewRenderer(640, 468, 1);
  PreviewEye worst = {0, 0, 0, 0};
  int32_t most = -1;
  for (int x = LevelMinX; x <= LevelMaxX; x += 256)
    for (int y = LevelMinY; y <= LevelMaxY; y += 256)
      for (int a = 0; a < 8; a++) {
        PreviewEye eye;
        if (!EyeAt(x, y, a * Pi / 4, &eye)) continue;
        RenderPreview(eye);
        if (PreviewFrameHits() > most) {
          most = PreviewFrameHits();
          worst = eye;
        }
      }
  ClosePreviewRenderer();
  for (int i = 0; i < 64; i++) eyes.push_back({worst.x, worst.y, worst.z, worst.angle + i * 2 * Pi / 64});
  double dx = 16 * std::cos(worst.angle), dy = 16 * std::sin(worst.angle);
  PreviewEye at = worst;
  for (int i = 0; i < 64; i++) {
    PreviewEye next;
    if (EyeAt(at.x + dx, at.y + dy, worst.angle, &next)) at = next;
    else at = {at.x + dx, at.y + dy, at.z, worst.angle};
    eyes.push_back(at);
  }
  for (int i = 0; i < 64; i++) {
    eyes.push_back({at.x, at.y, at.z, worst.angle + Pi});
    at.x -= dx;
    at.y -= dy;
  }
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
    PaintImage(0, 0, 640, 468, PreviewFrame());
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
      double ms = FrameTime(e);
      if (ms > worst) worst = ms;
    }
  }
  state.counters["frames"] = (double)eyes.size();
  state.counters["x"] = eyes[0].x;
  state.counters["y"] = eyes[0].y;
  state.counters["degrees"] = eyes[0].angle * 180 / Pi;
  RenderPreview(eyes[0]);
  state.counters["crossings"] = PreviewFrameHits();
  state.counters["worst_ms"] = worst;
  ClosePreviewRenderer();
}

}  // namespace

BENCHMARK(OpenE1M5)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkE1M5)->Unit(benchmark::kMillisecond);
