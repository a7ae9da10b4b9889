// Pasting into a large real level (E1M5 of the Freedoom IWAD: 6,951
// linedefs) a copy of its own first sectors, about 200 linedefs: beside the
// map, over its middle (where pasted vertexes may land on its linedefs), and
// the undo of such a paste. Each paste is taken back between the iterations
// (not timed), and the first undo is checked to give the level back byte for
// byte.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "bench_levels.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "fixture_wad.h"
#include "freedoom_fixtures.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/object_copy.h"
#include "objects/paste.h"

namespace {

ObjectCopy Copy;
int16_t StartLineDefs;

// The five arrays as bytes, for comparing the level before and after.
std::vector<uint8_t> LevelBytes() {
  std::vector<uint8_t> b;
  auto add = [&b](const void* p, size_t n) { b.insert(b.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
  add(LevelThings, sizeof(Thing) * (size_t)ThingCount);
  add(LevelLineDefs, sizeof(LineDef) * (size_t)LineDefCount);
  add(LevelSideDefs, sizeof(SideDef) * (size_t)SideDefCount);
  add(LevelVertexes, sizeof(Vertex) * (size_t)VertexCount);
  add(LevelSectors, sizeof(Sector) * (size_t)SectorCount);
  return b;
}

// E1M5 in the level globals with a fresh history and the copy of its first sectors up to 200
// linedefs; false when the IWAD is missing.
bool StartOnE1M5(benchmark::State& state) {
  if (!StartOnRealLevel(state, QUARV_FREEDOOM_WAD, "E1M5")) return false;
  ResetSwapSlots();
  LevelModified = GeometryModified = false;
  ActiveMode = ObjectKind::Sector;
  SelectionChain sectors = nullptr;
  for (int16_t s = 0; s < SectorCount; s++) {
    SelectObject(&sectors, s);
    CopyObjects(ObjectKind::Sector, sectors, false, &Copy);
    if (Copy.lineDefCount >= 200) break;
  }
  ClearSelection(&sectors);
  StartUndoHistory();
  state.counters["linedefs"] = LineDefCount;
  state.counters["pasted"] = Copy.lineDefCount;
  return true;
}

void Finish() {
  FreeObjectCopy(&Copy);
  EndUndoHistory();
  FreeLevel();
}

// Pastes at (x, y) in every iteration; the paste is undone untimed.
void PasteAt(benchmark::State& state, int16_t x, int16_t y) {
  if (!StartOnE1M5(state)) return;
  std::vector<uint8_t> before = LevelBytes();
  StartLineDefs = LineDefCount;
  bool checked = false;
  for (auto _ : state) {
    if (PasteObjects(&Copy, x, y, 0, false, ObjectKind::Sector, nullptr) != PasteRefusal::None) {
      state.SkipWithError("the paste was refused");
      break;
    }
    state.PauseTiming();
    // What the paste added, splits and joins included.
    if (!checked) state.counters["added"] = LineDefCount - StartLineDefs;
    EndUndoStep();
    UndoStep();
    if (!checked && LevelBytes() != before) {
      state.SkipWithError("the undo did not give the level back");
      break;
    }
    checked = true;
    state.ResumeTiming();
  }
  Finish();
}

void BM_PasteBesideTheMap(benchmark::State& state) {
  PasteAt(state, (int16_t)(-20000), 0);
}
BENCHMARK(BM_PasteBesideTheMap)->Unit(benchmark::kMillisecond);

void BM_PasteOverTheMap(benchmark::State& state) {
  // Set before the level is loaded: the middle of E1M5's bounds, as UseRealLevel gives them.
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  int16_t x = 0, y = 0;
  if (!wad.empty() && UseRealLevel(wad, "E1M5")) {
    x = (int16_t)((LevelMinX + LevelMaxX) / 2);
    y = (int16_t)((LevelMinY + LevelMaxY) / 2);
  }
  PasteAt(state, x, y);
}
BENCHMARK(BM_PasteOverTheMap)->Unit(benchmark::kMillisecond);

// The undo of a paste beside the map.
void BM_UndoPaste(benchmark::State& state) {
  if (!StartOnE1M5(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    PasteObjects(&Copy, (int16_t)(-20000), 0, 0, false, ObjectKind::Sector, nullptr);
    EndUndoStep();
    state.ResumeTiming();
    UndoStep();
  }
  Finish();
}
// A fixed count: the undo takes microseconds and each iteration pastes untimed first.
BENCHMARK(BM_UndoPaste)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
