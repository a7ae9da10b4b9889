// Swapping the level arrays to temporary files when memory runs out. Code
// names the arrays it is about to touch with RequireObjects and keeps no
// array address across an allocation.
#pragma once
#include <initializer_list>
#include "level/objectkind.h"

// Marks all five swap slots empty.
void ResetSwapSlots();
// Makes the named kinds' arrays resident; the list is read up to the first code of 0 or less.
void RequireObjects(std::initializer_list<ObjectKind> kinds);
// Writes every resident array to disk, then brings the required ones back.
void EvictAllArrays();
