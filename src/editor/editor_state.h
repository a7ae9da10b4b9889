// The state of the map editor shared by its event loop, its commands and the
// ways of leaving and saving: the editing mode, the object under the pointer,
// the selection, dragging and the selection box, the grid and the pointer.
#pragma once
#include <cstdint>
#include "level/objectkind.h"
#include "objects/selection.h"

extern int16_t EditorEpisode, EditorMission;  // the level being edited (F3 may change it)
extern ObjectKind ActiveMode;                 // Thing, LineDef, Vertex or Sector
extern int16_t CurrentObject;                 // the object under the pointer, -1 none
extern int16_t HighlightedObject;             // the object whose highlight is on the screen, -1 none
extern SelectionChain EditorSelection;        // objects of ActiveMode
extern bool DragMode;                         // the current object or the selection follows the pointer
extern bool BoxSelecting;                     // a selection box is being stretched
extern int16_t BoxStartX, BoxStartY;          // its start corner in map units
extern int16_t GridStep;                      // 0 (off) or 8 .. 256
extern bool GridVisible;
extern bool RulerPointer;                     // the pointer is drawn as rulers
extern int16_t MoveStep;                      // pixels per arrow key; survives from one editing run to the next
extern bool RedrawMap;                        // the whole view is redrawn at the start of the next pass
extern bool LeavingEditor;                    // a command has asked to leave the editor
// The change flags the next editing run starts with (a new level counts as changed in
// geometry until a save has rebuilt its nodes; a recovered level as it was); the run's start
// takes them and clears them.
extern bool StartModified, StartGeometryModified;
// The level was made anew (C at the prompt) and has not been saved yet: no file holds it.
extern bool LevelIsNew;

// The start values of the editor's state for editing ExMy; the view is centred on the level.
void ResetEditorState(int16_t episode, int16_t mission);
// The map x and y of the pointer moved by (dx, dy) screen pixels.
int16_t PointerMapX(int16_t dx = 0);
int16_t PointerMapY(int16_t dy = 0);
// Hides and shows the driver's pointer around drawing, when there is a mouse.
void HideEditorPointer();
void ShowEditorPointer();
// Draws or erases (exclusive-or) the program's pointer mark when it is drawn at all.
void TogglePointerMark();
// Zooms one step in or out (the scale alone, not about the pointer).
void ZoomInStep();
void ZoomOutStep();
