// The check of the references between the level's objects: linedefs that
// lack a side or join a vertex to itself, redundant linedefs, flags that do
// not match the sides, and objects that nothing uses.
#include <cstdio>
#include <initializer_list>

#include "screen/dialogs.h"
#include "editor/editor.h"
#include "editor/level_checks.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "level/references.h"
#include "objects/selection.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/log.h"

// Linedef flags.
constexpr int16_t ImpassibleFlag = 0x01, TwoSidedFlag = 0x04;

static void RequireReferenceArrays() {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
}

// Asks whether the collected objects are to be changed (yes at once for experts); a no forgets them.
static bool RepairAgreed(SelectionChain* list, const char* line1, const char* line2) {
  ReportedFaults++;
  if (expert || AskYesNo(-1, -1, line1, line2)) return true;
  ClearSelection(list);
  return false;
}

// The first failures: a linedef without a first side, with one side twice or one vertex twice, or with a
// reference to an object that does not exist. True when one was reported (the linedef is then shown).
static bool ReportBrokenLineDefs() {
  char line1[80];
  for (int16_t l = 0; l < LineDefCount; l++) {
    RequireReferenceArrays();
    const LineDef ld = LevelLineDefs[l];
    if (ld.firstSideDef < 0)
      snprintf(line1, sizeof line1, "ERROR: LineDef #%d has no first SideDef!", l);
    else if (ld.firstSideDef == ld.secondSideDef)
      snprintf(line1, sizeof line1, "ERROR: LineDef #%d uses the same SideDef twice (#%d)", l, ld.firstSideDef);
    else if (ld.startVertex == ld.endVertex)
      snprintf(line1, sizeof line1, "ERROR: LineDef #%d uses the same Vertex twice (#%d)", l, ld.startVertex);
    else if (ReportDamagedLineDef(l))
      return true;
    else
      continue;
    ReportVerificationFailure(line1, nullptr, true);
    JumpToObject(ObjectKind::LineDef, l);
    return true;
  }
  return false;
}

// A sidedef may serve several linedefs. Deleting a linedef deletes its sidedefs, so the listed
// linedefs let go of the sidedefs that a linedef staying in the level uses too.
static void KeepSharedSideDefs(SelectionChain list) {
  RequireReferenceArrays();
  if (LineDefCount <= 0 || SideDefCount <= 0) return;
  uint8_t* going = (uint8_t*)AllocHugeBlock((size_t)LineDefCount);
  uint8_t* kept = (uint8_t*)AllocHugeBlock((size_t)SideDefCount);
  RequireReferenceArrays();
  for (SelectionEntry* e = list; e != nullptr; e = e->next)
    if (e->number >= 0 && e->number < LineDefCount) going[e->number] = 1;
  for (int16_t l = 0; l < LineDefCount; l++) {
    if (going[l]) continue;
    for (int16_t sd : {LevelLineDefs[l].firstSideDef, LevelLineDefs[l].secondSideDef})
      if (sd >= 0 && sd < SideDefCount) kept[sd] = 1;
  }
  for (SelectionEntry* e = list; e != nullptr; e = e->next) {
    if (e->number < 0 || e->number >= LineDefCount) continue;
    LineDef& ld = LevelLineDefs[e->number];
    if (ld.firstSideDef >= 0 && ld.firstSideDef < SideDefCount && kept[ld.firstSideDef]) ld.firstSideDef = -1;
    if (ld.secondSideDef >= 0 && ld.secondSideDef < SideDefCount && kept[ld.secondSideDef]) ld.secondSideDef = -1;
  }
  ReleaseHugeBlock(kept);
  ReleaseHugeBlock(going);
}

// Of linedefs joining the same two vertexes, every one but the lowest-numbered is offered for deletion.
static void OfferRedundantLineDefs() {
  SelectionChain list = nullptr;
  RequireReferenceArrays();
  for (int16_t a = (int16_t)(LineDefCount - 1); a >= 1; a--) {
    int16_t as = LevelLineDefs[a].startVertex, ae = LevelLineDefs[a].endVertex;
    for (int16_t n = (int16_t)(a - 1); n >= 0; n--) {
      int16_t ns = LevelLineDefs[n].startVertex, ne = LevelLineDefs[n].endVertex;
      if ((as == ns && ae == ne) || (as == ne && ae == ns)) {
        SelectObject(&list, a);
        RequireReferenceArrays();
        break;
      }
    }
  }
  if (list == nullptr) return;
  if (!RepairAgreed(&list, "There are multiple LineDefs between the same Vertices",
                    "Do you want to delete the redundant LineDefs?"))
    return;
  KeepSharedSideDefs(list);
  RemoveObjects(ObjectKind::LineDef, &list);
}

