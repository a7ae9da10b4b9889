// Surgery on vertexes and linedefs: free tags, reversing, joining linedefs at
// a vertex, fusing vertexes, splitting and halving linedefs.
#include "objects/surgery.h"
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "level/references.h"
#include "base/memory.h"
#include "base/tones.h"

// Marks every tag in use, then walks up from 1 to the first unmarked one. With 3 linedefs and 2
// sectors there are 7 marks, 0 to 6; at most 5 different tags can be taken, so one of 1 to 6 is
// free. Tags 1, 2 and 4 in use give 3, and an empty level gives 1.
int16_t FirstFreeTag() {
  // One mark per tag up to one more than the number of tagged records: the free tag is among them.
  RequireObjects({ObjectKind::LineDef, ObjectKind::Sector});
  int32_t marks = (int32_t)LineDefCount + SectorCount + 2;
  if (marks > INT16_MAX) marks = INT16_MAX;
  bool* used = (bool*)AllocBlock((size_t)marks);
  memset(used, 0, (size_t)marks);
  RequireObjects({ObjectKind::LineDef, ObjectKind::Sector});
  // Tags of 0 or below, and those past the marks, are passed over: they would index outside the
  // array.
  for (int16_t i = 0; i < LineDefCount; i++)
    if (LevelLineDefs[i].sectorTag > 0 && LevelLineDefs[i].sectorTag < marks) used[LevelLineDefs[i].sectorTag] = true;
  for (int16_t i = 0; i < SectorCount; i++)
    if (LevelSectors[i].lineDefTag > 0 && LevelSectors[i].lineDefTag < marks) used[LevelSectors[i].lineDefTag] = true;
  int16_t tag = 1;
  while (tag < marks - 1 && used[tag]) tag++;
  ReleaseBlock(used);
  return tag;
}

void ReverseLineDefs(SelectionChain list, bool swapVertexes) {
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    RequireObjects({ObjectKind::LineDef});
    if (cur->number < 0 || cur->number >= LineDefCount) continue;
    LineDef* l = &LevelLineDefs[cur->number];
    // Turning the direction also exchanges left and right, so with both swaps each sidedef still
    // faces the side of the map it faced before. Without this one the sidedefs change sides.
    if (swapVertexes) {
      int16_t v = l->startVertex;
      l->startVertex = l->endVertex;
      l->endVertex = v;
    }
    int16_t sd = l->firstSideDef;
    l->firstSideDef = l->secondSideDef;
    l->secondSideDef = sd;
    LevelModified = true;
    GeometryModified = true;
  }
}

void RemoveVertexJoinLines(SelectionChain list) {
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    int16_t v = cur->number;
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    if (v < 0 || v >= VertexCount) continue;
    // The linedef starting at v and the one ending there; -2 when there are several.
    int16_t starting = -1, ending = -1;
    for (int16_t i = 0; i < LineDefCount; i++) {
      if (LevelLineDefs[i].startVertex == v) starting = starting == -1 ? i : -2;
      if (LevelLineDefs[i].endVertex == v) ending = ending == -1 ? i : -2;
    }
    // Catches both none (-1) and several (-2). Only this vertex is refused; the rest of the list
    // is still worked through.
    if (starting < 0 || ending < 0) {
      char line[80];
      snprintf(line, sizeof line, "Cannot delete Vertex #%d and join the LineDefs", v);
      ErrorTone();
      ShowNotice(-1, -1, line, "The Vertex must be the start of one LineDef and the end of another one");
      continue;
    }
    // With linedefs 3 to 5 and 5 to 9 and v = 5, the first becomes 3 to 9 and the second goes.
    // This must come before the removals, which can renumber what both indexes name.
    LevelLineDefs[ending].endVertex = LevelLineDefs[starting].endVertex;
    RemoveObject(ObjectKind::LineDef, starting);
    RemoveObject(ObjectKind::Vertex, v);
    // Removing v moves the higher vertexes down by one, so the entries still to come must follow.
    for (SelectionEntry* rest = cur->next; rest != nullptr; rest = rest->next)
      if (rest->number > v) rest->number--;
  }
}

