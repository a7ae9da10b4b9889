// Surgery on sectors: dividing a sector with a new linedef, joining sectors,
// and removing linedefs to join the sectors on their two sides.
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "level/references.h"
#include "objects/surgery.h"
#include "base/tones.h"

namespace {

// ErrorTone and a notice of one or two lines.
void Refuse(const char* line1, const char* line2) {
  ErrorTone();
  ShowNotice(-1, -1, line1, line2);
}

// Makes sidedef sd face sector s (the caller has named SideDefs).
void SetSideSector(int16_t sd, int16_t s) {
  // A linedef without a second side passes a negative number here, so the range test turns that
  // case into a no-op.
  if (sd >= 0 && sd < SideDefCount) LevelSideDefs[sd].sector = s;
}

// The path along sector s from va to vb, keeping s on the right; false (with a notice) when
// there is none.
bool SectorPath(int16_t va, int16_t vb, int16_t s, SelectionChain* path) {
  char line1[80], line2[80];
  // Each round takes the lowest-numbered linedef that leaves cur with s on its right and steps to
  // its other end. The linedefs taken collect in *path, newest first, and the walk ends when cur
  // reaches vb.
  int16_t cur = va;
  while (cur != vb) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    int16_t found = -1, next = -1;
    for (int16_t i = 0; i < LineDefCount; i++) {
      // The first side is on the right going from start to end, the second side going from end to
      // start. So with cur at 11, a linedef 11 to 12 qualifies by its first side and a linedef 12
      // to 11 by its second; both lead to 12.
      const LineDef& l = LevelLineDefs[i];
      if (SectorOfSideDef(l.firstSideDef) == s && l.startVertex == cur) {
        found = i;
        next = l.endVertex;
        break;
      }
      if (SectorOfSideDef(l.secondSideDef) == s && l.endVertex == cur) {
        found = i;
        next = l.startVertex;
        break;
      }
    }
    // Coming back to a linedef of the path means going round a loop that misses both vertexes.
    if (found < 0 || SelectionContains(*path, found)) {
      snprintf(line1, sizeof line1, "Cannot find a closed path from Vertex #%d to Vertex #%d", va, vb);
      if (cur == va)
        snprintf(line2, sizeof line2, "There is no SideDef starting from Vertex #%d on Sector #%d", va, s);
      else
        snprintf(line2, sizeof line2, "Check if Sector #%d is closed (cannot go past Vertex #%d)", s, cur);
      Refuse(line1, line2);
      ClearSelection(path);
      return false;
    }
    SelectObject(path, found);
    cur = next;
    // Back at the start without meeting vb: the loop through va is complete, so vb can only lie on
    // another loop or another sector.
    if (cur == va) {
      snprintf(line1, sizeof line1, "Vertex #%d is not on the same Sector (#%d) as Vertex #%d", vb, s, va);
      Refuse(line1, nullptr);
      ClearSelection(path);
      return false;
    }
  }
  return true;
}

// Adds an object; false when the level had no room for it.
bool Added(ObjectKind kind, int16_t source) {
  // Success is read from the highest number of the kind, which stays the same when nothing was
  // added.
  int16_t before = HighestObjectNumber(kind);
  AddObject(kind, source, 0, 0);
  return HighestObjectNumber(kind) != before;
}

}  // namespace

