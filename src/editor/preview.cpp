// The 3D preview's loop: the view is drawn again after every key or mouse
// movement that changed where the viewer stands or looks, or what lies under
// the pointer. The viewer flies through walls (a preview, not the game) and
// keeps its eye at its height above the floor of the sector it stands in;
// in walk mode it keeps the player's eye height, climbs steps of up to 24 and
// stops at the lines the player could not pass. The wall part, floor,
// ceiling or thing under the pointer (under the middle of the view without a
// mouse) is the target of the edit keys.
#include "editor/preview.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "base/tones.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/key_bindings.h"
#include "editor/preview_edit.h"
#include "editor/recovery_watch.h"
#include "editor/undo.h"
#include "view3d/preview_render.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "platform/keyboard.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "wad/wadfile.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double StartEyeHeight = 41;       // the game's eye height above the floor
constexpr double WalkStep = 16, RunStep = 64;
constexpr double TurnStep = 2 * Pi / 64, RunTurnStep = 2 * Pi / 16;
constexpr double EyeStep = 8, RunEyeStep = 32;
constexpr double MouseTurn = 2 * Pi / 1024;  // per pixel the mouse moves sideways
constexpr uint16_t KeyAltLeft = 0x9B00, KeyAltRight = 0x9D00;
constexpr int16_t InfoBarHeight = 12;
constexpr double StepHeight = 24, PlayerHeight = 56;  // the steps a player climbs, the room it needs
constexpr int16_t MouseRight = 2;

struct Viewer {
  double x, y, angle;
  double eyeHeight;  // above the floor
  int16_t sector;    // -1 outside every sector
  double floor, ceiling;
};

Viewer View;
bool WalkMode = false;           // kept from one opening of the view to the next
ViewTarget Target = {TargetPart::None, -1, -1, -1, -1, -1};
int16_t PointerX, PointerY;      // the pointer in the view
int16_t OpenedAtX, OpenedAtY;  // the pointer's screen position and map point when the view opened
int16_t OpenedMapX, OpenedMapY;

int16_t Clamp16(double v) {
  if (v < -32768) return -32768;
  if (v > 32767) return 32767;
  return (int16_t)std::lround(v);
}

// The level arrays the view's walk needs could not come back beside the view's tables.
bool WalkRanShort = false;

// Finds the sector under the viewer; outside every sector the last floor is kept.
void Settle() {
  int16_t x = Clamp16(View.x), y = Clamp16(View.y);
  // The search finds them in memory, or the view has run short and stays where it is.
  if (!TryRequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector})) {
    WalkRanShort = true;
    return;
  }
  View.sector = FindObjectInBox(ObjectKind::Sector, x, y, x, y);
  if (View.sector >= 0) {
    RequireObjects({ObjectKind::Sector});
    View.floor = LevelSectors[View.sector].floorHeight;
    View.ceiling = LevelSectors[View.sector].ceilingHeight;
  }
}

// The eye's height: its height above the floor, kept under the ceiling of an open sector.
double EyeZ() {
  double z = View.floor + (WalkMode ? StartEyeHeight : View.eyeHeight);
  // Under the ceiling even where it is at or below the floor, as the game keeps it.
  if (View.sector >= 0 && z > View.ceiling - 1) z = View.ceiling - 1;
  return z;
}

// Where the view opens: under the pointer, or at the player 1 start.
void PlaceViewer() {
  OpenedAtX = CursorX;
  OpenedAtY = CursorY;
  OpenedMapX = PointerMapX();
  OpenedMapY = PointerMapY();
  View.x = PointerMapX();
  View.y = PointerMapY();
  View.angle = Pi / 2;
  View.eyeHeight = StartEyeHeight;
  View.floor = View.ceiling = 0;
  Settle();
  if (View.sector >= 0) return;
  RequireObjects({ObjectKind::Thing});
  for (int16_t i = 0; i < ThingCount; i++) {
    if (LevelThings[i].type != 1) continue;
    View.x = LevelThings[i].x;
    View.y = LevelThings[i].y;
    View.angle = LevelThings[i].angle * Pi / 180;
    break;
  }
  Settle();
}

