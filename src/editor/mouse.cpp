// Placeholder until the display lands.
#include "editor/mouse.h"

int16_t MousePresent = 0;
void DetectMouse() { MousePresent = 0; }
void ShowMouse() {}
void HideMouse() {}
// Null pointers are accepted, so a caller can ask for just the values it needs.
void ReadMouse(int16_t* x, int16_t* y, int16_t* buttons) {
  if (x) *x = 0;
  if (y) *y = 0;
  if (buttons) *buttons = 0;
}
void PlaceMouse(int16_t x, int16_t y) {}
void ConfineMouseToScreen() {}
