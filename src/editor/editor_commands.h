// The editor's commands: the dispatcher the event loop hands each key to, the
// steps that run in every pass while dragging or stretching a selection box,
// the pull-down menus, and the ways of leaving and saving.
#pragma once
#include <cstdint>

// Marks of keys that stand for functions not implemented (pull-down entries).
constexpr int32_t NotImplementedKey = -1;
// The keys of the menu entries whose texts name no key: Repeat last find (Shift+F4), Print
// (Ctrl+P) and About (Shift+F1).
constexpr uint16_t KeyRepeatFind = 0x5700, KeyPrint = 0x1910, KeyAbout = 0x5400;

// What a key bound to no command becomes: a key no command has.
constexpr uint16_t UnboundKey = 0xFF00;

// The upper-case character of a key for the commands (0 outside 32..126).
char CommandCharacter(uint16_t key);
// The wheel's zoom: one step in (or out) keeping the map point under the pointer in place; false
// at the largest (smallest) scale.
bool ZoomInAboutPointer();
bool ZoomOutAboutPointer();
// Runs the command of key (its upper-case character ch, 0 when none) with the shift state.
void RunEditorCommand(uint16_t key, uint16_t shift, char ch);
// One pass of dragging: the selection (or the current object) follows the pointer.
void DragStep();
// One pass of the selection box: it is drawn, shown for a moment and erased.
void BoxStep();
// The key of the menu-bar title under screen x (its Alt code), or 0 outside the titles.
uint16_t MenuBarKeyAt(int16_t x);
// Opens what belongs to an Alt key (a pull-down menu, or the check menu, which runs its check and
// gives 0); the key of the chosen entry,
// 0 when cancelled or when the key has no menu (after the error tone), or NotImplementedKey.
int32_t OpenMenuOfAltKey(uint16_t key);

// F8 and the Misc menu at (x, y): the operations of the mode on the selection, or on the current
// object alone when nothing is selected.
void MiscOperationsCommand(int16_t x, int16_t y);
// F9 and the Objects menu at (x, y): inserts a ready-made shape and selects its new linedefs in
// linedef mode; from the menu bar a pointer on the bar goes to the screen centre first.
void PredefinedObjectCommand(int16_t x, int16_t y, bool fromMenuBar);

// Q: leaves the editor, saving a changed level first.
void QuitCommand();
// Esc: ends a drag or a box, else leaves the editor, asking when there are unsaved changes.
void EscapeCommand();
// F2: saves the level.
void SaveCommand();
// F3: saves the level under another level name.
void SaveAsCommand();
// Saves the level as F2 does; the name of the file saved (a block the caller releases), or null
// when nothing was saved.
char* SaveForTestInGame();
// F7 and File > Test in game: saves as F2 does, then plays the level in the game engine.
void TestInGameCommand();
// F7 in the 3D view: as F7, but the game gets a temporary copy of the saved level whose player 1
// start stands at (x, y) facing angle (degrees, to the nearest eighth of a turn); the saved
// file keeps its own start.
void TestInGameFromPoint(int16_t x, int16_t y, int16_t angle);

// Changes the editing mode for Tab, Shift+Tab, T, V, L and S, converting the selection.
void ChangeMode(uint16_t key, char ch);
// G and Shift+G.
void ChangeGrid(uint16_t shift);
// M: marks the current object, or starts or completes a selection box.
void MarkCommand(uint16_t shift);
// D: starts or ends dragging.
void DragCommand();
// O: copies the selection (or the current object) and drags the copies.
void CopyAndDragCommand();
// Del: deletes the selection or the current object, asking first unless expert.
void DeleteCommand();
// Ins: connects marked vertexes, makes a sector on marked linedefs, or adds an object.
void InsertCommand(uint16_t shift);
