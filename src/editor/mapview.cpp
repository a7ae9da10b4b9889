#include "editor/mapview.h"

#include <cstdio>
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/graphics.h"
#include "editor/draw_mode.h"
#include "editor/editor_state.h"
#include "editor/key_bindings.h"
#include "editor/undo.h"
#include "gamedata/line_sector_names.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/highlight.h"
#include "level/references.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "wad/wadfile.h"

namespace {

// A map coordinate computed in 32 bits, kept within the 16-bit range.
int16_t Clamp16(int v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// v rounded down to a multiple of step (toward minus infinity); for a power of two this clears the low bits.
int RoundDown(int v, int step) {
  // The remainder takes the sign of v, so a negative one is moved up by a step: -100 with step 64
  // leaves -36, which becomes 28, and the result is -128. The step must not be 0.
  int r = v % step;
  if (r < 0) r += step;
  return v - r;
}

// Turns a distance in pixels into map units and drops the fraction toward zero: 319 pixels at
// scale 0.5 are 638 units, and -319 at scale 2 are -159.
int TruncDiv(int v, float scale) { return (int)((float)v / scale); }

// A line between map points computed in 32 bits: ends past the 16-bit map stop at its edge
// instead of wrapping to the far side (a cross at the edge of the map stays a cross).
void PlotMapLine(int x0, int y0, int x1, int y1) { PlotLine(Clamp16(x0), Clamp16(y0), Clamp16(x1), Clamp16(y1)); }

// The grid lines through the multiples of grid that cover the screen.
void PaintGrid(int16_t grid) {
  // With the origin at 0, scale 1, grid 64 and a 640 by 480 screen, x runs from -320 to 384 and y
  // from -320 to 192. The extra grid step in x1 and y0 carries the lines past the edge of the
  // screen.
  int x0 = RoundDown(ViewOriginX + TruncDiv(0 - ScreenMidX, ViewScale), grid);
  int x1 = RoundDown(ViewOriginX + TruncDiv(ScreenRight - ScreenMidX, ViewScale) + grid, grid);
  // Map y grows upward while screen y grows downward, so the bottom of the screen gives the lowest
  // y.
  int y0 = RoundDown(ViewOriginY + TruncDiv(ScreenMidY - ScreenBottom, ViewScale) - grid, grid);
  int y1 = RoundDown(ViewOriginY + TruncDiv(ScreenMidY, ViewScale), grid);
  // Far out, the screen reaches past the 16-bit map: the lines stop at its edge.
  if (x0 < -32768) x0 = RoundDown(-32768 + grid - 1, grid);
  // Adding grid - 1 before rounding down finds the first multiple that is not below -32768; for a
  // grid of 100 that is -32700.
  if (y0 < -32768) y0 = RoundDown(-32768 + grid - 1, grid);
  if (x1 > 32767) x1 = RoundDown(32767, grid);
  if (y1 > 32767) y1 = RoundDown(32767, grid);
  PickColour(192);
  // The counters are int because the step after the last line may pass 32767, where a 16-bit
  // counter would wrap and the loop would not end.
  for (int x = x0; x <= x1; x += grid) PlotLine((int16_t)x, Clamp16(y0), (int16_t)x, Clamp16(y1));
  for (int y = y0; y <= y1; y += grid) PlotLine(Clamp16(x0), (int16_t)y, Clamp16(x1), (int16_t)y);
}

// The colour a sector gives a linedef in Sectors mode: 178 tagged, 20 with a type, else 0 (no say).
int16_t SectorLineColour(int16_t sector) {
  // The tag is tested first, so a sector with both a tag and a type counts as tagged.
  if (LevelSectors[sector].lineDefTag > 0) return 178;
  if (LevelSectors[sector].type > 0) return 20;
  return 0;
}

// The colour of linedef n in Sectors mode, from the sectors on its two sides.
int16_t SectorsModeColour(const LineDef& ld) {
  int16_t s1 = SectorOfSideDef(ld.firstSideDef);
  // A line whose first side leads to no sector keeps the plain colour, whatever is on its second
  // side.
  if (s1 < 0) return 105;
  int16_t colour = SectorLineColour(s1);
  if (colour == 0) colour = 105;
  if (ld.secondSideDef >= 0 && ld.secondSideDef < SideDefCount) {
    int16_t s2 = SectorOfSideDef(ld.secondSideDef);
    if (s2 < 0) return 105;
    int16_t other = SectorLineColour(s2);
    // The second side overrides the first when it has a say: a tagged first sector (178) and a
    // second one with just a type (20) give 20.
    if (other != 0) colour = other;
  }
  return colour;
}

// A type with a tag gives 3, a type alone 1 and a tag alone 255. Lines with neither are told apart
// by the lowest flag bit, the same choice that Things mode makes for its lines.
int16_t LineDefsModeColour(const LineDef& ld) {
  if (ld.type > 0) return ld.sectorTag > 0 ? 3 : 1;
  if (ld.sectorTag > 0) return 255;
  return (ld.flags & 1) ? 90 : 102;
}

void PaintLineDefs(ObjectKind mode) {
  if (mode == ObjectKind::Sector)
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::SideDef, ObjectKind::Sector});
  else
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  // No colour is -1, so the first line drawn sets its colour. After that PickColour runs just when
  // the colour changes, which holds as long as nothing else in the loop picks one.
  int16_t current = -1;
  for (int16_t n = 0; n < LineDefCount; n++) {
    int16_t xs, ys, xe, ye;
    // A linedef naming a vertex that does not exist has no place on the map.
    if (!LineDefEnds(n, &xs, &ys, &xe, &ye)) continue;
    const LineDef& ld = LevelLineDefs[n];
    int16_t colour;
    switch (mode) {
      case ObjectKind::Thing: colour = (ld.flags & 1) ? 90 : 102; break;
      case ObjectKind::LineDef: colour = LineDefsModeColour(ld); break;
      case ObjectKind::Vertex: colour = 172; break;
      // This branch reads sidedefs and sectors, which were asked for above in Sector mode alone.
      default: colour = SectorsModeColour(ld); break;
    }
    if (colour != current) {
      PickColour(colour);
      current = colour;
    }
    // Vertex mode draws arrows, so the direction from start to end vertex can be seen.
    if (mode == ObjectKind::Vertex)
      PlotArrow(xs, ys, xe, ye);
    else
      PlotLine(xs, ys, xe, ye);
  }
}

