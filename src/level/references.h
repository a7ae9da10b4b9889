// Range-checked reads of the references between level records, shared by the
// object operations: a reference to a record that does not exist reads as
// absent. The caller has named the arrays with RequireObjects.
#pragma once
#include <cstdint>
#include "level/level.h"

// The end points of a linedef; false when the linedef or one of its vertexes does not exist.
// Needs LineDefs and Vertexes.
inline bool LineDefEnds(int16_t ld, int16_t* xs, int16_t* ys, int16_t* xe, int16_t* ye) {
  if (ld < 0 || ld >= LineDefCount) return false;
  int16_t s = LevelLineDefs[ld].startVertex, e = LevelLineDefs[ld].endVertex;
  if (s < 0 || s >= VertexCount || e < 0 || e >= VertexCount) return false;
  *xs = LevelVertexes[s].x;
  *ys = LevelVertexes[s].y;
  *xe = LevelVertexes[e].x;
  *ye = LevelVertexes[e].y;
  return true;
}

// The sector of a sidedef, or -1 when the sidedef or its sector does not exist. Needs SideDefs.
inline int16_t SectorOfSideDef(int16_t sd) {
  if (sd < 0 || sd >= SideDefCount) return -1;
  int16_t sector = LevelSideDefs[sd].sector;
  if (sector < 0 || sector >= SectorCount) return -1;
  return sector;
}

// True when the linedef exists and has a sidedef facing the sector. Needs LineDefs and SideDefs.
inline bool LineDefFacesSector(int16_t ld, int16_t sector) {
  if (ld < 0 || ld >= LineDefCount || sector < 0) return false;
  return SectorOfSideDef(LevelLineDefs[ld].firstSideDef) == sector ||
         SectorOfSideDef(LevelLineDefs[ld].secondSideDef) == sector;
}
