#include "mapview_support.h"

#include <cstring>
#include <vector>

#include "freedoom_fixtures.h"
#include "level/level.h"
#include "base/memory.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace mapviewtest {

namespace {

MasterEntry Marker;

void NameLevel(const char* marker) {
  memset(&Marker, 0, sizeof Marker);
  strncpy(Marker.entry.name, marker, 8);
  LevelEntry = &Marker;
}

template <typename T>
T* CopyArray(const std::vector<T>& v, int16_t* count) {
  *count = (int16_t)v.size();
  T* a = (T*)AllocHugeBlock(v.size() * sizeof(T) + 1);
  if (!v.empty()) memcpy(a, v.data(), v.size() * sizeof(T));
  return a;
}

}  // namespace

void InstallFixture(const FixtureLevel& level, const char* marker) {
  FreeLevel();
  LevelThings = CopyArray(level.things, &ThingCount);
  LevelLineDefs = CopyArray(level.lineDefs, &LineDefCount);
  LevelSideDefs = CopyArray(level.sideDefs, &SideDefCount);
  LevelVertexes = CopyArray(level.vertexes, &VertexCount);
  LevelSectors = CopyArray(level.sectors, &SectorCount);
  LevelMinX = LevelMinY = -4000;
  LevelMaxX = LevelMaxY = 4000;
  LevelModified = GeometryModified = false;
  NameLevel(marker);
}

bool InstallFreedoomLevel(const char* marker) {
  static std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  if (wad.empty() || !UseRealLevel(wad, marker)) return false;
  LevelModified = GeometryModified = false;
  NameLevel(marker);
  return true;
}

void RemoveLevel() {
  FreeLevel();
  LevelEntry = nullptr;
}

std::string SnapshotDir() {
  static std::string dir = MakeTestDir("mapview");
  return dir;
}

}  // namespace mapviewtest