void PaintVertexes() {
  RequireObjects({ObjectKind::Vertex});
  PickColour(90);
  for (int16_t n = 0; n < VertexCount; n++) {
    int x = LevelVertexes[n].x, y = LevelVertexes[n].y;
    PlotMapLine(x - 7, y - 7, x + 7, y + 7);
    PlotMapLine(x + 7, y - 7, x - 7, y + 7);
  }
}

// Things mode gives each thing the colour of its type and a cross and circle of its radius. The
// other modes use one colour and a fixed cross reaching 7 units each way, and need no type
// lookups.
void PaintThings(ObjectKind mode) {
  RequireObjects({ObjectKind::Thing});
  if (mode == ObjectKind::Thing) {
    for (int16_t n = 0; n < ThingCount; n++) {
      const Thing& t = LevelThings[n];
      int16_t r = ThingTypeRadius(t.type);
      PickColour(ThingTypeColour(t.type));
      PlotMapLine(t.x - r, t.y, t.x + r, t.y);
      PlotMapLine(t.x, t.y - r, t.x, t.y + r);
      PlotCircle(t.x, t.y, r);
    }
  } else {
    PickColour(7);
    for (int16_t n = 0; n < ThingCount; n++) {
      const Thing& t = LevelThings[n];
      PlotMapLine(t.x - 7, t.y, t.x + 7, t.y);
      PlotMapLine(t.x, t.y - 7, t.x, t.y + 7);
    }
  }
}

void PaintMenuBar() {
  PaintRaisedPanel(0, 0, ScreenRight, 16);
  PickColour(15);
  PaintText(20, 4, "File  Edit  Search  Modes  Misc  Objects  Check");
  // The underscores sit under the key letters, two pixels lower, so both strings must keep the
  // same columns. Misc is marked under its i, since Modes already has the M.
  PaintText(20, 6, "_     _     _       _       _    _        _    ");
  PaintText((int16_t)(ScreenRight - 45), 4, "Help");
  PaintText((int16_t)(ScreenRight - 45), 6, "_   ");
}

char InfoBarNote[120] = "";
// Whether the note is a message that takes the place of the level's name too.
bool NoteIsMessage = false;

