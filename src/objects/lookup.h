// Lookups from map points and boxes to level objects: the object under the
// pointer, the objects inside a box, the sector on a side of a linedef, the
// point that stands for an object, and whether a linedef passes through a box.
// Geometry uses 16-bit differences, 32-bit products and quotients, and
// truncates toward zero. References to missing vertexes, sidedefs or
// sectors are treated as absent, never followed.
#pragma once
#include <cstdint>
#include "level/objectkind.h"
#include "objects/selection.h"

// The highest object number of a kind (its count - 1), or -1 for kinds without a count.
int16_t HighestObjectNumber(ObjectKind kind);
// The object of the kind found at the box with corners (x0, y0), (x1, y1) in any order, or -1.
int16_t FindObjectInBox(ObjectKind kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// A new list of the objects of the kind inside the box (corners in any order), highest number at the head.
SelectionChain SelectionFromBox(ObjectKind kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// The sector on a side of the linedef (1 the first side, 0 the second), found by a ray, or -1.
int16_t SectorFacingSide(int16_t lineDef, int16_t side);
// The map point that stands for an object; left unchanged for kinds without a position.
void ObjectPosition(ObjectKind kind, int16_t number, int16_t* x, int16_t* y);
