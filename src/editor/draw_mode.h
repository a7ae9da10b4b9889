// The drawing mode (key A): the left button places points, snapped to the
// grid and to the vertexes and linedefs near the pointer; the lines between
// them join the level when the drawing is finished (Enter or the right
// button, or a click that closes a shape), and the shapes they close become
// sectors. A finished drawing is one undo step.
#pragma once
#include <cstdint>

extern bool DrawingMode;  // the drawing mode is on (over the editing mode, which stays as it was)

// A: starts the drawing mode (the selection is forgotten).
void EnterDrawingMode();
// Leaves the drawing mode, dropping a drawing under way.
void LeaveDrawingMode();
// The number of points of the drawing under way.
int16_t DrawingPointCount();
// Runs a key of the drawing mode; false when the key is left to the editor's other commands.
bool RunDrawingCommand(uint16_t key, uint16_t shift, char ch);
// One pass of the loop: finds the point the pointer snaps to and asks for a redraw when it changed.
void DrawingStep();
// Draws the drawing under way, the line to the snapped point with its length and angle, and the
// snap target over the map.
void PaintDrawing();
// The information panel of the drawing mode: the points placed and what the next one snaps to.
void PaintDrawingPanel();
// The keys of the drawing mode in a help box; waits for one key.
void ShowDrawingHelp();
