// The editor's event loop: every pass polls the mouse and the keyboard, finds
// the object under the pointer, redraws what changed, hands at most one key
// to the commands and scrolls the map when the pointer is at an edge.
#include <cstdlib>
#include "editor/draw_mode.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/key_bindings.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "editor/mapview.h"
#include "screen/mouse.h"
#include "editor/panels.h"
#include "editor/window_title.h"
#include "editor/recovery_watch.h"
#include "editor/undo.h"
#include "level/level.h"
#include "objects/highlight.h"
#include "objects/lookup.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "base/tones.h"

void CentreViewOn(int16_t x, int16_t y) {
  ViewOriginX = x;
  ViewOriginY = y;
  CursorX = ScreenMidX;
  CursorY = ScreenMidY;
}

// The key a change of the mouse buttons stands for (bit 0 left, bit 1 right, bit 2 middle); 0 none.
static uint16_t ButtonKey(int16_t buttons) {
  // Drawing, the left button places a point and the right one ends the lines.
  if (DrawingMode) return buttons == 1 ? uint16_t('M') : buttons == 2 ? KeyEnter : 0;
  if (buttons == 1) return swapbuttons ? KeyEnter : uint16_t('M');
  if (buttons == 2) return DragMode ? 0 : uint16_t('D');
  if (buttons == 4 || buttons == 3) return swapbuttons ? uint16_t('M') : KeyEnter;
  if (BoxSelecting) return 'M';
  if (DragMode) return 'D';
  return 0;
}

static bool ShiftHeld(uint16_t shift) { return (shift & (ShiftRight | ShiftLeft)) != 0; }

// Moving the map by hand: with the middle button or the space bar held, the map follows the
// pointer. A press of the middle button that does not move is still a click.
static bool Panning = false, PanMoved = false;
static int16_t PanStartX = 0, PanStartY = 0, PanOriginX = 0, PanOriginY = 0, PanMoveStep = 20;

// Follows the pointer while the map is held; true when the middle button was let go without
// moving the map (a click).
static bool PanStep(int16_t buttons, int16_t previousButtons) {
  bool space = KeyboardSpaceHeld();
  bool holding = buttons == 4 || (space && buttons == 0);
  if (holding && !Panning) {
    Panning = true;
    PanMoved = false;
    PanStartX = CursorX;
    PanStartY = CursorY;
    PanOriginX = ViewOriginX;
    PanOriginY = ViewOriginY;
    PanMoveStep = MoveStep;
  }
  if (!Panning) return false;
  if (!holding) {
    Panning = false;
    return !PanMoved && previousButtons == 4 && buttons == 0;
  }
  if (!PanMoved && (abs(CursorX - PanStartX) > 2 || abs(CursorY - PanStartY) > 2)) {
    PanMoved = true;
    // The space bar that holds the map has not changed the move speed.
    if (space) MoveStep = PanMoveStep;
  }
  if (!PanMoved) return false;
  int16_t x = (int16_t)(PanOriginX - (int16_t)((CursorX - PanStartX) / ViewScale));
  int16_t y = (int16_t)(PanOriginY + (int16_t)((CursorY - PanStartY) / ViewScale));
  if (x != ViewOriginX || y != ViewOriginY) {
    ViewOriginX = x;
    ViewOriginY = y;
    RedrawMap = true;
  }
  return false;
}

