// The editor's key dispatcher: the first row whose key and condition match
// runs; a key that matches nothing sounds the error tone.
#include "editor/editor_commands.h"
#include <cctype>
#include "editor/about_box.h"
#include "editor/clipboard_commands.h"
#include "editor/draw_mode.h"
#include "editor/editor.h"
#include "editor/find_change.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "editor/level_checks.h"
#include "editor/mapview.h"
#include "editor/misc_menus.h"
#include "screen/mouse.h"
#include "editor/panels.h"
#include "editor/preview.h"
#include "editor/print_map.h"
#include "editor/properties.h"
#include "editor/undo.h"
#include "level/level.h"
#include "objects/lookup.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "base/tones.h"

// Turns one key press into one editor action. RunEditorCommand tests one chain of conditions from
// top to bottom and the first that holds wins, so the order of the branches decides which of two
// overlapping tests gets a key. The commands share ActiveMode, CurrentObject, EditorSelection, the
// view's origin and scale, and the drag and box flags. A change to what the map shows sets
// RedrawMap, and the event loop repaints on its next pass. The wheel zoom, the Misc operations and
// the ready-made shapes are separate functions, so that callers other than the key chain can use
// them.
static bool ShiftHeld(uint16_t shift) { return (shift & (ShiftRight | ShiftLeft)) != 0; }

// Sets a new scale keeping the map point under the pointer where it is.
template <class F>
static void ZoomAboutPointer(F setScale) {
  // The pointer's pixel offset from the screen centre; y is reversed because screen rows grow
  // downward while map y grows upward.
  int16_t dx = (int16_t)(CursorX - ScreenMidX), dy = (int16_t)(ScreenMidY - CursorY);
  // The origin goes to the map point under the pointer at the old scale, then back by the same
  // pixels at the new one, so setScale must run between the two. With origin 0, the pointer 100
  // pixels right of centre and a scale going from 1 to 2, it moves to 100 and back by 50; map x
  // 100 is still under the pointer.
  ViewOriginX = (int16_t)(ViewOriginX + (int16_t)(dx / ViewScale));
  ViewOriginY = (int16_t)(ViewOriginY + (int16_t)(dy / ViewScale));
  setScale();
  ViewOriginX = (int16_t)(ViewOriginX - (int16_t)(dx / ViewScale));
  ViewOriginY = (int16_t)(ViewOriginY - (int16_t)(dy / ViewScale));
  RedrawMap = true;
}

bool ZoomInAboutPointer() {
  // False at the largest scale lets the event loop drop the wheel clicks that remain.
  if (ViewScale >= 4.0f) return false;
  ZoomAboutPointer(ZoomInStep);
  return true;
}

bool ZoomOutAboutPointer() {
  if (!(ViewScale > 0.05)) return false;
  ZoomAboutPointer(ZoomOutStep);
  return true;
}

// Moves the pointer through the mouse driver when there is a mouse.
static void MovePointerTo(int16_t x, int16_t y) {
  // With a mouse, the event loop copies the driver's position into CursorX and CursorY in each
  // pass, so setting just the variables would be undone by the next read.
  if (MousePresent)
    PlaceMouse(x, y);
  else {
    CursorX = x;
    CursorY = y;
  }
}

static void NextObject() {
  // Wraps round: with 9 as the highest number, 9 is followed by 0, and so is -1 (no current
  // object). A mode without objects gives -1.
  int16_t last = HighestObjectNumber(ActiveMode);
  if (last < 0)
    CurrentObject = -1;
  else if (CurrentObject >= last)
    CurrentObject = 0;
  else
    CurrentObject = (int16_t)(CurrentObject + 1);
  RedrawMap = true;
}

static void PreviousObject() {
  // The mirror of NextObject; -1, 0 and a number above the highest all lead to the highest.
  int16_t last = HighestObjectNumber(ActiveMode);
  if (last < 0)
    CurrentObject = -1;
  else if (CurrentObject <= 0 || CurrentObject > last)
    CurrentObject = last;
  else
    CurrentObject = (int16_t)(CurrentObject - 1);
  RedrawMap = true;
}

static void JumpCommand() {
  // A negative answer leaves the current object and the view as they were.
  int16_t n = AskObjectNumber(-1, -1, ActiveMode, CurrentObject);
  if (n >= 0) {
    CurrentObject = n;
    JumpToObject(ActiveMode, n);
  }
  RedrawMap = true;
}

