// How long SaveLevel takes with the full rebuild (nodes, REJECT and BLOCKMAP)
// on the headless screen: E1M5 of the Freedoom IWAD, and all 36 levels one
// after the other.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/level.h"
#include "level/save.h"
#include "level/swap.h"
#include "platform/script.h"
#include "base/options.h"
#include "wad/wadfile.h"

namespace {

// Output of the WAD layer goes nowhere while a benchmark runs.
struct QuietStdout {
  int saved;
  QuietStdout() {
    fflush(stdout);
    saved = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

bool Prepare() {
  static bool ready = false;
  if (ready) return true;
  FILE* f = fopen(QUARV_FREEDOOM_WAD, "rb");
  if (!f) return false;
  fclose(f);
  setenv("QUARV_DISPLAY", "headless", 1);
  setenv("QUARV_MOUSE", "none", 1);
  ScriptLoadText("");
  ResetSwapSlots();
  QuietStdout quiet;
  LoadMainWad(QUARV_FREEDOOM_WAD);
  OpenGraphics();
  DetectMouse();
  expert = 1;
  splitfactor = 8;
  ready = true;
  return true;
}

// The directory the saves go to, made when first needed and removed with all it holds
// when the program ends.
struct SaveDirectory {
  std::string path;
  ~SaveDirectory() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};
SaveDirectory Saves;

std::string TargetFor(int episode, int mission) {
  if (Saves.path.empty()) {
    char pattern[] = "/tmp/quarv-save-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) Saves.path = pattern;
  }
  return Saves.path + "/E" + std::to_string(episode) + "M" + std::to_string(mission) + ".WAD";
}

void SaveOnce(benchmark::State& state, int episode, int mission) {
  state.PauseTiming();
  {
    QuietStdout quiet;
    FreeLevel();
    LoadLevel((int16_t)episode, (int16_t)mission);
  }
  GeometryModified = LevelModified = true;
  std::string target = TargetFor(episode, mission);
  state.ResumeTiming();
  QuietStdout quiet;
  SaveLevel(target.c_str());
}

void BM_SaveE1M5(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("no Freedoom IWAD");
    return;
  }
  for (auto _ : state) SaveOnce(state, 1, 5);
}
BENCHMARK(BM_SaveE1M5)->Unit(benchmark::kMillisecond);

void BM_SaveAllLevels(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("no Freedoom IWAD");
    return;
  }
  for (auto _ : state)
    for (int e = 1; e <= 4; e++)
      for (int m = 1; m <= 9; m++) SaveOnce(state, e, m);
}
BENCHMARK(BM_SaveAllLevels)->Unit(benchmark::kMillisecond);

}  // namespace
