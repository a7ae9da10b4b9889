// Things are drawn after the walls and flats, farthest first, each column
// of a picture only over the rows that the walls nearer than the thing left
// open, and not where a nearer masked middle texture (a grating) shows. The things drawn are kept with their place on the screen until the
// next frame, so that the pixel under the pointer can name its thing.
#include "view3d/view_things.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "gamedata/thing_sprites.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "screen/graphics.h"
#include "view3d/frame_projection.h"
#include "view3d/view_sprites.h"

namespace {

constexpr float NearestThing = 4.0f;  // the game draws no sprite nearer than this
constexpr int16_t MaxThingLight = 255;  // a glowing thing's light: the first light map at any distance
constexpr double Pi = 3.141592653589793;

struct ViewThing {
  float x, y;
  int16_t angle, type, number;
  float floor, ceiling;
  int16_t light;
  bool inSector;
  bool start;  // a player start: the game shows nothing there, so neither does the view
  bool bright;  // drawn at full light
};

// A thing drawn in the last frame: its columns, its top and its scale.
struct DrawnThing {
  int16_t thing;
  float depth;
  float left, top;  // screen x of the picture's left edge, screen y of its top
  float scaleX, scaleY;  // screen pixels per picture pixel
  int16_t first, last;   // the columns it covers
  const SpriteFrame* frame;  // null: the marker box
  int16_t boxWidth, boxHeight;  // the marker box in map units
};

ViewThing* Things = nullptr;
int32_t ThingsInView = 0;
DrawnThing* Drawn = nullptr;
int32_t DrawnCount = 0;
// Per pixel of the last frame, the drawn thing (its index in Drawn) that shows there, -1 none.
int16_t* Owner = nullptr;
int32_t OwnerSize = 0;

// The picture pixel of column u, row v of a drawn thing; false where it shows nothing.
bool PicturePixel(const DrawnThing& d, int u, int v, uint8_t* colour) {
  if (d.frame == nullptr) {
    // The marker box: its outline and its diagonals, in the thing's map colour.
    int w = d.boxWidth, h = d.boxHeight;
    if (u < 0 || u >= w || v < 0 || v >= h) return false;
    int across = v * w / h;
    bool edge = u <= 1 || u >= w - 2 || v <= 1 || v >= h - 2 || std::abs(u - across) <= 1 ||
                std::abs(w - 1 - u - across) <= 1;
    if (!edge) return false;
    *colour = (uint8_t)GameColourOf(ThingTypeColour(Things[d.thing].type));
    return true;
  }
  const PictureCanvas& c = d.frame->canvas;
  if (u < 0 || u >= c.width || v < 0 || v >= c.height) return false;
  if (d.frame->flipped) u = c.width - 1 - u;
  size_t at = (size_t)u * c.height + v;
  if (!c.covered[at]) return false;
  *colour = c.pixels[at];
  return true;
}

// The rotation 1..8 of a thing seen from the eye: 1 when it faces the eye.
int RotationSeen(const ViewThing& t, const FrameProjection& p) {
  double towards = std::atan2(t.y - p.eyeY, t.x - p.eyeX) * 180 / Pi;
  double turn = std::fmod(towards - t.angle + 202.5, 360.0);
  if (turn < 0) turn += 360;
  int r = (int)(turn / 45);
  return (r & 7) + 1;
}

}  // namespace

