// Placeholder until swapping lands.
#include "level/swap.h"

void ResetSwapSlots() {}
void RequireObjects(std::initializer_list<ObjectKind> kinds) {}
void EvictAllArrays() {}
