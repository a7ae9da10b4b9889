// How long writing the recovery copy takes (what the editor does at most once a second while the
// level has unsaved changes): E1M5 of the Freedoom IWAD.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "level/level.h"
#include "level/recovery.h"
#include "level/swap.h"
#include "platform/script.h"
#include "wad/wadfile.h"

namespace {

// A directory for the copies, removed when the benchmarks end.
struct CopyDirectory {
  std::string path;
  CopyDirectory() {
    char pattern[] = "/tmp/quarv-recovery-bench-XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
  }
  ~CopyDirectory() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

void BM_WriteRecoveryCopyE1M5(benchmark::State& state) {
  FILE* f = fopen(QUARV_FREEDOOM_WAD, "rb");
  if (!f) {
    state.SkipWithError("no Freedoom IWAD");
    return;
  }
  fclose(f);
  static CopyDirectory dir;
  {
    // The WAD layer's output goes nowhere.
    fflush(stdout);
    int saved = dup(1), null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    ResetSwapSlots();
    if (OpenWadFiles == nullptr) LoadMainWad(QUARV_FREEDOOM_WAD);
    FreeLevel();
    LoadLevel(1, 5);
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
  LevelModified = GeometryModified = true;
  RecoveryFacts facts = {};
  snprintf(facts.levelName, sizeof facts.levelName, "E1M5");
  facts.mainWadPrint = MainWadFingerprint();
  facts.levelPrint = LevelFingerprint(LevelEntry);
  DescribeSourceWads(facts.sources, sizeof facts.sources);
  std::string path = dir.path + "/E1M5.rec";
  for (auto _ : state)
    if (!WriteRecoveryCopy(path.c_str(), &facts)) state.SkipWithError("the copy could not be written");
  state.counters["bytes"] = (double)std::filesystem::file_size(path);
}
BENCHMARK(BM_WriteRecoveryCopyE1M5)->Unit(benchmark::kMillisecond);

}  // namespace
