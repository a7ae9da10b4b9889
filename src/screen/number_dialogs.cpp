// The signed number field and the number dialog built on it.
#include <cstdio>
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "platform/keyboard.h"
#include "base/tones.h"

// Edits a signed number in a small field and wraps that field in a dialog. The field keeps sign
// and magnitude apart, so a minus can stand before any digit is typed. It hands back the key that
// ended the edit, and its caller decides what that key means. Enter needs a number in range, but
// arrows and Tab leave with whatever was typed, so callers must check the range themselves after
// those keys.
uint16_t EditNumberField(int16_t x, int16_t y, int16_t* value, int16_t min, int16_t max) {
  PaintSunkenPanel(x, y, int16_t(x + 61), int16_t(y + 13));
  bool negative = *value < 0;
  int n = negative ? -int(*value) : int(*value);
  bool first = true;
  uint16_t key;
  for (;;) {
    int shownValue = negative ? -n : n;
    bool valid = min <= shownValue && shownValue <= max;
    PickColour(0);
    PaintFilledBox(int16_t(x + 1), int16_t(y + 1), int16_t(x + 60), int16_t(y + 12));
    PickColour(valid ? 92 : 90);
    PaintText(int16_t(x + 3), int16_t(y + 3), negative ? "-%d" : "%d", n);
    key = WaitForKey();
    uint8_t ch = key & 0xFF;
    uint8_t scan = BareKeyScan(key);
    // A first printable character starts a new number; a minus typed first therefore gives -0,
    // ready for digits.
    if (first && ch > 32) {
      n = 0;
      negative = false;
    }
    first = false;
    // The largest accepted result is 10 * 3274 + 9 = 32749, which still fits int16_t.
    if (ch >= '0' && ch <= '9' && n < 3275) {
      n = 10 * n + (ch - '0');
    } else if (ch == 8 && n > 0) {
      // Drops the last digit, and the sign goes only once n is 0: -45 becomes -4, -0, then 0.
      n /= 10;
    } else if (ch == 8 && negative) {
      negative = false;
    } else if (ch == '-') {
      negative = !negative;
    } else if ((ch == 13 && valid) || scan == ScanUp || scan == ScanDown || scan == ScanLeft ||
               scan == ScanRight || ch == 9 || scan == ScanShiftTab) {
      break;
    } else if (ch == 27) {
      negative = false;
      // Esc stores -32767 whatever the limits are, so callers must test for it before using the
      // value.
      n = -32767;
      break;
    } else {
      ErrorTone();
    }
  }
  *value = int16_t(negative ? -n : n);
  return key;
}

int16_t AskNumber(int16_t x, int16_t y, int16_t min, int16_t max, int16_t initial) {
  HidePointer();
  char prompt[80];
  snprintf(prompt, sizeof prompt, "Enter a decimal number between %d and %d:", min, max);
  int length = int(strlen(prompt));
  if (x < 0) x = int16_t((ScreenRight - 8 * length - 25) / 2);
  if (y < 0) y = int16_t((ScreenBottom - 55) / 2);
  PaintRaisedPanel(x, y, int16_t(x + 8 * length + 25), int16_t(y + 55));
  PickColour(15);
  PaintText(int16_t(x + 10), int16_t(y + 8), "%s", prompt);
  int16_t value = initial;
  for (;;) {
    // After an arrow or Tab the field opens again with the value typed so far.
    uint16_t key = EditNumberField(int16_t(x + 10), int16_t(y + 28), &value, min, max);
    uint8_t ch = key & 0xFF;
    if (ch == 13 || ch == 27) break;
    ErrorTone();
  }
  ShowPointer();
  return value;
}
