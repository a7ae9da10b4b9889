// Menu boxes: numbered and hot-key menus driven by keyboard and mouse, the
// list-of-strings menu and the pull-down menus of the menu bar.
#include <cctype>
#include <cstdarg>
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "platform/keyboard.h"
#include "base/fatal.h"
#include "base/tones.h"

namespace {

// Builds a menu from lists of texts and runs it until the user chooses or cancels. The variadic
// calls gather their arguments into local arrays and hand them to RunMenu, which sizes and paints
// the box and then polls mouse and keyboard by turns. A null hot-key list makes the menu numbered.
// RunMenu answers with the entry number counted from 1, or 0 when nothing was chosen, and
// PullDownMenu turns that number into the caller's own value.
constexpr int MaxMenuEntries = 30;
constexpr int16_t HighlightColour = 92;
constexpr int16_t NoHotKeyColour = 90;

}  // namespace

// Hides the pointer itself because RunMenu repaints single entries while the pointer is visible.
// Except for an unnumbered entry with position below 1, the text takes the colour the caller
// picked last, so PickColour must come before the call.
void PaintMenuEntry(int16_t x, int16_t top, int16_t index, const char* text, int16_t position, bool numbered) {
  HidePointer();
  int16_t line = int16_t(top + 10 * index + 8);
  if (numbered) {
    PaintText(int16_t(x + 26), line, "- %s", text);
    PickColour(15);
    // Index 8 is labelled 9, index 9 is A and index 29 is U; the key tests in RunMenu must follow
    // the same scheme.
    char label = index < 9 ? char('1' + index) : char('A' + index - 9);
    PaintText(int16_t(x + 10), line, "%c", label);
  } else if (position >= 1) {
    PaintText(int16_t(x + 10), line, "%s", text);
    if (size_t(position) <= strlen(text)) {
      PickColour(HighlightColour);
      // Paints one letter again over the text. Characters are 8 wide and position counts from 1,
      // so position 3 lands at x + 26, which is x + 10 plus two characters.
      PaintText(int16_t(x + 8 * position + 2), line, "%c", text[position - 1]);
    }
  } else {
    PickColour(NoHotKeyColour);
    PaintText(int16_t(x + 10), line, "%s", text);
  }
  ShowPointer();
}

