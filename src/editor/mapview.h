// The map view: the whole editor screen drawn from scratch (grid, linedefs,
// vertexes, things, menu bar, info bar), and the key help screen.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

// Draws the editor screen for the mode with the grid step (0 none); called with the pointer hidden.
void PaintMapView(ObjectKind mode, int16_t grid, bool gridShown);
// Draws the map alone (grid, linedefs, vertexes, things) as the mode shows it, on a cleared screen.
void PaintMapDrawing(ObjectKind mode, int16_t grid, bool gridShown);
// A short note the info bar shows in place of the free memory (how many objects a search found)
// until it is set again; null or "" takes it away.
void SetInfoBarNote(const char* note);
// A message the info bar shows in place of the level's name and the free memory (how a command
// went: "No problems found") until the next command; asks for a redraw.
void ShowInfoBarMessage(const char* message);
// Whether the info bar has a note or a message.
bool InfoBarHasNote();
// Shows the keyboard and mouse help box and waits for one key.
void ShowKeyHelp(ObjectKind mode, int16_t grid);
