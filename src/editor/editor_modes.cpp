// Changing the editing mode, with the selection carried over to the new
// kind, and the grid steps.
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "objects/references.h"
#include "platform/keyboard.h"
#include "shell/options.h"

// Every linedef (in number order) with a sidedef facing a selected sector.
static SelectionChain LineDefsOfSectors(SelectionChain sectors) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  SelectionChain list = nullptr;
  for (int16_t l = 0; l < LineDefCount; l++) {
    int16_t s1 = SectorOfSideDef(LevelLineDefs[l].firstSideDef);
    int16_t s2 = SectorOfSideDef(LevelLineDefs[l].secondSideDef);
    if ((s1 >= 0 && SelectionContains(sectors, s1)) || (s2 >= 0 && SelectionContains(sectors, s2)))
      SelectObject(&list, l);
  }
  return list;
}

// The start and end vertexes of the listed linedefs, each once; the list is consumed.
static SelectionChain VertexesOfLineDefs(SelectionChain* lineDefs) {
  RequireObjects({ObjectKind::LineDef});
  SelectionChain list = nullptr;
  while (*lineDefs != nullptr) {
    int16_t l = (*lineDefs)->number;
    if (l >= 0 && l < LineDefCount) {
      int16_t s = LevelLineDefs[l].startVertex, e = LevelLineDefs[l].endVertex;
      if (s >= 0 && s < VertexCount && !SelectionContains(list, s)) SelectObject(&list, s);
      if (e >= 0 && e < VertexCount && !SelectionContains(list, e)) SelectObject(&list, e);
    }
    UnSelectObject(lineDefs, l);
  }
  return list;
}

// The sectors all of whose linedefs are listed (and the sectors no sidedef faces).
static SelectionChain SectorsOfLineDefs(SelectionChain lineDefs) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  SelectionChain list = nullptr;
  for (int16_t s = 0; s < SectorCount; s++) SelectObject(&list, s);
  for (int16_t l = 0; l < LineDefCount; l++) {
    if (SelectionContains(lineDefs, l)) continue;
    int16_t s1 = SectorOfSideDef(LevelLineDefs[l].firstSideDef);
    int16_t s2 = SectorOfSideDef(LevelLineDefs[l].secondSideDef);
    if (s1 >= 0) UnSelectObject(&list, s1);
    if (s2 >= 0) UnSelectObject(&list, s2);
  }
  return list;
}

// Every linedef (in number order) whose two vertexes are both listed.
static SelectionChain LineDefsOfVertexes(SelectionChain vertexes) {
  RequireObjects({ObjectKind::LineDef});
  SelectionChain list = nullptr;
  for (int16_t l = 0; l < LineDefCount; l++)
    if (SelectionContains(vertexes, LevelLineDefs[l].startVertex) &&
        SelectionContains(vertexes, LevelLineDefs[l].endVertex))
      SelectObject(&list, l);
  return list;
}

static void ConvertSelection(ObjectKind from, ObjectKind to) {
  if (EditorSelection == nullptr) return;
  SelectionChain converted = nullptr;
  if (from == ObjectKind::Sector && to == ObjectKind::LineDef) {
    converted = LineDefsOfSectors(EditorSelection);
  } else if (from == ObjectKind::LineDef && to == ObjectKind::Vertex) {
    converted = VertexesOfLineDefs(&EditorSelection);
  } else if (from == ObjectKind::LineDef && to == ObjectKind::Sector) {
    converted = SectorsOfLineDefs(EditorSelection);
  } else if (from == ObjectKind::Vertex && to == ObjectKind::LineDef) {
    converted = LineDefsOfVertexes(EditorSelection);
  }
  ClearSelection(&EditorSelection);
  EditorSelection = converted;
}

void ChangeMode(uint16_t key, char ch) {
  ObjectKind old = ActiveMode;
  if ((key & 0xFF) == 9) {
    switch (old) {
      case ObjectKind::Thing: ActiveMode = ObjectKind::Vertex; break;
      case ObjectKind::Vertex: ActiveMode = ObjectKind::LineDef; break;
      case ObjectKind::LineDef: ActiveMode = ObjectKind::Sector; break;
      default: ActiveMode = ObjectKind::Thing; break;
    }
  } else if (key == KeyShiftTab) {
    switch (old) {
      case ObjectKind::Thing: ActiveMode = ObjectKind::Sector; break;
      case ObjectKind::Sector: ActiveMode = ObjectKind::LineDef; break;
      case ObjectKind::LineDef: ActiveMode = ObjectKind::Vertex; break;
      default: ActiveMode = ObjectKind::Thing; break;
    }
  } else {
    ClearSelection(&EditorSelection);
    ActiveMode = ch == 'T' ? ObjectKind::Thing
                 : ch == 'V' ? ObjectKind::Vertex
                 : ch == 'L' ? ObjectKind::LineDef
                             : ObjectKind::Sector;
  }
  ConvertSelection(old, ActiveMode);
  CurrentObject = (select0 == 1 && HighestObjectNumber(ActiveMode) >= 0) ? 0 : -1;
  HighlightedObject = -1;
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
}

void ChangeGrid(uint16_t shift) {
  if (shift & (ShiftRight | ShiftLeft)) {
    if (GridStep == 0)
      GridStep = 8;
    else if (GridStep < 256)
      GridStep = (int16_t)(GridStep * 2);
    else
      GridStep = 0;
  } else {
    if (GridStep == 0)
      GridStep = 256;
    else if (GridStep > 8)
      GridStep = (int16_t)(GridStep / 2);
    else
      GridStep = 0;
  }
  RedrawMap = true;
}
