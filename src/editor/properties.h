// Editing the fields of level objects through a cascade of menus, for every
// object of a selection at once, with the cross-reference dialog and the
// thing and linedef type choosers it uses.
#pragma once
#include <cstdint>

#include "level/objectkind.h"
#include "objects/selection.h"

// Opens the property menus for the selection of the kind at (x, y); changes every selected object.
void EditObjectProperties(int16_t x, int16_t y, ObjectKind kind, SelectionChain selection);
// Asks for the number of an object of the kind (-1 allowed with allowNone) at (x, y), -1 centring;
// -32,767 when cancelled.
int16_t AskObjectReference(int16_t x, int16_t y, ObjectKind kind, bool allowNone, int16_t current);
// A menu of the thing types of the list (at most 30, ended by -1); the chosen type, -1 when dismissed.
int16_t PickThingType(int16_t x, int16_t y, const char* title, const int16_t* types);
// A menu of the linedef types of the list (at most 30, ended by -1) with their numbers lined up;
// the chosen type, -1 when dismissed.
int16_t PickLineDefType(int16_t x, int16_t y, const int16_t* types);
// The flag menu text for flag n (1..9) of the linedef: a diamond when the bit is set, then its name.
// Needs LineDefs; the text lives until the next call for the same flag.
const char* LineDefFlagItem(int16_t lineDef, int16_t n);