void PaintInfoBar(ObjectKind mode, int16_t grid) {
  PaintRaisedPanel(0, (int16_t)(ScreenBottom - 11), ScreenRight, ScreenBottom);
  int16_t y = (int16_t)(ScreenBottom - 8);
  char level[9] = "";
  if (LevelEntry != nullptr) {
    memcpy(level, LevelEntry->entry.name, 8);
    level[8] = '\0';
  }
  PickColour(0);
  const char* modeName = EditModeName(mode);
  const int16_t scaleX = (int16_t)(ScreenRight - 176);
  if (ViewScale < 1)
    PaintText(scaleX, y, "Scale: 1/%d  Grid: %d", (int)(1.0f / ViewScale + 0.5f), grid);
  else
    PaintText(scaleX, y, "Scale: %d/1  Grid: %d", (int)ViewScale, grid);
  // After an undo or redo its text takes the place of the level's name and the free memory, and
  // so does a message that tells how a command went.
  const char* undone = UndoInfoText();
  if (!undone[0] && NoteIsMessage) undone = InfoBarNote;
  if (undone[0]) {
    PaintText(5, y, "%.*s", (scaleX - 5) / 8 - 1, undone);
    return;
  }
  // "*": changes not saved; "#": the nodes are to be rebuilt (also after a save that declined
  // it). Both together lose their space where the text would reach the free memory.
  int16_t x = (int16_t)(mode == ObjectKind::LineDef ? ScreenMidX - 10 : ScreenMidX - 50);
  const char* marks = LevelModified ? (GeometryModified ? " *#" : " *") : (GeometryModified ? " #" : "");
  char editing[80];
  if (DrawingMode)
    snprintf(editing, sizeof editing, "Drawing on %s%s", level, marks);
  else
    snprintf(editing, sizeof editing, "Editing %s on %s%s", modeName, level, marks);
  if (LevelModified && GeometryModified && 5 + 8 * (int)strlen(editing) > x - 8)
    snprintf(editing, sizeof editing, "Editing %s on %s*#", modeName, level);
  // A long note or figure moves left so that two blanks stay between it and the scale, but no
  // further than one blank after the level's name and its marks. A note too long for that takes
  // the place of the name, as a message does.
  int16_t after = (int16_t)(5 + 8 * (int)strlen(editing) + 8);
  if (InfoBarNote[0]) {
    int16_t fits = (int16_t)(scaleX - 16 - 8 * (int)strlen(InfoBarNote));
    if (fits < after) {
      PaintText(5, y, "%.*s", (scaleX - 5) / 8 - 1, InfoBarNote);
      return;
    }
    PaintText(5, y, "%s", editing);
    PaintText(x < fits ? x : fits, y, "%s", InfoBarNote);
    return;
  }
  PaintText(5, y, "%s", editing);
  uint32_t free = HeapFreeBytes();
  if (free < 20000)
    PickColour(12);
  else if (free < 50000)
    PickColour(192);
  char text[32];
  snprintf(text, sizeof text, "Free mem: %lu", (unsigned long)free);
  // A figure that would come closer than one blank to the scale even there is given in K.
  if (after + 8 * (int)strlen(text) > scaleX - 8)
    snprintf(text, sizeof text, "Free mem: %luK", (unsigned long)(free / 1024));
  int16_t fits = (int16_t)(scaleX - 16 - 8 * (int)strlen(text));
  if (x > fits) x = fits;
  if (x < after) x = after;
  PaintText(x, y, "%s", text);
}

}  // namespace

void PaintMapDrawing(ObjectKind mode, int16_t grid, bool gridShown) {
  WipeScreen();
  // A grid finer than 4 pixels would only paint the map grey: it is not drawn (the info bar still names it).
  if (gridShown && grid > 0 && grid * ViewScale >= 4.0f) PaintGrid(grid);
  PaintLineDefs(mode);
  if (mode == ObjectKind::Vertex) PaintVertexes();
  PaintThings(mode);
}

void SetInfoBarNote(const char* note) {
  snprintf(InfoBarNote, sizeof InfoBarNote, "%s", note ? note : "");
  NoteIsMessage = false;
}

void ShowInfoBarMessage(const char* message) {
  SetInfoBarNote(message);
  NoteIsMessage = true;
  RedrawMap = true;
}

bool InfoBarHasNote() { return InfoBarNote[0] != 0; }

void PaintMapView(ObjectKind mode, int16_t grid, bool gridShown) {
  // The marks drawn on the map stay off the menu bar and the info bar.
  SetMarkArea(17, infobar ? (int16_t)(ScreenBottom - 12) : ScreenBottom);
  PaintMapDrawing(mode, grid, gridShown);
  PaintMenuBar();
  if (infobar) PaintInfoBar(mode, grid);
}

// The keys bound to a command, for the help screen's first page.
static const char* HelpKeys(const char* command) {
  static char keys[64];
  BoundKeyText(command, keys, sizeof keys);
  return keys;
}