int16_t ViewHeight() { return (int16_t)(infobar ? ScreenBottom + 1 - InfoBarHeight : ScreenBottom + 1); }

void PaintPreviewInfoBar() {
  PaintRaisedPanel(0, (int16_t)(ScreenBottom - 11), ScreenRight, ScreenBottom);
  int16_t y = (int16_t)(ScreenBottom - 8);
  char level[9] = "";
  if (LevelEntry != nullptr) EntryNameText(LevelEntry->entry.name, level);
  char text[96];
  PickColour(0);
  PreviewTargetText(Target, text, sizeof text);
  int16_t end;  // where the text on the left ends
  if (text[0] != 0) {
    PaintText(5, y, "%s", text);
    end = (int16_t)(5 + 8 * (int)strlen(text));
  } else {
    PreviewSectorText(View.sector, text, sizeof text);
    PaintText(5, y, "3D Preview of %s", level);
    PaintText(165, y, "%s", text);
    end = (int16_t)(165 + 8 * (int)strlen(text));
  }
  // The mode and the way out on the right, the mode alone (or nothing) where a long text
  // would run into them.
  for (const char* right : {WalkMode ? "Walk  Esc: map" : "Esc: map", WalkMode ? "Walk" : ""}) {
    int16_t x = (int16_t)(ScreenRight - 5 - 8 * (int)strlen(right));
    if (right[0] == 0 || x < end + 16) continue;
    PaintText(x, y, "%s", right);
    break;
  }
}

bool SameTarget(const ViewTarget& a, const ViewTarget& b) { return memcmp(&a, &b, sizeof a) == 0; }

// Draws the view (again: the frame anew, else the frame drawn last); the target under the
// pointer is highlighted, its tint moved to it when it changed.
void Draw(bool again) {
  if (again) {
    PreviewEye eye = {View.x, View.y, EyeZ(), View.angle};
    RenderPreview(eye);
  }
  ViewTarget now = PreviewTargetAt(PointerX, PointerY);
  if (!again || !SameTarget(now, Target)) {
    // Only the tint moves: the frame is not drawn again.
    Target = now;
    SetPreviewHighlight(Target);
    RetintPreviewFrame();
  }
  PaintImage(0, 0, (int16_t)(ScreenRight + 1), ViewHeight(), PreviewFrame());
  if (infobar) PaintPreviewInfoBar();
}

// Whether the player could walk from (x0, y0) to (x1, y1): no one-sided or impassable line is
// crossed, nor one to a floor more than a step higher or an opening lower than the player.
bool WalkAllowed(double x0, double y0, double x1, double y1) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  double floor = View.floor;
  for (int16_t i = 0; i < LineDefCount; i++) {
    const LineDef& l = LevelLineDefs[i];
    if (l.startVertex < 0 || l.startVertex >= VertexCount || l.endVertex < 0 || l.endVertex >= VertexCount) continue;
    double ax = LevelVertexes[l.startVertex].x, ay = LevelVertexes[l.startVertex].y;
    double bx = LevelVertexes[l.endVertex].x, by = LevelVertexes[l.endVertex].y;
    double from = (bx - ax) * (y0 - ay) - (by - ay) * (x0 - ax), to = (bx - ax) * (y1 - ay) - (by - ay) * (x1 - ax);
    double p = (x1 - x0) * (ay - y0) - (y1 - y0) * (ax - x0), q = (x1 - x0) * (by - y0) - (y1 - y0) * (bx - x0);
    if ((from < 0) == (to < 0) || (p < 0) == (q < 0)) continue;  // not crossed
    if ((l.flags & 1) != 0) return false;
    int16_t farSide = to < 0 ? l.firstSideDef : l.secondSideDef, nearSide = to < 0 ? l.secondSideDef : l.firstSideDef;
    if (farSide < 0 || farSide >= SideDefCount || nearSide < 0 || nearSide >= SideDefCount) return false;
    int16_t farSector = LevelSideDefs[farSide].sector, nearSector = LevelSideDefs[nearSide].sector;
    if (farSector < 0 || farSector >= SectorCount || nearSector < 0 || nearSector >= SectorCount) return false;
    const Sector& a = LevelSectors[nearSector];
    const Sector& b = LevelSectors[farSector];
    if (b.floorHeight - floor > StepHeight) return false;
    double top = a.ceilingHeight < b.ceilingHeight ? a.ceilingHeight : b.ceilingHeight;
    double bottom = a.floorHeight > b.floorHeight ? a.floorHeight : b.floorHeight;
    if (top - bottom < PlayerHeight) return false;
  }
  return true;
}

