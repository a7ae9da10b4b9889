// Levels for the saving tests and benchmarks that are not drawn by hand: a
// level of another WAD put under an ExMy marker, a level of long lines
// scrambled across each other, and the two families of generated levels the
// node builder's growth is measured on.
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
// One large square room strewn with star-shaped pillars of ten one-sided
// lines each, every pillar turned by its own angle so that nearly all its
// lines are diagonal; the pillars stand on a jittered grid (one cell each,
// none overlapping) with the middle cell left free for the player 1 start.
// (lineDefs - 4) / 10 pillars, at least one; fixed by the seed.
FixtureLevel StarPillarLevel(int lineDefs, uint32_t seed);
// A square grid of square rooms of 256 units, 64 apart, each with its own
// sector and floor height, walls of one-sided pieces of 64 units and a square
// pillar of 64 (set off the middle by a step that changes from room to room;
// the middle room has none); along each row the rooms are joined in pairs by
// a passage. All lines are parallel to the axes. The grid has an odd number of
// rooms a side, as many as come nearest to lineDefs linedefs (about 21 a room).
FixtureLevel RoomGridLevel(int lineDefs);
