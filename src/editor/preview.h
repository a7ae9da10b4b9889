// The 3D preview of the map editor (W): the level being edited seen from
// inside, walked through with the cursor keys.
#pragma once
#include <cstdint>

// Opens the view at the map point under the pointer, facing north, or at the player 1 start
// when the pointer is outside every sector, and runs it until Esc. The map view is left as it
// was, with the pointer at the map point where the viewer stood. A 16-colour screen shows a
// notice instead.
void RunPreview();
// The info bar's text about the viewer's sector (for the tests): its number and heights.
void PreviewSectorText(int16_t sector, char* text, int size);
