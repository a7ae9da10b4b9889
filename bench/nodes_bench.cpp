// How long the node builder takes on the real levels of the Freedoom IWAD:
// E1M5 (the largest) alone, and all levels one after the other; and on the
// 32 maps of Freedoom 2 one after the other.
#include <benchmark/benchmark.h>
#include <cstdio>
#include "level/nodes.h"
#include "freedoom_fixtures.h"
#include "base/options.h"

namespace {

const std::vector<uint8_t>& Freedoom() {
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  return wad;
}

// Builds the nodes of the current level and throws them away again.
void BuildAndDiscard() {
  int16_t saved = VertexCount;
  Segment* list = MakeInitialSegList();
  int16_t child;
  CreateNodes(&NodeTree, &child, list);
  benchmark::DoNotOptimize(SegCount);
  ResetNodeBuilder();
  VertexCount = saved;
}

void BM_NodesE1M5(benchmark::State& state) {
  splitfactor = 8;
  if (Freedoom().empty() || !UseRealLevel(Freedoom(), "E1M5")) {
    state.SkipWithError("no Freedoom IWAD");
    return;
  }
  for (auto _ : state) BuildAndDiscard();
  FreeLevel();
}
BENCHMARK(BM_NodesE1M5)->Unit(benchmark::kMillisecond);

void BM_NodesAllLevels(benchmark::State& state) {
  splitfactor = 8;
  std::vector<std::string> names = LevelMarkersOf(Freedoom());
  if (names.empty()) {
    state.SkipWithError("no Freedoom IWAD");
    return;
  }
  for (auto _ : state) {
    for (const std::string& name : names) {
      state.PauseTiming();
      UseRealLevel(Freedoom(), name.c_str());
      state.ResumeTiming();
      BuildAndDiscard();
    }
  }
  FreeLevel();
}
BENCHMARK(BM_NodesAllLevels)->Unit(benchmark::kMillisecond);

void BM_NodesAllMaps(benchmark::State& state) {
  splitfactor = 8;
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM2_WAD);
  if (wad.empty() || !UseRealLevel(wad, "MAP01")) {
    state.SkipWithError("no Freedoom 2");
    return;
  }
  for (auto _ : state) {
    for (int map = 1; map <= 32; map++) {
      char name[8];
      snprintf(name, sizeof name, "MAP%02d", map);
      state.PauseTiming();
      UseRealLevel(wad, name);
      state.ResumeTiming();
      BuildAndDiscard();
    }
  }
  FreeLevel();
}
BENCHMARK(BM_NodesAllMaps)->Unit(benchmark::kMillisecond);

}  // namespace
