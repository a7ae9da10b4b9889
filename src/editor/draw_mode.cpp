// The drawing mode: points placed with the mouse, snapped to what is near
// the pointer, joined to the level when the drawing is finished.
#include "editor/draw_mode.h"
#include "editor/key_bindings.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "level/level.h"
#include "level/references.h"
#include "level/swap.h"
#include "objects/drawing.h"
#include "platform/keyboard.h"
#include "screen/dialog_support.h"
#include "screen/graphics.h"
#include "base/options.h"
#include "base/tones.h"

bool DrawingMode = false;

namespace {

constexpr int16_t MaxPoints = 512;
// How near the pointer (in screen pixels) a vertex or linedef must be for a point to snap to it.
constexpr double SnapPixels = 6.0;

int16_t PointX[MaxPoints], PointY[MaxPoints];
int16_t PointCount = 0;
// The first point lies on the level's lines: a click on lines joined to it closes the shape.
bool FirstTouchesLevel = false;

// What the point under the pointer snaps to.
enum class Snap { Free, Grid, Vertex, Line, OwnPoint };
Snap SnapKind = Snap::Free;
int16_t SnapObject = -1;  // the vertex or linedef
int16_t SnapX = 0, SnapY = 0;
bool SnapShown = false;  // the snap above is the one on the screen

bool ShiftIn(uint16_t shift) { return (shift & (ShiftLeft | ShiftRight)) != 0; }

// Finds the point the pointer snaps to; with free, the pointer's own map point.
void FindSnap(bool free) {
  int16_t px = PointerMapX(), py = PointerMapY();
  SnapKind = Snap::Free;
  SnapObject = -1;
  SnapX = px;
  SnapY = py;
  if (free) return;
  double reach = SnapPixels / ViewScale;
  if (reach < 1) reach = 1;
  double best = reach;
  // The first point of the drawing comes first: a click on it closes the shape.
  for (int16_t i = 0; i < PointCount; i++) {
    double d = std::hypot((double)PointX[i] - px, (double)PointY[i] - py);
    if (d > best) continue;
    best = d;
    SnapKind = Snap::OwnPoint;
    SnapObject = i;
    SnapX = PointX[i];
    SnapY = PointY[i];
    if (i == 0) break;
  }
  if (SnapKind == Snap::OwnPoint) return;
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  for (int16_t v = 0; v < VertexCount; v++) {
    double d = std::hypot((double)LevelVertexes[v].x - px, (double)LevelVertexes[v].y - py);
    if (d > best) continue;
    best = d;
    SnapKind = Snap::Vertex;
    SnapObject = v;
    SnapX = LevelVertexes[v].x;
    SnapY = LevelVertexes[v].y;
  }
  if (SnapKind == Snap::Vertex) return;
  for (int16_t n = 0; n < LineDefCount; n++) {
    int16_t xs, ys, xe, ye;
    if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
    double dx = xe - xs, dy = ye - ys, length2 = dx * dx + dy * dy;
    if (length2 == 0) continue;
    double u = ((px - xs) * dx + (py - ys) * dy) / length2;
    if (u < 0 || u > 1) continue;
    double d = std::fabs((px - xs) * dy - (py - ys) * dx) / std::sqrt(length2);
    if (d > best) continue;
    best = d;
    SnapKind = Snap::Line;
    SnapObject = n;
    SnapX = (int16_t)std::floor(xs + u * dx + 0.5);
    SnapY = (int16_t)std::floor(ys + u * dy + 0.5);
  }
  if (SnapKind == Snap::Line) return;
  if (GridStep > 0) {
    // The nearest grid point, halves rounding upward (as Ins places objects).
    SnapKind = Snap::Grid;
    SnapX = (int16_t)((px + GridStep / 2) & ~(GridStep - 1));
    SnapY = (int16_t)((py + GridStep / 2) & ~(GridStep - 1));
  }
}

// Whether some line of the drawing leaves the level's lines (a quarter, the middle or three
// quarters of its way lie on none of them): a drawing that only runs along existing linedefs
// closes nothing.
bool DrawingLeavesTheLines() {
  for (int16_t i = 0; i + 1 < PointCount; i++) {
    for (int quarter = 1; quarter <= 3; quarter++) {
      int32_t dx = PointX[i + 1] - PointX[i], dy = PointY[i + 1] - PointY[i];
      int16_t x = (int16_t)(PointX[i] + dx * quarter / 4), y = (int16_t)(PointY[i] + dy * quarter / 4);
      int16_t vertex, line;
      if (!PointTouchesLevel(x, y, &vertex, &line)) return true;
    }
  }
  return false;
}

void DropDrawing() {
  PointCount = 0;
  FirstTouchesLevel = false;
  SnapShown = false;
  RedrawMap = true;
}

// Joins the drawing to the level as one undo step named after what it made.
void FinishDrawing() {
  if (PointCount < 2) {
    DropDrawing();
    return;
  }
  int16_t lines = 0, sectors = 0;
  DrawPath(PointX, PointY, PointCount, &lines, &sectors);
  if (sectors > 0)
    NameUndoStep("Draw %d LineDef%s and %d Sector%s", lines, lines == 1 ? "" : "s", sectors, sectors == 1 ? "" : "s");
  else
    NameUndoStep("Draw %d LineDef%s", lines, lines == 1 ? "" : "s");
  SoundTone(440, 10);
  DropDrawing();
}

// Places a point where the pointer snaps to (freely with Shift); a point that closes a shape
// finishes the drawing.
void PlacePoint(uint16_t shift) {
  FindSnap(ShiftIn(shift));
  if (PointCount == MaxPoints || (PointCount > 0 && PointX[PointCount - 1] == SnapX && PointY[PointCount - 1] == SnapY)) {
    ErrorTone();
    return;
  }
  bool closes = false;
  for (int16_t i = 0; i + 1 < PointCount; i++)
    if (PointX[i] == SnapX && PointY[i] == SnapY) closes = true;
  int16_t vertex, line;
  bool touches = PointTouchesLevel(SnapX, SnapY, &vertex, &line);
  if (PointCount == 0) FirstTouchesLevel = touches;
  PointX[PointCount] = SnapX;
  PointY[PointCount] = SnapY;
  PointCount++;
  RedrawMap = true;
  if (closes || (PointCount >= 2 && FirstTouchesLevel && touches && DrawingLeavesTheLines() &&
                 PointsJoinedByLines(PointX[0], PointY[0], SnapX, SnapY)))
    FinishDrawing();
}

// The map point's place on the screen, as 32-bit numbers (it may lie far off the screen).
void ScreenPlace(int16_t x, int16_t y, int* sx, int* sy) {
  *sx = ScreenMidX + (int)((x - ViewOriginX) * ViewScale);
  *sy = ScreenMidY - (int)((y - ViewOriginY) * ViewScale);
}

void PaintSquareAt(int16_t x, int16_t y, int half) {
  int sx, sy;
  ScreenPlace(x, y, &sx, &sy);
  if (sx < -half || sy < -half || sx > ScreenRight + half || sy > ScreenBottom + half) return;
  PaintLine((int16_t)(sx - half), (int16_t)(sy - half), (int16_t)(sx + half), (int16_t)(sy - half));
  PaintLine((int16_t)(sx + half), (int16_t)(sy - half), (int16_t)(sx + half), (int16_t)(sy + half));
  PaintLine((int16_t)(sx + half), (int16_t)(sy + half), (int16_t)(sx - half), (int16_t)(sy + half));
  PaintLine((int16_t)(sx - half), (int16_t)(sy + half), (int16_t)(sx - half), (int16_t)(sy - half));
}

}  // namespace

