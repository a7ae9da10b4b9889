// The progress panels drawn on the save screen while the nodes are built.
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/level.h"
#include "level/nodes.h"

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
      int32_t expected = (int32_t)SideDefCount + VertexCount - StartVertexCount;
      float fraction = expected > 0 ? (float)SegCount / (float)expected : 1.0f;
      PaintGauge(225, 28, (int16_t)(ScreenRight - 10), 48, fraction);
      break;
    }
    default:
      break;
  }
  if (MousePresent) ShowMouse();
}
