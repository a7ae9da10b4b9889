// The question panel sits on the top edge of the centred number box, so that
// the two read as one dialog.
#include "editor/questions.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"

int16_t AskNumberAbout(const char* question, int16_t min, int16_t max, int16_t initial, int16_t y) {
  char prompt[80];
  snprintf(prompt, sizeof prompt, "Enter a decimal number between %d and %d:", min, max);
  int boxWidth = 8 * (int)strlen(prompt) + 25;
  int width = std::max(boxWidth, 8 * (int)strlen(question) + 20);
  int16_t x = (int16_t)((ScreenRight - width) / 2);
  int16_t top = (int16_t)((y < 0 ? (ScreenBottom - 55) / 2 : y) - 22);
  HidePointer();
  PaintRaisedPanel(x, top, (int16_t)(x + width), (int16_t)(top + 22));
  PickColour(14);
  PaintText((int16_t)(x + 10), (int16_t)(top + 8), "%s", question);
  ShowPointer();
  return AskNumber(-1, y, min, max, initial);
}