// The linedefs met on the way from va to vb, with the sector on their right, go to the new sector;
// the rest of the outline keeps the old one. Swapping va and vb therefore swaps which part is new.
void DivideSector(int16_t va, int16_t vb) {
  char line[80];
  RequireObjects({ObjectKind::Vertex});
  // One vertex twice would give a linedef of no length and a sector without sides.
  if (va < 0 || va >= VertexCount || vb < 0 || vb >= VertexCount || va == vb) {
    ErrorTone();
    return;
  }
  int16_t s = FindObjectInBox(ObjectKind::Sector, LevelVertexes[va].x, LevelVertexes[va].y, LevelVertexes[vb].x,
                              LevelVertexes[vb].y);
  if (s < 0) {
    snprintf(line, sizeof line, "There is no Sector between Vertex #%d and Vertex #%d", va, vb);
    Refuse(line, nullptr);
    return;
  }
  SelectionChain path = nullptr;
  if (!SectorPath(va, vb, s, &path)) return;
  // The new sector, the new linedef and its two sidedefs; what was added goes again when the
  // level has no room for the rest.
  if (!Added(ObjectKind::Sector, s)) {
    ClearSelection(&path);
    return;
  }
  RequireObjects({ObjectKind::Sector});
  // New objects come last in their array, so the count just after adding gives the number.
  int16_t s2 = (int16_t)(SectorCount - 1);
  if (!Added(ObjectKind::LineDef, -1)) {
    RemoveObject(ObjectKind::Sector, s2);
    ClearSelection(&path);
    return;
  }
  RequireObjects({ObjectKind::LineDef});
  int16_t ld = (int16_t)(LineDefCount - 1);
  // The new part is bounded by the path from va to vb and then by this linedef walked back from vb
  // to va. Its right side on that way back is the second side, which is why side 1 faces s2 and
  // side 0 keeps s.
  LevelLineDefs[ld].startVertex = va;
  LevelLineDefs[ld].endVertex = vb;
  LevelLineDefs[ld].flags = 4;
  for (int side = 0; side < 2; side++) {
    if (!Added(ObjectKind::SideDef, -1)) {
      RemoveObject(ObjectKind::LineDef, ld);
      RemoveObject(ObjectKind::Sector, s2);
      ClearSelection(&path);
      return;
    }
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    SideDef* sd = &LevelSideDefs[SideDefCount - 1];
    memset(sd->upperTexture, 0, 8);
    memset(sd->lowerTexture, 0, 8);
    memset(sd->normalTexture, 0, 8);
    sd->upperTexture[0] = sd->lowerTexture[0] = sd->normalTexture[0] = '-';
    sd->sector = side == 0 ? s : s2;
    if (side == 0)
      LevelLineDefs[ld].firstSideDef = (int16_t)(SideDefCount - 1);
    else
      LevelLineDefs[ld].secondSideDef = (int16_t)(SideDefCount - 1);
  }
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  for (SelectionEntry* cur = path; cur != nullptr; cur = cur->next) {
    const LineDef& l = LevelLineDefs[cur->number];
    // Only the side that faced s changes; the side across the linedef keeps its sector.
    SetSideSector(SectorOfSideDef(l.firstSideDef) == s ? l.firstSideDef : l.secondSideDef, s2);
  }
  ClearSelection(&path);
  // The sides inside the new part that are not on the path (pillars and the like) go with it.
  for (int16_t i = 0; i < LineDefCount; i++) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    int16_t first = LevelLineDefs[i].firstSideDef, second = LevelLineDefs[i].secondSideDef;
    if (SectorOfSideDef(first) == s && SectorFacingSide(i, 1) == s2) {
      RequireObjects({ObjectKind::SideDef});
      SetSideSector(first, s2);
    }
    RequireObjects({ObjectKind::SideDef});
    if (SectorOfSideDef(second) == s && SectorFacingSide(i, 0) == s2) {
      RequireObjects({ObjectKind::SideDef});
      SetSideSector(second, s2);
    }
  }
  LevelModified = true;
  GeometryModified = true;
}

