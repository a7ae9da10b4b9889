// The clean-up after vertexes were moved: vertexes dropped on each other are
// fused, linedefs a vertex was dropped on are split there, and linedefs that
// then join the same two vertexes are merged into one.
#include <cstdint>
#include "screen/dialogs.h"
#include "level/geometry.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "objects/surgery.h"
#include "base/options.h"

namespace {

// A phase's question: true without asking once it was answered yes or with the expert setting.
bool Confirmed(bool* answeredYes, const char* line1, const char* line2) {
  if (*answeredYes || expert) return true;
  *answeredYes = AskYesNo(-1, -1, line1, line2);
  return *answeredYes;
}

// a + d kept inside the 16-bit range.
int16_t Offset(int16_t a, int d) {
  int32_t r = (int32_t)a + d;
  if (r > INT16_MAX) r = INT16_MAX;
  if (r < INT16_MIN) r = INT16_MIN;
  return (int16_t)r;
}

// Fuses every listed vertex that lies exactly on another vertex into that one. False when the
// user declined.
bool FuseCoincidentVertexes(SelectionChain* list, int16_t* result, bool* changed) {
  bool answeredYes = false;
  SelectionEntry* cur = *list;
  while (cur != nullptr) {
    int16_t a = cur->number;
    // The walk goes on after every entry that names a, since those go with it.
    SelectionEntry* next = cur->next;
    while (next != nullptr && next->number == a) next = next->next;
    cur = next;
    RequireObjects({ObjectKind::Vertex});
    if (a < 0 || a >= VertexCount) continue;
    int16_t b = -1;
    for (int16_t i = 0; i < VertexCount; i++)
      if (i != a && LevelVertexes[i].x == LevelVertexes[a].x && LevelVertexes[i].y == LevelVertexes[a].y) {
        b = i;
        break;
      }
    if (b < 0) continue;
    *result = 1;
    if (!Confirmed(&answeredYes, "Some Vertices occupy the same position", "Do you want to merge them into one?"))
      return false;
    SelectionChain pair = nullptr;
    SelectObject(&pair, a);
    SelectObject(&pair, b);
    FuseVertices(&pair);
    *changed = true;
    UnSelectObject(list, a);
    for (SelectionEntry* e = *list; e != nullptr; e = e->next)
      if (e->number > a) e->number--;
    if (b > a) b--;
    if (!SelectionContains(*list, b)) SelectObject(list, b);
  }
  return true;
}

// Splits the linedefs that pass within 3 units of a listed vertex there. False when the user
// declined.
bool SplitLineDefsAtVertexes(SelectionChain list, int16_t* result, bool* changed, bool* touching) {
  bool answeredYes = false;
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    int16_t v = cur->number;
    RequireObjects({ObjectKind::Vertex});
    if (v < 0 || v >= VertexCount) continue;
    int16_t x = LevelVertexes[v].x, y = LevelVertexes[v].y;
    int16_t count = LineDefCount;
    for (int16_t i = 0; i < count; i++) {
      RequireObjects({ObjectKind::LineDef});
      if (LevelLineDefs[i].startVertex == v || LevelLineDefs[i].endVertex == v) {
        *touching = true;
        continue;
      }
      if (!LineDefTouchesBox(i, Offset(x, -3), Offset(y, -3), Offset(x, 3), Offset(y, 3))) continue;
      *result = 1;
      if (!Confirmed(&answeredYes, "Some Vertices are on a LineDef", "Do you want to split the LineDef there?"))
        return false;
      if (SplitLineDefAt(i, v)) *changed = true;
    }
  }
  return true;
}

// Merges pairs of linedefs that join the same two vertexes, asking for each pair until a yes.
void MergeSuperimposedLineDefs(int16_t* result) {
  bool answeredYes = false;
  for (int16_t i = 0; i < LineDefCount; i++) {
    int16_t j = (int16_t)(i + 1);
    while (j < LineDefCount) {
      RequireObjects({ObjectKind::LineDef});
      LineDef li = LevelLineDefs[i], lj = LevelLineDefs[j];
      bool same = li.startVertex == lj.startVertex && li.endVertex == lj.endVertex;
      bool reversed = li.startVertex == lj.endVertex && li.endVertex == lj.startVertex;
      if (!same && !reversed) {
        j++;
        continue;
      }
      *result = 1;
      if (!Confirmed(&answeredYes, "Some LineDefs are superimposed", "Do you want to merge them into one?")) {
        j++;
        continue;
      }
      reversed = li.startVertex == lj.endVertex;
      LineDef* a = &LevelLineDefs[i];
      LineDef* b = &LevelLineDefs[j];
      if (a->firstSideDef < 0) {
        int16_t* from = reversed ? &b->secondSideDef : &b->firstSideDef;
        a->firstSideDef = *from;
        *from = -1;
      }
      if (a->secondSideDef < 0) {
        int16_t* from = reversed ? &b->firstSideDef : &b->secondSideDef;
        a->secondSideDef = *from;
        *from = -1;
      }
      if (a->firstSideDef >= 0 && a->secondSideDef >= 0 && !(a->flags & 4)) a->flags = 4;
      LevelModified = true;
      GeometryModified = true;
      RemoveObject(ObjectKind::LineDef, j);
    }
  }
}

}  // namespace

int16_t CheckMovedVertices(SelectionChain* list) {
  int16_t result = 0;
  bool changed = false, touching = false;
  if (!FuseCoincidentVertexes(list, &result, &changed)) return result;
  if (!SplitLineDefsAtVertexes(*list, &result, &changed, &touching)) return result;
  if (touching && changed) MergeSuperimposedLineDefs(&result);
  return result;
}
