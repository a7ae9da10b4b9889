// The editor's state and the small helpers its parts share.
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "base/options.h"

// Defines the globals through which the editor's commands share the mode, the selection and the
// pointer's state. The pointer helpers turn screen pixels into map units and hide the driver's
// pointer while the mark is drawn. The zoom helpers change ViewScale alone, so the caller must see
// to the redrawing.
int16_t EditorEpisode = 0, EditorMission = 0;
ObjectKind ActiveMode = ObjectKind::Thing;
int16_t CurrentObject = -1;
int16_t HighlightedObject = -1;
SelectionChain EditorSelection = nullptr;
bool DragMode = false;
bool BoxSelecting = false;
int16_t BoxStartX = 0, BoxStartY = 0;
int16_t GridStep = 0;
bool GridVisible = true;
bool RulerPointer = false;
int16_t MoveStep = 20;
bool RedrawMap = true;
bool LeavingEditor = false;
bool StartModified = false, StartGeometryModified = false;
bool LevelIsNew = false;

int16_t PointerMapX(int16_t dx) { return MapXOf((int16_t)(CursorX + dx)); }
int16_t PointerMapY(int16_t dy) { return MapYOf((int16_t)(CursorY + dy)); }

void HideEditorPointer() {
  if (MousePresent) HideMouse();
}

void ShowEditorPointer() {
  if (MousePresent) ShowMouse();
}

void TogglePointerMark() {
  if (!fakecursor && !RulerPointer) return;
  HideEditorPointer();
  PaintPointerMark(RulerPointer);
  ShowEditorPointer();
}

// Below 1 the step is taken on the reciprocal: 1/3 becomes 1/(3 - 1) = 1/2, then 1. From 1 upwards
// the scale doubles.
void ZoomInStep() {
  if (ViewScale < 1.0f)
    ViewScale = (float)(1.0L / (1.0L / (long double)ViewScale - 1.0L));
  else
    ViewScale = (float)((long double)ViewScale * 2.0L);
}

// A scale of exactly 1 is halved; after that the reciprocal grows by one: 1/2, 1/3, 1/4.
void ZoomOutStep() {
  if (ViewScale < 1.0f)
    ViewScale = (float)(1.0L / (1.0L / (long double)ViewScale + 1.0L));
  else
    ViewScale = (float)((long double)ViewScale / 2.0L);
}
