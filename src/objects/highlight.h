// Highlights of objects and selections on the map, drawn in exclusive-or
// mode so that drawing the same highlight again erases it.
#pragma once
#include <cstdint>
#include "level/objectkind.h"
#include "objects/selection.h"

// Draws the highlight of an object in the colour; a linedef or sector also marks its tag partners in light red.
void MarkObject(ObjectKind kind, int16_t number, int16_t colour);
// Draws the highlight of every listed object, from the head, in colour 1.
void MarkSelection(ObjectKind kind, SelectionChain list);