void HalveLinesAndDivideSector(int16_t la, int16_t lb) {
  // Slots 0 and 1 belong to la, 2 and 3 to lb. With la between sectors 3 and 5 and lb one-sided in
  // 5 they hold 3, 5, 5, -1, and the 5 is shared. The test for >= 0 below keeps two missing sides
  // from counting as a match.
  int16_t sectors[4] = {-1, -1, -1, -1};
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  if (la >= 0 && la < LineDefCount) {
    sectors[0] = SectorOfSideDef(LevelLineDefs[la].firstSideDef);
    sectors[1] = SectorOfSideDef(LevelLineDefs[la].secondSideDef);
  }
  if (lb >= 0 && lb < LineDefCount) {
    sectors[2] = SectorOfSideDef(LevelLineDefs[lb].firstSideDef);
    sectors[3] = SectorOfSideDef(LevelLineDefs[lb].secondSideDef);
  }
  bool shared = false;
  for (int a = 0; a < 2; a++)
    for (int b = 2; b < 4; b++)
      if (sectors[a] >= 0 && sectors[a] == sectors[b]) shared = true;
  // A linedef shares its sectors with itself, so la == lb needs its own test.
  if (!shared || la == lb) {
    char line[80];
    snprintf(line, sizeof line, "LineDefs #%d and #%d are not adjacent to the same Sector", la, lb);
    Refuse(line, nullptr);
    return;
  }
  RequireObjects({ObjectKind::Vertex});
  int16_t vertexes = VertexCount;
  SelectionChain list = nullptr;
  SelectObject(&list, la);
  SelectObject(&list, lb);
  HalveLineDefs(list);
  ClearSelection(&list);
  RequireObjects({ObjectKind::Vertex});
  // The division needs one new vertex from each linedef. With any other count it stops here, and
  // halving already done stays.
  if (VertexCount != vertexes + 2) return;
  DivideSector((int16_t)(VertexCount - 1), (int16_t)(VertexCount - 2));
}

// The head of the list is the sector that survives, so callers select it last. The others are
// merged into it and removed.
void FuseSectors(SelectionChain* list) {
  if (*list == nullptr) return;
  int16_t k = (*list)->number;
  // Drops every entry for k, duplicates included, so that the removal at the end cannot take the
  // surviving sector.
  UnSelectObject(list, k);
  RequireObjects({ObjectKind::SideDef, ObjectKind::Sector});
  if (k < 0 || k >= SectorCount) {
    ErrorTone();
    return;
  }
  // The sides must move before the sectors are removed; afterwards none of them refers to a sector
  // on the list.
  for (int16_t i = 0; i < SideDefCount; i++)
    if (SelectionContains(*list, LevelSideDefs[i].sector)) LevelSideDefs[i].sector = k;
  LevelModified = true;
  GeometryModified = true;
  RemoveObjects(ObjectKind::Sector, list);
}

void RemoveLinesJoinSectors(SelectionChain* list) {
  char line[80];
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  // All linedefs are checked before anything changes, so a refusal leaves the level as it was.
  // Numbers out of range are skipped in both passes.
  for (SelectionEntry* cur = *list; cur != nullptr; cur = cur->next) {
    int16_t n = cur->number;
    if (n < 0 || n >= LineDefCount) continue;
    int16_t first = LevelLineDefs[n].firstSideDef, second = LevelLineDefs[n].secondSideDef;
    if (first < 0 || first >= SideDefCount || second < 0 || second >= SideDefCount) {
      snprintf(line, sizeof line, "ERROR: LineDef #%d has only one side", n);
      Refuse(line, nullptr);
      return;
    }
    if (SectorOfSideDef(first) < 0 || SectorOfSideDef(second) < 0) {
      snprintf(line, sizeof line, "ERROR: LineDef #%d has two sides, but one", n);
      Refuse(line, "side is not bound to any Sector");
      return;
    }
  }
  for (SelectionEntry* cur = *list; cur != nullptr; cur = cur->next) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    int16_t n = cur->number;
    if (n < 0 || n >= LineDefCount) continue;
    // The sectors are read afresh for each linedef, because an earlier fusion may have changed
    // what its sides face.
    int16_t s1 = SectorOfSideDef(LevelLineDefs[n].firstSideDef);
    int16_t s2 = SectorOfSideDef(LevelLineDefs[n].secondSideDef);
    SelectionChain pair = nullptr;
    SelectObject(&pair, s2);
    // Selected last, s1 is the head and survives. When both sides already face the same sector,
    // the pair holds it twice, FuseSectors drops both entries and no side moves.
    SelectObject(&pair, s1);
    FuseSectors(&pair);
    ClearSelection(&pair);
  }
  // The linedefs go last, since the loop above still looks them up by the numbers in the list.
  RemoveObjects(ObjectKind::LineDef, list);
}
