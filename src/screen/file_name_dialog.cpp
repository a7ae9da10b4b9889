// The file-name dialog: a field that scrolls for long names and shows
// whether the name is a valid 8.3 path.
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "platform/keyboard.h"
#include "base/tones.h"

// Checks and edits a path in 8.3 form. The check runs one countdown along the name: a separator
// resets it to 8, a dot to 3, and other characters take one off. The dialog repeats the check
// before each key, to pick the text colour and to decide whether Enter may end the editing.
bool FileNameIsValid(const char* name) {
  if (name[0] != 0 && name[1] == ':') name += 2;
  int left = 8;
  for (; *name; name++) {
    if (*name == '.')
      left = 3;
    else if (*name == '\\' || *name == '/')  // "/" separates directories on this system
      left = 8;
    else
      left--;
    // Zero still passes: eight letters bring the count from 8 to 0, a ninth to -1.
    if (left < 0) return false;
  }
  return true;
}

void AskFileName(int16_t x, int16_t y, const char* prompt, int16_t maxLength, char* name) {
  HidePointer();
  int length = int(strlen(name));
  // The caller's buffer needs maxLength + 1 bytes, as the zeros run through name[maxLength].
  if (length < maxLength) memset(name + length, 0, size_t(maxLength - length + 1));
  int field = maxLength < 20 ? maxLength : 20;
  int promptLength = int(strlen(prompt));
  int box = promptLength > field ? promptLength : field;
  if (x < 0) x = int16_t((ScreenRight - 8 * box - 26) / 2);
  if (y < 0) y = int16_t((ScreenBottom - 50) / 2);
  PaintRaisedPanel(x, y, int16_t(x + 8 * box + 26), int16_t(y + 50));
  PaintSunkenPanel(int16_t(x + 10), int16_t(y + 28), int16_t(x + 8 * field + 15), int16_t(y + 41));
  PickColour(15);
  PaintText(int16_t(x + 10), int16_t(y + 8), "%s", prompt);

  bool first = true;
  for (;;) {
    bool valid = FileNameIsValid(name);
    PickColour(0);
    PaintFilledBox(int16_t(x + 11), int16_t(y + 29), int16_t(x + 8 * field + 14), int16_t(y + 40));
    PickColour(valid ? 92 : 72);
    length = int(strlen(name));
    if (length > field && field > 0) {
      PaintText(int16_t(x + 11), int16_t(y + 31), "<");
      // With a field of 20 and 25 characters typed, this starts at name + 6 and shows the last 19.
      PaintText(int16_t(x + 13), int16_t(y + 31), "<%s", name + length - (field - 1));
    } else {
      PaintText(int16_t(x + 13), int16_t(y + 31), "%s", name);
    }

    uint16_t key = WaitForKey();
    uint8_t ch = key & 0xFF;
    // Typing a character first replaces the proposed name, while Backspace first edits it.
    if (first && ch > 32) name[0] = 0;
    first = false;
    length = int(strlen(name));
    if (length < maxLength && ch >= 'a' && ch <= 'z') {
      name[length] = char(ch - 'a' + 'A');
      name[length + 1] = 0;
    } else if (length < maxLength && ch > 32) {
      name[length] = char(ch);
      name[length + 1] = 0;
    } else if (length > 0 && ch == 8) {
      name[length - 1] = 0;
    } else if (valid && ch == 13) {
      break;
    } else if (ch == 27) {
      name[0] = 0;
      break;
    } else {
      ErrorTone();
    }
  }
  ShowPointer();
}
