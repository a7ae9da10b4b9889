// Levels for the map view and panel tests: small fixture levels and the real
// levels of the Freedoom IWAD put straight into the level globals, with a
// level marker for the info bar.
#pragma once
#include <string>
#include "fixture_wad.h"

namespace mapviewtest {

// Replaces the level arrays with copies of the fixture's (bounds -4000..4000, a block for every array);
// the level is named marker, both change flags clear.
void InstallFixture(const FixtureLevel& level, const char* marker = "E1M1");
// Replaces the level with a level of the Freedoom IWAD; false when the IWAD or the level is not there.
bool InstallFreedoomLevel(const char* marker);
// Frees the level arrays.
void RemoveLevel();
// The directory for this test program's snapshots.
std::string SnapshotDir();

}  // namespace mapviewtest
