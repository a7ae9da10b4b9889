// The number box with a question: the question in the title's colour above
// the prompt and the field of the number dialog. Boxes of one series of
// questions have the same size, so that each covers the one before.
#include "editor/questions.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "platform/keyboard.h"
#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "base/tones.h"

namespace {
constexpr int LeastCharacters = 50;  // the width of the box in characters, at least
}

int16_t AskNumberAbout(const char* question, int16_t min, int16_t max, int16_t initial, int16_t y) {
  char prompt[80];
  snprintf(prompt, sizeof prompt, "Enter a decimal number between %d and %d:", min, max);
  int characters = std::max({(int)strlen(prompt), (int)strlen(question), LeastCharacters});
  int16_t width = (int16_t)(8 * characters + 20), height = 65;
  int16_t x = (int16_t)((ScreenRight - width) / 2);
  if (y < 0) y = (int16_t)((ScreenBottom - height) / 2);
  HidePointer();
  PaintRaisedPanel(x, y, (int16_t)(x + width), (int16_t)(y + height));
  PickColour(14);
  PaintText((int16_t)(x + 10), (int16_t)(y + 8), "%s", question);
  PickColour(15);
  PaintText((int16_t)(x + 10), (int16_t)(y + 20), "%s", prompt);
  int16_t value = initial;
  for (;;) {
    uint16_t key = EditNumberField((int16_t)(x + 10), (int16_t)(y + 40), &value, min, max);
    uint8_t ch = key & 0xFF;
    if (ch == 13 || ch == 27) break;
    ErrorTone();
  }
  ShowPointer();
  return value;
}
