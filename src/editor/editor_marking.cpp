// Marking objects, the selection box, dragging, and copying with a drag.
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/highlight.h"
#include "objects/lookup.h"
#include "objects/surgery.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "base/tones.h"

// Marking, box selection and dragging all work on EditorSelection, CurrentObject and the two mode
// flags DragMode and BoxSelecting. A command only switches a mode on or off; the event loop then
// calls the matching step once per pass until the mode ends. Starting one mode switches the other
// off. A drag first records its reference point, then moves the objects pass by pass, and
// DragCommand checks the moved vertexes when it ends the drag.
void MarkCommand(uint16_t shift) {
  if (BoxSelecting) {
    BoxSelecting = false;
    RedrawMap = true;
    // The old chain is detached first, so that the box result can be assigned without losing it.
    // Unless addselbox is set it is emptied here, and the merge below adds nothing.
    SelectionChain previous = EditorSelection;
    EditorSelection = nullptr;
    if (!addselbox) ClearSelection(&previous);
    EditorSelection = SelectionFromBox(ActiveMode, BoxStartX, BoxStartY, PointerMapX(), PointerMapY());
    // Objects in both lists are entered once: with 3 and 5 in the box and 5 and 7 marked before,
    // only 7 is added.
    for (SelectionEntry* e = previous; e != nullptr; e = e->next)
      if (!SelectionContains(EditorSelection, e->number)) SelectObject(&EditorSelection, e->number);
    ClearSelection(&previous);
    if (EditorSelection != nullptr) {
      CurrentObject = EditorSelection->number;
      SoundTone(440, 10);
    } else {
      CurrentObject = -1;
    }
  } else if (shift & (ShiftRight | ShiftLeft)) {
    // The corner is kept in map coordinates, so it stays on the same map point when the view
    // scrolls while the box is stretched.
    BoxStartX = PointerMapX();
    BoxStartY = PointerMapY();
    BoxSelecting = true;
    DragMode = false;
  } else if (CurrentObject < 0) {
    ErrorTone();
  } else {
    if (SelectionContains(EditorSelection, CurrentObject))
      UnSelectObject(&EditorSelection, CurrentObject);
    else
      SelectObject(&EditorSelection, CurrentObject);
    HideEditorPointer();
    MarkObject(ActiveMode, CurrentObject, 1);
    ShowEditorPointer();
    if (EditorSelection != nullptr) SoundTone(440, 10);
    DragMode = false;
  }
}

void BoxStep() {
  // The corners are read once, because the second drawing must cover exactly the same pixels for
  // XOR to restore the map.
  int16_t sx = BoxStartX, sy = BoxStartY, px = PointerMapX(), py = PointerMapY();
  auto sides = [&] {
    PlotLine(sx, sy, sx, py);
    PlotLine(sx, py, px, py);
    PlotLine(px, py, px, sy);
    PlotLine(px, sy, sx, sy);
  };
  HideEditorPointer();
  PickColour(3);
  SetXorMode(true);
  sides();
  ShowEditorPointer();
  WaitMilliseconds(50);
  HideEditorPointer();
  sides();
  SetXorMode(false);
  ShowEditorPointer();
}

// Remembers where a drag starts: the current thing's or vertex's own position off the grid,
// else the pointer's map point on the grid.
static void RecordDragStart() {
  // Starting from the object's own position keeps the offset between pointer and object out of the
  // reference point. A number past the end of the array falls through to the pointer position.
  if (CurrentObject >= 0 && ActiveMode == ObjectKind::Thing) {
    RequireObjects({ObjectKind::Thing});
    if (CurrentObject < ThingCount) {
      MoveObjectsTo(ActiveMode, nullptr, LevelThings[CurrentObject].x, LevelThings[CurrentObject].y, 0);
      return;
    }
  }
  if (CurrentObject >= 0 && ActiveMode == ObjectKind::Vertex) {
    RequireObjects({ObjectKind::Vertex});
    if (CurrentObject < VertexCount) {
      MoveObjectsTo(ActiveMode, nullptr, LevelVertexes[CurrentObject].x, LevelVertexes[CurrentObject].y, 0);
      return;
    }
  }
  MoveObjectsTo(ActiveMode, nullptr, PointerMapX(), PointerMapY(), GridStep);
}

