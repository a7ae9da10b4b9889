// The progress panels drawn on the save screen while the nodes are built.
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/keyboard.h"
#include "platform/display.h"
#include "base/options.h"
#include "level/level.h"
#include "level/nodes.h"

// The gauge of the NODES panel: the segs finished over the segs expected.
static float NodeFraction() {
  int32_t expected = (int32_t)SideDefCount + VertexCount - StartVertexCount;
  return expected > 0 ? (float)SegCount / (float)expected : 1.0f;
}

// The panels of the vertexes and of the segs change with every split and every
// sub-sector, thousands of times a second, while the screen is only seen when
// the program next looks for a key. So those two panels are drawn with their
// latest counts when that happens (DrawDueNodeProgress): the screen shown is
// the same, and a build no longer spends its time drawing panels nobody sees.
static bool VertexPanelDue = false, SegPanelDue = false;
static int16_t DueVertexCount, DueSegCount, DueSSectorCount;
static float DueFraction;

static void PaintVertexPanel(int16_t vertexes) {
  PaintRaisedPanel(0, 0, 203, 22);
  PaintText(10, 8, "Number of Vertices: %d", vertexes);
}

static void PaintSegPanel(int16_t segs, int16_t ssectors, float fraction) {
  PaintRaisedPanel(0, 60, 203, 92);
  PaintText(10, 68, "Number of Segs:     %d", segs);
  PaintText(10, 78, "Number of SSectors: %d", ssectors);
  PaintGauge(225, 28, (int16_t)(ScreenRight - 10), 48, fraction);
}

void ShowNodeProgress(int16_t which) {
  switch (which) {
    case 4:
      VertexPanelDue = true;
      DueVertexCount = VertexCount;
      PickColour(0);  // the colour the panel leaves behind
      break;
    case 3:
      if (MousePresent) HideMouse();
      PaintRaisedPanel(0, 30, 203, 52);
      PaintText(10, 38, "Number of SideDefs: %d", SideDefCount);
      StartVertexCount = VertexCount;
      if (MousePresent) ShowMouse();
      break;
    case 6:
      SegPanelDue = true;
      DueSegCount = SegCount;
      DueSSectorCount = SSectorCount;
      DueFraction = NodeFraction();
      PickColour(122);  // the colour the gauge leaves behind
      break;
    default:
      break;
  }
}

void DrawDueNodeProgress() {
  if (!VertexPanelDue && !SegPanelDue) return;
  int16_t colour = DisplayColour();
  if (MousePresent) HideMouse();
  if (VertexPanelDue) PaintVertexPanel(DueVertexCount);
  if (SegPanelDue) PaintSegPanel(DueSegCount, DueSSectorCount, DueFraction);
  if (MousePresent) ShowMouse();
  DisplaySetColour(colour);
  VertexPanelDue = SegPanelDue = false;
}

// Draws the save screen of the node build again as it stood: the NODES panel with its
// gauge and the three panels of counts.
static void RedrawNodeProgress() {
  if (MousePresent) HideMouse();
  WipeScreen();
  PaintRaisedPanel(218, 0, ScreenRight, 55);
  PickColour(15);
  PaintText(225, 10, "Rebuilding the NODES...");
  PaintSunkenPanel(225, 28, (int16_t)(ScreenRight - 10), 48);
  PaintGauge(225, 28, (int16_t)(ScreenRight - 10), 48, NodeFraction());
  if (MousePresent) ShowMouse();
  ShowNodeProgress(4);
  int16_t startVertexCount = StartVertexCount;
  ShowNodeProgress(3);
  StartVertexCount = startVertexCount;
  ShowNodeProgress(6);
  DrawDueNodeProgress();
}

bool NodeBuildStopWanted() {
  DrawDueNodeProgress();
  if (!KeyPressedDuringWork(KeyEsc)) return false;
  if (expert) return true;
  if (AskYesNo(-1, -1, "Stop building the nodes? The level will not be saved.", nullptr)) return true;
  RedrawNodeProgress();
  return false;
}
