// Deleting and inserting objects from the editor.
#include <cstring>
#include <cstdio>
#include "screen/dialogs.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/panels.h"
#include "editor/undo.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "level/references.h"
#include "objects/surgery.h"
#include "platform/keyboard.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/tones.h"

void DeleteCommand() {
  bool allowed = true;
  if (ActiveMode != ObjectKind::Thing && !expert) {
    if (EditorSelection != nullptr)
      allowed = AskYesNo(-1, -1, "Do you really want to delete these objects?",
                         "This will also delete the objects bound to them.");
    else
      allowed = AskYesNo(-1, -1, "Do you really want to delete this object?",
                         "This will also delete the objects bound to it.");
  }
  if (allowed) {
    NameUndoStepFor("Delete", ActiveMode, EditorSelection, CurrentObject);
    if (EditorSelection != nullptr)
      RemoveObjects(ActiveMode, &EditorSelection);
    else
      RemoveObject(ActiveMode, CurrentObject);
    CurrentObject = -1;
  }
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
}

// The linedef that joins vertexes a and b in either direction, or -1.
static int16_t LineDefBetween(int16_t a, int16_t b) {
  RequireObjects({ObjectKind::LineDef});
  for (int16_t l = 0; l < LineDefCount; l++) {
    const LineDef& ld = LevelLineDefs[l];
    if ((ld.startVertex == a && ld.endVertex == b) || (ld.startVertex == b && ld.endVertex == a)) return l;
  }
  return -1;
}

// The linedef between a and b, added from a to b when there is none; -1 when the linedef array
// is full (the addition was refused with the error tone).
static int16_t ConnectVertexes(int16_t a, int16_t b) {
  int16_t l = LineDefBetween(a, b);
  if (l >= 0) return l;
  int16_t count = LineDefCount;
  AddObject(ObjectKind::LineDef, -1, 0, 0);
  if (LineDefCount == count) return -1;
  RequireObjects({ObjectKind::LineDef});
  l = (int16_t)(LineDefCount - 1);
  LevelLineDefs[l].startVertex = a;
  LevelLineDefs[l].endVertex = b;
  return l;
}

// Joins the selected vertexes with linedefs in the order they were marked; the selection then
// names the linedefs. With Shift the last marked vertex is joined back to the first.
static void ConnectSelectedVertexes(bool closeRing) {
  RequireObjects({ObjectKind::LineDef});
  int16_t headVertex = EditorSelection->number;
  ActiveMode = ObjectKind::LineDef;
  CurrentObject = -1;
  SelectionEntry* p = EditorSelection;
  for (; p->next != nullptr; p = p->next) {
    p->number = ConnectVertexes(p->next->number, p->number);
    if (p->number >= 0) CurrentObject = p->number;
  }
  // The last entry is the vertex marked first. Of two vertexes the ring closes with the linedef
  // already listed, which the selection must not hold twice (a delete would remove another one).
  int16_t l = closeRing ? ConnectVertexes(headVertex, p->number) : -1;
  if (l >= 0) CurrentObject = l;
  for (SelectionEntry* e = EditorSelection; e != p; e = e->next)
    if (e->number == l) l = -1;
  p->number = l;
  // Entries without a linedef leave the list.
  for (SelectionEntry** link = &EditorSelection; *link != nullptr;) {
    SelectionEntry* e = *link;
    if (e->number >= 0) {
      link = &e->next;
      continue;
    }
    *link = e->next;
    ReleaseBlock(e);
  }
}

