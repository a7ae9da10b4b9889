// Ready-made closed shapes: a rectangle or a regular polygon around the
// pointer, as a new sector in empty space or as a pillar inside a sector;
// and flights of stairs, plain or hidden, inside a sector.
#include <cmath>
#include <cstdio>
#include "editor/clipboard_commands.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "editor/misc_menus.h"
#include "screen/mouse.h"
#include "editor/panels.h"
#include "editor/undo.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "objects/stairs.h"
#include "base/tones.h"
#include "editor/questions.h"

// Adds n vertexes counter-clockwise, starting to the right of the centre. Offsets are cut towards
// zero: with n 8 and r 128 the second vertex lies 90 right of and 90 above the centre.
// AddShapeSides counts back from the last vertex, so no other vertex may be added in between.
void PlacePolygonVertices(int16_t cx, int16_t cy, int16_t n, int16_t r) {
  for (int i = 0; i < n; i++) {
    int16_t x = (int16_t)(cx + (int)trunc(r * cos(i * 6.28 / n)));
    int16_t y = (int16_t)(cy + (int)trunc(r * sin(i * 6.2832 / n)));
    AddObject(ObjectKind::Vertex, -1, x, y);
  }
}

// Whether each array has room for the records the shape adds.
static bool ShapeFits(int16_t sides, bool newSector) {
  // Object numbers are int16_t, so a count may reach 32767 at most. With 8 sides, 32759 vertexes
  // still pass and 32760 do not. The callers test this before the first vertex, so a refused shape
  // leaves nothing half built.
  const int16_t most = 32767;
  return VertexCount <= most - sides && LineDefCount <= most - sides && SideDefCount <= most - sides &&
         (!newSector || SectorCount < most);
}

// The sides of a shape whose n vertexes were added last: one linedef with one sidedef each.
static void AddShapeSides(int16_t n, int16_t sector, bool rectangle) {
  // A sector of 0 or more is the one around a pillar; below 0 the shape encloses the sector its
  // caller has just added.
  int16_t firstVertex = (int16_t)(VertexCount - n);
  for (int j = 0; j < n; j++) {
    AddObject(ObjectKind::LineDef, -1, 0, 0);
    RequireObjects({ObjectKind::LineDef});
    // SideDefCount is read before the sidedef is added, so it is the number that sidedef will get:
    // with 40 sidedefs the line refers to 40, the next one made.
    LevelLineDefs[LineDefCount - 1].firstSideDef = SideDefCount;
    AddObject(ObjectKind::SideDef, -1, 0, 0);
    if (sector >= 0) {
      RequireObjects({ObjectKind::SideDef});
      LevelSideDefs[SideDefCount - 1].sector = sector;
    }
  }
  RequireObjects({ObjectKind::LineDef});
  int16_t firstLine = (int16_t)(LineDefCount - n);
  // The vertexes are joined in a second pass, once all n lines exist. The first sidedef lies to
  // the right of its line, so the direction decides which way the sides face.
  for (int j = 0; j < n; j++) {
    int start, end;
    if (sector >= 0) {  // counter-clockwise: the sides face out into the sector around
      start = j;
      // The remainder closes the shape: with n 8 the last line runs from vertex 7 back to 0.
      end = (j + 1) % n;
    } else if (rectangle) {  // clockwise from the top left corner
      // Relies on the corner order of InsertPredefinedObject: 0 bottom left, 1 bottom right, 2 top
      // right, 3 top left. The first line is thus the top edge, from 3 to 2.
      static const int from[4] = {3, 2, 1, 0}, to[4] = {2, 1, 0, 3};
      start = from[j];
      end = to[j];
    } else {
      // Each line runs backwards through the counter-clockwise vertexes, so its right side faces
      // into the new sector.
      start = (j + 1) % n;
      end = j;
    }
    LevelLineDefs[firstLine + j].startVertex = (int16_t)(firstVertex + start);
    LevelLineDefs[firstLine + j].endVertex = (int16_t)(firstVertex + end);
  }
}

// Asks for the shape of a flight of stairs, each question taking its default with Enter; false
// after Esc.
static bool AskStairPlan(StairPlan* plan) {
  int16_t v = AskNumberAbout("Number of steps:", 1, 64, 8);
  if (v == QuestionCancelled) return false;
  plan->steps = v;
  // Hidden stairs get no height question; the plan keeps the height its caller set.
  if (!plan->hidden) {
    v = AskNumberAbout("Height of each step (below 0 the stairs go down):", -128, 128, 8);
    if (v == QuestionCancelled) return false;
    plan->height = v;
  }
  v = AskNumberAbout("Depth of each step:", 8, 512, 32);
  if (v == QuestionCancelled) return false;
  plan->depth = v;
  v = AskNumberAbout("Width of the stairs:", 8, 2048, 64);
  if (v == QuestionCancelled) return false;
  plan->width = v;
  v = MenuOfStrings(-1, -1, "Which way do the stairs lead?", "North", "East", "South", "West", (const char*)nullptr);
  if (v == 0) return false;
  // The menu counts from 1 and gives 0 when left, so its entries must stay in the order of
  // StairDirection.
  plan->direction = (StairDirection)(v - 1);
  return true;
}

