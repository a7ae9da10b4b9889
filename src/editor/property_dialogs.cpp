// The cross-reference dialog, the thing and linedef type choosers and the
// texts of the linedef flag menu.
#include <cstdio>
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "editor/properties.h"
#include "gamedata/line_sector_names.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "objects/lookup.h"
#include "base/memory.h"
#include "base/tones.h"

// Draws the box itself and then repeats the number field until Enter or Escape ends it. The answer
// is whatever the field leaves in value.
int16_t AskObjectReference(int16_t x, int16_t y, ObjectKind kind, bool allowNone, int16_t current) {
  int16_t last = HighestObjectNumber(kind);
  char prompt[80];
  snprintf(prompt, sizeof prompt, "Enter a %s number between 0 and %d%c", ObjectKindName(kind), last,
           allowNone ? ',' : ':');
  int length = int(strlen(prompt));
  // At 40 characters the longer warning line just fits, which makes the box at least 40 * 8 + 25 =
  // 345 pixels wide.
  if (length < 40) length = 40;
  int16_t width = int16_t(length * 8 + 25), height = allowNone ? 85 : 75;
  if (x == -1) x = int16_t((ScreenRight - width) / 2);
  if (y == -1) y = int16_t((ScreenBottom - height) / 2);
  HidePointer();
  PaintRaisedPanel(x, y, int16_t(x + width), int16_t(y + height));
  PickColour(15);
  PaintText(int16_t(x + 10), int16_t(y + 8), "%s", prompt);
  if (allowNone) PaintText(int16_t(x + 10), int16_t(y + 18), "or -1 for none:");
  // Without the "or -1" line everything below moves up by 10, matching the box that is 10 lower in
  // height.
  int16_t shift = allowNone ? 0 : 10;
  PickColour(4);
  PaintText(int16_t(x + 10), int16_t(y + 60 - shift), "Warning: modifying the cross-references");
  PaintText(int16_t(x + 10), int16_t(y + 70 - shift), "between some objects may crash the game.");
  int16_t value = current;
  for (;;) {
    uint16_t key = EditNumberField(int16_t(x + 10), int16_t(y + 38 - shift), &value, allowNone ? -1 : 0, last);
    uint8_t ch = key & 0xFF;
    // 13 is Enter and 27 is Escape. Other keys that end the field sound the tone, and input goes
    // on with the value reached so far.
    if (ch == 13 || ch == 27) break;
    ErrorTone();
  }
  ShowPointer();
  return value;
}

// The limit is tested before the entry is read, so a list of 30 without its -1 is not read past
// the end.
static int16_t ListLength(const int16_t* types) {
  int16_t count = 0;
  while (count < 30 && types[count] != -1) count++;
  return count;
}

int16_t PickThingType(int16_t x, int16_t y, const char* title, const int16_t* types) {
  int16_t count = ListLength(types);
  const char* texts[30];
  for (int16_t i = 0; i < count; i++) texts[i] = ThingTypeName(types[i]);
  int16_t choice = RunMenu(x, y, title, count, nullptr, texts, nullptr);
  // Choices count from 1, so the first item is types[0]; a dismissed menu gives -1.
  return choice > 0 ? types[choice - 1] : -1;
}

int16_t PickLineDefType(int16_t x, int16_t y, const int16_t* types) {
  int16_t count = ListLength(types);
  // The longest name must be known first, as it sets the column where the numbers begin.
  int longest = 0;
  for (int16_t i = 0; i < count; i++) {
    int length = int(strlen(LineDefTypeLongName(types[i])));
    if (length > longest) longest = length;
  }
  char* texts[30] = {};
  for (int16_t i = 0; i < count; i++) {
    texts[i] = (char*)AllocBlock(80);
    // Names are padded to the longest plus one space, so the brackets line up; type 5 appears as [
    // 5].
    snprintf(texts[i], 80, "%-*s[%3d]", longest + 1, LineDefTypeLongName(types[i]), types[i]);
  }
  int16_t choice = RunMenu(x, y, nullptr, count, nullptr, texts, nullptr);
  // The texts must live until the menu has closed. The result comes from types, so they can go
  // before the return.
  for (int16_t i = 0; i < count; i++) ReleaseBlock(texts[i]);
  return choice > 0 ? types[choice - 1] : -1;
}

// One buffer per flag, so that all nine items can stand in a menu at once.
static char FlagItems[9][50];

const char* LineDefFlagItem(int16_t lineDef, int16_t n) {
  char* item = FlagItems[n - 1];
  int16_t bit = int16_t(1 << (n - 1));
  // A linedef that does not exist counts as having no flags set, so its items show no diamond.
  int16_t flags = (lineDef >= 0 && lineDef < LineDefCount) ? LevelLineDefs[lineDef].flags : 0;
  snprintf(item, 50, "%s%s", (flags & bit) ? "\x04 " : "  ", LineDefFlagLongName(bit));
  return item;
}
