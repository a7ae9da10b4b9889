// The sprite viewer: the sprites between S_START and S_END, each shown as chosen.
#pragma once
#include <cstdint>

// Lets the user browse the sprites, showing first (its first 8 characters) or, when null or
// empty, the first sprite in byte order. The choice is only looked at.
void BrowseSprites(int16_t x, int16_t y, const char* title, const char* first);