void EnterDrawingMode() {
  ClearSelection(&EditorSelection);
  CurrentObject = -1;
  HighlightedObject = -1;
  DragMode = false;
  BoxSelecting = false;
  DrawingMode = true;
  DropDrawing();
}

void LeaveDrawingMode() {
  DrawingMode = false;
  DropDrawing();
}

int16_t DrawingPointCount() { return PointCount; }

bool RunDrawingCommand(uint16_t key, uint16_t shift, char ch) {
  uint8_t scan = key >> 8, low = key & 0xFF;
  if (ch == 'M') {
    PlacePoint(shift);
  } else if (low == 13) {
    FinishDrawing();
  } else if (low == 8) {
    if (PointCount == 0) {
      ErrorTone();
    } else {
      PointCount--;
      if (PointCount == 0) FirstTouchesLevel = false;
      RedrawMap = true;
    }
  } else if (low == 27) {
    if (PointCount > 0)
      DropDrawing();
    else
      LeaveDrawingMode();
  } else if (ch == 'A') {
    LeaveDrawingMode();
  } else if (scan == 0x3B) {
    ShowDrawingHelp();
    RedrawMap = true;
  } else if (ch == 'D' || ch == 'O' || ch == 'N' || ch == 'P' || ch == 'J' || ch == 'C' || ch == '>' || ch == '<' ||
             ch == '#' || scan == 0x52 || scan == 0x53 || scan == 0x42 || scan == 0x43) {
    // Marking, dragging, copying, inserting and deleting objects are not for the drawing mode.
    ErrorTone();
  } else if (low == 9 || key == KeyShiftTab || ch == 'T' || ch == 'V' || ch == 'L' || ch == 'S') {
    // Another editing mode: the drawing mode ends and the mode changes.
    LeaveDrawingMode();
    return false;
  } else {
    // Undo and redo take the level back under a drawing that might no longer fit it.
    if (low == 0x1A || low == 0x19) DropDrawing();
    return false;
  }
  return true;
}

