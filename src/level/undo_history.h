// The undo history's engine. It keeps a copy of the five level arrays, their
// counts and the map bounds as they were after the last step; whenever the
// level then differs from the copy, the difference becomes one step, so no
// edit needs to know about it. Every state of the level in the history has a
// number, so that the change flags can be given back: the level is
// unmodified exactly in the state last loaded or saved, and its geometry is
// unmodified when no step that changed vertexes, linedefs or sidedefs lies
// between it and the state the nodes on disk were built for. The history
// lives within the undomemory setting and counts against the heap: the
// oldest steps go first, and when memory runs short it gives way before the
// level arrays are swapped out.
#pragma once
#include <cstddef>
#include <cstdint>

// What one of the five level arrays (in the level's array order) changed in a step, for naming it.
struct UndoArrayChange {
  bool changed;
  int16_t oldCount, newCount;
  int16_t firstRecord;  // the first record that differs
  int changedRecords;   // with the count unchanged, how many records differ
};
// Writes the name of a step that was given none from what its five arrays changed.
typedef void (*UndoStepNamer)(char* out, size_t size, const UndoArrayChange* changes);

// What recording a step met, as bits of RecordLevelChange's result.
constexpr int UndoStepTooLarge = 1;    // the step alone passed the budget: the history was cleared
constexpr int UndoHistoryDropped = 2;  // memory was short: the history was given up

// Starts the history for the level as it is now.
void StartLevelHistory();
// Frees the whole history.
void EndLevelHistory();
// Ends a step: a level that differs from the state after the last step records the difference,
// named name (or by namer when name is empty). A save since the last step is noted here too.
// Returns the UndoStepTooLarge and UndoHistoryDropped bits of what happened.
int RecordLevelChange(const char* name, UndoStepNamer namer);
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
// Connects the history to the allocation wrappers (it gives memory back first when memory runs
// short) and to the fatal error (which frees it). Called once at start-up.
void ConnectUndoHistory();