// Makes a new sector on the selected linedefs, each getting a sidedef that faces it.
static void MakeSectorOnSelection() {
  RequireObjects({ObjectKind::LineDef});
  for (SelectionEntry* e = EditorSelection; e != nullptr; e = e->next) {
    if (e->number < 0 || e->number >= LineDefCount) continue;
    if (LevelLineDefs[e->number].firstSideDef >= 0 && LevelLineDefs[e->number].secondSideDef >= 0) {
      ErrorTone();
      char line[60];
      snprintf(line, sizeof line, "LineDef #%d already has two SideDefs", e->number);
      ShowNotice(-1, -1, "Error: cannot add the new Sector", line);
      return;
    }
  }
  // A full array refuses the addition with the error tone; no other record may take its place.
  int16_t sectors = SectorCount;
  AddObject(ObjectKind::Sector, -1, 0, 0);
  if (SectorCount == sectors) return;
  ActiveMode = ObjectKind::Sector;
  int16_t s = (int16_t)(SectorCount - 1);
  CurrentObject = s;
  for (SelectionEntry* e = EditorSelection; e != nullptr; e = e->next) {
    int16_t sides = SideDefCount;
    AddObject(ObjectKind::SideDef, -1, 0, 0);
    if (SideDefCount == sides) break;
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector});
    if (e->number < 0 || e->number >= LineDefCount) continue;
    int16_t side = (int16_t)(SideDefCount - 1);
    LevelSideDefs[side].sector = s;
    LineDef& ld = LevelLineDefs[e->number];
    if (ld.firstSideDef < 0) {
      ld.firstSideDef = side;
      continue;
    }
    ld.secondSideDef = side;
    ld.flags = 4;
    memset(LevelSideDefs[side].normalTexture, 0, 8);
    LevelSideDefs[side].normalTexture[0] = '-';
    if (ld.firstSideDef < SideDefCount) {
      memset(LevelSideDefs[ld.firstSideDef].normalTexture, 0, 8);
      LevelSideDefs[ld.firstSideDef].normalTexture[0] = '-';
    }
    int16_t other = SectorOfSideDef(ld.firstSideDef);
    if (other >= 0) {
      Sector& from = LevelSectors[other];
      Sector& to = LevelSectors[s];
      to.floorHeight = from.floorHeight;
      to.ceilingHeight = from.ceilingHeight;
      memcpy(to.floorTexture, from.floorTexture, 8);
      memcpy(to.ceilingTexture, from.ceilingTexture, 8);
      to.lightLevel = from.lightLevel;
    }
  }
  ClearSelection(&EditorSelection);
  SelectObject(&EditorSelection, s);
}

// The coordinate on the grid nearest to v, halves rounding upward.
static int16_t OnGrid(int16_t v) {
  return (int16_t)((int16_t)(v + GridStep / 2) & ~(GridStep - 1));
}

// Adds an object of the mode at the pointer, a copy of the current one when there is one.
static void InsertAtPointer() {
  ClearSelection(&EditorSelection);
  int16_t x = PointerMapX(), y = PointerMapY();
  if (GridStep > 0) {
    x = OnGrid(x);
    y = OnGrid(y);
  }
  int16_t count = (int16_t)(HighestObjectNumber(ActiveMode) + 1);
  const bool wasModified = LevelModified, wasGeometry = GeometryModified;
  AddObject(ActiveMode, CurrentObject, x, y);
  if (HighestObjectNumber(ActiveMode) + 1 == count) return;  // the array is full
  CurrentObject = HighestObjectNumber(ActiveMode);
  if (ActiveMode == ObjectKind::LineDef) {
    RequireObjects({ObjectKind::LineDef});
    int16_t start = LevelLineDefs[CurrentObject].startVertex, end = LevelLineDefs[CurrentObject].endVertex;
    if (InputVertexPair(-1, -1, "Choose the two vertices for the new LineDef", &start, &end)) {
      RequireObjects({ObjectKind::LineDef});
      LevelLineDefs[CurrentObject].startVertex = start;
      LevelLineDefs[CurrentObject].endVertex = end;
    } else {
      RemoveObject(ObjectKind::LineDef, CurrentObject);
      CurrentObject = -1;
    }
  } else if (ActiveMode == ObjectKind::Vertex) {
    SelectionChain added = nullptr;
    SelectObject(&added, CurrentObject);
    CheckMovedVertices(&added);
    ClearSelection(&added);
    // A vertex put on top of another one and merged into it changed nothing.
    if (VertexCount < count) {
      LevelModified = wasModified;
      GeometryModified = wasGeometry;
      CurrentObject = -1;
    }
    RedrawMap = true;
  }
}

void InsertCommand(uint16_t shift) {
  if (ActiveMode == ObjectKind::Vertex && EditorSelection != nullptr && EditorSelection->next != nullptr)
    ConnectSelectedVertexes((shift & (ShiftRight | ShiftLeft)) != 0);
  else if (ActiveMode == ObjectKind::LineDef && EditorSelection != nullptr)
    MakeSectorOnSelection();
  else
    InsertAtPointer();
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
}
