// The size of the BLOCKMAP on the 59 real levels of Freedoom (the first three
// episodes of the IWAD and the 32 maps of Freedoom 2), in the plain form and in
// the compact one (the blockmap setting "compact"), side by side with the
// BLOCKMAP Debian's zdbsp writes for the same level. The counters give the
// median and the largest ratio of each form's size to zdbsp's, and the level of
// the largest compact one; QUARV_BENCH_EACH=1 prints each level's sizes. The
// time reported is that of building both forms of all levels.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "freedoom_fixtures.h"
#include "level/blockmap.h"
#include "level/level.h"
#include "level_fixtures.h"
#include "platform/bytes.h"
#include "base/options.h"

namespace {

const char* const Zdbsp = "/usr/bin/zdbsp";

// The size of the BLOCKMAP entry of the first level of a WAD image, or -1.
int32_t BlockMapSizeIn(const std::vector<uint8_t>& wad) {
  if (wad.size() < 12) return -1;
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  for (int32_t i = 0; i < count && dir + 16 * (i + 1) <= (int32_t)wad.size(); i++)
    if (memcmp(&wad[dir + 16 * i + 8], "BLOCKMAP", 8) == 0) return GetLE32(&wad[dir + 16 * i + 4]);
  return -1;
}

// The size of the BLOCKMAP zdbsp builds for the level, or -1.
int32_t ZdbspBlockMapSize(const std::vector<FixtureEntry>& level, const std::string& dir) {
  WriteWadFile(dir + "/LEVEL.WAD", "PWAD", level);
  std::string out = dir + "/ZDBSP.WAD";
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(Zdbsp, Zdbsp, "-R", "-t", "-o", out.c_str(), (dir + "/LEVEL.WAD").c_str(), (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return BlockMapSizeIn(ReadBytes(out));
}

int32_t BuildSize(const char* form) {
  ReplaceTextSetting(&blockmap, form);
  BlockMapData data = BuildBlockMap();
  int32_t size = data.size;
  FreeBlockMap(&data);
  return size;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_BlockMapSizes(benchmark::State& state) {
  std::vector<uint8_t> doom1 = ReadBytes(QUARV_FREEDOOM_WAD), doom2 = ReadBytes(QUARV_FREEDOOM2_WAD);
  if (doom1.empty() || doom2.empty() || access(Zdbsp, X_OK) != 0) {
    state.SkipWithError("Freedoom or zdbsp is not installed");
    return;
  }
  std::vector<std::string> names;
  for (int e = 1; e <= 3; e++)
    for (int m = 1; m <= 9; m++) names.push_back("E" + std::to_string(e) + "M" + std::to_string(m));
  for (int m = 1; m <= 32; m++) names.push_back((m < 10 ? "MAP0" : "MAP") + std::to_string(m));
  char pattern[] = "/tmp/quarv-blockmap-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::vector<int32_t> zdbsp(names.size());
  for (size_t i = 0; i < names.size(); i++) {
    const std::vector<uint8_t>& wad = names[i][0] == 'M' ? doom2 : doom1;
    zdbsp[i] = ZdbspBlockMapSize(LevelRenamed(wad, names[i].c_str(), "E1M1"), pattern);
  }
  std::filesystem::remove_all(pattern);
  std::vector<int32_t> plain(names.size()), compact(names.size());
  for (auto _ : state) {
    for (size_t i = 0; i < names.size(); i++) {
      state.PauseTiming();
      UseRealLevel(names[i][0] == 'M' ? doom2 : doom1, names[i].c_str());
      state.ResumeTiming();
      plain[i] = BuildSize("normal");
      compact[i] = BuildSize("compact");
    }
  }
  ReplaceTextSetting(&blockmap, "normal");
  FreeLevel();
  std::vector<double> plainRatios, compactRatios;
  double largest = 0;
  size_t largestAt = 0;
  for (size_t i = 0; i < names.size(); i++) {
    plainRatios.push_back((double)plain[i] / zdbsp[i]);
    compactRatios.push_back((double)compact[i] / zdbsp[i]);
    if (compactRatios.back() > largest) largest = compactRatios.back(), largestAt = i;
    if (getenv("QUARV_BENCH_EACH") != nullptr)
      fprintf(stderr, "%s plain %d compact %d zdbsp %d\n", names[i].c_str(), plain[i], compact[i], zdbsp[i]);
  }
  state.counters["plain_median_ratio"] = Median(plainRatios);
  state.counters["plain_largest_ratio"] = *std::max_element(plainRatios.begin(), plainRatios.end());
  state.counters["compact_median_ratio"] = Median(compactRatios);
  state.counters["compact_largest_ratio"] = largest;
  state.SetLabel("largest compact: " + names[largestAt]);
}
BENCHMARK(BM_BlockMapSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The BLOCKMAP of a level whose blocks reach past the 16-bit corners (460 lines scrambled over
// the whole map, as in fuzzed levels): every block is tested against every linedef.
void BM_BlockMapWholeMap(benchmark::State& state) {
  std::vector<uint8_t> wad = BuildWadImage("PWAD", LevelEntries("E1M1", ScrambledLevel(460, 32000, 7)));
  UseRealLevel(wad, "E1M1");
  int32_t size = 0;
  for (auto _ : state) size = BuildSize("normal");
  state.counters["bytes"] = size;
  FreeLevel();
}
BENCHMARK(BM_BlockMapWholeMap)->Unit(benchmark::kMillisecond);

}  // namespace