// The range of map x (or y) the view of the map can be centred on so that every point of the
// level still lies within 16-bit differences of it.
double CentreLimit(double v, int16_t levelMin, int16_t levelMax) {
  double low = (double)levelMax - 32767, high = (double)levelMin + 32767;
  if (low < -32768) low = -32768;
  if (high > 32767) high = 32767;
  if (low > high) return v;
  return v < low ? low : v > high ? high : v;
}

// Moves the viewer forward by ahead and to the right by aside.
void Move(double ahead, double aside) {
  double c = std::cos(View.angle), s = std::sin(View.angle);
  double x = View.x + ahead * c + aside * s, y = View.y + ahead * s - aside * c;
  // The viewer stays where the map can be centred on it.
  x = CentreLimit(x, LevelMinX, LevelMaxX);
  y = CentreLimit(y, LevelMinY, LevelMaxY);
  if (WalkMode && !WalkAllowed(View.x, View.y, x, y)) {
    ErrorTone();
    return;
  }
  View.x = x;
  View.y = y;
  Settle();
}

void Turn(double by) {
  View.angle = std::remainder(View.angle + by, 2 * Pi);
}

// F1: the keys of the view, as bound, in a box until a key is pressed.
void ShowPreviewKeys() {
  static const char* const mouse[] = {"Shift                - Run, with the moves",
                                      "Right button         - Held: the mouse turns",
                                      "Wheel                - Raise, lower (Shift: 1)"};
  int count = 3;
  for (int c = 0; c < KeyCommandCount; c++)
    if (KeyCommands[c].place == KeyPlace::View3D) count++;
  int16_t height = (int16_t)(60 + 10 * count);
  int16_t x = (int16_t)(ScreenMidX - 200), y = (int16_t)(ScreenMidY - height / 2);
  PaintRaisedPanel(x, y, (int16_t)(x + 400), (int16_t)(y + height));
  PickColour(11);
  PaintText((int16_t)(x + 156), (int16_t)(y + 10), "3D Preview");
  PickColour(0);
  int16_t lineY = (int16_t)(y + 30);
  for (int c = 0; c < KeyCommandCount; c++) {
    if (KeyCommands[c].place != KeyPlace::View3D) continue;
    char keys[64];
    BoundKeyText(KeyCommands[c].name, keys, sizeof keys);
    PaintText((int16_t)(x + 10), lineY, "%-20s - %s", keys, KeyCommands[c].help);
    lineY = (int16_t)(lineY + 10);
  }
  for (const char* line : mouse) {
    PaintText((int16_t)(x + 10), lineY, "%s", line);
    lineY = (int16_t)(lineY + 10);
  }
  PickColour(14);
  PaintText((int16_t)(x + 10), (int16_t)(y + height - 20), "Press any key to return to the view...");
  WaitForKey();
}

// What a key of the view did.
enum class KeyResult { Leave, Moved, Edited, Reopen, Nothing };

