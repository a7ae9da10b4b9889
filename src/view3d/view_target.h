// What lies under a pixel of the 3D view: a part of a sidedef, a floor or
// a ceiling, or a thing, by the numbers of the level's objects.
#pragma once
#include <cstdint>

enum class TargetPart : int8_t { None, Upper, Middle, Lower, Floor, Ceiling, Thing };

struct ViewTarget {
  TargetPart part;
  int16_t lineDef, sideDef;  // a wall part: its linedef and the sidedef facing the eye
  int16_t sector;            // the sector of the floor or ceiling, or the one the sidedef faces
  int16_t backSector;        // a wall part of a two-sided linedef: the sector behind it, else -1
  int16_t thing;
};

// The target under pixel (x, y) of the frame drawn last; part None when nothing is there.
ViewTarget PreviewTargetAt(int x, int y);