bool ReadViewThings() {
  FreeViewThings();
  int32_t count = ThingCount > 0 ? ThingCount : 0;
  RequireObjects({});
  Things = (ViewThing*)AllocHugeBlockOrNull(sizeof(ViewThing) * (size_t)(count + 1));
  Drawn = Things ? (DrawnThing*)AllocHugeBlockOrNull(sizeof(DrawnThing) * (size_t)(count + 1)) : nullptr;
  // The things and the sector search's arrays come back beside the tables, or there is no room.
  if (Drawn == nullptr || !TryRequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef,
                                              ObjectKind::Vertex, ObjectKind::Sector})) {
    FreeViewThings();
    return false;
  }
  for (int32_t i = 0; i < count; i++) {
    RequireObjects({ObjectKind::Thing});
    Thing t = LevelThings[i];
    ViewThing& v = Things[i];
    v.x = t.x;
    v.y = t.y;
    v.angle = t.angle;
    v.type = t.type;
    v.number = (int16_t)i;
    v.start = ThingTypeIsStart(t.type);
    v.bright = ThingTypeBright(t.type);
    int16_t s = FindObjectInBox(ObjectKind::Sector, t.x, t.y, t.x, t.y);
    RequireObjects({ObjectKind::Sector});
    v.inSector = s >= 0 && s < SectorCount;
    if (v.inSector) {
      v.floor = LevelSectors[s].floorHeight;
      v.ceiling = LevelSectors[s].ceilingHeight;
      v.light = LevelSectors[s].lightLevel;
    }
  }
  ThingsInView = count;
  return OpenViewSprites();
}

void DrawViewThings() {
  const FrameProjection& p = CurrentProjection();
  DrawnCount = 0;
  int32_t pixels = p.width * p.height;
  if (OwnerSize != pixels) {
    ReleaseHugeBlock(Owner);
    Owner = (int16_t*)AllocHugeBlockOrNull(sizeof(int16_t) * (size_t)pixels);
    OwnerSize = Owner != nullptr ? pixels : 0;
  }
  // Short of memory the things are left out of the frame rather than drawn unknown.
  if (Owner == nullptr) return;
  memset(Owner, 0xFF, sizeof(int16_t) * (size_t)pixels);
  for (int32_t i = 0; i < ThingsInView; i++) {
    const ViewThing& t = Things[i];
    if (!t.inSector || t.start) continue;
    float dx = t.x - p.eyeX, dy = t.y - p.eyeY;
    float depth = dx * p.forwardX + dy * p.forwardY;
    if (depth < NearestThing) continue;
    float side = dx * p.rightX + dy * p.rightY;
    DrawnThing d;
    d.thing = (int16_t)i;
    d.depth = depth;
    d.scaleX = p.focalX / depth;
    d.scaleY = p.focalY / depth;
    d.frame = ViewSpriteFrame(ThingTypeSprite(t.type), RotationSeen(t, p));
    bool hangs = ThingTypeHangs(t.type);
    float width, height, leftOffset, topOffset;
    if (d.frame != nullptr) {
      width = d.frame->canvas.width;
      height = d.frame->canvas.height;
      leftOffset = d.frame->leftOffset;
      topOffset = d.frame->topOffset;
      d.boxWidth = d.boxHeight = 0;
    } else {
      int radius = ThingTypeRadius(t.type);
      if (radius < 8) radius = 8;
      d.boxWidth = d.boxHeight = (int16_t)(2 * radius);
      width = height = (float)(2 * radius);
      leftOffset = (float)radius;
      topOffset = height;
    }
    // The picture's top: its top offset above the thing's foot, which is on the floor or, for a
    // thing that hangs, its height below the ceiling (with no height known, the top at the ceiling).
    int16_t hangHeight = hangs ? ThingTypeHeight(t.type) : 0;
    float topZ = !hangs ? t.floor + topOffset : hangHeight > 0 ? t.ceiling - hangHeight + topOffset : t.ceiling;
    d.left = p.centreX + (side - leftOffset) * d.scaleX;
    d.top = p.centreY - (topZ - p.eyeZ) * d.scaleY;
    float right = d.left + width * d.scaleX;
    if (right < 0 || d.left > (float)p.width) continue;
    int first = (int)std::ceil(d.left - 0.5f), last = (int)std::ceil(right - 0.5f) - 1;
    if (first < 0) first = 0;
    if (last > p.width - 1) last = p.width - 1;
    if (first > last) continue;
    if (d.top > (float)p.height || d.top + height * d.scaleY < 0) continue;
    d.first = (int16_t)first;
    d.last = (int16_t)last;
    Drawn[DrawnCount++] = d;
  }
  std::sort(Drawn, Drawn + DrawnCount, [](const DrawnThing& a, const DrawnThing& b) { return a.depth > b.depth; });
  for (int32_t i = 0; i < DrawnCount; i++) {
    const DrawnThing& d = Drawn[i];
    const ViewThing& t = Things[d.thing];
    const uint8_t* map = ThingLightMap(t.bright ? MaxThingLight : t.light, d.depth);
    int height = d.frame != nullptr ? d.frame->canvas.height : d.boxHeight;
    float bottomY = d.top + height * d.scaleY;
    for (int c = d.first; c <= d.last; c++) {
      int top, bottom;
      if (!OpenRowsAt(c, d.depth, &top, &bottom)) continue;
      int y0 = ScreenRowAt(d.top, top, bottom + 1), y1 = ScreenRowAt(bottomY, y0, bottom + 1);
      int u = (int)std::floor((c + 0.5f - d.left) / d.scaleX);
      bool masked = MaskedNearerInColumn(c, d.depth);
      size_t at = (size_t)y0 * p.width + c;
      if (d.frame != nullptr && !masked) {
        // A picture's column with nothing in front: straight from the picture.
        const PictureCanvas& pc = d.frame->canvas;
        int uu = d.frame->flipped ? pc.width - 1 - u : u;
        if (uu < 0 || uu >= pc.width) continue;
        const uint8_t* source = pc.pixels + (size_t)uu * pc.height;
        const uint8_t* covered = pc.covered + (size_t)uu * pc.height;
        float step = 1.0f / d.scaleY, vf = (y0 + 0.5f - d.top) * step;
        for (int y = y0; y < y1; y++, at += p.width, vf += step) {
          int v = (int)vf;
          if (v >= height) v = height - 1;
          if (v < 0 || !covered[v]) continue;
          p.pixels[at] = map[source[v]];
          Owner[at] = (int16_t)i;
        }
        continue;
      }
      for (int y = y0; y < y1; y++, at += p.width) {
        int v = (int)std::floor((y + 0.5f - d.top) / d.scaleY);
        if (v >= height) v = height - 1;
        uint8_t colour;
        if (PicturePixel(d, u, v, &colour) && !(masked && MaskedCoversNearer(c, y, d.depth))) {
          p.pixels[at] = d.frame != nullptr ? map[colour] : colour;
          Owner[at] = (int16_t)i;
        }
      }
    }
  }
}