// Scrolls the map while the pointer is at an edge of the screen (not with Scroll Lock).
static void ScrollAtEdges() {
  if (ReadShiftFlags() & ShiftScrollLock) return;
  int16_t oldX = CursorX, oldY = CursorY;
  int16_t top = MousePresent ? 2 : 20, edge = MousePresent ? 8 : 20;
  int16_t distance = (int16_t)(MoveStep * 2.0 / ViewScale);
  if (CursorY <= top) {
    if (!MousePresent) CursorY = (int16_t)(CursorY + MoveStep);
    if (ViewOriginY < LevelMaxY) {
      ViewOriginY = (int16_t)(ViewOriginY + distance);
      RedrawMap = true;
    }
  }
  if (CursorY >= ScreenBottom - edge) {
    if (!MousePresent) CursorY = (int16_t)(CursorY - MoveStep);
    if (ViewOriginY > LevelMinY) {
      ViewOriginY = (int16_t)(ViewOriginY - distance);
      RedrawMap = true;
    }
  }
  if (CursorX <= edge) {
    if (!MousePresent) CursorX = (int16_t)(CursorX + MoveStep);
    if (ViewOriginX > LevelMinX) {
      ViewOriginX = (int16_t)(ViewOriginX - distance);
      RedrawMap = true;
    }
  }
  if (CursorX >= ScreenRight - edge) {
    if (!MousePresent) CursorX = (int16_t)(CursorX - MoveStep);
    if (ViewOriginX < LevelMaxX) {
      ViewOriginX = (int16_t)(ViewOriginX + distance);
      RedrawMap = true;
    }
  }
  // The pushed-back pointer's mark moves with it (the map may not have scrolled).
  if (CursorX != oldX || CursorY != oldY) {
    int16_t newX = CursorX, newY = CursorY;
    CursorX = oldX;
    CursorY = oldY;
    TogglePointerMark();
    CursorX = newX;
    CursorY = newY;
    TogglePointerMark();
  }
}

void ResetEditorState(int16_t episode, int16_t mission) {
  SetInfoBarNote(nullptr);
  EditorEpisode = episode;
  EditorMission = mission;
  ActiveMode = ObjectKind::Thing;
  CurrentObject = -1;
  HighlightedObject = -1;
  ClearSelection(&EditorSelection);
  DragMode = false;
  BoxSelecting = false;
  LeaveDrawingMode();
  Panning = false;
  GridStep = 0;
  GridVisible = true;
  RulerPointer = false;
  RedrawMap = true;
  LeavingEditor = false;
  LevelModified = StartModified;
  GeometryModified = StartGeometryModified;
  StartModified = StartGeometryModified = false;
  if (zoom < 1) zoom = 1;
  if (zoom > 20) zoom = 20;
  ViewScale = (float)(1.0L / zoom);
  CentreViewOn((int16_t)((int16_t)(LevelMinX + LevelMaxX) / 2), (int16_t)((int16_t)(LevelMinY + LevelMaxY) / 2));
}

