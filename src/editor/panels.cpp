/*
 * Paints the panel at the bottom of the screen that describes one map object, and runs the dialogs
 * that ask for an object number or a pair of numbers. PaintObjectPanel first requests the object
 * arrays a panel reads and then calls the painter of that kind; the painters index the arrays
 * without requesting them. A number out of range gives an empty panel with a hint. The dialogs
 * hide the pointer, draw their box, leave the typing to EditNumberField, directly or through
 * RunNumberPair, and show the pointer again before they return.
 */
#include "editor/panels.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "gamedata/line_sector_names.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "level/references.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "base/tones.h"

namespace {

constexpr int16_t Black = 0, DarkGrey = 8, Yellow = 14, White = 15, LightRed = 12;
// The colour of a visible texture line that names no texture.
constexpr int16_t MissingTexture = 122;

// The top of a panel of height h: above the info bar when it is shown.
int16_t PanelTop(int16_t h) { return (int16_t)(ScreenBottom - h - (infobar ? 13 : 0)); }

// A terminated copy of an 8-byte name field.
void NameOf(const char* field, char out[9]) {
  // A name of eight characters fills the field and leaves no room for a terminator, so the copy
  // needs a ninth byte.
  memcpy(out, field, 8);
  out[8] = '\0';
}

// The length of the line between two map points, rounded as LengthOfVector rounds; the
// differences are taken in 32 bits, so ends more than 32,767 units apart keep their distance.
int32_t LineLength(int16_t xs, int16_t ys, int16_t xe, int16_t ye) {
  // Adding 0.5 before the fraction is cut rounds to the nearest unit: a line of (2, 2) measures
  // 2.83 and gives 3. From x -32768 to 32767 the difference is 65535, which 16 bits would wrap to
  // -1.
  return (int32_t)(hypot((double)xe - xs, (double)ye - ys) + 0.5);
}

// Black for a reference to a record that exists (or to none, -1), light red for one that names a missing record.
int16_t ReferenceColour(int16_t n, int16_t count) { return (n >= count || n < -1) ? LightRed : Black; }

// A number outside the list, such as -1 for no thing, gives the hint instead of the values.
void PaintThingPanel(int16_t n) {
  int16_t top = PanelTop(60);
  PaintRaisedPanel(0, top, 300, (int16_t)(top + 60));
  if (n < 0 || n >= ThingCount) {
    PickColour(Black);
    PaintText(60, (int16_t)(top + 20), "Use the cursor to");
    PaintText(72, (int16_t)(top + 30), "select a Thing  ");
    return;
  }
  const Thing t = LevelThings[n];
  PickColour(Yellow);
  PaintText(5, (int16_t)(top + 5), "Selected Thing (#%d)", n);
  PickColour(Black);
  PaintText(5, (int16_t)(top + 20), "Coordinates:  (%d, %d)", t.x, t.y);
  PaintText(-1, -1, "Type:         %s", ThingTypeName(t.type));
  PaintText(-1, -1, "Angle:        %s", DirectionName(t.angle));
  PaintText(-1, -1, "Appears when: %s", AppearFlagsText(t.appearFlags));
}

// One texture line of a side panel: dark grey when the texture cannot be seen, palette index 122 when it
// can but there is none, else black.
void PaintTextureLine(const char* format, const char* field, bool visible) {
  // The visibility test comes first, so a "-" on a part nobody can see stays grey and is not
  // marked as missing. The line goes below the text painted last, so the order of the calls is the
  // order on the screen.
  char name[9];
  NameOf(field, name);
  if (!visible)
    PickColour(DarkGrey);
  else if (strcmp(name, "-") == 0)
    PickColour(MissingTexture);
  else
    PickColour(Black);
  PaintText(-1, -1, format, name);
}

// The panel of sidedef sd (first or second side of the linedef), whose sector is own and the other side's other.
void PaintSideDefPanel(bool first, int16_t sd, int16_t own, int16_t other, int16_t top, int16_t h) {
  int16_t x1 = first ? 220 : 440, x2 = first ? 438 : 640;
  int16_t tx = first ? 225 : 445;
  PaintRaisedPanel(x1, top, x2, (int16_t)(top + h));
  // A sidedef number of -1 and one past the last sidedef give the same empty box.
  if (sd < 0 || sd >= SideDefCount) {
    PickColour(DarkGrey);
    if (first)
      PaintText(245, (int16_t)(top + 35), "(No first SideDef)");
    else
      PaintText(465, (int16_t)(top + 35), "(No second SideDef)");
    return;
  }
  const SideDef s = LevelSideDefs[sd];
  // Both sectors must exist before their heights are compared; a negative number would index
  // outside the array. A linedef with one side therefore has no visible upper or lower texture.
  bool both = own >= 0 && other >= 0;
  // The upper part shows where this side's ceiling is higher, the lower part where its floor is
  // lower. With ceilings 128 here and 96 beyond, the 32 units between them show the upper texture
  // on this side and none on the other; equal heights show neither.
  bool upperVisible = both && LevelSectors[own].ceilingHeight > LevelSectors[other].ceilingHeight;
  bool lowerVisible = both && LevelSectors[own].floorHeight < LevelSectors[other].floorHeight;
  char name[9];
  PickColour(Yellow);
  PaintText(tx, (int16_t)(top + 5), first ? "First SideDef (#%d)" : "Second SideDef (#%d)", sd);
  PickColour(Black);
  NameOf(s.normalTexture, name);
  PaintText(tx, (int16_t)(top + 20), "Normal texture: %s", name);
  PaintTextureLine("Upper texture:  %s", s.upperTexture, upperVisible);
  PaintTextureLine("Lower texture:  %s", s.lowerTexture, lowerVisible);
  PickColour(Black);
  PaintText(-1, -1, "Tex. X offset:  %d", s.xOffset);
  PaintText(-1, -1, "Tex. Y offset:  %d", s.yOffset);
  PickColour(ReferenceColour(s.sector, SectorCount));
  PaintText(-1, -1, "Sector:         #%d", s.sector);
}

void PaintLineDefPanel(int16_t n) {
  const int16_t h = 80;
  int16_t top = PanelTop(h);
  PaintRaisedPanel(0, top, 218, (int16_t)(top + h));
  bool selected = n >= 0 && n < LineDefCount;
  // The two side boxes are painted even without a linedef, so that the whole strip is covered and
  // no values of an earlier linedef remain.
  if (!selected) {
    PickColour(DarkGrey);
    PaintText(25, (int16_t)(top + 35), "(No LineDef selected)");
    PaintSideDefPanel(true, -1, -1, -1, top, h);
    PaintSideDefPanel(false, -1, -1, -1, top, h);
    return;
  }
  const LineDef ld = LevelLineDefs[n];
  PickColour(Yellow);
  PaintText(5, (int16_t)(top + 5), "Selected LineDef (#%d)", n);
  PickColour(Black);
  PaintText(5, (int16_t)(top + 20), "Flags:%3d    %s", ld.flags, LineDefFlagsShortText(ld.flags));
  PaintText(-1, -1, "Type: %3d %s", ld.type, LineDefTypeShortName(ld.type));
  PaintText(160, (int16_t)(top + 60), "Length:");
  int16_t xs, ys, xe, ye;
  if (LineDefEnds(n, &xs, &ys, &xe, &ye)) {
    PaintText(170, (int16_t)(top + 70), "%d", (int)LineLength(xs, ys, xe, ye));
  } else {
    // An end vertex is missing: the line has no length.
    PickColour(LightRed);
    PaintText(170, (int16_t)(top + 70), "?");
    PickColour(Black);
  }
  // Finds the first sector with the linedef's tag; the loop ends at the first match. A tag of 0 is
  // not looked up, because it would match the untagged sectors, and so it reads "(none)".
  int16_t tagged = -1;
  if (ld.sectorTag >= 1)
    for (int16_t s = 0; s < SectorCount && tagged < 0; s++)
      if (LevelSectors[s].lineDefTag == ld.sectorTag) tagged = s;
  // The position is given outright because the length was painted in between at the right, and a
  // text at -1, -1 would continue below that. The lines after this one continue from here.
  if (tagged >= 0)
    PaintText(5, (int16_t)(top + 40), "Sector tag:  %d (#%d)", ld.sectorTag, tagged);
  else
    PaintText(5, (int16_t)(top + 40), "Sector tag:  %d (none)", ld.sectorTag);
  // ReferenceColour accepts -1, which is right for a missing second side, but a linedef needs both
  // its vertexes. The tests against 0 turn the line red for -1 too.
  bool vertexesExist = ReferenceColour(ld.startVertex, VertexCount) == Black &&
                       ReferenceColour(ld.endVertex, VertexCount) == Black && ld.startVertex >= 0 &&
                       ld.endVertex >= 0;
  PickColour(vertexesExist ? Black : LightRed);
  PaintText(-1, -1, "Vertexes:    (#%d, #%d)", ld.startVertex, ld.endVertex);
  PickColour(ReferenceColour(ld.firstSideDef, SideDefCount));
  PaintText(-1, -1, "1st SideDef: #%d", ld.firstSideDef);
  PickColour(ReferenceColour(ld.secondSideDef, SideDefCount));
  PaintText(-1, -1, "2nd SideDef: #%d", ld.secondSideDef);
  // Each panel gets its own sector first and the opposite one second, hence the swapped order in
  // the second call.
  int16_t s1 = SectorOfSideDef(ld.firstSideDef), s2 = SectorOfSideDef(ld.secondSideDef);
  PaintSideDefPanel(true, ld.firstSideDef, s1, s2, top, h);
  PaintSideDefPanel(false, ld.secondSideDef, s2, s1, top, h);
}

void PaintVertexPanel(int16_t n) {
  int16_t top = PanelTop(30);
  PaintRaisedPanel(0, top, 220, (int16_t)(top + 30));
  if (n < 0 || n >= VertexCount) {
    PickColour(DarkGrey);
    PaintText(30, (int16_t)(top + 12), "(No Vertex selected)");
    return;
  }
  PickColour(Yellow);
  PaintText(5, (int16_t)(top + 5), "Selected Vertex (#%d)", n);
  PickColour(Black);
  PaintText(5, (int16_t)(top + 20), "Coordinates: (%d, %d)", LevelVertexes[n].x, LevelVertexes[n].y);
}

// Eight lines of 10 pixels start at 20 below the top, which fills the height of 90; another line
// needs a higher panel.
void PaintSectorPanel(int16_t n) {
  int16_t top = PanelTop(90);
  PaintRaisedPanel(0, top, 360, (int16_t)(top + 90));
  if (n < 0 || n >= SectorCount) {
    PickColour(DarkGrey);
    PaintText(48, (int16_t)(top + 35), "(No Sector selected)");
    return;
  }
  const Sector s = LevelSectors[n];
  char name[9];
  PickColour(Yellow);
  PaintText(5, (int16_t)(top + 5), "Selected Sector (#%d)", n);
  PickColour(Black);
  PaintText(5, (int16_t)(top + 20), "Floor height:    %d", s.floorHeight);
  PaintText(-1, -1, "Ceiling height:  %d", s.ceilingHeight);
  NameOf(s.floorTexture, name);
  PaintText(-1, -1, "Floor texture:   %s", name);
  NameOf(s.ceilingTexture, name);
  PaintText(-1, -1, "Ceiling texture: %s", name);
  PaintText(-1, -1, "Light level:     %d", s.lightLevel);
  PaintText(-1, -1, "Type: %3d        %s", s.type, SectorTypeShortName(s.type));
  // The reverse of the search in the linedef panel: the first linedef that carries the sector's
  // tag, with 0 left out.
  int16_t tagged = -1;
  if (s.lineDefTag != 0)
    for (int16_t l = 0; l < LineDefCount && tagged < 0; l++)
      if (LevelLineDefs[l].sectorTag == s.lineDefTag) tagged = l;
  // The remarks on 99, 999 and 666 appear just when no linedef has the tag. A sector tagged 666
  // that linedef 12 also names shows "(#12)".
  if (tagged >= 0)
    PaintText(-1, -1, "LineDef tag:     %d (#%d)", s.lineDefTag, tagged);
  else if (s.lineDefTag == 99 || s.lineDefTag == 999)
    PaintText(-1, -1, "LineDef tag:     %d (stairs?)", s.lineDefTag);
  else if (s.lineDefTag == 666)
    PaintText(-1, -1, "LineDef tag:     %d (lower@end)", s.lineDefTag);
  else
    PaintText(-1, -1, "LineDef tag:     %d (none)", s.lineDefTag);
}

// The width of a box for a text of n characters.
int16_t BoxWidth(int n) { return (int16_t)(n * 8 + 25); }

// The two number fields of a pair dialog and their keys: fields at (x+10, fy) and (x+180, fy).
bool RunNumberPair(int16_t x, int16_t fy, int16_t* value1, int16_t* value2, int16_t max1, int16_t max2) {
  // The focus is 0 for the left field and 1 for the right. Each round repaints both fields and
  // then edits the one with the focus until EditNumberField returns a key.
  int focus = 0;
  for (;;) {
    // The caller's starting values may lie outside the range; such a number is painted grey until
    // it is changed.
    bool valid1 = *value1 >= 0 && *value1 <= max1;
    bool valid2 = *value2 >= 0 && *value2 <= max2;
    PaintRaisedPanel((int16_t)(x + 10), fy, (int16_t)(x + 71), (int16_t)(fy + 13));
    PickColour(valid1 ? Black : DarkGrey);
    PaintText((int16_t)(x + 14), (int16_t)(fy + 3), "%d", *value1);
    PaintRaisedPanel((int16_t)(x + 180), fy, (int16_t)(x + 241), (int16_t)(fy + 13));
    PickColour(valid2 ? Black : DarkGrey);
    PaintText((int16_t)(x + 184), (int16_t)(fy + 3), "%d", *value2);
    uint16_t key = focus == 0 ? EditNumberField((int16_t)(x + 10), fy, value1, 0, max1)
                              : EditNumberField((int16_t)(x + 180), fy, value2, 0, max2);
    uint8_t ch = key & 0xFF;
    uint8_t scan = BareKeyScan(key);
    // With two fields, forward and backward come to the same, so Tab (9), Shift+Tab and both
    // arrows just switch.
    if (scan == ScanLeft || scan == ScanRight || ch == 9 || scan == ScanShiftTab) {
      focus = 1 - focus;
    } else if (ch == 27) {
      // Esc gives false. The fields are edited in the caller's own variables, so after false these
      // may hold typed numbers and should not be used.
      return false;
    } else if (ch == 13 && focus == 0) {
      // Enter in the left field moves on to the right one; the dialog is accepted by Enter there.
      focus = 1;
    } else if (ch == 13) {
      // The field just left holds a number in its range; the other one must too.
      if (*value1 >= 0 && *value1 <= max1 && *value2 >= 0 && *value2 <= max2) return true;
      ErrorTone();
    } else {
      ErrorTone();
    }
  }
}

}  // namespace