// Edits the selection, or the object under the pointer alone when nothing is selected.
static void EditCommand() {
  // A temporary chain gives the property editor a list even for one object, without touching
  // EditorSelection. The dispatcher runs this command only with a current object, so -1 is not put
  // in the chain.
  SelectionChain single = nullptr;
  if (!EditorSelection) SelectObject(&single, CurrentObject);
  NameUndoStepFor("Edit", ActiveMode, EditorSelection, CurrentObject);
  EditObjectProperties(0, 30, ActiveMode, EditorSelection ? EditorSelection : single);
  ClearSelection(&single);
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
}

void MiscOperationsCommand(int16_t x, int16_t y) {
  if (EditorSelection) {
    OfferMiscOperations(x, y, ActiveMode, &EditorSelection);
  } else {
    SelectionChain single = nullptr;
    // F8 has no such check in the dispatcher, so the chain may stay empty here.
    if (CurrentObject >= 0) SelectObject(&single, CurrentObject);
    OfferMiscOperations(x, y, ActiveMode, &single);
    ClearSelection(&single);
  }
  // The operation may have changed which objects exist, so the old number is dropped; the event
  // loop looks again for the object under the pointer.
  CurrentObject = -1;
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
}

void PredefinedObjectCommand(int16_t x, int16_t y, bool fromMenuBar) {
  int16_t before = LineDefCount;
  if (fromMenuBar && CursorY < 20) MovePointerTo(ScreenMidX, ScreenMidY);
  InsertPredefinedObject(x, y, PointerMapX(), PointerMapY());
  // An inserted prefab has chosen the mode and the selection itself.
  if (TakePrefabInserted()) {
    RedrawMap = true;
    return;
  }
  // New linedefs are appended, so those from the old count up are the shape's: 40 before and 44
  // after selects 40 to 43 and makes 43 current.
  if (LineDefCount > before) {
    ClearSelection(&EditorSelection);
    ActiveMode = ObjectKind::LineDef;
    for (int16_t n = before; n < LineDefCount; n++) SelectObject(&EditorSelection, n);
    CurrentObject = (int16_t)(LineDefCount - 1);
    HighlightedObject = -1;
    DragMode = false;
    BoxSelecting = false;
  }
  RedrawMap = true;
}

char CommandCharacter(uint16_t key) {
  // The low byte holds the character, so 'q' and 'Q' give the same command. Control codes give 0,
  // which matches no letter test.
  uint8_t low = key & 0xFF;
  return (low >= 32 && low <= 126) ? (char)toupper(low) : 0;
}

