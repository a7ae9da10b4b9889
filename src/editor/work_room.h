// Room for an editor command that can stop and say so: the level arrays it
// reads are brought into memory and room is made for its scratch space, or the
// user is told that it cannot be done and the command does nothing.
#pragma once
#include <cstddef>
#include <initializer_list>
#include "level/objectkind.h"

// Whether the arrays of the kinds are in memory and size bytes more can be had; when not, shows
// the notice whose first line says what could not be done ("Not enough memory to ...:") and
// whose second says what becomes of it.
bool RoomForWork(std::initializer_list<ObjectKind> kinds, size_t size, const char* line1, const char* line2);
