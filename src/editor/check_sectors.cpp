// The check that every sector is closed: each vertex where a side of the
// sector starts must also have one of its sides ending there, and every side
// must look into the sector it belongs to.
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "editor/level_checks.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "level/references.h"
#include "base/memory.h"
#include "base/log.h"

// Marks per vertex: a side of the sector starts here, a side of it ends here.
constexpr uint8_t SideStarts = 1, SideEnds = 2;

static void RequireClosureArrays() {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
}

static void Mark(uint8_t* marks, int16_t vertex, uint8_t bit) {
  if (vertex >= 0 && vertex < VertexCount) marks[vertex] |= bit;
}

// The first phase: the sides of every sector join end to start. True when the user asked to see a vertex.
static bool CheckSectorOutlines(uint8_t* marks) {
  char line1[80], line2[80];
  for (int16_t s = 0; s < SectorCount; s++) {
    RequireClosureArrays();
    memset(marks, 0, (size_t)VertexCount);
    for (int16_t l = 0; l < LineDefCount; l++) {
      const LineDef& ld = LevelLineDefs[l];
      if (ld.firstSideDef >= 0 && SectorOfSideDef(ld.firstSideDef) == s) {
        Mark(marks, ld.startVertex, SideStarts);
        Mark(marks, ld.endVertex, SideEnds);
      }
      if (ld.secondSideDef >= 0 && SectorOfSideDef(ld.secondSideDef) == s) {
        Mark(marks, ld.endVertex, SideStarts);
        Mark(marks, ld.startVertex, SideEnds);
      }
    }
    for (int16_t v = 0; v < VertexCount; v++) {
      if (marks[v] != SideStarts && marks[v] != SideEnds) continue;
      snprintf(line1, sizeof line1, "Sector #%d is not closed!", s);
      if (marks[v] == SideStarts)
        snprintf(line2, sizeof line2, "There is no SideDef ending at Vertex #%d", v);
      else
        snprintf(line2, sizeof line2, "There is no SideDef starting at Vertex #%d", v);
      if (ReportVerificationFailure(line1, line2, false)) {
        JumpToObject(ObjectKind::Vertex, v);
        return true;
      }
      RequireClosureArrays();
    }
  }
  return false;
}

// The second phase: each side of a linedef looks into its own sector. True when the user asked to see one.
static bool CheckSidesFaceTheirSectors() {
  char line1[80], line2[80];
  for (int16_t l = 0; l < LineDefCount; l++) {
    for (int side = 1; side >= 0; side--) {
      RequireClosureArrays();
      int16_t sd = side == 1 ? LevelLineDefs[l].firstSideDef : LevelLineDefs[l].secondSideDef;
      if (sd < 0) continue;
      int16_t own = SectorOfSideDef(sd);
      int16_t t = SectorFacingSide(l, (int16_t)side);
      const char* which = side == 1 ? "first" : "second";
      if (t < 0) {
        snprintf(line1, sizeof line1, "Sector #%d is not closed!", own);
        snprintf(line2, sizeof line2, "Check LineDef #%d (%s SideDef: #%d)", l, which, sd);
      } else if (t != own) {
        snprintf(line1, sizeof line1, "Sectors #%d and #%d are not closed!", own, t);
        snprintf(line2, sizeof line2, "Check LineDef #%d (%s SideDef: #%d) and the one facing it", l, which, sd);
      } else {
        continue;
      }
      if (ReportVerificationFailure(line1, line2, false)) {
        JumpToObject(ObjectKind::LineDef, l);
        return true;
      }
    }
  }
  return false;
}

void VerifySectorsClosed() {
  ShowCheckingObjects();
  WriteLog("\nVerifying Sectors...\n");
  if (ReportDamagedReferences()) return;
  uint8_t* marks = (uint8_t*)AllocBlock(VertexCount > 0 ? (size_t)VertexCount : 1);
  bool shown = CheckSectorOutlines(marks);
  ReleaseBlock(marks);
  if (!shown) CheckSidesFaceTheirSectors();
}
