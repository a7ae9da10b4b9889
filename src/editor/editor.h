// Editor entry.
#pragma once
#include <cstdint>

// Edits level ExMy (0 for either asks the user); newLevel starts from an empty level.
void EnterLevelEditor(int16_t episode, int16_t mission, bool newLevel);
