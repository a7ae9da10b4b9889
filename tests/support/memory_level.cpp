/*
 * Copies a FixtureLevel into the level globals and reads it back, with no WAD file in between.
 * Both installers go through CopyArrays, which frees the level that was there, and then set the
 * bounds in their own way. The remaining helpers search those globals, turn selection chains into
 * vectors and back, or swap the name lists for a test's own.
 */
#include "support/memory_level.h"
#include <algorithm>
#include <cstring>
#include "base/memory.h"
#include "level/level.h"

namespace {

// The count is written before the early return, so an empty array still sets it to 0. Its pointer
// is then null, or a one-byte block with spareByte.
template <typename T>
T* CopyArray(const std::vector<T>& v, int16_t* count, bool spareByte) {
  *count = (int16_t)v.size();
  if (v.empty() && !spareByte) return nullptr;
  T* a = (T*)AllocHugeBlock(v.size() * sizeof(T) + (spareByte ? 1 : 0));
  if (!v.empty()) memcpy(a, v.data(), v.size() * sizeof(T));
  return a;
}

template <typename T>
std::vector<T> ArrayCopy(const T* a, int16_t count) {
  // A count of 0 must not touch a, which is null for an empty array.
  return count > 0 ? std::vector<T>(a, a + count) : std::vector<T>();
}

void CopyArrays(const FixtureLevel& level, bool spareByte) {
  // Has to come before the pointers below are overwritten, or the old blocks could no longer be
  // freed.
  FreeLevel();
  LevelThings = CopyArray(level.things, &ThingCount, spareByte);
  LevelLineDefs = CopyArray(level.lineDefs, &LineDefCount, spareByte);
  LevelSideDefs = CopyArray(level.sideDefs, &SideDefCount, spareByte);
  LevelVertexes = CopyArray(level.vertexes, &VertexCount, spareByte);
  LevelSectors = CopyArray(level.sectors, &SectorCount, spareByte);
  LevelModified = GeometryModified = false;
}

}  // namespace

void InstallLevel(const FixtureLevel& level) {
  CopyArrays(level, false);
  // The bounds start inverted so that the first vertex replaces all four; TwoSquares ends with x
  // 0..512 and y 0..256.
  LevelMinX = LevelMinY = 32767;
  LevelMaxX = LevelMaxY = -32767;
  for (const Vertex& v : level.vertexes) {
    LevelMinX = std::min(LevelMinX, v.x);
    LevelMaxX = std::max(LevelMaxX, v.x);
    LevelMinY = std::min(LevelMinY, v.y);
    LevelMaxY = std::max(LevelMaxY, v.y);
  }
  if (level.vertexes.empty()) LevelMinX = LevelMinY = LevelMaxX = LevelMaxY = 0;
}

void InstallLevelInBounds(const FixtureLevel& level, int16_t extent, bool spareByte) {
  CopyArrays(level, spareByte);
  LevelMinX = LevelMinY = (int16_t)-extent;
  LevelMaxX = LevelMaxY = extent;
}

FixtureLevel CurrentLevel() {
  FixtureLevel l;
  l.things = ArrayCopy(LevelThings, ThingCount);
  l.lineDefs = ArrayCopy(LevelLineDefs, LineDefCount);
  l.sideDefs = ArrayCopy(LevelSideDefs, SideDefCount);
  l.vertexes = ArrayCopy(LevelVertexes, VertexCount);
  l.sectors = ArrayCopy(LevelSectors, SectorCount);
  return l;
}

std::vector<int> SelectionNumbers(SelectionChain list) {
  std::vector<int> v;
  for (SelectionEntry* e = list; e != nullptr; e = e->next) v.push_back(e->number);
  return v;
}

std::vector<int> SortedSelectionNumbers(SelectionChain list) {
  std::vector<int> v = SelectionNumbers(list);
  std::sort(v.begin(), v.end());
  return v;
}

SelectionChain SelectionOf(std::initializer_list<int> numbers) {
  SelectionChain list = nullptr;
  // Each number goes to the head, so {1, 2, 3} reads back through SelectionNumbers as 3, 2, 1.
  for (int n : numbers) SelectObject(&list, (int16_t)n);
  return list;
}

// Direction counts: in TwoSquares (2, 3) finds linedef 2, but (3, 2) gives -1.
int LineDefFrom(int a, int b) {
  for (int l = 0; l < LineDefCount; l++)
    if (LevelLineDefs[l].startVertex == a && LevelLineDefs[l].endVertex == b) return l;
  return -1;
}

// A full eight-character name has no ending 0, so the length is capped at 8.
std::string Name8(const char field[8]) { return std::string(field, strnlen(field, 8)); }

static char** SavedWalls = nullptr;
static char** SavedFlats = nullptr;
static int16_t SavedWallCount = 0, SavedFlatCount = 0;

// Only pointers are kept, and only one set of them: a second call before RestoreNameLists would
// lose the original lists.
void UseNameLists(char** walls, int16_t wallCount, char** flats, int16_t flatCount) {
  SavedWalls = WallTextureNames;
  SavedWallCount = WallTextureCount;
  SavedFlats = FlatNames;
  SavedFlatCount = FlatCount;
  WallTextureNames = walls;
  WallTextureCount = wallCount;
  FlatNames = flats;
  FlatCount = flatCount;
}

void RestoreNameLists() {
  WallTextureNames = SavedWalls;
  WallTextureCount = SavedWallCount;
  FlatNames = SavedFlats;
  FlatCount = SavedFlatCount;
}
