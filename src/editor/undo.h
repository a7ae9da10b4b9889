// Undo and redo. The history keeps a copy of the five level arrays, their
// counts and the map bounds as they were after the last step; the editor's
// loop ends a step after every command it ran (and after a drag when it is
// released), and when the level then differs from the copy the difference
// becomes one step. No edit needs to know about it. Every state of the level
// in the history has a number, so that the change flags can be given back:
// the level is unmodified exactly in the state last loaded or saved, and its
// geometry is unmodified when no step that changed vertexes, linedefs or
// sidedefs lies between it and the state the nodes on disk were built for.
// The history lives within the undomemory setting and counts against the
// heap: the oldest steps go first, and when memory runs short it gives way
// before the level arrays are swapped out.
#pragma once
#include <cstddef>
#include <cstdint>
#include "level/objectkind.h"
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
// Ends a step: a level that differs from the state after the last step records the difference.
// A save since the last step is noted here too.
void EndUndoStep();
// Takes back the last step; false, changing nothing, when there is none.
bool UndoStep();
// Makes the step taken back last again; false when there is none.
bool RedoStep();
// Whether there is a step to undo / to redo.
bool CanUndo();
bool CanRedo();
// The name of the step an undo / a redo would act on ("" when none).
const char* UndoStepName();
const char* RedoStepName();
// The steps that can be undone and redone, and the bytes the history holds against its budget.
int UndoStepsBehind();
int UndoStepsAhead();
size_t UndoHistoryBytes();
// The budget of the history in bytes (the undomemory setting in megabytes).
size_t UndoBudgetBytes();
// Replaces the budget of the setting by a number of bytes; 0 goes back to the setting (tests).
void SetUndoBudgetBytes(size_t bytes);
// Whether the history is kept at all now (it is given up when memory runs short).
bool UndoHistoryKept();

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