// The lists name what each painter reads: the linedef panel needs vertexes for the length and
// sidedefs and sectors for the side boxes, and the sector panel needs linedefs for the tag search.
// A painter that reads another kind needs it added here.
void PaintObjectPanel(ObjectKind kind, int16_t n) {
  switch (kind) {
    case ObjectKind::Thing:
      RequireObjects({ObjectKind::Thing});
      PaintThingPanel(n);
      break;
    case ObjectKind::LineDef:
      RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::SideDef, ObjectKind::Sector});
      PaintLineDefPanel(n);
      break;
    case ObjectKind::Vertex:
      RequireObjects({ObjectKind::Vertex});
      PaintVertexPanel(n);
      break;
    case ObjectKind::Sector:
      RequireObjects({ObjectKind::Sector, ObjectKind::LineDef});
      PaintSectorPanel(n);
      break;
    default: break;
  }
}

// Enter and Esc both end the dialog and return the number in the field, so the result does not
// tell the caller which key it was.
int16_t AskObjectNumber(int16_t x, int16_t y, ObjectKind kind, int16_t current) {
  HidePointer();
  int16_t last = HighestObjectNumber(kind);
  char prompt[80];
  snprintf(prompt, sizeof prompt, "Enter a %s number between 0 and %d:", ObjectKindName(kind), last);
  // The width allows 8 pixels a character and 25 for the margins: a prompt of 38 characters gives
  // 329. A negative x or y is centred independently of the other.
  int16_t width = BoxWidth((int)strlen(prompt));
  if (x < 0) x = (int16_t)((ScreenRight - width) / 2);
  if (y < 0) y = (int16_t)((ScreenBottom - 55) / 2);
  PaintRaisedPanel(x, y, (int16_t)(x + width), (int16_t)(y + 55));
  PickColour(White);
  PaintText((int16_t)(x + 10), (int16_t)(y + 8), "%s", prompt);
  int16_t value = current;
  for (;;) {
    uint16_t key = EditNumberField((int16_t)(x + 10), (int16_t)(y + 28), &value, 0, last);
    uint8_t ch = key & 0xFF;
    if (ch == 13 || ch == 27) break;
    ErrorTone();
  }
  ShowPointer();
  return value;
}

