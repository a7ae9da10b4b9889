// The progress panels drawn on the save screen while the nodes are built.
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "level/level.h"
#include "level/nodes.h"

// The gauge of the NODES panel: the segs finished over the segs expected.
static float NodeFraction() {
  int32_t expected = (int32_t)SideDefCount + VertexCount - StartVertexCount;
  return expected > 0 ? (float)SegCount / (float)expected : 1.0f;
}

void ShowNodeProgress(int16_t which) {
  if (MousePresent) HideMouse();
  switch (which) {
    case 4:
      PaintRaisedPanel(0, 0, 203, 22);
      PaintText(10, 8, "Number of Vertices: %d", VertexCount);
      break;
    case 3:
      PaintRaisedPanel(0, 30, 203, 52);
      PaintText(10, 38, "Number of SideDefs: %d", SideDefCount);
      StartVertexCount = VertexCount;
      break;
    case 6: {
      PaintRaisedPanel(0, 60, 203, 92);
      PaintText(10, 68, "Number of Segs:     %d", SegCount);
      PaintText(10, 78, "Number of SSectors: %d", SSectorCount);
      PaintGauge(225, 28, (int16_t)(ScreenRight - 10), 48, NodeFraction());
      break;
    }
    default:
      break;
  }
  if (MousePresent) ShowMouse();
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
}

bool NodeBuildStopWanted() {
  if (!KeyPressedDuringWork(KeyEsc)) return false;
  if (expert) return true;
  if (AskYesNo(-1, -1, "Stop building the nodes? The level will not be saved.", nullptr)) return true;
  RedrawNodeProgress();
  return false;
}
