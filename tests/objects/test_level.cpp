/*
 * Moves whole levels between fixture vectors and the global arrays and counts that the level code
 * works on. InstallLevel frees the old level, then copies each vector into its own block;
 * CurrentLevel makes the opposite copy, so a test can install, edit and compare.
 */
#include "objects/test_level.h"
#include <cstring>
#include "level/level.h"
#include "base/memory.h"

template <typename T>
static T* CopyArray(const std::vector<T>& v, int16_t* count) {
  *count = (int16_t)v.size();
  // An empty vector becomes a null array with count 0, which ArrayCopy turns back into an empty
  // vector without touching the pointer.
  if (v.empty()) return nullptr;
  T* a = (T*)AllocHugeBlock(v.size() * sizeof(T));
  memcpy(a, v.data(), v.size() * sizeof(T));
  return a;
}

template <typename T>
static std::vector<T> ArrayCopy(const T* a, int16_t count) {
  return count > 0 ? std::vector<T>(a, a + count) : std::vector<T>();
}

void InstallLevel(const FixtureLevel& level) {
  // The old blocks must go before their pointers are overwritten below.
  ClearLevel();
  LevelThings = CopyArray(level.things, &ThingCount);
  LevelLineDefs = CopyArray(level.lineDefs, &LineDefCount);
  LevelSideDefs = CopyArray(level.sideDefs, &SideDefCount);
  LevelVertexes = CopyArray(level.vertexes, &VertexCount);
  LevelSectors = CopyArray(level.sectors, &SectorCount);
  LevelMinX = LevelMinY = 32767;
  LevelMaxX = LevelMaxY = -32767;
  for (const Vertex& v : level.vertexes) {
    if (v.x < LevelMinX) LevelMinX = v.x;
    if (v.x > LevelMaxX) LevelMaxX = v.x;
    if (v.y < LevelMinY) LevelMinY = v.y;
    if (v.y > LevelMaxY) LevelMaxY = v.y;
  }
  // Without vertexes the loop leaves the minimum at 32767 and the maximum at -32767.
  if (level.vertexes.empty()) LevelMinX = LevelMinY = LevelMaxX = LevelMaxY = 0;
  LevelModified = GeometryModified = false;
}

void ClearLevel() { FreeLevel(); }

FixtureLevel CurrentLevel() {
  FixtureLevel l;
  l.things = ArrayCopy(LevelThings, ThingCount);
  l.lineDefs = ArrayCopy(LevelLineDefs, LineDefCount);
  l.sideDefs = ArrayCopy(LevelSideDefs, SideDefCount);
  l.vertexes = ArrayCopy(LevelVertexes, VertexCount);
  l.sectors = ArrayCopy(LevelSectors, SectorCount);
  return l;
}

std::vector<int> SelectionNumbers(SelectionEntry* list) {
  std::vector<int> v;
  for (SelectionEntry* e = list; e != nullptr; e = e->next) v.push_back(e->number);
  return v;
}
