// The 3D preview's loop: the view is drawn again after every key or mouse
// movement that changed where the viewer stands or looks. The viewer walks
// through walls (a preview, not the game) and keeps its eye at its height
// above the floor of the sector it stands in.
#include "editor/preview.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "base/tones.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "view3d/preview_render.h"
#include "level/level.h"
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

struct Viewer {
  double x, y, angle;
  double eyeHeight;  // above the floor
  int16_t sector;    // -1 outside every sector
  double floor, ceiling;
};

Viewer View;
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
  double z = View.floor + View.eyeHeight;
  if (View.sector >= 0 && View.ceiling - View.floor > 2 && z > View.ceiling - 1) z = View.ceiling - 1;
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
  char text[80];
  PreviewSectorText(View.sector, text, sizeof text);
  PickColour(0);
  PaintText(5, y, "3D Preview of %s", level);
  PaintText(165, y, "%s", text);
  PaintText((int16_t)(ScreenRight - 77), y, "Esc: map");
}

void Draw() {
  PreviewEye eye = {View.x, View.y, EyeZ(), View.angle};
  RenderPreview(eye);
  PaintImage(0, 0, (int16_t)(ScreenRight + 1), ViewHeight(), PreviewFrame());
  if (infobar) PaintPreviewInfoBar();
}

// Moves the viewer forward by ahead and to the right by aside.
void Move(double ahead, double aside) {
  double c = std::cos(View.angle), s = std::sin(View.angle);
  View.x += ahead * c + aside * s;
  View.y += ahead * s - aside * c;
  if (View.x < -32768) View.x = -32768;
  if (View.x > 32767) View.x = 32767;
  if (View.y < -32768) View.y = -32768;
  if (View.y > 32767) View.y = 32767;
  Settle();
}

void Turn(double by) {
  View.angle = std::remainder(View.angle + by, 2 * Pi);
}

// F1: the keys of the view in a box, until a key is pressed.
void ShowPreviewKeys() {
  static const char* const lines[] = {
      "Up, Down        - Walk forward and back",  "Left, Right     - Turn",
      "Alt+Left/Right  - Step sideways",          "PgUp, PgDn      - Move the eye up and down",
      "Shift           - Run, with any of these", "Mouse           - Moving it sideways turns",
      "Esc             - Back to the map"};
  int16_t x = (int16_t)(ScreenMidX - 180), y = (int16_t)(ScreenMidY - 70);
  PaintRaisedPanel(x, y, (int16_t)(x + 360), (int16_t)(y + 140));
  PickColour(11);
  PaintText((int16_t)(x + 136), (int16_t)(y + 10), "3D Preview");
  PickColour(0);
  PaintText((int16_t)(x + 10), (int16_t)(y + 30), "%s", lines[0]);
  for (int i = 1; i < 7; i++) PaintText(-1, -1, "%s", lines[i]);
  PickColour(14);
  PaintText((int16_t)(x + 10), (int16_t)(y + 120), "Press any key to return to the view...");
  WaitForKey();
}

// Handles a key of the view; false for Esc.
bool HandleKey(uint16_t key, uint16_t shift) {
  bool run = (shift & (ShiftLeft | ShiftRight)) != 0, alt = (shift & ShiftAlt) != 0;
  uint8_t scan = key >> 8;
  double step = run ? RunStep : WalkStep;
  if ((key & 0xFF) == 27) return false;
  if (key == KeyF1) {
    ShowPreviewKeys();
    return true;
  }
  if (key == KeyAltLeft || (alt && scan == 0x4B))
    Move(0, -step);
  else if (key == KeyAltRight || (alt && scan == 0x4D))
    Move(0, step);
  else if (scan == 0x48)
    Move(step, 0);
  else if (scan == 0x50)
    Move(-step, 0);
  else if (scan == 0x4B)
    Turn(run ? RunTurnStep : TurnStep);
  else if (scan == 0x4D)
    Turn(-(run ? RunTurnStep : TurnStep));
  else if (scan == 0x49 || scan == 0x51) {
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
  }
  return true;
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
  int16_t sx = ScreenXOf(x), sy = ScreenYOf(y);
  bool onMap = sx > 8 && sx < ScreenRight - 8 && sy > 17 && sy < ScreenBottom - 20 && MapXOf(sx) == x &&
               MapYOf(sy) == y;
  if (!onMap) {
    // Between two pixels the map point is found again from the screen centre.
    CentreViewOn(x, y);
  } else {
    CursorX = sx;
    CursorY = sy;
  }
  if (MousePresent) PlaceMouse(CursorX, CursorY);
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
  WalkRanShort = false;
  PlaceViewer();
  if (!OpenPreviewRenderer((int16_t)(ScreenRight + 1), ViewHeight(), EditorEpisode)) {
    TellPreviewRanShort();
    return;
  }
  if (MousePresent) {
    HideMouse();
    PlaceMouse(ScreenMidX, ScreenMidY);
  }
  Draw();
  bool ranShort = PreviewRanShort() || WalkRanShort;
  while (!ranShort) {
    bool changed = false;
    if (MousePresent) {
      int16_t x = ScreenMidX, y = ScreenMidY, buttons = 0;
      ReadMouse(&x, &y, &buttons);
      if (x != ScreenMidX) {
        Turn(-(x - ScreenMidX) * MouseTurn);
        changed = true;
      }
      if (x != ScreenMidX || y != ScreenMidY) PlaceMouse(ScreenMidX, ScreenMidY);
    }
    if (KeyIsWaiting()) {
      uint16_t key = WaitForKey();
      uint16_t shift = ReadShiftFlags();
      if (!HandleKey(key, shift)) break;
      changed = true;
    }
    if (changed) Draw();
    ranShort = PreviewRanShort() || WalkRanShort;
  }
  ClosePreviewRenderer();
  ReturnToMap();
  if (MousePresent) ShowMouse();
  if (ranShort) TellPreviewRanShort();
}
