// Changing the editing mode, with the selection carried over to the new
// kind, and the grid steps.
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "level/references.h"
#include "platform/keyboard.h"
#include "base/memory.h"
#include "base/options.h"

// A byte per object number 0 .. count - 1, set for the listed ones. A new block; allocating it
// may swap the level arrays not named by RequireObjects out, so callers name theirs first (and
// again afterwards, as every allocation asks).
static uint8_t* MarksOf(SelectionChain list, int16_t count) {
  uint8_t* marks = (uint8_t*)AllocHugeBlock((size_t)(count > 0 ? count : 1));
  for (SelectionEntry* e = list; e != nullptr; e = e->next)
    if (e->number >= 0 && e->number < count) marks[e->number] = 1;
  return marks;
}

// Every linedef (in number order) with a sidedef facing a selected sector.
static SelectionChain LineDefsOfSectors(SelectionChain sectors) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  uint8_t* selected = MarksOf(sectors, SectorCount);
  SelectionChain list = nullptr;
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  for (int16_t l = 0; l < LineDefCount; l++) {
    int16_t s1 = SectorOfSideDef(LevelLineDefs[l].firstSideDef);
    int16_t s2 = SectorOfSideDef(LevelLineDefs[l].secondSideDef);
    if ((s1 >= 0 && selected[s1]) || (s2 >= 0 && selected[s2])) SelectObject(&list, l);
  }
  ReleaseHugeBlock(selected);
  return list;
}

// The start and end vertexes of the listed linedefs, each once; the list is consumed.
static SelectionChain VertexesOfLineDefs(SelectionChain* lineDefs) {
  RequireObjects({ObjectKind::LineDef});
  uint8_t* taken = MarksOf(nullptr, VertexCount);
  SelectionChain list = nullptr;
  RequireObjects({ObjectKind::LineDef});
  while (*lineDefs != nullptr) {
    int16_t l = (*lineDefs)->number;
    if (l >= 0 && l < LineDefCount) {
      int16_t ends[2] = {LevelLineDefs[l].startVertex, LevelLineDefs[l].endVertex};
      for (int16_t v : ends) {
        if (v < 0 || v >= VertexCount || taken[v]) continue;
        taken[v] = 1;
        SelectObject(&list, v);
      }
    }
    UnSelectObject(lineDefs, l);
  }
  ReleaseHugeBlock(taken);
  return list;
}

// The sectors all of whose linedefs are listed (and the sectors no sidedef faces).
static SelectionChain SectorsOfLineDefs(SelectionChain lineDefs) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  uint8_t* selected = MarksOf(lineDefs, LineDefCount);
  uint8_t* faced = MarksOf(nullptr, SectorCount);
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  for (int16_t l = 0; l < LineDefCount; l++) {
    if (selected[l]) continue;
    int16_t s1 = SectorOfSideDef(LevelLineDefs[l].firstSideDef);
    int16_t s2 = SectorOfSideDef(LevelLineDefs[l].secondSideDef);
    if (s1 >= 0) faced[s1] = 1;
    if (s2 >= 0) faced[s2] = 1;
  }
  SelectionChain list = nullptr;
  for (int16_t s = 0; s < SectorCount; s++)
    if (!faced[s]) SelectObject(&list, s);
  ReleaseHugeBlock(selected);
  ReleaseHugeBlock(faced);
  return list;
}

// Every linedef (in number order) whose two vertexes are both listed.
static SelectionChain LineDefsOfVertexes(SelectionChain vertexes) {
  RequireObjects({ObjectKind::LineDef});
  uint8_t* selected = MarksOf(vertexes, VertexCount);
  SelectionChain list = nullptr;
  RequireObjects({ObjectKind::LineDef});
  for (int16_t l = 0; l < LineDefCount; l++) {
    int16_t s = LevelLineDefs[l].startVertex, e = LevelLineDefs[l].endVertex;
    if (s >= 0 && s < VertexCount && e >= 0 && e < VertexCount && selected[s] && selected[e])
      SelectObject(&list, l);
  }
  ReleaseHugeBlock(selected);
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
