// Compound edits on sectors: turning one sector into a working door or lift
// with its linedefs, textures, heights and tag, and spreading floor or ceiling
// heights evenly over a row of sectors.
#pragma once
#include <cstdint>
#include "objects/selection.h"

// Turns the sector into a closed door opened from either side (type 1) with its tracks; asks
// first when it has more than two door sides, refuses when it has fewer. True when it was made.
bool TurnSectorIntoDoor(int16_t sector);
// Turns the sector into a lift up to its highest neighbour's floor (types 62 and 88, a new tag);
// refuses when it has no neighbour. True when it was made.
bool TurnSectorIntoLift(int16_t sector);
// Spreads the floor heights evenly from the list's first sector to its last; the ends keep theirs.
void DistributeFloorHeights(SelectionChain list);
// The same for the ceiling heights.
void DistributeCeilingHeights(SelectionChain list);
