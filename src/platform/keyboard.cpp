// Placeholder until the display lands.
#include "platform/keyboard.h"

uint16_t WaitForKey() { return KeyEsc; }
bool KeyIsWaiting() { return false; }
uint16_t ReadShiftFlags() { return 0; }
