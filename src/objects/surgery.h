// Structural operations on vertexes, linedefs and sectors.
#pragma once
#include <cstdint>
#include "objects/selection.h"

// Looks at the vertexes just moved for vertexes that coincide, vertexes on linedefs and
// crossing linedefs, and offers to fix them; 1 when any was found, else 0.
int16_t CheckMovedVertices(SelectionChain* list);
