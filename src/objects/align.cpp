// Texture alignment along a chain of sidedefs.
#include "objects/align.h"
#include <cstdio>
#include <cstring>
#include "base/tones.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/references.h"
#include "pictures/wall_textures.h"
#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"

static bool IsSector(int16_t s) { return s >= 0 && s < SectorCount; }

int16_t SideDefReferenceHeight(int16_t sideDef) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector});
  if (sideDef < 0 || sideDef >= SideDefCount) return 0;
  int16_t other = -1;
  for (int16_t n = 0; n < LineDefCount; n++) {
    const LineDef& ld = LevelLineDefs[n];
    if (ld.firstSideDef == sideDef) {
      other = ld.secondSideDef;
      break;
    }
    if (ld.secondSideDef == sideDef) {
      other = ld.firstSideDef;
      break;
    }
  }
  int16_t e = LevelSideDefs[sideDef].sector;
  if (!IsSector(e)) return 0;
  if (other >= 0 && other < SideDefCount) {
    int16_t f = LevelSideDefs[other].sector;
    if (IsSector(f) && LevelSectors[f].ceilingHeight > LevelSectors[e].floorHeight &&
        LevelSectors[f].ceilingHeight < LevelSectors[e].ceilingHeight)
      e = f;
  }
  return LevelSectors[e].ceilingHeight;
}

void AlignSideDefsY(SelectionChain* list) {
  if (!*list) return;
  int16_t first = (*list)->number;
  int32_t ref = SideDefReferenceHeight(first);
  RequireObjects({ObjectKind::SideDef});
  if (first < SideDefCount) LevelSideDefs[first].yOffset = 0;
  UnSelectObject(list, first);
  while (*list) {
    int16_t s = (*list)->number;
    int32_t h = SideDefReferenceHeight(s);
    RequireObjects({ObjectKind::SideDef});
    if (s >= 0 && s < SideDefCount) LevelSideDefs[s].yOffset = (int16_t)((ref - h) % 128);
    UnSelectObject(list, s);
  }
  LevelModified = true;
}

namespace {

// The error tone and a notice of one line made of a format with one number.
void Stop(const char* format, int number) {
  char text[80];
  snprintf(text, sizeof text, format, number);
  ErrorTone();
  ShowNotice(-1, -1, text, nullptr);
}

// The lowest-numbered linedef using the sidedef on the given side (1 first, 2 second), with
// either side when side is 0; -1 when there is none. Needs LineDefs.
int16_t LineDefUsing(int16_t sideDef, int side) {
  for (int16_t n = 0; n < LineDefCount; n++) {
    const LineDef& ld = LevelLineDefs[n];
    if ((side != 2 && ld.firstSideDef == sideDef) || (side != 1 && ld.secondSideDef == sideDef)) return n;
  }
  return -1;
}

// Drops sidedefs from the head of the list until the first linedef using the head's sidedef
// uses it on the chosen side; false when the list ran empty. Leaves the linedefs, sidedefs and
// vertexes in memory.
bool SkipToChosenSide(SelectionChain* list, int side) {
  while (*list) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex});
    int16_t s = (*list)->number;
    int16_t n = s >= 0 && s < SideDefCount ? LineDefUsing(s, 0) : -1;
    if (n >= 0) {
      const LineDef& ld = LevelLineDefs[n];
      if ((side == 1 ? ld.firstSideDef : ld.secondSideDef) == s) return true;
    }
    UnSelectObject(list, s);
  }
  return false;
}

// The box asking for the offset the chain starts with; false after Esc.
bool AskInitialOffset(int16_t width, int16_t* offset) {
  HidePointer();
  char prompt[80];
  snprintf(prompt, sizeof prompt, "Enter initial offset between 0 and %d:", width);
  int16_t boxWidth = (int16_t)(strlen(prompt) * 8 + 25);
  int16_t x = (int16_t)((ScreenRight - boxWidth) / 2), y = (int16_t)((ScreenBottom - 55) / 2);
  PaintRaisedPanel(x, y, (int16_t)(x + boxWidth), (int16_t)(y + 55));
  PickColour(15);
  PaintText((int16_t)(x + 10), (int16_t)(y + 8), "%s", prompt);
  *offset = 0;
  uint8_t ch;
  for (;;) {
    ch = EditNumberField((int16_t)(x + 10), (int16_t)(y + 28), offset, 0, width) & 0xFF;
    if (ch == 13 || ch == 27) break;
    ErrorTone();
  }
  ShowPointer();
  return ch == 13;
}

}  // namespace

void AlignSideDefsX(SelectionChain* list) {
  int16_t choice = MenuOfStrings(250, 110, "Aligning textures 'X' menu:",
                                 " SideDef 1,  Check for identical textures.     ",
                                 " SideDef 1,  As above, but with inital offset. ",
                                 " SideDef 1,  No texture checking.              ",
                                 " SideDef 1,  As above, but with inital offset. ",
                                 " SideDef 2, Check for identical textures.     ",
                                 " SideDef 2, As above, but with inital offset. ",
                                 " SideDef 2, No texture checking.              ",
                                 " SideDef 2, As above, but with inital offset. ", (const char*)nullptr);
  int side = choice <= 4 ? 1 : 2;
  bool compare = (choice - 1) % 4 < 2, askOffset = choice % 2 == 0;
  if (choice <= 0 || !SkipToChosenSide(list, side)) {
    ClearSelection(list);
    return;
  }
  int16_t first = (*list)->number;
  char reference[9] = {};
  memcpy(reference, LevelSideDefs[first].normalTexture, 8);
  if (reference[0] == '-') {
    Stop("No texture for SideDef #%d.", first);
    ClearSelection(list);
    return;
  }
  int16_t width, height;
  MeasureWallTexture(reference, &width, &height);
  int16_t initial = 0;
  if (askOffset && !AskInitialOffset(width, &initial)) {
    ClearSelection(list);
    return;
  }
  int32_t offset = 0;
  int16_t prevEnd = -1;
  for (;;) {
    if (!SkipToChosenSide(list, side)) break;
    int16_t s = (*list)->number;
    if (compare && strncmp(LevelSideDefs[s].normalTexture, reference, 8) != 0) {
      Stop("No texture for SideDef #%d.", s);
      break;
    }
    int16_t n = LineDefUsing(s, side);
    const LineDef& ld = LevelLineDefs[n];
    if (prevEnd != -1 && ld.startVertex != prevEnd) {
      Stop("LineDef #%d is not contiguous with the previous LineDef, please reselect.", n);
      break;
    }
    if (prevEnd == -1) offset = askOffset ? initial : 0;
    LevelSideDefs[s].xOffset = (int16_t)offset;
    prevEnd = ld.endVertex;
    int16_t xs, ys, xe, ye, length = 0;
    if (LineDefEnds(n, &xs, &ys, &xe, &ye)) length = LengthOfVector((int16_t)(xe - xs), (int16_t)(ye - ys));
    // A texture of unknown width (or a width of 0 or less from a damaged list) starts every
    // sidedef after the first at offset 0.
    offset = width > 0 ? (offset + length) % width : 0;
    UnSelectObject(list, s);
  }
  LevelModified = true;
  ClearSelection(list);
}