void RunEditor(int16_t episode, int16_t mission) {
  ResetEditorState(episode, mission);
  StartUndoHistory();
  bool keyPending = false;
  int16_t shownX = 0, shownY = 0;
  int16_t previousButtons = 0;
  if (MousePresent) {
    ConfineMouseToScreen();
    PlaceMouse(CursorX, CursorY);
    ShowMouse();
  } else {
    fakecursor = 1;
  }

  while (!LeavingEditor) {
    int32_t key = 0;
    uint16_t shift = 0;
    ShowEditorTitle();
    if (MousePresent) {
      // The mark moves only when the pointer did, so that it stays on the screen while the mouse is read.
      int16_t buttons = 0, x = CursorX, y = CursorY;
      ReadMouse(&x, &y, &buttons);
      if (x != CursorX || y != CursorY) {
        TogglePointerMark();
        CursorX = x;
        CursorY = y;
        TogglePointerMark();
      }
      // A press of the left button on the menu bar opens the menu under the pointer; holding it
      // there is one click.
      // The wheel zooms about the pointer, a step a click.
      for (int16_t clicks = ReadMouseWheel(); clicks != 0; clicks = (int16_t)(clicks > 0 ? clicks - 1 : clicks + 1))
        if (!(clicks > 0 ? ZoomInAboutPointer() : ZoomOutAboutPointer())) break;
      bool middleClick = PanStep(buttons, previousButtons);
      if (buttons == 1 && CursorY < 17) {
        if (previousButtons != buttons) {
          shift = ShiftAlt;
          key = MenuBarKeyAt(CursorX);
          if (key == 0) ErrorTone();
        }
      } else if (middleClick) {
        key = ButtonKey(4);
        shift = ReadShiftFlags();
      } else if (buttons != previousButtons && buttons != 4) {
        key = ButtonKey(buttons);
        shift = ReadShiftFlags();
      }
      previousButtons = buttons;
    }

    if (DragMode) {
      DragStep();
    } else if (BoxSelecting) {
      BoxStep();
    } else if (DrawingMode) {
      DrawingStep();
    } else if (!keyPending) {
      HighlightedObject = CurrentObject;
      if (!ShiftHeld(ReadShiftFlags())) {
        int16_t found = FindObjectInBox(ActiveMode, PointerMapX(-4), PointerMapY(4), PointerMapX(4), PointerMapY(-4));
        if (found >= 0) CurrentObject = found;
      }
    }

    if (RedrawMap) {
      HideEditorPointer();
      PaintMapView(ActiveMode, GridStep, GridVisible);
      MarkSelection(ActiveMode, EditorSelection);
      if (DrawingMode) PaintDrawing();
      ShowEditorPointer();
    }

    if (RedrawMap || CurrentObject != HighlightedObject || keyPending) {
      keyPending = false;
      HideEditorPointer();
      if (!RedrawMap && HighlightedObject >= 0) MarkObject(ActiveMode, HighlightedObject, 156);
      if (CurrentObject != HighlightedObject) {
        SoundTone(50, 10);
        HighlightedObject = CurrentObject;
      }
      if (CurrentObject >= 0) MarkObject(ActiveMode, CurrentObject, 156);
      if (KeyIsWaiting())
        keyPending = true;
      else if (DrawingMode)
        PaintDrawingPanel();
      else
        PaintObjectPanel(ActiveMode, CurrentObject);
      ShowEditorPointer();
    }

    if (RedrawMap) TogglePointerMark();

    if (RedrawMap || CursorX != shownX || CursorY != shownY) {
      HideEditorPointer();
      PickColour(7);
      PaintFilledBox((int16_t)(ScreenRight - 170), 4, (int16_t)(ScreenRight - 50), 12);
      PickColour(122);
      PaintText((int16_t)(ScreenRight - 170), 4, "%d, %d", PointerMapX(), PointerMapY());
      ShowEditorPointer();
      shownX = CursorX;
      shownY = CursorY;
    }

    RedrawMap = false;

    bool commandRan = key != 0 || KeyIsWaiting();
    if (commandRan) {
      if (key == 0) {
        // A key typed runs the command bound to it (the mouse and the menus give the commands' own keys).
        uint16_t code = WaitForKey(), flags = ReadShiftFlags();
        if (!FindBoundCommand(DrawingMode ? KeyPlace::Drawing : KeyPlace::Map, &code, &flags)) code = UnboundKey;
        key = code;
        shift = flags;
      }
      // "Undone: ..." stays in the info bar until the next key.
      if (ForgetUndoInfoText()) RedrawMap = true;
      if (shift & ShiftAlt) {
        key = OpenMenuOfAltKey((uint16_t)key);
        RedrawMap = true;
      }
      if (key == NotImplementedKey) {
        ShowNotReady();
        RedrawMap = true;
        key = 0;
      }
      uint16_t code = (uint16_t)key;
      TogglePointerMark();
      RunEditorCommand(code, shift, CommandCharacter(code));
      TogglePointerMark();
      // What the command changed is one step; a drag is one when it is released.
      if (!DragMode && !LeavingEditor) EndUndoStep();
    }
    // A step done (as the undo history counts them: a drag ends when released), the recovery
    // copy follows it, at most once a second.
    KeepRecoveryCopy(commandRan && !DragMode);
    if (LeavingEditor) break;

    ScrollAtEdges();
  }
  ClearSelection(&EditorSelection);
  SetMarkArea(0, 32767);
  EndUndoHistory();
  if (MousePresent) HideMouse();
}
