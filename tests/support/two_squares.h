// A small level for the editor tests: two square rooms side by side.
#pragma once
#include "fixture_wad.h"

// Two square rooms side by side, drawn clockwise so that the first sides face the inside:
//   vertexes 0 (0,0) 1 (0,256) 2 (256,256) 3 (256,0) 4 (512,256) 5 (512,0);
//   linedefs 0..3 around sector 0 (2: 2 -> 3 is the shared wall, second side in sector 1),
//   linedefs 4..6 around sector 1; sidedefs 0, 1, 2, 4 in sector 0 and 3, 5, 6, 7 in sector 1.
FixtureLevel TwoSquares();
