// Writing the REJECT table.
#include "level/reject.h"
#include <cstring>
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/level.h"
#include "wad/wadfile.h"

int32_t RejectSize() { return (int32_t)(((int64_t)SectorCount * SectorCount + 7) / 8); }

void WriteReject(FILE* out) {
  for (int16_t i = 0; i < SectorCount; i++) {
    if (MousePresent) HideMouse();
    PaintGauge(225, 108, (int16_t)(ScreenRight - 10), 128, (float)i / (float)SectorCount);
    if (MousePresent) ShowMouse();
  }
  // The table is written in pieces of zeros, whatever its size.
  static const uint8_t zeros[32768] = {};
  const int32_t piece = (int32_t)sizeof zeros;
  for (int32_t left = RejectSize(); left > 0; left -= piece) WriteBlock(out, zeros, left < piece ? left : piece);
}
