// The About box: who the program is and where the data it shows comes from.
#include "editor/about_box.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "base/version.h"
#include "platform/keyboard.h"
#include "screen/dialog_support.h"
#include "screen/graphics.h"
#include "wad/wadfile.h"

namespace {

constexpr int MostPatchLines = 8;  // more patch WADs are counted on one line
constexpr int LineLength = 76;     // characters a line holds on the 640-pixel screen

struct AboutLine {
  char text[LineLength + 1];
  int16_t colour;
};

// A line of a label and a file name; a name too long for the line keeps its end.
void FileLine(AboutLine* line, const char* label, const char* name) {
  size_t room = LineLength - strlen(label);
  size_t length = strlen(name);
  if (length > room) name += length - (room - 3);
  snprintf(line->text, sizeof line->text, "%s%s%s", label, length > room ? "..." : "", name);
  line->colour = 0;
}

}  // namespace

void ShowAboutBox() {
  AboutLine lines[MostPatchLines + 10];
  int count = 0;
  auto add = [&](int16_t colour, const char* text) {
    snprintf(lines[count].text, sizeof lines[count].text, "%s", text);
    lines[count++].colour = colour;
  };
  char banner[60];
  snprintf(banner, sizeof banner, "QUARV: Quarvel, ver %s", ProgramVersion);
  add(14, "About QUARV");
  add(15, banner);
  add(15, "An interactive level editor for Heretic");
  add(0, "");
  WadFile* main = OpenWadFiles;
  FileLine(&lines[count++], "Main WAD:   ", main && main->fileName ? main->fileName : "(none)");
  int patches = 0;
  for (WadFile* w = main ? main->next : nullptr; w; w = w->next, patches++)
    if (patches < MostPatchLines) FileLine(&lines[count++], "Patch WAD:  ", w->fileName ? w->fileName : "");
  if (patches == 0) add(0, "Patch WADs: none");
  if (patches > MostPatchLines) {
    char more[40];
    snprintf(more, sizeof more, "            ... and %d more", patches - MostPatchLines);
    add(0, more);
  }
  add(0, "");
  add(0, "Press F1 in the editor for the keys and the mouse.");
  add(14, "Press any key to return to the editor...");

  int w = 0;
  for (int i = 0; i < count; i++) w = std::max(w, (int)strlen(lines[i].text));
  int16_t width = (int16_t)(8 * w + 20), height = (int16_t)(10 * count + 14);
  int16_t x = (int16_t)((ScreenRight - width) / 2), y = (int16_t)((ScreenBottom - height) / 2);
  HidePointer();
  PaintRaisedPanel(x, y, (int16_t)(x + width), (int16_t)(y + height));
  for (int i = 0; i < count; i++) {
    PickColour(lines[i].colour);
    PaintText((int16_t)(x + 10), (int16_t)(y + 8 + 10 * i), "%s", lines[i].text);
  }
  WaitForKey();
  ShowPointer();
}
