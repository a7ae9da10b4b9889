// The 3D preview on E1M5 of the Freedoom IWAD and on MAP12 of Freedoom 2
// (its largest level, with Freedoom 2 as the main WAD) at 640x468 (the screen
// less the info bar), things included, each frame drawn and put on the
// headless screen: opening the view (reading the level, COLORMAP and the
// first frame with the textures it composes), a fixed walk from the spot that
// sees the most of the level, which turns a full circle there and walks ahead
// and back (the walk's counters give its worst frame; the walk is timed with
// the things hidden too), and the target under
// the pointer picked at every 16th pixel of the walk's frames.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "base/options.h"
#include "view3d/preview_render.h"
#include "fixture_wad.h"
#include "freedoom_fixtures.h"
#include "gamedata/game_definition.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "platform/script.h"
#include "screen/graphics.h"
#include "wad/wadfile.h"

namespace {

constexpr double Pi = 3.141592653589793;

// A level of the benchmarks: the main WAD it is read from and its marker.
struct BenchLevel {
  const char* wad;
  const char* marker;
};
const BenchLevel E1M5 = {QUARV_FREEDOOM_WAD, "E1M5"}, MAP12 = {QUARV_FREEDOOM2_WAD, "MAP12"};

// Makes the level the one edited, its WAD the main WAD and Doom's definition the game's (for
// the things' sprites); false when the WAD is not installed.
bool Prepare(const BenchLevel& level) {
  static const char* current = nullptr;
  if (current == level.marker) return true;
  std::vector<uint8_t> wad = ReadBytes(level.wad);
  if (wad.empty() || !UseRealLevel(wad, level.marker)) return false;
  setenv("QUARV_DISPLAY", "headless", 1);
  ScriptLoadText("");
  SetCurrentGame(FindGameDefinition("doom"));
  fflush(stdout);
  int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  if (current != nullptr) CloseGraphics();
  ReleaseAllWads();
  LoadMainWad(level.wad);
  OpenGraphics();
  fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
  current = level.marker;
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
std::vector<PreviewEye> Walk(const BenchLevel& level) {
  static std::map<std::string, std::vector<PreviewEye>> walks;
  std::vector<PreviewEye>& eyes = walks[level.marker];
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

void Open(benchmark::State& state, BenchLevel level) {
  if (!Prepare(level)) {
    state.SkipWithError("the Freedoom WAD is not installed");
    return;
  }
  std::vector<PreviewEye> eyes = Walk(level);
  for (auto _ : state) {
    OpenPreviewRenderer(640, 468, 1);
    RenderPreview(eyes[0]);
    PaintImage(0, 0, 640, 468, PreviewFrame());
    state.PauseTiming();
    ClosePreviewRenderer();
    state.ResumeTiming();
  }
}

void WalkAbout(benchmark::State& state, BenchLevel level, bool things) {
  if (!Prepare(level)) {
    state.SkipWithError("the Freedoom WAD is not installed");
    return;
  }
  std::vector<PreviewEye> eyes = Walk(level);
  OpenPreviewRenderer(640, 468, 1);
  SetPreviewThingsShown(things);
  for (const PreviewEye& e : eyes) RenderPreview(e);  // every texture and sprite of the walk composed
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
  SetPreviewThingsShown(true);
}

// The target picked under every 16th pixel across and down of each frame of the walk: the time
// of one pick, the worst in its counter.
void Pick(benchmark::State& state, BenchLevel level) {
  if (!Prepare(level)) {
    state.SkipWithError("the Freedoom WAD is not installed");
    return;
  }
  std::vector<PreviewEye> eyes = Walk(level);
  OpenPreviewRenderer(640, 468, 1);
  double worst = 0, total = 0;
  int64_t picks = 0, things = 0;
  for (auto _ : state) {
    for (const PreviewEye& e : eyes) {
      state.PauseTiming();
      RenderPreview(e);
      state.ResumeTiming();
      for (int y = 8; y < 468; y += 16)
        for (int x = 8; x < 640; x += 16) {
          auto start = std::chrono::steady_clock::now();
          ViewTarget t = PreviewTargetAt(x, y);
          double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
          benchmark::DoNotOptimize(t);
          things += t.part == TargetPart::Thing;
          total += ms;
          if (ms > worst) worst = ms;
          picks++;
        }
    }
  }
  state.counters["picks"] = (double)picks;
  state.counters["on_things"] = (double)things;
  state.counters["mean_ms"] = total / (double)(picks > 0 ? picks : 1);
  state.counters["worst_ms"] = worst;
  ClosePreviewRenderer();
}

}  // namespace

BENCHMARK_CAPTURE(Open, E1M5, E1M5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkAbout, E1M5, E1M5, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkAbout, E1M5_things_hidden, E1M5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pick, E1M5, E1M5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, MAP12, MAP12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkAbout, MAP12, MAP12, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkAbout, MAP12_things_hidden, MAP12, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pick, MAP12, MAP12)->Unit(benchmark::kMillisecond);