bool InputVertexPair(int16_t x, int16_t y, const char* title, int16_t* start, int16_t* end) {
  HidePointer();
  // Both fields share this limit. In a level without vertexes it is -1, no number is in range, and
  // the dialog can be left just with Esc.
  int16_t last = (int16_t)(VertexCount - 1);
  char prompt[80];
  snprintf(prompt, sizeof prompt, "Enter two numbers between 0 and %d:", last);
  // The box fits the longer of title and prompt. The prompt has at least 34 characters with a
  // limit of 0 or more, so the box is at least 297 wide and holds the right field, which ends at
  // 241.
  int length = (int)strlen(prompt);
  if ((int)strlen(title) > length) length = (int)strlen(title);
  int16_t width = BoxWidth(length);
  if (x < 0) x = (int16_t)((ScreenRight - width) / 2);
  if (y < 0) y = (int16_t)((ScreenBottom - 75) / 2);
  PaintRaisedPanel(x, y, (int16_t)(x + width), (int16_t)(y + 75));
  PickColour(Black);
  PaintText((int16_t)(x + 10), (int16_t)(y + 36), "From this Vertex");
  PaintText((int16_t)(x + 180), (int16_t)(y + 36), "To this Vertex");
  PickColour(White);
  PaintText((int16_t)(x + 10), (int16_t)(y + 8), "%s", title);
  PaintText((int16_t)(x + 10), (int16_t)(y + 18), "%s", prompt);
  bool ok = RunNumberPair(x, (int16_t)(y + 48), start, end, last, last);
  ShowPointer();
  return ok;
}