void DrawingStep() {
  Snap kind = SnapKind;
  int16_t object = SnapObject, x = SnapX, y = SnapY;
  FindSnap(ShiftIn(ReadShiftFlags()));
  if (!SnapShown || kind != SnapKind || object != SnapObject || x != SnapX || y != SnapY) RedrawMap = true;
}

void PaintDrawing() {
  SnapShown = true;
  // The snap target.
  PickColour(12);
  if (SnapKind == Snap::Line) {
    int16_t xs, ys, xe, ye;
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    if (LineDefEnds(SnapObject, &xs, &ys, &xe, &ye)) {
      SetLineWidth(3);
      PlotLine(xs, ys, xe, ye);
      SetLineWidth(1);
    }
  } else if (SnapKind == Snap::Vertex || SnapKind == Snap::OwnPoint) {
    PaintSquareAt(SnapX, SnapY, 5);
  }
  // The lines placed, and the line to the snapped point.
  PickColour(14);
  for (int16_t i = 0; i + 1 < PointCount; i++) PlotLine(PointX[i], PointY[i], PointX[i + 1], PointY[i + 1]);
  for (int16_t i = 0; i < PointCount; i++) PaintSquareAt(PointX[i], PointY[i], 1);
  int sx, sy;
  ScreenPlace(SnapX, SnapY, &sx, &sy);
  if (PointCount > 0) {
    PickColour(11);
    PlotLine(PointX[PointCount - 1], PointY[PointCount - 1], SnapX, SnapY);
    int dx = SnapX - PointX[PointCount - 1], dy = SnapY - PointY[PointCount - 1];
    int length = (int)std::floor(std::hypot((double)dx, (double)dy) + 0.5);
    int angle = (int)std::floor(std::atan2((double)dy, (double)dx) * 180.0 / M_PI + 0.5);
    if (angle < 0) angle += 360;
    PickColour(15);
    if (sx >= 0 && sx <= ScreenRight && sy >= 0 && sy <= ScreenBottom)
      PaintText((int16_t)(sx + 16), (int16_t)(sy - 20), "%d  %d\xF8", length, angle);
  }
  // The point itself: a small cross.
  PickColour(15);
  if (sx >= 0 && sx <= ScreenRight && sy >= 0 && sy <= ScreenBottom) {
    PaintLine((int16_t)(sx - 3), (int16_t)sy, (int16_t)(sx + 3), (int16_t)sy);
    PaintLine((int16_t)sx, (int16_t)(sy - 3), (int16_t)sx, (int16_t)(sy + 3));
  }
}