// The help screen's second page: every key of the map editor, as bound, in two columns.
static void ShowEveryKey() {
  PaintRaisedPanel(0, 0, ScreenRight, ScreenBottom);
  PickColour(11);
  PaintText(196, 12, "Quarvel - Every key of the map editor");
  PickColour(0);
  int shown = 0;
  for (int c = 0; c < KeyCommandCount; c++) {
    if (KeyCommands[c].place != KeyPlace::Map) continue;
    // As many of its keys as the column holds (the manual lists them all).
    char keys[64], fitting[16] = "";
    BoundKeyText(KeyCommands[c].name, keys, sizeof keys);
    for (char* key = strtok(keys, ","); key != nullptr; key = strtok(nullptr, ",")) {
      if (*key == ' ') key++;
      if (strlen(fitting) + (fitting[0] ? 2 : 0) + strlen(key) > 14) break;
      if (fitting[0]) strcat(fitting, ", ");
      strcat(fitting, key);
    }
    int16_t x = (int16_t)(shown < 42 ? 12 : 324), y = (int16_t)(32 + 10 * (shown % 42));
    PaintText(x, y, "%-14s %.24s", fitting, KeyCommands[c].help);
    shown++;
  }
  PickColour(14);
  PaintText(12, 458, "Press any key to return to the editor...");
  WaitForKey();
}

void ShowKeyHelp(ObjectKind mode, int16_t grid) {
  HidePointer();
  PaintRaisedPanel(137, 50, 501, 405);
  const char* modeName = EditModeName(mode);
  PickColour(11);
  PaintText(237, 70, "Quarvel");
  PaintText((int16_t)(269 - 4 * (int)strlen(modeName)), 82, "- %s Editor -", modeName);
  PickColour(0);
  PaintText(147, 110, "Use the mouse or the cursor keys to move");
  PaintText(-1, -1, "around.  The map scrolls when the pointer");
  PaintText(-1, -1, "reaches the edge of the screen.");
  PaintText(147, 150, "Other useful keys are:");
  char zoomKeys[32], zoomIn[16];
  snprintf(zoomIn, sizeof zoomIn, "%s", FirstBoundKey("zoom-in"));
  snprintf(zoomKeys, sizeof zoomKeys, "%s/%s", zoomIn, FirstBoundKey("zoom-out"));
  PaintText(147, 165, "%-5s - Quit, saving changes", HelpKeys("quit"));
  PaintText(-1, -1, "%-5s - Exit without saving changes", HelpKeys("leave"));
  PaintText(-1, -1, "%-5s - Switch to the next editing mode", HelpKeys("next-mode"));
  PaintText(-1, -1, "%-5s - Change the move/scroll speed", HelpKeys("speed"));
  PaintText(-1, -1, "%-5s - Change the map scale (current: %d)", zoomKeys, (int)(1.0f / ViewScale + 0.5f));
  PaintText(-1, -1, "%-5s - Change the grid scale (cur.: %d)", HelpKeys("grid"), grid);
  PaintText(-1, -1, "%-5s - Jump to the next object.", HelpKeys("next"));
  PaintText(-1, -1, "%-5s - Jump to the previous object.", HelpKeys("previous"));
  PaintText(-1, -1, "%-5s - Jump to a specific object (enter #)", HelpKeys("jump"));
  PaintText(-1, -1, "%-5s - Mark/unmark current object (select)", HelpKeys("mark"));
  if (mode == ObjectKind::Thing || mode == ObjectKind::Vertex)
    PaintText(-1, -1, "%-5s - Toggle drag mode", HelpKeys("drag"));
  else
    PaintText(-1, -1, "%-5s - Clear all marks and redraw map", HelpKeys("clear"));
  PaintText(-1, -1, "%-5s - Insert a new object", HelpKeys("insert"));
  PaintText(-1, -1, "%-5s - Delete the current object", HelpKeys("delete"));
  PaintText(-1, -1, "%-5s - Edit the current/selected object(s)", HelpKeys("edit"));
  PaintText(-1, -1, "%-5s - Draw lines and sectors", HelpKeys("draw"));
  PaintText(147, 315, "Mouse buttons:");
  if (swapbuttons) {
    PaintText(147, 330, "Left  - Edit the current/selected object(s)");
    PaintText(-1, -1, "Middle- Mark/unmark the current object.");
  } else {
    PaintText(147, 330, "Left  - Mark/unmark the current object");
    PaintText(-1, -1, "Middle- Edit the current/selected object(s)");
  }
  PaintText(-1, -1, "Right - Drag the current/selected object(s)");
  PaintText(147, 370, "Please read QUARV.TXT for more information");
  PickColour(14);
  PaintText(147, 380, "%s again lists every key.", FirstBoundKey("help"));
  PaintText(147, 390, "Press any key to return to the editor...");
  uint16_t key = WaitForKey(), flags = ReadShiftFlags();
  if (FindBoundCommand(KeyPlace::Map, &key, &flags) && key == KeyF1) ShowEveryKey();
  ShowPointer();
}