// The names also head the two fields, 170 pixels apart, so the first one has room for 21
// characters before it runs into the second. The result is that of RunNumberPair: true when both
// numbers are in range and accepted, false after Esc.
bool InputNumberPair(int16_t x, int16_t y, const char* name1, const char* name2, int16_t max1, int16_t max2,
                     int16_t* value1, int16_t* value2) {
  HidePointer();
  char prompt[120];
  snprintf(prompt, sizeof prompt, "Give the %s and %s for the object:", name1, name2);
  int16_t width = BoxWidth((int)strlen(prompt));
  if (x < 0) x = (int16_t)((ScreenRight - width) / 2);
  if (y < 0) y = (int16_t)((ScreenBottom - 75) / 2);
  PaintRaisedPanel(x, y, (int16_t)(x + width), (int16_t)(y + 75));
  PickColour(Black);
  PaintText((int16_t)(x + 10), (int16_t)(y + 26), "%s", name1);
  PaintText((int16_t)(x + 180), (int16_t)(y + 26), "%s", name2);
  PaintText((int16_t)(x + 10), (int16_t)(y + 58), "(0-%d)", max1);
  PaintText((int16_t)(x + 180), (int16_t)(y + 58), "(0-%d)", max2);
  PickColour(White);
  PaintText((int16_t)(x + 10), (int16_t)(y + 8), "%s", prompt);
  bool ok = RunNumberPair(x, (int16_t)(y + 38), value1, value2, max1, max2);
  ShowPointer();
  return ok;
}
