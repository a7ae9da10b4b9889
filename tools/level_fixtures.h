// Levels for the saving tests and benchmarks that are not drawn by hand: a
// level of another WAD put under an ExMy marker, and a level of long lines
// scrambled across each other.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "fixture_wad.h"

// The marker and ten level entries of the level named from in a WAD image,
// with the marker renamed to; empty when the WAD has no such level.
std::vector<FixtureEntry> LevelRenamed(const std::vector<uint8_t>& wad, const char* from, const char* to);
// A closed outline through lineDefs points strewn over -extent .. extent on
// both axes by a generator fixed by the seed: two-sided lines that cross each
// other all over the map (with an extent above 16,383 their ends can lie more
// than 32,767 units apart, as in fuzzed levels), one sector and a player 1 start.
FixtureLevel ScrambledLevel(int lineDefs, int extent, uint32_t seed);
