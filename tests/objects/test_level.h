// Puts a fixture level straight into the level globals, for tests that need
// no WAD file.
#pragma once
#include "fixture_wad.h"
#include "objects/selection.h"

// Replaces the level arrays with copies of the fixture's (blocks from AllocHugeBlock);
// the bounds are set over its vertexes and both change flags are cleared.
void InstallLevel(const FixtureLevel& level);
// Frees the level arrays (also those on disk) and sets every count to 0.
void ClearLevel();
// The current level arrays as a fixture (for comparisons).
FixtureLevel CurrentLevel();
// The numbers of a selection from the head.
std::vector<int> SelectionNumbers(SelectionEntry* list);