// Handles a key of the view.
KeyResult HandleKey(uint16_t key, uint16_t shift) {
  bool run = (shift & (ShiftLeft | ShiftRight)) != 0, alt = (shift & ShiftAlt) != 0,
       ctrl = (shift & ShiftCtrl) != 0;
  uint8_t scan = key >> 8, low = key & 0xFF;
  char ch = (low >= 32 && low <= 126) ? (char)toupper(low) : 0;
  double step = run ? RunStep : WalkStep;
  if (low == 27) return KeyResult::Leave;
  if (key == KeyF1) {
    ShowPreviewKeys();
    return KeyResult::Moved;
  }
  if (key == KeyF7) {
    TestInGameFromPoint(Clamp16(View.x), Clamp16(View.y), (int16_t)std::lround(View.angle * 180 / Pi));
    return KeyResult::Reopen;
  }
  if (low == 0x1A && !run) {
    UndoCommand();
    return KeyResult::Edited;
  }
  if (low == 0x19 || low == 0x1A) {
    RedoCommand();
    return KeyResult::Edited;
  }
  switch (RunPreviewEdit(key, shift, Target)) {
    case PreviewEditResult::Changed: return KeyResult::Edited;
    case PreviewEditResult::Unchanged: return KeyResult::Moved;  // drawn again: a dialog may have covered it
    case PreviewEditResult::NotAnEdit: break;
  }
  if (ch == 'T') {
    SetPreviewThingsShown(!PreviewThingsShown());
  } else if (ch == 'F') {
    SetPreviewFullBright(!PreviewFullBright());
  } else if (ch == 'G') {
    WalkMode = !WalkMode;
    if (WalkMode) View.eyeHeight = StartEyeHeight;
  } else if (key == KeyAltLeft || (alt && scan == 0x4B)) {
    Move(0, -step);
  } else if (key == KeyAltRight || (alt && scan == 0x4D)) {
    Move(0, step);
  } else if (ctrl) {
    ErrorTone();
    return KeyResult::Nothing;
  } else if (scan == 0x48) {
    Move(step, 0);
  } else if (scan == 0x50) {
    Move(-step, 0);
  } else if (scan == 0x4B) {
    Turn(run ? RunTurnStep : TurnStep);
  } else if (scan == 0x4D) {
    Turn(-(run ? RunTurnStep : TurnStep));
  } else if ((scan == 0x49 || scan == 0x51) && !WalkMode) {
    double to = View.eyeHeight + (scan == 0x49 ? 1 : -1) * (run ? RunEyeStep : EyeStep);
    // The eye starts from where it is seen, under a low ceiling.
    if (EyeZ() - View.floor < View.eyeHeight) View.eyeHeight = EyeZ() - View.floor;
    if (View.sector >= 0 && View.ceiling - View.floor > 2 && View.floor + to > View.ceiling - 1)
      to = View.ceiling - 1 - View.floor;
    if (to < 1) to = 1;
    if (to == View.eyeHeight) ErrorTone();
    View.eyeHeight = to;
  } else {
    ErrorTone();
    return KeyResult::Nothing;
  }
  return KeyResult::Moved;
}

// Back to the map: the pointer at the viewer's map point, or the view centred on it when that
// point is not on the map part of the screen.
void ReturnToMap() {
  int16_t x = Clamp16(View.x), y = Clamp16(View.y);
  if (x == OpenedMapX && y == OpenedMapY) {
    // Back at the point it opened at: the pointer exactly where it was.
    CursorX = OpenedAtX;
    CursorY = OpenedAtY;
    if (MousePresent) PlaceMouse(CursorX, CursorY);
    return;
  }
  // On the map part of the screen the pointer goes to the point's pixel (the map point as near
  // as the scale shows it) and the map stays; elsewhere the map is centred on the point.
  int16_t sx = ScreenXOf(x), sy = ScreenYOf(y);
  bool onMap = sx > 8 && sx < ScreenRight - 8 && sy > 17 && sy < ScreenBottom - 20;
  if (!onMap) {
    CentreViewOn(x, y);
  } else {
    CursorX = sx;
    CursorY = sy;
  }
  if (MousePresent) PlaceMouse(CursorX, CursorY);
}

// The level changed under the view (an edit, an undo): the view reads it again, and the
// recovery copy is due.
void AfterEdit() {
  KeepRecoveryCopy(true);
  ReloadPreviewLevel();
  Settle();
}

}  // namespace

void PreviewSectorText(int16_t sector, char* text, int size) {
  if (sector < 0) {
    snprintf(text, (size_t)size, "Outside every sector");
    return;
  }
  if (!TryRequireObjects({ObjectKind::Sector})) {
    // The sectors could not come back beside the view: the walk ends with the next step.
    WalkRanShort = true;
    snprintf(text, (size_t)size, "Sector #%d", sector);
    return;
  }
  const Sector& s = LevelSectors[sector];
  snprintf(text, (size_t)size, "Sector #%d  Floor: %d  Ceiling: %d", sector, s.floorHeight, s.ceilingHeight);
}

