// The mouse: detection, the pointer shown and hidden in counted pairs,
// position and buttons (bit 0 left, bit 1 right, bit 2 middle).
#pragma once
#include <cstdint>

extern int16_t MousePresent;

// Sets MousePresent.
void DetectMouse();
// Shows the pointer (counted).
void ShowMouse();
// Hides the pointer (counted).
void HideMouse();
// The pointer position and buttons; null outputs are skipped.
void ReadMouse(int16_t* x, int16_t* y, int16_t* buttons);
// The clicks the wheel turned since the last call (away from the user positive).
int16_t ReadMouseWheel();
// Moves the pointer.
void PlaceMouse(int16_t x, int16_t y);
// Keeps the pointer within the screen.
void ConfineMouseToScreen();
