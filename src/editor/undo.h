// Undo and redo in the editor: the history itself (level/undo_history) needs
// nothing from an edit; the editor's loop ends a step after every command it
// ran (and after a drag when it is released), names the steps and shows in
// the info bar what the history did.
#pragma once
#include <cstddef>
#include <cstdint>
#include "level/objectkind.h"
#include "level/undo_history.h"
#include "objects/selection.h"

// Starts the history for the level as it is now (the editor has just started on it).
void StartUndoHistory();
// Frees the whole history (the editor is left).
void EndUndoHistory();
// Names the step being made; the last name given before the step ends counts. Without one the
// step is named from what changed ("Insert Thing #238", "Delete 4 LineDefs").
void NameUndoStep(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Names the step after a verb and the objects it acts on: the selection when there is one, else
// the object alone ("Move 3 Vertices", "Delete Thing #12"); nothing without either.
void NameUndoStepFor(const char* verb, ObjectKind kind, SelectionChain selection, int16_t object);
// The name of a kind for several objects ("Things", "Vertices").
const char* PluralKindName(ObjectKind kind);
// Ends a step: a level that differs from the state after the last step records the difference,
// under the name given or one made from what changed. A save since the last step is noted here too.
void EndUndoStep();

// The text the info bar shows instead of its first line after an undo or redo ("" when none).
const char* UndoInfoText();
// Sets that text to "prefix: name".
void SetUndoInfoText(const char* prefix, const char* name);
// Forgets that text (a key was pressed); true when there was one, so that the view is redrawn.
bool ForgetUndoInfoText();

// Ctrl+Z: undoes the last step, clears the selection and says so in the info bar; the error
// tone when there is nothing to undo.
void UndoCommand();
// Ctrl+Y and Ctrl+Shift+Z: redoes the step undone last.
void RedoCommand();
// Names the step of a Misc. Operations item (choice counts from 1) on the selection of n objects
// whose head is first.
void NameMiscOperationStep(ObjectKind mode, int16_t choice, int n, int16_t first);