// Stairs or hidden stairs around the map point inside sector s.
static void InsertStairs(int16_t mapX, int16_t mapY, int16_t s, bool hidden) {
  StairPlan plan = {8, 8, 32, 64, StairDirection::North, hidden};
  if (!AskStairPlan(&plan)) return;
  // Taken before the build, when the count is still the number the first new sector will get.
  int16_t firstStep = SectorCount;
  StairsRefusal refusal = BuildStairs(mapX, mapY, s, plan);
  if (refusal == StairsRefusal::None)
    NameUndoStep(hidden ? "Insert Hidden stairs (%d steps)" : "Insert Stairs (%d steps)", plan.steps);
  if (refusal == StairsRefusal::Crossing) {
    ErrorTone();
    ShowNotice(-1, -1, "Error: the stairs do not fit here", "A LineDef of the level crosses them");
  } else if (refusal == StairsRefusal::NoRoom) {
    ErrorTone();
    ShowNotice(-1, -1, "Error: the stairs do not fit here", "The level has no room for them");
  } else if (hidden) {
    RequireObjects({ObjectKind::Sector});
    char line[60];
    snprintf(line, sizeof line, "The first step (Sector #%d) has the tag %d.", firstStep,
             LevelSectors[firstStep].lineDefTag);
    ShowNotice(-1, -1, line, "A LineDef of type 7 or 8 with this tag raises them.");
  }
}

// Asks what to insert at the map point, then builds it. Vertexes go in first, then the sector if
// one is needed, then the sides, which find the vertexes by counting back.
void InsertPredefinedObject(int16_t x, int16_t y, int16_t mapX, int16_t mapY) {
  if (MousePresent) HideMouse();
  PaintPointerMark(true);
  if (MousePresent) ShowMouse();
  // A box of a single point; a result below 0 means empty space, and picks both the menu and the
  // kind of shape built.
  int16_t s = FindObjectInBox(ObjectKind::Sector, mapX, mapY, mapX, mapY);
  int16_t choice;
  if (s < 0) {
    choice = MenuOfStrings(x, y, x < 0 ? "Insert a pre-defined object (outside)" : nullptr, "Rectangle",
                           "Polygon (N sides)", "Insert prefab", "Save selection as prefab", (const char*)nullptr);
    // The prefab entries come after the shapes in both menus.
    if (choice >= 3) choice = (int16_t)(choice + 2);
  } else {
    choice = MenuOfStrings(x, y, x < 0 ? "Insert a pre-defined object (inside a Sector)" : nullptr, "Rectangle",
                           "Polygon (N sides)", "Stairs", "Hidden stairs", "Insert prefab",
                           "Save selection as prefab", (const char*)nullptr);
  }
  if (choice == 5) {
    InsertPrefabCommand();
    return;
  }
  if (choice == 6) {
    SavePrefabCommand();
    return;
  }
  int16_t sides;
  if (choice == 1) {
    int16_t width = 256, height = 128;
    if (!InputNumberPair(-1, -1, "Width", "Height", 2000, 2000, &width, &height)) return;
    // The dialog is given only upper bounds, so small entries are raised here.
    if (width < 8) width = 8;
    if (height < 8) height = 8;
    sides = 4;
    if (!ShapeFits(sides, s < 0)) {
      ErrorTone();
      return;
    }
    // Half of an odd size is rounded down, but the far corner adds the full size: a width of 9 at
    // 0 runs from -4 to 5.
    int x0 = mapX - width / 2, y0 = mapY - height / 2;
    AddObject(ObjectKind::Vertex, -1, (int16_t)x0, (int16_t)y0);
    AddObject(ObjectKind::Vertex, -1, (int16_t)(x0 + width), (int16_t)y0);
    AddObject(ObjectKind::Vertex, -1, (int16_t)(x0 + width), (int16_t)(y0 + height));
    AddObject(ObjectKind::Vertex, -1, (int16_t)x0, (int16_t)(y0 + height));
  } else if (choice == 2) {
    int16_t radius = 128;
    sides = 8;
    if (!InputNumberPair(-1, -1, "Number of sides", "Radius", 32, 2000, &sides, &radius)) return;
    if (sides < 3) sides = 3;
    if (radius < 8) radius = 8;
    if (!ShapeFits(sides, s < 0)) {
      ErrorTone();
      return;
    }
    PlacePolygonVertices(mapX, mapY, sides, radius);
  } else {
    // A menu left without a choice also comes here and changes nothing.
    if (choice == 3 || choice == 4) {
      NameUndoStep(choice == 4 ? "Insert Hidden stairs" : "Insert Stairs");
      InsertStairs(mapX, mapY, s, choice == 4);
    }
    return;
  }
  if (choice == 1)
    NameUndoStep("Insert Rectangle");
  else
    NameUndoStep("Insert Polygon (%d sides)", sides);
  // s stays below 0 after this, which is how AddShapeSides knows to face the sides inwards. Inside
  // a sector no new one is made, and the shape becomes a pillar.
  if (s < 0) AddObject(ObjectKind::Sector, -1, 0, 0);
  AddShapeSides(sides, s, choice == 1);
}