int16_t ViewThingAt(int x, int y, float* depth) {
  const FrameProjection& p = CurrentProjection();
  if (Owner == nullptr || DrawnCount == 0 || x < 0 || x >= p.width || y < 0 || y >= p.height ||
      OwnerSize != p.width * p.height)
    return -1;
  int16_t i = Owner[(size_t)y * p.width + x];
  if (i < 0 || i >= DrawnCount) return -1;
  *depth = Drawn[i].depth;
  return Things[Drawn[i].thing].number;
}

void ForgetDrawnThings() { DrawnCount = 0; }

const int16_t* ViewThingOwners() { return DrawnCount > 0 ? Owner : nullptr; }

void FreeViewThings() {
  ReleaseHugeBlock(Things);
  ReleaseHugeBlock(Drawn);
  ReleaseHugeBlock(Owner);
  Things = nullptr;
  Drawn = nullptr;
  Owner = nullptr;
  OwnerSize = 0;
  ThingsInView = DrawnCount = 0;
  CloseViewSprites();
}

void TintViewThing(int16_t number, const uint8_t* tint) {
  const FrameProjection& p = CurrentProjection();
  if (Owner == nullptr || OwnerSize != p.width * p.height) return;
  for (int32_t i = 0; i < DrawnCount; i++) {
    const DrawnThing& d = Drawn[i];
    if (Things[d.thing].number != number) continue;
    int height = d.frame != nullptr ? d.frame->canvas.height : d.boxHeight;
    int y0 = ScreenRowAt(d.top, 0, p.height), y1 = ScreenRowAt(d.top + height * d.scaleY, y0, p.height);
    for (int c = d.first; c <= d.last; c++)
      for (int y = y0; y < y1; y++) {
        // Only the pixels this thing shows: a nearer thing drawn over it keeps its own.
        size_t at = (size_t)y * p.width + c;
        if (Owner[at] == i) p.pixels[at] = tint[p.pixels[at]];
      }
  }
}