void RunEditorCommand(uint16_t key, uint16_t shift, char ch) {
  // A cancelled menu gives 0, which is no command and sounds no error tone.
  if (key == 0) return;
  uint8_t scan = key >> 8, low = key & 0xFF;
  // A search's count stays in the info bar until the next command.
  if (InfoBarHasNote()) {
    SetInfoBarNote(nullptr);
    RedrawMap = true;
  }
  // Drawing mode is offered the key first; what it does not take goes on to the ordinary commands.
  if (DrawingMode && RunDrawingCommand(key, shift, ch)) return;
  if (ch == 'Q') {
    QuitCommand();
  } else if (low == 27) {
    EscapeCommand();
  } else if (scan == 0x3B) {
    ShowKeyHelp(ActiveMode, GridStep);
    RedrawMap = true;
  } else if (scan == 0x3C) {
    SaveCommand();
  } else if (scan == 0x3D) {
    SaveAsCommand();
  } else if (scan == 0x3E) {
    FindChangeCommand();
  } else if (key == KeyRepeatFind) {
    RepeatFindCommand();
  } else if (key == KeyPrint) {
    PrintMapCommand();
  } else if (key == KeyAbout) {
    ShowAboutBox();
    RedrawMap = true;
  } else if (scan == 0x3F) {
    OfferPreferences(-1, -1);
    RedrawMap = true;
  } else if (scan == 0x41) {
    TestInGameCommand();
  } else if (scan == 0x42) {
    MiscOperationsCommand(-1, -1);
  } else if (scan == 0x43) {
    PredefinedObjectCommand(-1, -1, false);
  } else if (scan == 0x44) {
    OfferLevelChecks(-1, -1);
    RedrawMap = true;
  } else if (ch == 'W' && !DragMode && !BoxSelecting) {
    // While dragging or stretching a box, W fails its condition and ends at the error tone.
    RunPreview();
    RedrawMap = true;
  } else if (ch == 'I') {
    infobar = !infobar;
    RedrawMap = true;
  } else if ((ch == '+' || ch == '=') && ViewScale < 4.0f) {
    ZoomAboutPointer(ZoomInStep);
  } else if ((ch == '-' || ch == '_') && ViewScale > 0.05) {
    ZoomAboutPointer(ZoomOutStep);
  } else if (ch >= '0' && ch <= '9') {
    // Digit n sets scale 1/n, so 4 gives 0.25, and 0 gives 0.1. This test precedes the arrow
    // tests, so scan 0x48 with the character '8' zooms instead of moving the pointer.
    ZoomAboutPointer([ch] { ViewScale = ch == '0' ? 0.1f : (float)(1.0L / (ch - '0')); });
  } else if (scan == 0x48 && CursorY - MoveStep >= 0) {
    // A step that would leave the screen is refused, not shortened: at y 15 with a step of 20, the
    // key falls through to the error tone.
    MovePointerTo(CursorX, (int16_t)(CursorY - MoveStep));
  } else if (scan == 0x50 && CursorY + MoveStep <= ScreenBottom) {
    MovePointerTo(CursorX, (int16_t)(CursorY + MoveStep));
  } else if (scan == 0x4B && CursorX - MoveStep >= 0) {
    MovePointerTo((int16_t)(CursorX - MoveStep), CursorY);
  } else if (scan == 0x4D && CursorX + MoveStep <= ScreenRight) {
    MovePointerTo((int16_t)(CursorX + MoveStep), CursorY);
  } else if (scan == 0x49 && ViewOriginY < LevelMaxY) {
    // Moves half a screen in map units: 240 pixels at scale 0.5 are 480 units. The limit is tested
    // before the move, so the origin may end beyond the level's edge.
    ViewOriginY = (int16_t)(ViewOriginY + (int16_t)(ScreenMidY / ViewScale));
    RedrawMap = true;
  } else if (scan == 0x51 && ViewOriginY > LevelMinY) {
    ViewOriginY = (int16_t)(ViewOriginY - (int16_t)(ScreenMidY / ViewScale));
    RedrawMap = true;
  } else if (scan == 0x47 && ViewOriginX > LevelMinX) {
    ViewOriginX = (int16_t)(ViewOriginX - (int16_t)(ScreenMidX / ViewScale));
    RedrawMap = true;
  } else if (scan == 0x4F && ViewOriginX < LevelMaxX) {
    ViewOriginX = (int16_t)(ViewOriginX + (int16_t)(ScreenMidX / ViewScale));
    RedrawMap = true;
  } else if (ch == ' ') {
    MoveStep = MoveStep == 1 ? 20 : 1;
  } else if (low == 9 || key == KeyShiftTab || ch == 'T' || ch == 'V' || ch == 'L' || ch == 'S') {
    ChangeMode(key, ch);
  } else if (ch == 'G') {
    ChangeGrid(shift);
  } else if (ch == 'H') {
    // A step of 0 also turns off snapping for inserted objects; plain H changes just whether the
    // grid is shown.
    if (ShiftHeld(shift))
      GridStep = 0;
    else
      GridVisible = !GridVisible;
    RedrawMap = true;
  } else if (ch == 'R') {
    RulerPointer = !RulerPointer;
  } else if (ch == 'D') {
    DragCommand();
  } else if (ch == 'N' || ch == '>') {
    NextObject();
  } else if (ch == 'P' || ch == '<') {
    PreviousObject();
  } else if (ch == 'J' || ch == '#') {
    JumpCommand();
  } else if (ch == 'M') {
    MarkCommand(shift);
  } else if (ch == 'C') {
    ClearSelection(&EditorSelection);
    DragMode = false;
    BoxSelecting = false;
    RedrawMap = true;
  } else if (ch == 'O' && CurrentObject >= 0) {
    CopyAndDragCommand();
  } else if (scan == 0x53 && CurrentObject >= 0) {
    DeleteCommand();
  } else if (scan == 0x52) {
    InsertCommand(shift);
  } else if (low == 13 && CurrentObject >= 0) {
    EditCommand();
  } else if (low == (KeyCopy & 0xFF)) {
    CopyCommand();
  } else if (low == (KeyCut & 0xFF)) {
    CutCommand();
  } else if (low == (KeyPaste & 0xFF)) {
    PasteCommand();
  } else if (ch == 'A') {
    EnterDrawingMode();
  } else if (low == 0x1A && !ShiftHeld(shift)) {
    UndoCommand();
  } else if (low == 0x19 || low == 0x1A) {
    // Ctrl+Z gets this far only with Shift, since the branch above takes it without.
    RedoCommand();
  } else {
    // Also reached by a known key whose extra condition failed, and by UnboundKey.
    ErrorTone();
  }
}
