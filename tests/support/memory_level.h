// Puts a fixture level straight into the level globals, for tests that need
// no WAD file, and reads the level and selections back.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "objects/selection.h"

// Replaces the level arrays with copies of the fixture's (blocks from AllocHugeBlock, none for an
// empty array); the bounds are set over its vertexes (all 0 when it has none) and both change flags
// are cleared.
void InstallLevel(const FixtureLevel& level);
// The same with the bounds fixed at -extent..extent on both axes; with spareByte every array is a
// block one byte longer than its records, also an empty one.
void InstallLevelInBounds(const FixtureLevel& level, int16_t extent, bool spareByte = false);
// The current level arrays as a fixture (for comparisons).
FixtureLevel CurrentLevel();
// The numbers of a selection from the head.
std::vector<int> SelectionNumbers(SelectionChain list);
// The numbers of a selection in ascending order.
std::vector<int> SortedSelectionNumbers(SelectionChain list);
// A selection of the numbers, selected in the order given (the last one at the head).
SelectionChain SelectionOf(std::initializer_list<int> numbers);
// The linedef from vertex a to vertex b in the level arrays, or -1.
int LineDefFrom(int a, int b);
// The text of a name field of a level record (up to eight characters, not always ended by a 0).
std::string Name8(const char field[8]);
// Puts the given lists in place of the wall texture and flat name lists; RestoreNameLists gives
// the lists that were there back.
void UseNameLists(char** walls, int16_t wallCount, char** flats, int16_t flatCount);
void RestoreNameLists();
