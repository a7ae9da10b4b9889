// Editing in the 3D view: the keys that change the wall part, floor,
// ceiling or thing under the pointer, each change one step of the undo
// history, the level marked changed and its recovery copy kept.
#pragma once
#include <cstdint>
#include "view3d/view_target.h"

// What an edit key did.
enum class PreviewEditResult : int8_t { NotAnEdit, Changed, Unchanged };

// Runs the key on the target: Enter chooses a texture or flat (a thing's properties), C and V copy
// and paste a texture or flat, = and - raise and lower a floor or ceiling (by 1 with Shift), L and
// Shift+L change the light, Ctrl with the arrows moves the texture offsets (by 8 with Shift), O
// resets them, U and D toggle the upper and lower unpegged flags, A aligns the x offsets from
// the target on. Changed means the level must be read again.
PreviewEditResult RunPreviewEdit(uint16_t key, uint16_t shift, const ViewTarget& target);
// The mouse wheel turned by clicks (away from the user positive) over the target: each click
// raises or lowers its floor or ceiling by 8 (by 1 with Shift), one step of the history each.
// Changed means the level must be read again.
PreviewEditResult TurnPreviewWheel(int16_t clicks, uint16_t shift, const ViewTarget& target);
// The info bar's text naming the target: its objects, texture or flat, heights and light.
void PreviewTargetText(const ViewTarget& target, char* text, int size);
// Forgets the texture or flat copied (a new editing run).
void ForgetPreviewClipboard();