// Memory for the view could not be found: the user is told, and the map comes back.
static void TellPreviewRanShort() {
  ShowNotice(-1, -1, "Not enough memory for the 3D preview:", "it cannot be shown; your changes are kept");
}

void RunPreview() {
  if (GraphicsState >= 0) {
    ShowNotice(-1, -1, "The 3D preview needs a 256-colour screen:", "it is not available in 16 colours.");
    return;
  }
  // The view reads and edits the level everywhere: its arrays stay in memory while it is open,
  // and the view's own tables and pictures give way when memory is short.
  if (!TryRequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                          ObjectKind::Sector})) {
    TellPreviewRanShort();
    return;
  }
  PinArrays({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  WalkRanShort = false;
  PlaceViewer();
  // The sky goes by the episode, or by the map number where levels are numbered MAPxx.
  if (!OpenPreviewRenderer((int16_t)(ScreenRight + 1), ViewHeight(), LevelsNamedByMap() ? EditorMission : EditorEpisode)) {
    PinArrays({});
    TellPreviewRanShort();
    return;
  }
  PointerX = ScreenMidX;
  PointerY = ScreenMidY;
  Target = {TargetPart::None, -1, -1, -1, -1, -1};
  if (MousePresent) PlaceMouse(PointerX, PointerY);
  Draw(true);
  bool ranShort = PreviewRanShort() || WalkRanShort;
  while (!ranShort) {
    bool changed = false, retint = false;
    if (MousePresent) {
      int16_t x = PointerX, y = PointerY, buttons = 0;
      ReadMouse(&x, &y, &buttons);
      if ((buttons & MouseRight) != 0) {
        // With the right button held the mouse turns the view; the pointer stays.
        if (x != PointerX) {
          Turn(-(x - PointerX) * MouseTurn);
          changed = true;
        }
        if (x != PointerX || y != PointerY) PlaceMouse(PointerX, PointerY);
      } else if (x != PointerX || y != PointerY) {
        PointerX = x;
        PointerY = y;
        // Only the target can change: it is looked for in the frame drawn, and a key that
        // comes before the next frame acts on it.
        ViewTarget now = PreviewTargetAt(PointerX, PointerY);
        if (!SameTarget(now, Target)) {
          Target = now;
          SetPreviewHighlight(Target);
          retint = true;
        }
      }
    }
    int16_t clicks = MousePresent ? ReadMouseWheel() : (int16_t)0;
    if (clicks != 0) {
      if (TurnPreviewWheel(clicks, ReadShiftFlags(), Target) == PreviewEditResult::Changed) AfterEdit();
      changed = true;
    }
    if (KeyIsWaiting()) {
      uint16_t key = WaitForKey();
      uint16_t shift = ReadShiftFlags();
      if (MousePresent) HideMouse();
      // The key runs the command bound to it.
      KeyResult r = KeyResult::Nothing;
      if (FindBoundCommand(KeyPlace::View3D, &key, &shift))
        r = HandleKey(key, shift);
      else
        ErrorTone();
      if (MousePresent) ShowMouse();
      if (r == KeyResult::Leave) break;
      if (r == KeyResult::Edited) AfterEdit();
      if (r == KeyResult::Reopen) {
        // The level was saved and its file merged into the directory: the view reads it anew.
        if (!OpenPreviewRenderer((int16_t)(ScreenRight + 1), ViewHeight(),
                                 LevelsNamedByMap() ? EditorMission : EditorEpisode)) {
          ranShort = true;
          break;
        }
        SetPreviewHighlight(Target);
        Settle();
      }
      changed = changed || r != KeyResult::Nothing;
    }
    if (changed || retint) {
      if (MousePresent) HideMouse();
      Draw(changed);
      if (MousePresent) ShowMouse();
    }
    ranShort = PreviewRanShort() || WalkRanShort;
    // A copy that fell due less than a second after the last one is written when its time comes.
    KeepRecoveryCopy(false);
  }
  ClosePreviewRenderer();
  PinArrays({});
  ReturnToMap();
  if (ranShort) TellPreviewRanShort();
}
