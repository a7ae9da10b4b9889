// Highlights of objects and selections on the map, drawn in exclusive-or
// mode so that drawing the same highlight again erases it.
#pragma once
#include <cstdint>
#include "level/objectkind.h"
#include "objects/selection.h"

// Draws the highlight of an object in the colour; a linedef or sector also marks its tag partners in light red.
void MarkObject(ObjectKind kind, int16_t number, int16_t colour);
// Draws the highlight of every listed object, from the head, in colour 1 (what marking each in
// turn leaves, drawn in one pass).
void MarkSelection(ObjectKind kind, SelectionChain list);
// The rows of the screen the highlights may cover (the map between the menu bar and the info bar);
// the whole screen at first.
void SetMarkArea(int16_t top, int16_t bottom);
