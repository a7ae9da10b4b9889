// Small helpers shared by the dialogs: the mouse pointer around drawing and
// the keys without a character.
#pragma once
#include <cstdint>

#include "screen/mouse.h"

// Hides the mouse pointer if there is a mouse.
inline void HidePointer() {
  if (MousePresent) HideMouse();
}
// Shows the mouse pointer if there is a mouse.
inline void ShowPointer() {
  if (MousePresent) ShowMouse();
}
// The scan code of a key without a character (arrows, Home, PgUp, ...), else 0.
inline uint8_t BareKeyScan(uint16_t key) {
  uint8_t ch = key & 0xFF;
  return (ch == 0 || ch == 0xE0) ? uint8_t(key >> 8) : 0;
}

// Scan codes of the keys the dialogs read.
constexpr uint8_t ScanUp = 0x48, ScanDown = 0x50, ScanLeft = 0x4B, ScanRight = 0x4D, ScanPgUp = 0x49,
                  ScanPgDn = 0x51, ScanHome = 0x47, ScanEnd = 0x4F, ScanShiftTab = 0x0F;
