/*
 * Puts a level into the level globals, from a fixture or from the Freedoom IWAD, and names it for
 * the info bar. Both ways end in NameLevel, which refills the single Marker and points LevelEntry
 * at it, so a new install also renames. RemoveLevel frees the arrays and clears that pointer.
 */
#include "mapview_support.h"

#include <cstring>
#include <vector>

#include "freedoom_fixtures.h"
#include "level/level.h"
#include "support/memory_level.h"
#include "support/program.h"
#include "wad/wadfile.h"
#include "platform/bytes.h"

namespace mapviewtest {

namespace {

MasterEntry Marker;

void NameLevel(const char* marker) {
  memset(&Marker, 0, sizeof Marker);
  SetNameField(Marker.entry.name, marker);
  LevelEntry = &Marker;
}

}  // namespace

void InstallFixture(const FixtureLevel& level, const char* marker) {
  // Bounds fixed at -4000..4000, and a block for every array, also an empty one.
  InstallLevelInBounds(level, 4000, true);
  NameLevel(marker);
}

bool InstallFreedoomLevel(const char* marker) {
  // Read once per process; an empty result is kept too, so later calls also return false.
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