// Linedefs whose flags do not match their sides: a flag bit set or cleared where the test holds.
static void OfferFlagRepair(bool (*wrong)(const LineDef&), int16_t bit, bool set, const char* line1,
                            const char* line2) {
  ShowCheckingObjects();
  SelectionChain list = nullptr;
  RequireReferenceArrays();
  for (int16_t l = 0; l < LineDefCount; l++) {
    if (!wrong(LevelLineDefs[l])) continue;
    SelectObject(&list, l);
    RequireReferenceArrays();
  }
  if (list == nullptr || !RepairAgreed(&list, line1, line2)) return;
  RequireReferenceArrays();
  for (SelectionEntry* e = list; e != nullptr; e = e->next) {
    int16_t& flags = LevelLineDefs[e->number].flags;
    flags = (int16_t)(set ? flags | bit : flags & ~bit);
  }
  LevelModified = true;
  ClearSelection(&list);
}

// The objects of a kind whose marks are clear, as a list.
static SelectionChain UnmarkedObjects(const uint8_t* marks, int16_t count) {
  SelectionChain list = nullptr;
  for (int16_t n = 0; n < count; n++)
    if (!marks[n]) SelectObject(&list, n);
  return list;
}

// Offers the objects of a kind that no linedef (for sectors: no used sidedef) refers to for deletion.
static void OfferUnusedObjects(ObjectKind kind, const char* line1, const char* line2) {
  ShowCheckingObjects();
  RequireReferenceArrays();
  int16_t count = kind == ObjectKind::Vertex ? VertexCount : kind == ObjectKind::SideDef ? SideDefCount : SectorCount;
  if (count <= 0) return;
  uint8_t* marks = (uint8_t*)AllocHugeBlock((size_t)count);
  RequireReferenceArrays();
  for (int16_t l = 0; l < LineDefCount; l++) {
    const LineDef& ld = LevelLineDefs[l];
    int16_t refs[2] = {ld.firstSideDef, ld.secondSideDef};
    if (kind == ObjectKind::Vertex) {
      refs[0] = ld.startVertex;
      refs[1] = ld.endVertex;
    }
    for (int16_t ref : refs) {
      if (kind == ObjectKind::Sector) ref = SectorOfSideDef(ref);
      if (ref >= 0 && ref < count) marks[ref] = 1;
    }
  }
  SelectionChain list = UnmarkedObjects(marks, count);
  ReleaseHugeBlock(marks);
  if (list == nullptr) return;
  if (RepairAgreed(&list, line1, line2)) RemoveObjects(kind, &list);
}

static bool OneSidedPassable(const LineDef& ld) { return (ld.flags & ImpassibleFlag) == 0 && ld.secondSideDef < 0; }
static bool OneSidedTwoSided(const LineDef& ld) { return (ld.flags & TwoSidedFlag) != 0 && ld.secondSideDef < 0; }
static bool TwoSidedOneSided(const LineDef& ld) { return (ld.flags & TwoSidedFlag) == 0 && ld.secondSideDef >= 0; }

void VerifyCrossReferences() {
  ShowCheckingObjects();
  WriteLog("\nVerifying cross-references...\n");
  if (ReportBrokenLineDefs()) return;
  OfferRedundantLineDefs();
  OfferFlagRepair(OneSidedPassable, ImpassibleFlag, true,
                  "Some LineDefs have only one side but their Im bit is not set",
                  "Do you want to set the 'Impassible' flag?");
  OfferFlagRepair(OneSidedTwoSided, TwoSidedFlag, false, "Some LineDefs have only one side but their 2S bit is set",
                  "Do you want to clear the 'two-sided' flag?");
  OfferFlagRepair(TwoSidedOneSided, TwoSidedFlag, true, "Some LineDefs have two sides but their 2S bit is not set",
                  "Do you want to set the 'two-sided' flag?");
  OfferUnusedObjects(ObjectKind::Vertex, "Some Vertices are not bound to any LineDef",
                     "Do you want to delete these unused Vertices?");
  OfferUnusedObjects(ObjectKind::SideDef, "Some SideDefs are not bound to any LineDef",
                     "Do you want to delete these unused SideDefs?");
  OfferUnusedObjects(ObjectKind::Sector, "Some Sectors are not bound to any SideDef",
                     "Do you want to delete these unused Sectors?");
}
