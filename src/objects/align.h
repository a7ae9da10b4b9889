// Lining up the texture offsets of a chain of sidedefs.
#pragma once
#include <cstdint>
#include "objects/selection.h"

// The ceiling height a sidedef's texture hangs from: its sector's, or that of the sector on the
// other side when that ceiling lies strictly between this sector's floor and ceiling; 0 without a sector.
int16_t SideDefReferenceHeight(int16_t sideDef);
// Sets the y offsets of the listed sidedefs so that their textures line up with the first one's;
// the list is used up.
void AlignSideDefsY(SelectionChain* list);
// Asks how to follow the chain (which side, whether the textures must match, whether to ask for
// an initial offset) and sets the x offsets of the listed sidedefs so that their textures run on
// along the chain of their linedefs; the list is used up.
void AlignSideDefsX(SelectionChain* list);