int16_t RunMenu(int16_t x, int16_t y, const char* title, int16_t count, const char* hotkeys,
                const char* const* texts, const int16_t* positions) {
  bool numbered = hotkeys == nullptr;
  int w = title ? int(strlen(title)) - 2 : 1;
  for (int i = 0; i < count; i++) {
    int len = int(strlen(texts[i]));
    if (len > w) w = len;
  }
  // A numbered entry has its text 32 further right, behind the label and dash, so it needs the
  // wider margin.
  int margin = numbered ? 53 : 19;
  int width = 8 * w + margin;
  int height = 10 * count + (title ? 28 : 12);
  if (x < 0) x = int16_t((ScreenRight - width) / 2);
  if (y < 0) y = int16_t((ScreenBottom - height) / 2);
  if (x > ScreenRight - width) x = int16_t(ScreenRight - width);

  HidePointer();
  PaintRaisedPanel(x, y, int16_t(x + width), int16_t(y + height));
  if (title) {
    PickColour(14);
    PaintText(int16_t(x + 10), int16_t(y + 8), "%s", title);
  }
  // Moves the entries down by 16 to clear the title. The mouse arithmetic below repeats this
  // offset as 24 against 8, so the two must change together.
  int16_t top = title ? int16_t(y + 16) : y;
  auto paint = [&](int i, int16_t colour) {
    PickColour(colour);
    PaintMenuEntry(x, top, int16_t(i), texts[i], numbered ? 0 : positions[i], numbered);
  };
  for (int i = 0; i < count; i++) paint(i, 0);
  ShowPointer();

  int current = 0, shown = -1;
  int16_t previousButtons = 0;
  bool done = false;
  while (!done) {
    if (MousePresent) {
      int16_t buttons = 0;
      ReadMouse(&CursorX, &CursorY, &buttons);
      if (buttons & 2) {
        current = -1;
        done = true;
      } else if (buttons == 1 && x <= CursorX && CursorX <= x + 8 * w + 53) {
        // With a title, y = 100 and the pointer at 147, this gives 23 / 10 = 2, the third entry.
        // The result may lie beyond the list; the later range tests then paint no highlight and
        // return 0.
        current = (CursorY - y - (title ? 24 : 8)) / 10;
      } else if (buttons == 0 && previousButtons == 1) {
        // Letting go of the left button accepts the current entry, so the user can drag through
        // the menu before choosing.
        done = true;
      }
      previousButtons = buttons;
    }
    // A key is fetched only when one waits, since WaitForKey would otherwise hold up the mouse
    // polling.
    if (!done && KeyIsWaiting()) {
      uint16_t key = WaitForKey();
      uint8_t ch = key & 0xFF;
      uint8_t scan = BareKeyScan(key);
      bool valid = current >= 0 && current < count;
      if (ch == 13) {
        done = true;
      } else if (ch == 27) {
        current = -1;
        done = true;
      } else if (scan == ScanUp) {
        // Wraps from the first entry to the last, and also recovers when the mouse has left
        // current outside the list.
        current = (current <= 0 || current >= count) ? count - 1 : current - 1;
      } else if (scan == ScanDown) {
        current = (current < 0 || current >= count - 1) ? 0 : current + 1;
      } else if (scan == ScanHome) {
        current = 0;
      } else if (scan == ScanEnd) {
        current = count - 1;
      } else if (scan == ScanPgUp) {
        current = (!valid || current < 5) ? 0 : current - 5;
      } else if (scan == ScanPgDn) {
        current = (valid && current < count - 5) ? current + 5 : count - 1;
      } else if (ch >= '1' && ch <= '9' && ch - '1' < count) {
        current = ch - '1';
        done = true;
      } else if (ch >= 'A' && ch <= 'Z' && ch - 'A' + 9 < count) {
        // B gives 1 + 9 = 10, the eleventh entry, just as PaintMenuEntry labels it.
        current = ch - 'A' + 9;
        done = true;
      } else if (ch >= 'a' && ch <= 'z' && ch - 'a' + 9 < count) {
        current = ch - 'a' + 9;
        done = true;
      } else if (!numbered && ch != 0) {
        // The typed character is raised to upper case but the list is not, so hot keys must be
        // given as capitals. The first match wins.
        int found = -1;
        for (int i = 0; i < count && found < 0; i++)
          if (hotkeys[i] == char(toupper(ch))) found = i;
        if (found >= 0) {
          current = found;
          done = true;
        } else {
          ErrorTone();
        }
      } else {
        ErrorTone();
      }
    }
    // Repaints only on a change. As shown starts at -1, the first pass highlights the first entry.
    if (current != shown) {
      if (shown >= 0 && shown < count) paint(shown, 0);
      if (current >= 0 && current < count) paint(current, HighlightColour);
      shown = current;
    }
  }
  return (current >= 0 && current < count) ? int16_t(current + 1) : 0;
}

int16_t MenuOfStrings(int16_t x, int16_t y, const char* title, ...) {
  const char* texts[MaxMenuEntries];
  int count = 0;
  va_list args;
  va_start(args, title);
  // The list ends at a null pointer or after MaxMenuEntries texts; further ones are ignored. The
  // end mark must be passed as a pointer, because va_arg reads it as one.
  while (count < MaxMenuEntries) {
    const char* text = va_arg(args, const char*);
    if (text == nullptr) break;
    texts[count++] = text;
  }
  va_end(args);
  return RunMenu(x, y, title, int16_t(count), nullptr, texts, nullptr);
}

int16_t PullDownMenu(int x, int y, ...) {
  const char* texts[MaxMenuEntries];
  int16_t values[MaxMenuEntries];
  char hotkeys[MaxMenuEntries];
  int16_t positions[MaxMenuEntries];
  int count = 0;
  va_list args;
  va_start(args, y);
  for (;;) {
    const char* text = va_arg(args, const char*);
    if (text == nullptr) break;
    int value = va_arg(args, int);
    int hotkey = va_arg(args, int);
    int position = va_arg(args, int);
    // A value of 0 is refused because 0 is the answer for a cancelled menu, and a position of 0
    // would leave the entry without a marked letter. The count test keeps a 31st entry out of the
    // arrays.
    if (value == 0 || hotkey == 0 || position == 0 || count == MaxMenuEntries) {
      va_end(args);
      AbortWithError("BUG: PullDownMenu() called with invalid arguments");
    }
    texts[count] = text;
    values[count] = int16_t(value);
    hotkeys[count] = char(hotkey);
    positions[count] = int16_t(position);
    count++;
  }
  va_end(args);
  int16_t choice = RunMenu(x, y, nullptr, int16_t(count), hotkeys, texts, positions);
  return choice > 0 ? values[choice - 1] : 0;
}