void FuseVertices(SelectionChain* list) {
  if (*list == nullptr) return;
  int16_t k = (*list)->number;
  // The head is the survivor; off the list, it is not removed with the others at the end.
  UnSelectObject(list, k);
  if (*list == nullptr) {
    ErrorTone();
    ShowNotice(-1, -1, "You must select at least two vertices", nullptr);
    return;
  }
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  if (k < 0 || k >= VertexCount) {
    ErrorTone();
    ClearSelection(list);
    return;
  }
  for (int16_t i = 0; i < LineDefCount; i++) {
    RequireObjects({ObjectKind::LineDef});
    LineDef* l = &LevelLineDefs[i];
    bool startListed = SelectionContains(*list, l->startVertex);
    bool endListed = SelectionContains(*list, l->endVertex);
    // Only linedefs with one listed end are moved. With k = 4 and 7 and 9 listed, 7 to 2 becomes 4
    // to 2. The linedef 7 to 4 stays as it is, since moving it would make it start and end at 4,
    // and so does 7 to 9.
    if (startListed && !endListed) {
      if (l->endVertex != k) l->startVertex = k;
    } else if (endListed && !startListed) {
      if (l->startVertex != k) l->endVertex = k;
    }
  }
  LevelModified = true;
  GeometryModified = true;
  // Comes last, because the loop above recognises the linedefs to move by the old vertex numbers
  // still in the list.
  RemoveObjects(ObjectKind::Vertex, list);
}

// Success is read from the object counts, which do not grow when AddObject finds no room. The
// vertex v must already exist, as it is stored without a check.
bool SplitLineDefAt(int16_t n, int16_t v) {
  RequireObjects({ObjectKind::LineDef});
  if (n < 0 || n >= LineDefCount) return false;
  int16_t before = LineDefCount;
  AddObject(ObjectKind::LineDef, n, 0, 0);
  RequireObjects({ObjectKind::LineDef});
  if (LineDefCount == before) return false;
  int16_t copy = (int16_t)(LineDefCount - 1);
  LevelLineDefs[n].endVertex = v;
  LevelLineDefs[copy].startVertex = v;
  for (int side = 0; side < 2; side++) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    int16_t sd = side == 0 ? LevelLineDefs[n].firstSideDef : LevelLineDefs[n].secondSideDef;
    // A side without a sidedef has nothing to copy.
    if (sd < 0 || sd >= SideDefCount) continue;
    int16_t sides = SideDefCount;
    AddObject(ObjectKind::SideDef, sd, 0, 0);
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    // A sidedef that could not be added does not undo the split; the result is still true.
    if (SideDefCount == sides) continue;
    if (side == 0)
      LevelLineDefs[copy].firstSideDef = (int16_t)(SideDefCount - 1);
    else
      LevelLineDefs[copy].secondSideDef = (int16_t)(SideDefCount - 1);
  }
  LevelModified = true;
  GeometryModified = true;
  return true;
}

void HalveLineDefs(SelectionChain list) {
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    int16_t n = cur->number;
    int16_t xs, ys, xe, ye;
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
    // The sum is taken in 32 bits: two far-out ends must not wrap to the other side of the map.
    int16_t x = (int16_t)(((int32_t)xs + xe) / 2), y = (int16_t)(((int32_t)ys + ye) / 2);
    int16_t vertexes = VertexCount;
    AddObject(ObjectKind::Vertex, -1, x, y);
    // A full level ends the whole run; linedefs halved earlier stay halved.
    if (VertexCount == vertexes) return;
    if (!SplitLineDefAt(n, (int16_t)(VertexCount - 1))) {
      // The new vertex is taken back, so that a failed split leaves no unused vertex behind.
      RemoveObject(ObjectKind::Vertex, (int16_t)(VertexCount - 1));
      return;
    }
  }
}
