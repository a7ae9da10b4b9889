// Loading a large level: E1M5 of the Freedoom IWAD (6,951 linedefs).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include "level/level.h"
#include "level/swap.h"
#include "wad/wadfile.h"

// Each timed iteration is a LoadLevel and its FreeLevel together; opening the WAD and checking for
// E1M5 happen once, before the loop.
static void BM_LoadLevelE1M5(benchmark::State& state) {
  if (access(QUARV_FREEDOOM_WAD, R_OK) != 0) {
    state.SkipWithError("no Freedoom IWAD");
    return;
  }
  ResetSwapSlots();
  LoadMainWad(QUARV_FREEDOOM_WAD);
  if (LookUpEntry(MasterDirectory, "E1M5") == nullptr) {
    state.SkipWithError("E1M5 not found");
    ReleaseAllWads();
    return;
  }
  for (auto _ : state) {
    LoadLevel(1, 5);
    benchmark::DoNotOptimize(LevelLineDefs);
    FreeLevel();
  }
  // The loop leaves the level freed, so one more untimed load brings it back for the counters.
  LoadLevel(1, 5);
  state.counters["linedefs"] = LineDefCount;
  state.counters["vertexes"] = VertexCount;
  FreeLevel();
  // Cleared before the WADs are released, so that no level entry stays set after them.
  LevelEntry = nullptr;
  ReleaseAllWads();
}
BENCHMARK(BM_LoadLevelE1M5)->Unit(benchmark::kMillisecond);
