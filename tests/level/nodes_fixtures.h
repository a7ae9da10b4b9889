// Small levels for the node builder and saving tests, and putting a level
// straight into the level globals.
#pragma once
#include <vector>
#include "fixture_wad.h"

// Two rooms, x 0..256 and 256..512 by y 0..256, joined by a two-sided linedef at x = 256.
FixtureLevel TwoRoomsLevel();
// A room 0..512 square with a square pillar 192..320 in its middle.
FixtureLevel PillarRoomLevel();
// The two rooms with a one-sided ledge from (200, 128) to (261, 128) that ends 5 units past x = 256.
FixtureLevel LedgeRoomsLevel();
// A square room 0..256 cut by a two-sided diagonal linedef from (256, 256) to (0, 0).
FixtureLevel DiagonalWallLevel();
// Copies the fixture into the level arrays (freeing the old ones), sets the bounds over its
// vertexes and clears both change flags.
void UseFixtureLevel(const FixtureLevel& level);
