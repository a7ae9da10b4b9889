// Drawing speed of the graphics layer on the headless framebuffer: PlotLine
// over a real large map (E1M5 of the Freedoom IWAD) and over synthetic lines,
// a screen of text, and a whole frame of both.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>
#include "screen/graphics.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/display.h"
#include "platform/script.h"
#include "base/options.h"
#include "wad/wadfile.h"

namespace {

struct MapLine {
  int16_t x1, y1, x2, y2;
};

void OpenHeadless() {
  setenv("QUARV_DISPLAY", "headless", 1);
  ScriptLoadText("");
  video = 2;
  ForgetGraphicsDriver();
  fflush(stdout);
  OpenGraphics();
}

// Lines of a grid of rooms around the origin: short walls, all on the screen at zoom 8.
std::vector<MapLine> SyntheticMap(int count) {
  std::vector<MapLine> lines;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (int)((seed >> 8) % 4000) - 2000;
  };
  for (int i = 0; i < count; i++) {
    int16_t x = (int16_t)next(), y = (int16_t)next();
    lines.push_back({x, y, (int16_t)(x + next() / 16), (int16_t)(y + next() / 16)});
  }
  return lines;
}

// The linedefs of E1M5 as map lines (empty without the IWAD).
std::vector<MapLine> FreedoomMap() {
  std::vector<MapLine> lines;
  if (access(QUARV_FREEDOOM_WAD, R_OK) != 0) return lines;
  ResetSwapSlots();
  LoadMainWad(QUARV_FREEDOOM_WAD);
  if (LookUpEntry(MasterDirectory, "E1M5")) {
    LoadLevel(1, 5);
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    for (int i = 0; i < LineDefCount; i++) {
      const LineDef& l = LevelLineDefs[i];
      if (l.startVertex < 0 || l.startVertex >= VertexCount || l.endVertex < 0 || l.endVertex >= VertexCount) continue;
      const Vertex& a = LevelVertexes[l.startVertex];
      const Vertex& b = LevelVertexes[l.endVertex];
      lines.push_back({a.x, a.y, b.x, b.y});
    }
    ViewOriginX = (int16_t)((LevelMinX + LevelMaxX) / 2);
    ViewOriginY = (int16_t)((LevelMinY + LevelMaxY) / 2);
    FreeLevel();
    LevelEntry = nullptr;
  }
  ReleaseAllWads();
  return lines;
}

void DrawLines(const std::vector<MapLine>& lines) {
  for (const MapLine& l : lines) PlotLine(l.x1, l.y1, l.x2, l.y2);
}

// The whole E1M5 map at the zoom given (1/zoom pixels per map unit).
void BM_PlotLineFreedoomE1M5(benchmark::State& state) {
  std::vector<MapLine> lines = FreedoomMap();
  if (lines.empty()) {
    state.SkipWithError("no Freedoom IWAD");
    return;
  }
  int16_t ox = ViewOriginX, oy = ViewOriginY;
  OpenHeadless();
  ViewOriginX = ox;
  ViewOriginY = oy;
  ViewScale = 1.0f / (float)state.range(0);
  PickColour(15);
  for (auto _ : state) {
    DrawLines(lines);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)lines.size());
  state.counters["lines"] = (double)lines.size();
  CloseGraphics();
}
BENCHMARK(BM_PlotLineFreedoomE1M5)->Arg(8)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// 7,000 short lines on the screen, in copy and in exclusive-or mode.
void BM_PlotLineSynthetic(benchmark::State& state) {
  std::vector<MapLine> lines = SyntheticMap(7000);
  OpenHeadless();
  ViewScale = 0.125f;
  PickColour(15);
  SetXorMode(state.range(0) != 0);
  for (auto _ : state) {
    DrawLines(lines);
    benchmark::ClobberMemory();
  }
  SetXorMode(false);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)lines.size());
  CloseGraphics();
}
BENCHMARK(BM_PlotLineSynthetic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Lines across the whole screen (about 800 pixels each), and lines far
// beyond it that are cut down to what shows.
void BM_PlotLineAcrossTheScreen(benchmark::State& state) {
  OpenHeadless();
  ViewScale = state.range(0) ? 1.0f : 0.0625f;  // at 1.0 the ends lie far outside
  PickColour(15);
  std::vector<MapLine> lines;
  for (int i = 0; i < 1000; i++) {
    int16_t d = (int16_t)(i * 7 % 4000 - 2000);
    lines.push_back({-5000, d, 5000, (int16_t)-d});
  }
  for (auto _ : state) {
    DrawLines(lines);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)lines.size());
  CloseGraphics();
}
BENCHMARK(BM_PlotLineAcrossTheScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole frame: clear, the E1M5 map (or the synthetic one) and 48 lines of 80 characters.
void BM_FrameOfLinesAndText(benchmark::State& state) {
  std::vector<MapLine> lines = FreedoomMap();
  int16_t ox = ViewOriginX, oy = ViewOriginY;
  if (lines.empty()) lines = SyntheticMap(7000);
  OpenHeadless();
  ViewOriginX = ox;
  ViewOriginY = oy;
  ViewScale = 0.125f;
  char row[81];
  for (int i = 0; i < 80; i++) row[i] = (char)(33 + i % 90);
  row[80] = 0;
  for (auto _ : state) {
    WipeScreen();
    PickColour(15);
    DrawLines(lines);
    PickColour(14);
    PaintText(0, 0, "%s", row);
    for (int i = 1; i < 48; i++) PaintText(-1, -1, "%s", row);
    benchmark::ClobberMemory();
  }
  CloseGraphics();
}
BENCHMARK(BM_FrameOfLinesAndText)->Unit(benchmark::kMicrosecond);

}  // namespace
