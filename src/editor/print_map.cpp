// The map printed into a PNG file: the same drawing as on the screen, made in
// an off-screen picture as large as the level needs.
#include "editor/print_map.h"
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include "editor/editor_state.h"
#include "editor/mapview.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "level/swap.h"
#include "platform/display.h"
#include "platform/file_identity.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "base/tones.h"
#include "wad/wadfile.h"

namespace {

// Taken off twice, plus one pixel, when the scale is worked out, and added back the same way for
// the picture's size; the two sums must stay in step.
constexpr int Margin = 16;          // pixels around the level
constexpr int SmallestExtent = 64;  // map units: a tiny level is not blown up beyond this
constexpr int16_t NameLength = 79;

// The map area the picture must show: every vertex and thing with what the mode draws around it.
void MapBounds(ObjectKind mode, int* minX, int* minY, int* maxX, int* maxY) {
  // The first point sets all four bounds, so they need no starting values and a level far from the
  // origin does not stretch to include it.
  bool any = false;
  auto take = [&](int x, int y, int r) {
    if (!any) {
      *minX = x - r;
      *maxX = x + r;
      *minY = y - r;
      *maxY = y + r;
      any = true;
      return;
    }
    *minX = std::min(*minX, x - r);
    *maxX = std::max(*maxX, x + r);
    *minY = std::min(*minY, y - r);
    *maxY = std::max(*maxY, y + r);
  };
  RequireObjects({ObjectKind::Vertex, ObjectKind::Thing});
  // The extra is in map units and leaves room for what is drawn around a point, so marks at the
  // edge are not cut off.
  int vertexMark = mode == ObjectKind::Vertex ? 7 : 0;
  for (int16_t n = 0; n < VertexCount; n++) take(LevelVertexes[n].x, LevelVertexes[n].y, vertexMark);
  for (int16_t n = 0; n < ThingCount; n++) {
    const Thing& t = LevelThings[n];
    take(t.x, t.y, mode == ObjectKind::Thing ? ThingTypeRadius(t.type) : 7);
  }
  // With neither vertexes nor things the stored level bounds are used, so the outputs are always
  // set.
  if (!any) {
    *minX = LevelMinX;
    *maxX = LevelMaxX;
    *minY = LevelMinY;
    *maxY = LevelMaxY;
  }
}

// Whether the name leads to a WAD file the program has open (its data is still read from there).
bool IsOpenWadFile(const char* name) {
  // The text comparison ignores case; NamesSameFile is asked as well, for a file reached under a
  // differently written name.
  for (WadFile* w = OpenWadFiles; w; w = w->next)
    if (w->fileName && (strcasecmp(name, w->fileName) == 0 || NamesSameFile(name, w->fileName))) return true;
  return false;
}

}  // namespace

void MapPictureSize(ObjectKind mode, int* width, int* height, float* scale, int16_t* centreX, int16_t* centreY) {
  int minX, minY, maxX, maxY;
  MapBounds(mode, &minX, &minY, &maxX, &maxY);
  int extentX = maxX - minX, extentY = maxY - minY;
  int longer = std::max(std::max(extentX, extentY), SmallestExtent);
  // The longer side decides the scale. A level 32 units across is scaled as if it had 64, so it
  // fills about half of the usable width.
  float s = (float)(MaxPictureSide - 2 * Margin - 1) / (float)longer;
  *scale = s;
  *width = std::max(640, std::min(MaxPictureSide, (int)(extentX * s) + 2 * Margin + 1));
  *height = std::max(480, std::min(MaxPictureSide, (int)(extentY * s) + 2 * Margin + 1));
  *centreX = (int16_t)((minX + maxX) / 2);
  *centreY = (int16_t)((minY + maxY) / 2);
}

bool PrintMapToFile(const char* fileName, ObjectKind mode, int16_t grid, bool gridShown) {
  int width, height;
  float scale;
  int16_t centreX, centreY;
  MapPictureSize(mode, &width, &height, &scale, &centreX, &centreY);
  // This comes before the view is touched, so a failure here has nothing to restore.
  if (!BeginOffscreenPicture((int16_t)width, (int16_t)height)) return false;
  // The view is borrowed for the drawing. No return may come between this and the restoring lines,
  // or the screen would keep the picture's scale and origin.
  float oldScale = ViewScale;
  int16_t oldX = ViewOriginX, oldY = ViewOriginY;
  ViewScale = scale;
  ViewOriginX = centreX;
  ViewOriginY = centreY;
  PaintMapDrawing(mode, grid, gridShown);
  ViewScale = oldScale;
  ViewOriginX = oldX;
  ViewOriginY = oldY;
  return EndOffscreenPicture(fileName);
}

void PrintMapCommand() {
  char name[NameLength + 1];
  char level[16];
  LevelNameOf(EditorEpisode, EditorMission, level);
  snprintf(name, sizeof name, "%s.PNG", level);
  AskFileName(-1, -1, "Name of the PNG file for the map:", NameLength, name);
  // Set before any return, so the map is redrawn where the dialogs stood even when the name is
  // left empty.
  RedrawMap = true;
  if (name[0] == 0) return;
  char line[NameLength + 40];
  // Writing the picture over an open WAD would destroy data that the program still reads from it.
  if (IsOpenWadFile(name)) {
    ErrorTone();
    snprintf(line, sizeof line, "Error: \"%s\" is an open WAD file", name);
    ShowNotice(-1, -1, line, "The map was not printed");
    return;
  }
  ShowBusyNotice(-1, -1, "Printing the map to \"%s\"...", name);
  if (!PrintMapToFile(name, ActiveMode, GridStep, GridVisible)) {
    ErrorTone();
    snprintf(line, sizeof line, "Error: cannot write the file \"%s\"", name);
    ShowNotice(-1, -1, line, "The map was not printed");
    return;
  }
  int width, height;
  float scale;
  int16_t centreX, centreY;
  // The size is worked out a second time only for the message; the level and mode are the same, so
  // it matches the picture written.
  MapPictureSize(ActiveMode, &width, &height, &scale, &centreX, &centreY);
  snprintf(line, sizeof line, "Printed %s (%dx%d)", name, width, height);
  ShowInfoBarMessage(line);
}
