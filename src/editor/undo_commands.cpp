// Ctrl+Z and Ctrl+Y, and the names of the steps the editor's commands make.
#include <cstdio>
#include <cstring>
#include "base/tones.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "gamedata/line_sector_names.h"

// Only the kinds listed get a plural of their own, with "Vertices" spelled out because adding an
// "s" would not do. Other kinds keep their singular name, so several nodes read "Node".
const char* PluralKindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Thing: return "Things";
    case ObjectKind::LineDef: return "LineDefs";
    case ObjectKind::SideDef: return "SideDefs";
    case ObjectKind::Vertex: return "Vertices";
    case ObjectKind::Sector: return "Sectors";
    default: return ObjectKindName(kind);
  }
}

// Walks the chain to its end; an empty selection is a null head and gives 0.
static int Length(SelectionChain list) {
  int n = 0;
  for (; list; list = list->next) n++;
  return n;
}

// The selection outranks the object, even when they differ: one selected thing 5 with object 12
// gives "#5". A negative object means none, and then no name is set.
void NameUndoStepFor(const char* verb, ObjectKind kind, SelectionChain selection, int16_t object) {
  int n = Length(selection);
  if (n > 1)
    NameUndoStep("%s %d %s", verb, n, PluralKindName(kind));
  else if (n == 1)
    NameUndoStep("%s %s #%d", verb, ObjectKindName(kind), selection->number);
  else if (object >= 0)
    NameUndoStep("%s %s #%d", verb, ObjectKindName(kind), object);
}

void NameMiscOperationStep(ObjectKind mode, int16_t choice, int n, int16_t first) {
  static const char* const vertexItems[] = {"Delete Vertex and join LineDefs", "Merge several Vertices into one",
                                            "Add a LineDef and split Sector"};
  static const char* const lineDefItems[] = {"Split LineDef (add new Vertex)", "Split LineDefs and Sector",
                                             "Delete LineDefs and join Sectors", "Flip LineDef", "Swap SideDefs",
                                             "Align textures (Y offset)", "Align textures (X offset)"};
  static const char* const sectorItems[] = {"Make door from Sector", "Make lift from Sector",
                                            "Distribute Sector floor heights", "Distribute Sector ceiling heights"};
  char item[48];
  const char* const* items = nullptr;
  int count = 0;
  if (mode == ObjectKind::Vertex) {
    items = vertexItems;
    count = 3;
  } else if (mode == ObjectKind::LineDef) {
    items = lineDefItems;
    count = 7;
  } else if (mode == ObjectKind::Sector) {
    items = sectorItems;
    count = 4;
  }
  // Choice 1 and numbers past the mode's list set no name. The lists start at choice 3, so choice
  // 6 on LineDef 12 takes entry 3 and gives "Flip LineDef #12". Each count must equal its array's
  // length, as it is the only bound on the index.
  if (choice == 2)
    snprintf(item, sizeof item, "Rotate and scale %s", EditModeName(mode));
  else if (choice >= 3 && choice - 3 < count)
    snprintf(item, sizeof item, "%s", items[choice - 3]);
  else
    return;
  if (n == 1)
    NameUndoStep("%s #%d", item, first);
  else
    NameUndoStep("%s (%d %s)", item, n, PluralKindName(mode));
}

// Undo and redo end a drag or a box first; what the drag changed becomes a step of its own.
static void LeaveDraggingForHistory() {
  DragMode = false;
  BoxSelecting = false;
  // Without a change since the last step this records nothing, and the undo reaches the step
  // before.
  EndUndoStep();
}

// After an undo or redo nothing is selected or highlighted; the view stays.
static void AfterHistoryMove(const char* prefix, const char* name) {
  SetUndoInfoText(prefix, name);
  ClearSelection(&EditorSelection);
  // Object numbers held from before the move may now belong to another object or to none; -1
  // stands for no object.
  CurrentObject = -1;
  HighlightedObject = -1;
  RedrawMap = true;
}

void UndoCommand() {
  LeaveDraggingForHistory();
  char name[80];
  // The name is copied before the undo, since afterwards UndoStepName tells of the step before it.
  // It is read after the drag has ended, because that may have added the step to undo. Longer
  // names are cut at 79 characters.
  snprintf(name, sizeof name, "%s", UndoStepName());
  if (!UndoStep()) {
    ErrorTone();
    return;
  }
  AfterHistoryMove("Undone", name);
}

void RedoCommand() {
  LeaveDraggingForHistory();
  char name[80];
  // Copied first for the same reason: after the redo, RedoStepName tells of the next step ahead.
  snprintf(name, sizeof name, "%s", RedoStepName());
  if (!RedoStep()) {
    ErrorTone();
    return;
  }
  AfterHistoryMove("Redone", name);
}
