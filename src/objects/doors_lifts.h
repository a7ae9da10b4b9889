// Compound edits on sectors: spreading floor or ceiling heights evenly over a
// row of sectors.
#pragma once
#include "objects/selection.h"

// Spreads the floor heights evenly from the list's first sector to its last; the ends keep theirs.
void DistributeFloorHeights(SelectionChain list);
// The same for the ceiling heights.
void DistributeCeilingHeights(SelectionChain list);
