// Confirmation and notice boxes, the message shown while the program works
// and the box for functions that are not implemented.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "platform/keyboard.h"
#include "base/log.h"
#include "base/tones.h"

namespace {

// Draws a box of one or two white lines and a yellow last line, waits for a key and returns it.
uint16_t RunMessageBox(int16_t x, int16_t y, const char* line1, const char* line2, int minimumWidth,
                       const char* lastLine) {
  HidePointer();
  int w = int(strlen(line1));
  // The last line is not measured, so minimumWidth must cover it unless line1 or line2 is longer.
  if (w < minimumWidth) w = minimumWidth;
  if (line2 && int(strlen(line2)) > w) w = int(strlen(line2));
  int h = line2 ? 53 : 43;
  if (x < 0) x = int16_t((ScreenRight - 8 * w - 22) / 2);
  // The 10 makes up for the lower box: with one line this centres 43 pixels, with two 53.
  if (y < 0) y = int16_t((ScreenBottom + (line2 ? 0 : 10) - 53) / 2);
  PaintRaisedPanel(x, y, int16_t(x + 8 * w + 22), int16_t(y + h));
  PickColour(15);
  PaintText(int16_t(x + 10), int16_t(y + 8), "%s", line1);
  if (line2) PaintText(int16_t(x + 10), int16_t(y + 18), "%s", line2);
  PickColour(14);
  PaintText(int16_t(x + 10), int16_t(y + h - 15), "%s", lastLine);
  // The whole key is returned, so callers can use more than its character byte.
  uint16_t key = WaitForKey();
  ShowPointer();
  return key;
}

}  // namespace

bool AskYesNo(int16_t x, int16_t y, const char* line1, const char* line2) {
  // The prompt has exactly 46 characters, hence the minimum width, which gives a box of 390
  // pixels.
  uint16_t key = RunMessageBox(x, y, line1, line2, 46, "Press Y to confirm, or any other key to cancel");
  uint8_t ch = key & 0xFF;
  return ch == 'Y' || ch == 'y';
}

// The caller interprets the returned key; answers is only displayed, and it fits if it has at most
// 46 characters or is no longer than the other lines.
uint16_t AskQuestion(int16_t x, int16_t y, const char* line1, const char* line2, const char* answers) {
  return RunMessageBox(x, y, line1, line2, 46, answers);
}

void ShowNotice(int16_t x, int16_t y, const char* line1, const char* line2) {
  // The log keeps what the user was told.
  WriteLog(": Notice: %s%s%s\n", line1, line2 ? " " : "", line2 ? line2 : "");
  RunMessageBox(x, y, line1, line2, 30, "Press any key to continue...");
}

void ShowBusyNotice(int16_t x, int16_t y, const char* format, ...) {
  // Without an open graphics screen the message is dropped.
  if (GraphicsState == 0) return;
  char text[120];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 119 characters, and the width is measured on the formatted text.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  int length = int(strlen(text));
  HidePointer();
  // The whole screen is cleared, and the function returns without waiting for a key, so the box
  // stays until something else is drawn.
  WipeScreen();
  if (x < 0) x = int16_t((ScreenRight - 8 * length - 40) / 2);
  if (y < 0) y = int16_t((ScreenBottom - 40) / 2);
  PaintRaisedPanel(x, y, int16_t(x + 8 * length + 40), int16_t(y + 40));
  PickColour(0);
  PaintText(int16_t(x + 20), int16_t(y + 17), "%s", text);
  ShowPointer();
}

void ShowNotReady() {
  HidePointer();
  // The box has a fixed place and size; both texts have 40 characters, 320 pixels, and end at 470,
  // inside the right edge at 500.
  PaintRaisedPanel(140, 220, 500, 260);
  PickColour(192);
  PaintText(150, 230, "This function is not implemented... Yet!");
  PickColour(14);
  PaintText(150, 245, "Press any key to return to the editor...");
  ErrorTone();
  WaitForKey();
  ShowPointer();
}