// After a drag, the moved vertexes are looked at for vertexes that now coincide or lie on linedefs.
static void CheckDraggedVertexes() {
  SelectionChain moved = nullptr;
  if (ActiveMode == ObjectKind::Vertex) {
    if (EditorSelection != nullptr) {
      if (CheckMovedVertices(&EditorSelection)) RedrawMap = true;
      return;
    }
    if (CurrentObject < 0) return;
    SelectObject(&moved, CurrentObject);
  } else if (ActiveMode == ObjectKind::LineDef) {
    RequireObjects({ObjectKind::LineDef});
    SelectionChain lines = nullptr;
    if (EditorSelection == nullptr && CurrentObject >= 0) SelectObject(&lines, CurrentObject);
    for (SelectionEntry* e = EditorSelection != nullptr ? EditorSelection : lines; e != nullptr; e = e->next) {
      if (e->number < 0 || e->number >= LineDefCount) continue;
      int16_t s = LevelLineDefs[e->number].startVertex, t = LevelLineDefs[e->number].endVertex;
      if (!SelectionContains(moved, s)) SelectObject(&moved, s);
      if (!SelectionContains(moved, t)) SelectObject(&moved, t);
    }
    ClearSelection(&lines);
    if (moved == nullptr) return;
  } else {
    return;
  }
  if (CheckMovedVertices(&moved)) RedrawMap = true;
  ClearSelection(&moved);
}

void DragCommand() {
  BoxSelecting = false;
  if (DragMode) {
    DragMode = false;
    CheckDraggedVertexes();
  } else {
    DragMode = true;
    // The drag moves the selection when it starts on a selected object, else that object alone.
    NameUndoStepFor("Move", ActiveMode, SelectionContains(EditorSelection, CurrentObject) ? EditorSelection : nullptr,
                    CurrentObject);
    RecordDragStart();
  }
}

void DragStep() {
  // Dragging an object outside the selection drops the selection, so only that object moves.
  if (!SelectionContains(EditorSelection, CurrentObject)) {
    ClearSelection(&EditorSelection);
  } else if (EditorSelection->number != CurrentObject) {
    // Removing and marking it again brings the current object to the head of the list.
    UnSelectObject(&EditorSelection, CurrentObject);
    SelectObject(&EditorSelection, CurrentObject);
  }
  bool temporary = false;
  // A lone object is selected just for this pass. Clearing it afterwards lets the check at the
  // drag's end take it from CurrentObject.
  if (EditorSelection == nullptr && CurrentObject >= 0) {
    SelectObject(&EditorSelection, CurrentObject);
    temporary = true;
  }
  if (EditorSelection == nullptr) {
    ErrorTone();
    DragMode = false;
    return;
  }
  if (MoveObjectsTo(ActiveMode, EditorSelection, PointerMapX(), PointerMapY(), GridStep)) RedrawMap = true;
  if (temporary) ClearSelection(&EditorSelection);
}

void CopyAndDragCommand() {
  if (EditorSelection == nullptr) SelectObject(&EditorSelection, CurrentObject);
  NameUndoStepFor("Copy", ActiveMode, EditorSelection, CurrentObject);
  DuplicateObjects(ActiveMode, EditorSelection);
  DragMode = true;
  // The current object must be one of the selected copies before the start is recorded, otherwise
  // DragStep would clear the selection.
  CurrentObject = EditorSelection->number;
  RecordDragStart();
  BoxSelecting = false;
  RedrawMap = true;
}
