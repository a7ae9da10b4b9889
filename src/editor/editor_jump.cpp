// Moving the view to an object.
#include <cstdlib>
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "level/references.h"

// The object of the kind found in the box of 4 pixels around the pointer.
static int16_t ObjectUnderPointer(ObjectKind kind) {
  return FindObjectInBox(kind, PointerMapX(-4), PointerMapY(4), PointerMapX(4), PointerMapY(-4));
}

void JumpToObject(ObjectKind kind, int16_t number) {
  int16_t x = 0, y = 0;
  ObjectPosition(kind, number, &x, &y);
  CentreViewOn(x, y);
  float scale = ViewScale;
  while (ViewScale < 4.0f && ObjectUnderPointer(kind) != number) ZoomInStep();
  if (kind == ObjectKind::Sector &&
      FindObjectInBox(kind, ViewOriginX, ViewOriginY, ViewOriginX, ViewOriginY) != number) {
    // The sector's point lies outside it: look at it from just inside one of its linedefs.
    ViewScale = scale;
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    int16_t found = -1;
    for (int16_t l = 0; l < LineDefCount && found < 0; l++)
      if (LineDefFacesSector(l, number)) found = l;
    if (found >= 0) {
      int16_t lx = 0, ly = 0;
      ObjectPosition(ObjectKind::LineDef, found, &lx, &ly);
      int16_t dx = (int16_t)(x - lx), dy = (int16_t)(y - ly);
      int16_t d = LengthOfVector((int16_t)abs(dx), (int16_t)abs(dy));
      int16_t f = (int16_t)(d / 7);
      if (f < 2) f = 2;
      CentreViewOn((int16_t)(lx + dx / f), (int16_t)(ly + dy / f));
    }
  }
  if (MousePresent) PlaceMouse(CursorX, CursorY);
}
