// How long the lookup under the pointer takes on a large real level (E1M5 of
// the Freedoom IWAD: 6,951 linedefs), for each kind: a box that holds nothing
// (a full scan) and a box in the middle of the map.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "level/level.h"
#include "level/level_records.h"
#include "objects/lookup.h"
#include "platform/bytes.h"
#include "shell/memory.h"

namespace {

// Reads the five record entries of a level straight from the WAD into the level globals.
bool LoadRealLevel(const char* path, const char* marker) {
  std::vector<uint8_t> wad = ReadBytes(path);
  if (wad.size() < 12) return false;
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  int found = -1;
  for (int i = 0; i < count; i++)
    if (strncmp((const char*)&wad[dir + 16 * i + 8], marker, 8) == 0) found = i;
  if (found < 0) return false;
  // Decodes the records of the k-th entry after the marker into a new array.
  auto entry = [&](int k, size_t recordSize, int16_t* n, auto decode, auto* array) {
    const uint8_t* d = &wad[dir + 16 * (found + k)];
    int32_t pos = GetLE32(d), size = GetLE32(d + 4);
    *n = (int16_t)(size / recordSize);
    using Record = std::remove_pointer_t<std::remove_reference_t<decltype(array)>>;
    Record* block = (Record*)AllocHugeBlock((size_t)*n * sizeof(Record) + 1);
    for (int i = 0; i < *n; i++) decode(&wad[pos + i * recordSize], &block[i]);
    return block;
  };
  LevelThings = entry(1, 10, &ThingCount, DecodeThing, LevelThings);
  LevelLineDefs = entry(2, 14, &LineDefCount, DecodeLineDef, LevelLineDefs);
  LevelSideDefs = entry(3, 30, &SideDefCount, DecodeSideDef, LevelSideDefs);
  LevelVertexes = entry(4, 4, &VertexCount, DecodeVertex, LevelVertexes);
  LevelSectors = entry(8, 26, &SectorCount, DecodeSector, LevelSectors);
  LevelMinX = LevelMinY = 32767;
  LevelMaxX = LevelMaxY = -32767;
  for (int i = 0; i < VertexCount; i++) {
    LevelMinX = std::min(LevelMinX, LevelVertexes[i].x);
    LevelMaxX = std::max(LevelMaxX, LevelVertexes[i].x);
    LevelMinY = std::min(LevelMinY, LevelVertexes[i].y);
    LevelMaxY = std::max(LevelMaxY, LevelVertexes[i].y);
  }
  return true;
}

bool LevelReady() {
  static bool loaded = LoadRealLevel(QUARV_FREEDOOM_WAD, "E1M5");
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