void PaintDrawingPanel() {
  int16_t top = (int16_t)(ScreenBottom - 60 - (infobar ? 13 : 0));
  PaintRaisedPanel(0, top, 300, (int16_t)(top + 60));
  PickColour(14);
  PaintText(5, (int16_t)(top + 5), "Drawing (%d point%s)", PointCount, PointCount == 1 ? "" : "s");
  PickColour(0);
  char target[40];
  switch (SnapKind) {
    case Snap::Vertex: snprintf(target, sizeof target, "Vertex #%d", SnapObject); break;
    case Snap::Line: snprintf(target, sizeof target, "LineDef #%d", SnapObject); break;
    case Snap::OwnPoint: snprintf(target, sizeof target, SnapObject == 0 ? "the first point" : "point %d", SnapObject + 1); break;
    case Snap::Grid: snprintf(target, sizeof target, "the grid"); break;
    default: snprintf(target, sizeof target, "nothing"); break;
  }
  PaintText(5, (int16_t)(top + 20), "Next point:  (%d, %d)", SnapX, SnapY);
  PaintText(-1, -1, "Snapped to:  %s", target);
  PaintText(-1, -1, "Left: place  Right: end  F1: help");
}

void ShowDrawingHelp() {
  HidePointer();
  PaintRaisedPanel(137, 50, 501, 405);
  PickColour(11);
  PaintText(237, 70, "Quarvel");
  PaintText(275, 82, "- Drawing -");
  PickColour(0);
  PaintText(147, 110, "Click at each corner of the lines to draw.");
  PaintText(-1, -1, "Points snap to the grid, and to vertexes");
  PaintText(-1, -1, "and linedefs near the pointer.");
  PaintText(147, 150, "Keys and buttons while drawing:");
  // The keys as bound.
  char point[32], finish[32], back[32], drop[32], leave[32], grid[32], undo[32];
  BoundKeyText("draw-point", point, sizeof point);
  BoundKeyText("draw-finish", finish, sizeof finish);
  BoundKeyText("draw-back", back, sizeof back);
  if (strcmp(back, "Backspace") == 0) strcpy(back, "Bksp");
  BoundKeyText("draw-drop", drop, sizeof drop);
  BoundKeyText("draw-leave", leave, sizeof leave);
  BoundKeyText("grid", grid, sizeof grid);
  snprintf(undo, sizeof undo, "%s", FirstBoundKey("undo"));
  PaintText(147, 165, "Left  - Place a point (Shift: no snapping)");
  PaintText(-1, -1, "%-5s - Place a point at the pointer", point);
  PaintText(-1, -1, "Right - End the lines here (also %s)", finish);
  PaintText(-1, -1, "%-5s - Take back the last point", back);
  PaintText(-1, -1, "%-5s - Drop the drawing, or stop drawing", drop);
  PaintText(-1, -1, "%-5s - Stop drawing", leave);
  PaintText(-1, -1, "Wheel - Zoom in and out about the pointer");
  PaintText(-1, -1, "Middle- Drag the map (or hold Space)");
  PaintText(-1, -1, "%-5s - Change the grid scale (cur.: %d)", grid, GridStep);
  PaintText(147, 275, "A shape closed on its first point, or on");
  PaintText(-1, -1, "lines joined to where it began, becomes a");
  PaintText(-1, -1, "sector; so does each part of a sector that");
  PaintText(-1, -1, "a line cuts off.  %s takes it back.", undo);
  PaintText(147, 370, "Please read QUARV.TXT for more information");
  PickColour(14);
  PaintText(147, 390, "Press any key to return to the editor...");
  WaitForKey();
  ShowPointer();
}
