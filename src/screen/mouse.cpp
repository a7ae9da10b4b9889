// The mouse operations are calls of our mouse driver.
#include "screen/mouse.h"
#include "screen/graphics.h"
#include "platform/mouse_driver.h"

// Holds 1 after DetectMouse gets a successful driver reset and 0 otherwise; the functions below
// pass straight to the driver without testing it.
int16_t MousePresent = 0;

void DetectMouse() { MousePresent = MouseDriverReset() ? 1 : 0; }
void ShowMouse() { MouseDriverShow(); }
void HideMouse() { MouseDriverHide(); }
void ReadMouse(int16_t* x, int16_t* y, int16_t* buttons) { MouseDriverRead(x, y, buttons); }
int16_t ReadMouseWheel() { return MouseDriverTakeWheel(); }
void PlaceMouse(int16_t x, int16_t y) { MouseDriverPlace(x, y); }

void ConfineMouseToScreen() {
  // True sets the horizontal range, false the vertical one.
  MouseDriverSetLimits(true, 0, ScreenRight);
  MouseDriverSetLimits(false, 0, ScreenBottom);
}
