// How long the lookup under the pointer takes on a large real level (E1M5 of
// the Freedoom IWAD: 6,951 linedefs), for each kind: a box that holds nothing
// (a full scan) and a box in the middle of the map.
#include <benchmark/benchmark.h>
#include "fixture_wad.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "wad/wadfile.h"

namespace {

// Opens the Freedoom IWAD as the main WAD and loads E1M5; false when the IWAD is missing.
bool LoadRealLevel() {
  if (ReadBytes(QUARV_FREEDOOM_WAD).empty()) return false;
  ResetSwapSlots();
  LoadMainWad(QUARV_FREEDOOM_WAD);
  LoadLevel(1, 5);
  return true;
}

bool LevelReady() {
  static bool loaded = LoadRealLevel();
  return loaded;
}

void FindInBox(benchmark::State& state, ObjectKind kind, bool empty) {
  if (!LevelReady()) {
    state.SkipWithError("the Freedoom IWAD is not installed");
    return;
  }
  // 4 pixels around the pointer at scale 1/8: 32 map units.
  int16_t cx = empty ? (int16_t)(LevelMaxX + 100) : (int16_t)((LevelMinX + LevelMaxX) / 2);
  int16_t cy = empty ? (int16_t)(LevelMaxY + 100) : (int16_t)((LevelMinY + LevelMaxY) / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindObjectInBox(kind, (int16_t)(cx - 32), (int16_t)(cy - 32), (int16_t)(cx + 32),
                                             (int16_t)(cy + 32)));
  }
  state.counters["linedefs"] = LineDefCount;
  state.counters["things"] = ThingCount;
  state.counters["vertexes"] = VertexCount;
}

}  // namespace

BENCHMARK_CAPTURE(FindInBox, ThingNothingThere, ObjectKind::Thing, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInBox, LineDefNothingThere, ObjectKind::LineDef, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInBox, VertexNothingThere, ObjectKind::Vertex, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInBox, SectorOutside, ObjectKind::Sector, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInBox, ThingMidMap, ObjectKind::Thing, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInBox, LineDefMidMap, ObjectKind::LineDef, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInBox, VertexMidMap, ObjectKind::Vertex, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInBox, SectorMidMap, ObjectKind::Sector, false)->Unit(benchmark::kMicrosecond);
