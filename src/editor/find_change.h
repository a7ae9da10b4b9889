// Finding objects by the value of a field, changing that field in all of
// them at once, and walking through the matches of the last search.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

// What a search looks for: a field of the objects of a kind and its value (a number or a name).
struct ObjectSearch {
  ObjectKind kind;  // None when there is no search
  int16_t field;    // index into the fields of the kind, from 0 (the first is the type, x for vertexes)
  int16_t value;    // for the fields that hold a number
  char name[9];     // for the texture fields
};

// The last search made with Find/Change (kind None when there was none).
extern ObjectSearch LastSearch;

// Whether object n of the search's kind matches the search (a linedef by the texture of any of its sidedefs).
bool ObjectMatchesSearch(const ObjectSearch& search, int16_t n);
// Sets the searched field of object n to the new value or name (for a linedef, the sidedef textures
// that match the search); true when the object changed. Sets the change flags.
bool ChangeSearchedField(const ObjectSearch& search, int16_t n, int16_t value, const char* name);
// F4 and Search > Find/Change: asks what to look for in the current mode and its value, selects
// every match and jumps to the first, then asks the value to change them to (Esc keeps the
// selection and changes nothing).
void FindChangeCommand();
// Search > Repeat last find (Shift+F4): selects the next match of the last search after the current
// object, wrapping around, and jumps to it.
void RepeatFindCommand();
