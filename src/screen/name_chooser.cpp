// Choosing a name from a sorted list: a name field with completion, the list
// from the nearest match on, and an optional preview drawn by the caller.
#include <cstring>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "platform/keyboard.h"
#include "base/tones.h"

namespace {

// The first list index whose entry is not less than name (byte order), count if none.
int FirstNotLess(int count, char** names, const char* name) {
  // The answer stays within low..high; an equal entry lowers high, so the first of equal names is
  // found. The list must be in strcmp order.
  int low = 0, high = count;
  while (low < high) {
    int mid = (low + high) / 2;
    if (strcmp(names[mid], name) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// Replaces name by a list entry of at most limit characters.
void TakeEntry(char* name, const char* entry, int limit) {
  // The copy ends with a zero, so name needs room for limit + 1 bytes.
  int length = int(strnlen(entry, size_t(limit)));
  memcpy(name, entry, size_t(length));
  name[length] = 0;
}

}  // namespace

// The left edge of the open chooser after centring, or -1 while none is open; both exits reset it.
static int16_t ChooserLeft = -1;

int16_t NameChooserLeft() { return ChooserLeft; }

// Each round looks name up again, redraws and applies one key, so the text in name is the only
// state and the list position follows from it. The buffer of name must hold the longest entry and
// its end zero.
void ChooseNameWithPreview(int16_t x, int16_t y, const char* prompt, int16_t count, char** names,
                           int16_t listLines, char* name, int16_t previewWidth, int16_t previewHeight,
                           PreviewCallback preview) {
  int longest = 1;
  for (int i = 0; i < count; i++) {
    int length = int(strlen(names[i]));
    if (length > longest) longest = length;
  }
  int nameLength = int(strlen(name));
  if (nameLength < longest) memset(name + nameLength, 0, size_t(longest - nameLength + 1));

  int promptLength = int(strlen(prompt));
  // The prompt starts 100 pixels left of the list, about 12 characters of 8 pixels. With entries
  // of 8 and a prompt of 30 characters, w is 18 and the box 254 pixels wide, enough for the
  // prompt's 250.
  int w = promptLength > longest + 12 ? promptLength - 12 : longest;
  int boxWidth = 8 * w + 110;
  if (previewWidth > 0) boxWidth += previewWidth + 10;
  int boxHeight = previewHeight > 65 ? previewHeight + 20 : 85;
  if (x < 0) x = int16_t((ScreenRight - boxWidth) / 2);
  if (y < 0) y = int16_t((ScreenBottom - boxHeight) / 2);
  ChooserLeft = x;

  int x0 = x + 8 * w + 113, y0 = y + 11;
  int x1 = x0 + previewWidth - 1, y1 = y0 + previewHeight - 1;
  // The preview area is cut at the screen edges, so the callback may get less than the size asked
  // for.
  if (x0 > ScreenRight) x0 = ScreenRight;
  if (y0 > ScreenBottom) y0 = ScreenBottom;
  if (x1 > ScreenRight) x1 = ScreenRight;
  if (y1 > ScreenBottom) y1 = ScreenBottom;

  PaintRaisedPanel(x, y, int16_t(x + boxWidth), int16_t(y + boxHeight));
  PaintSunkenPanel(int16_t(x + 10), int16_t(y + 28), int16_t(x + 101), int16_t(y + 41));
  PickColour(15);
  PaintText(int16_t(x + 10), int16_t(y + 8), "%s", prompt);
  if (previewWidth > 0) {
    PickColour(15);
    // The second box lies one pixel up and left of the first; once the inside is painted, colour 8
    // remains at the left and top and white at the right and bottom.
    PaintFilledBox(int16_t(x0), int16_t(y0), int16_t(x1 + 1), int16_t(y1 + 1));
    PickColour(8);
    PaintFilledBox(int16_t(x0 - 1), int16_t(y0 - 1), int16_t(x1), int16_t(y1));
  }

  bool first = true;
  for (;;) {
    int i = FirstNotLess(count, names, name);
    bool exact = i < count && strcmp(names[i], name) == 0;
    // Past the last entry the list shows that entry; an empty list gives -1, which the conditions
    // below rule out before indexing.
    if (i > count - 1) i = count - 1;

    PickColour(7);
    PaintFilledBox(int16_t(x + 110), int16_t(y + 30), int16_t(x + 8 * longest + 110),
                   int16_t(y + 10 * listLines + 30));
    PickColour(0);
    for (int j = 0; j < listLines && i >= 0 && i + j < count; j++)
      PaintText(int16_t(x + 110), int16_t(y + 30 + 10 * j), "%s", names[i + j]);

    PickColour(0);
    PaintFilledBox(int16_t(x + 11), int16_t(y + 29), int16_t(x + 100), int16_t(y + 40));
    PickColour(exact ? 92 : 90);
    PaintText(int16_t(x + 13), int16_t(y + 31), "%s", name);

    if (preview) {
      PickColour(0);
      PaintFilledBox(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
      preview(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), name);
    }

    uint16_t key = WaitForKey();
    uint8_t ch = key & 0xFF;
    uint8_t scan = BareKeyScan(key);
    // The first printable key replaces the name passed in, while a first Backspace edits it. This
    // must come before the length is taken.
    if (first && ch > 32) name[0] = 0;
    first = false;
    int length = int(strlen(name));
    // Letters are stored in upper case, and the length test keeps name within its buffer.
    if (length < longest && ch >= 'a' && ch <= 'z') {
      name[length] = char(ch - 'a' + 'A');
      name[length + 1] = 0;
    } else if (length < longest && ch > 32) {
      name[length] = char(ch);
      name[length + 1] = 0;
    } else if (length > 0 && ch == 8) {
      name[length - 1] = 0;
    } else if (i < count - 1 && scan == ScanDown) {
      TakeEntry(name, names[i + 1], longest);
    } else if (i > 0 && scan == ScanUp) {
      TakeEntry(name, names[i - 1], longest);
    } else if (i < count - listLines && scan == ScanPgDn) {
      // With 12 entries and 5 lines, index 6 moves to 11, while index 7 gets the error tone.
      TakeEntry(name, names[i + listLines], longest);
    } else if (i > 0 && scan == ScanPgUp) {
      TakeEntry(name, names[i <= listLines ? 0 : i - listLines], longest);
    } else if (count > 0 && scan == ScanEnd) {
      TakeEntry(name, names[count - 1], longest);
    } else if (count > 0 && scan == ScanHome) {
      TakeEntry(name, names[0], longest);
    } else if (count > 0 && ch == 9) {
      // Tab completes name to the entry at the top of the list.
      TakeEntry(name, names[i], longest);
    } else if (exact && ch == 13) {
      // Enter is accepted only when name equals an entry, so an empty list can only be left with
      // Escape.
      ChooserLeft = -1;
      return;
    } else if (ch == 27) {
      // An empty name tells the caller that the choice was cancelled.
      name[0] = 0;
      ChooserLeft = -1;
      return;
    } else {
      ErrorTone();
    }
  }
}

void ChooseName(int16_t x, int16_t y, const char* prompt, int16_t count, char** names, char* name) {
  HidePointer();
  // Five lines of 10 pixels from y + 30 end at y + 80, inside the smallest box height of 85.
  ChooseNameWithPreview(x, y, prompt, count, names, 5, name, 0, 0, nullptr);
  ShowPointer();
}
