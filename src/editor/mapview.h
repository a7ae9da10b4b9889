// The map view: the whole editor screen drawn from scratch (grid, linedefs,
// vertexes, things, menu bar, info bar), and the key help screen.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

// Draws the editor screen for the mode with the grid step (0 none); called with the pointer hidden.
void PaintMapView(ObjectKind mode, int16_t grid, bool gridShown);
// Shows the keyboard and mouse help box and waits for one key.
void ShowKeyHelp(ObjectKind mode, int16_t grid);
