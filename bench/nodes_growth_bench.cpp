// How the node builder's time grows with the size of a level, on the two
// generated families: one room of star-shaped pillars (diagonal one-sided
// lines) and a grid of rooms (lines parallel to the axes), each at about
// 1,000, 4,000, 16,000 and 30,000 linedefs. BM_NodesGrowth times one level;
// BM_NodesGrowthExponent builds the four levels of a family in turn and
// reports the exponent of the least-squares line through log time against
// log linedefs (1 is linear growth). Run under "taskset -c 0" for the figures
// of one processor.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>
#include "level/nodes.h"
#include "freedoom_fixtures.h"
#include "level_fixtures.h"
#include "base/options.h"

namespace {

const int Sizes[] = {1000, 4000, 16000, 30000};

FixtureLevel FamilyLevel(int family, int lineDefs) {
  return family == 0 ? StarPillarLevel(lineDefs, 1) : RoomGridLevel(lineDefs);
}

// Puts the generated level into the level globals.
void UseFamilyLevel(int family, int lineDefs) {
  std::vector<uint8_t> wad = BuildWadImage("PWAD", LevelEntries("E1M1", FamilyLevel(family, lineDefs)));
  UseRealLevel(wad, "E1M1");
}

// Builds the nodes of the current level and throws them away again; the segs made
// (0 when the level needs too many).
int BuildAndDiscard() {
  int16_t saved = VertexCount;
  Segment* list = MakeInitialSegList();
  int16_t child;
  CreateNodes(&NodeTree, &child, list);
  int segs = NodeBuilderOverflow ? 0 : SegCount;
  benchmark::DoNotOptimize(segs);
  ResetNodeBuilder();
  VertexCount = saved;
  return segs;
}

void BM_NodesGrowth(benchmark::State& state) {
  splitfactor = 8;
  UseFamilyLevel((int)state.range(0), (int)state.range(1));
  int segs = 0;
  for (auto _ : state) segs = BuildAndDiscard();
  state.counters["linedefs"] = LineDefCount;
  state.counters["segs"] = segs;
  if (segs == 0) state.SkipWithError("the level needs more than 32,767 segs");
  FreeLevel();
}
BENCHMARK(BM_NodesGrowth)
    ->ArgNames({"family", "lines"})  // family 0: star pillars, 1: grid of rooms
    ->ArgsProduct({{0, 1}, {1000, 4000, 16000, 30000}})
    ->Unit(benchmark::kMillisecond);

void BM_NodesGrowthExponent(benchmark::State& state) {
  splitfactor = 8;
  const int family = (int)state.range(0);
  std::vector<double> logLines, logSeconds;
  std::vector<double> seconds(4, 0.0);
  std::vector<int> lines(4, 0);
  int rounds = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4; i++) {
      state.PauseTiming();
      UseFamilyLevel(family, Sizes[i]);
      lines[i] = LineDefCount;
      state.ResumeTiming();
      auto start = std::chrono::steady_clock::now();
      BuildAndDiscard();
      seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    rounds++;
  }
  FreeLevel();
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = 0; i < 4; i++) {
    double x = std::log((double)lines[i]), y = std::log(seconds[i] / rounds);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  state.counters["exponent"] = (4 * sxy - sx * sy) / (4 * sxx - sx * sx);
  for (int i = 0; i < 4; i++) state.counters["ms_" + std::to_string(Sizes[i] / 1000) + "k"] = 1000 * seconds[i] / rounds;
}
BENCHMARK(BM_NodesGrowthExponent)->ArgName("family")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
