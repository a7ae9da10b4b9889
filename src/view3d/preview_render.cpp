// The 3D view. When it opens, the level's linedefs, sidedefs and sectors are
// copied into tables of their own (damaged references become "none"), and
// every texture and flat name is given a slot; a slot's picture is composed
// the first time a frame needs it and kept until the view closes.
//
// A frame: every linedef whose facing side has a sidedef is projected onto
// the screen, and each column it covers gets a hit at the depth where the
// column's ray crosses it. A column's hits are then walked front to back,
// as the game's renderer walks its segs: the ceiling and floor of the sector
// facing the viewer are drawn down to and up from the line, a one-sided line
// draws its middle texture and ends the column, a two-sided line draws its
// upper and lower pieces and narrows the window the further hits are seen
// through. Masked middle textures of two-sided lines are drawn last, back to
// front. Screen pixel rows and columns are sampled at their centres.
//
// The projection is the game's at 320x200 shown on a 4:3 screen: 90 degrees
// across, and a screen row 1.2 times the height of a screen column's width.
// The light follows the game's tables: 16 light levels, 48 steps of wall
// scale and 128 steps of flat distance, giving one of 32 maps of COLORMAP.
#include "view3d/preview_render.h"
#include "view3d/view_sprites.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "gamedata/game_definition.h"
#include "level/level.h"
#include "level/swap.h"
#include "pictures/flats.h"
#include "pictures/picture.h"
#include "pictures/wall_textures.h"
#include "screen/graphics.h"
#include "view3d/frame_projection.h"
#include "view3d/view_target.h"
#include "view3d/view_things.h"
#include "wad/wadfile.h"

namespace {

constexpr float Near = 1.0f;           // nothing closer to the eye than this is drawn
constexpr int16_t NoSlot = -1;         // no texture or flat
constexpr int16_t SkySlot = -2;        // the flat that shows the sky
constexpr int LightLevels = 16, MaxLightScale = 48, MaxLightZ = 128, ColourMaps = 32;
constexpr int FlatSide = 64;
constexpr double TwoPi = 6.283185307179586;

struct ViewLine {
  int32_t a, b;     // vertexes
  int16_t number;   // the linedef's number in the level
  float length;
  int16_t side[2];  // the sides to the right (first) and left (second), -1 none
  bool twoSided;    // the 2S flag and both sides present
  bool upperUnpegged, lowerUnpegged;
  int8_t contrast;  // -1 for lines along x, +1 along y: the game's fake contrast
};

struct ViewSide {
  float xOffset, yOffset;
  int16_t upper, lower, middle;  // texture slots
  int16_t sector;
};

struct ViewSector {
  float floor, ceiling;
  int16_t floorFlat, ceilingFlat;  // flat slots, or SkySlot
  int16_t light;                   // 0..15
};

enum SlotState : int8_t { NotComposed, Ready, Missing };

// A composed picture is dropped again (NotComposed) when memory is short and it has not been
// used for a while; used is the frame that used it last.
struct TextureSlot {
  char name[9];
  SlotState state;
  uint32_t used;
  PictureCanvas canvas;
};

struct FlatSlot {
  char name[9];
  SlotState state;
  uint32_t used;
  uint8_t* pixels;
};

// One crossing of a column's ray with a linedef.
struct Hit {
  float depth;      // along the view direction
  float s;          // where on the line, 0 at its start and 1 at its end
  int32_t line;     // line * 2 + the side facing the eye
  int32_t column;
};

// A line seen this frame: the columns it covers and the side it shows.
struct ProjectedLine {
  int32_t line;
  int16_t first, last;
  int8_t facing;
};

// A masked middle texture waiting to be drawn over its column.
struct Masked {
  const Hit* hit;
  int16_t top, bottom;  // the rows it may cover
};

int Width = 0, Height = 0;
float CentreX = 0, CentreY = 0, FocalX = 1, FocalY = 1;
uint8_t* Frame = nullptr;
uint8_t* PlainFrame = nullptr;  // the frame drawn last before its tint

float* VertexX = nullptr;
float* VertexY = nullptr;
int32_t Vertexes = 0;
ViewLine* Lines = nullptr;
int32_t LineCount = 0;
ViewSide* Sides = nullptr;
int32_t SideCount = 0;
ViewSector* Sectors = nullptr;
int32_t SectorCountInView = 0;

TextureSlot* Textures = nullptr;
int32_t TextureSlots = 0;
FlatSlot* Flats = nullptr;
int32_t FlatSlots = 0;
int16_t SkyTexture = NoSlot;

uint8_t* ColourMap = nullptr;  // 32 maps of 256
uint8_t WallLight[LightLevels][MaxLightScale];
uint8_t FlatLight[LightLevels][MaxLightZ];

// Per column and per row.
float* ColumnSlope = nullptr;  // the ray's sideways step per unit of depth
float* RowDistance = nullptr;  // depth per unit of height above or below the eye
int16_t* SkyRow = nullptr;     // the sky texture's row for each screen row
float* SolidDepth = nullptr;
int32_t* ColumnStart = nullptr;

Hit* Hits = nullptr;
Hit* Sorted = nullptr;
int32_t HitCount = 0, HitRoom = 0, SortedRoom = 0;
float* ViewD = nullptr;  // vertexes in view space: depth and sideways
float* ViewL = nullptr;
Masked* MaskedList = nullptr;
ProjectedLine* Projected = nullptr;
int32_t ProjectedCount = 0;
constexpr int32_t MaxHits = 1 << 21;
int32_t MaskedRoom = 0;
// The masked middle textures of the last frame, nearest first within each column, and where
// each column's begin (one more for the end of the last).
int32_t MaskedCount = 0;
int32_t* ColumnMasked = nullptr;
// Memory could not be found for something the view needed since it was opened.
bool RanShort = false;
// The frame being drawn, counted from the view's opening: pictures it uses are kept.
uint32_t FrameNumber = 0;

// A block for the view's tables; null, with RanShort set, when memory is short even after the
// pictures not used lately were dropped.
void* ViewBlock(size_t size) {
  void* block = AllocHugeBlockOrNull(size);
  while (block == nullptr && DropOldestPreviewPicture()) block = AllocHugeBlockOrNull(size);
  if (block == nullptr) RanShort = true;
  return block;
}

// A table of the view grown to size bytes; false (the table as it was, RanShort set) when memory is short.
template <typename T>
bool GrowView(T*& table, size_t size) {
  T* grown = (T*)ReallocHugeBlockOrNull(table, size);
  while (grown == nullptr && DropOldestPreviewPicture()) grown = (T*)ReallocHugeBlockOrNull(table, size);
  if (grown == nullptr) {
    RanShort = true;
    return false;
  }
  table = grown;
  return true;
}

// Per hit of the last frame, the rows of its column still open behind it; per column, how many
// of its hits were walked before it was closed.
int16_t* OpenTop = nullptr;
int16_t* OpenBottom = nullptr;
int32_t* ColumnWalked = nullptr;

bool ThingsShown = true, FullBright = false;
ViewTarget Highlight = {TargetPart::None, -1, -1, -1, -1, -1};
uint8_t HighlightTint[256];  // each colour mixed with the highlight's, as near as the palette has it
uint8_t MissingColours[2];   // the two colours of the pattern on a wall part without its texture
FrameProjection Projection;

// The eye of the frame being drawn.
float EyeX, EyeY, EyeZ, ForwardX, ForwardY, RightX, RightY;
double EyeAngle;

int FloorInt(float v) {
  int i = (int)v;
  return i - (v < (float)i);
}

// The slot of a name in a table of slots, added when new. Texture names are compared
// ignoring case, as the game does; "-" and empty names have no slot.
template <class Slot>
int16_t SlotOf(Slot*& slots, int32_t& count, const char* name, bool ignoreCase) {
  char text[9];
  int length = 0;
  while (length < 8 && name[length] != 0) {
    text[length] = name[length];
    length++;
  }
  text[length] = 0;
  if (text[0] == 0 || strcmp(text, "-") == 0) return NoSlot;
  if (ignoreCase)
    for (char* c = text; *c; c++) *c = (char)toupper((unsigned char)*c);
  for (int32_t i = 0; i < count; i++)
    if (strcmp(slots[i].name, text) == 0) return (int16_t)i;
  if (count >= 32767 || !GrowView(slots, sizeof(Slot) * (size_t)(count + 1))) return NoSlot;
  Slot& s = slots[count];
  memset(&s, 0, sizeof s);
  strcpy(s.name, text);
  s.state = NotComposed;
  return (int16_t)count++;
}

int16_t TextureSlotOf(const char* name) { return SlotOf(Textures, TextureSlots, name, true); }

int16_t FlatSlotOf(const char* name) {
  if (strncmp(name, "F_SKY1", 8) == 0) return SkySlot;
  return SlotOf(Flats, FlatSlots, name, false);
}

// Makes room for size bytes, dropping the pictures not used lately while there is none.
bool MakePictureRoom(size_t size) {
  while (!MakeRoomFor(size))
    if (!DropOldestPreviewPicture()) return false;
  return true;
}

// The composed texture of a slot, or null when it has none.
const PictureCanvas* TextureOf(int16_t slot) {
  if (slot < 0) return nullptr;
  TextureSlot& t = Textures[slot];
  if (t.state == NotComposed) {
    // Composing takes the texture's two planes and, for a while, a patch's columns: that much
    // room is made first, and without it the view has run short.
    int16_t width, height;
    MeasureWallTexture(t.name, &width, &height);
    size_t planes = width > 0 && height > 0 ? RoundedBlockSize((size_t)width * height) : 0;
    if (!MakePictureRoom(2 * planes + PictureReadingRoom)) {
      RanShort = true;
      Textures[slot].state = Missing;
      return nullptr;
    }
    PictureCanvas canvas;
    bool made = ComposeWallTexture(Textures[slot].name, &canvas);
    // The slot table may not have moved, but the slot is found again after the allocation.
    TextureSlot& again = Textures[slot];
    again.canvas = canvas;
    again.state = made ? Ready : Missing;
  }
  Textures[slot].used = FrameNumber;
  return Textures[slot].state == Ready ? &Textures[slot].canvas : nullptr;
}

// The pixels of a flat slot, or null when it has none. A flat is found by its exact name,
// and then in capitals.
const uint8_t* FlatOf(int16_t slot) {
  if (slot < 0) return nullptr;
  FlatSlot& f = Flats[slot];
  if (f.state == NotComposed) {
    uint8_t* pixels = (uint8_t*)AllocBlockOrNull(FlatSide * FlatSide);
    while (pixels == nullptr && DropOldestPreviewPicture()) pixels = (uint8_t*)AllocBlockOrNull(FlatSide * FlatSide);
    if (pixels == nullptr) {
      RanShort = true;
      Flats[slot].state = Missing;
      return nullptr;
    }
    int16_t rows = ReadFlat(Flats[slot].name, pixels);
    if (rows <= 0) {
      char upper[9];
      strcpy(upper, Flats[slot].name);
      for (char* c = upper; *c; c++) *c = (char)toupper((unsigned char)*c);
      rows = ReadFlat(upper, pixels);
    }
    FlatSlot& again = Flats[slot];
    if (rows > 0) {
      again.pixels = pixels;
      again.state = Ready;
    } else {
      ReleaseBlock(pixels);
      again.state = Missing;
    }
  }
  Flats[slot].used = FrameNumber;
  return Flats[slot].state == Ready ? Flats[slot].pixels : nullptr;
}

// COLORMAP and the light tables; false when memory is short. Without a COLORMAP of 32 maps
// every map is the palette itself.
bool LoadLight() {
  ColourMap = (uint8_t*)ViewBlock(ColourMaps * 256);
  if (ColourMap == nullptr) return false;
  MasterEntry* e = LookUpEntry(MasterDirectory, "COLORMAP");
  if (e != nullptr && e->entry.size >= ColourMaps * 256) {
    SeekWad(e->wad, e->entry.start);
    ReadWadBytes(e->wad, ColourMap, ColourMaps * 256);
  } else {
    for (int m = 0; m < ColourMaps; m++)
      for (int c = 0; c < 256; c++) ColourMap[m * 256 + c] = (uint8_t)c;
  }
  for (int i = 0; i < LightLevels; i++) {
    int start = (LightLevels - 1 - i) * 2 * ColourMaps / LightLevels;
    for (int j = 0; j < MaxLightScale; j++) {
      int level = start - j / 2;
      WallLight[i][j] = (uint8_t)(level < 0 ? 0 : level >= ColourMaps ? ColourMaps - 1 : level);
    }
    for (int j = 0; j < MaxLightZ; j++) {
      int scale = 160 / (j + 1);
      int level = start - scale / 2;
      FlatLight[i][j] = (uint8_t)(level < 0 ? 0 : level >= ColourMaps ? ColourMaps - 1 : level);
    }
  }
  return true;
}

// The map of COLORMAP for a wall at a depth, in light level light (0..15).
const uint8_t* WallMap(int light, float depth) {
  if (FullBright) return ColourMap;
  int index = depth <= 2560.0f / MaxLightScale ? MaxLightScale - 1 : (int)(2560.0f / depth);
  if (index >= MaxLightScale) index = MaxLightScale - 1;
  return ColourMap + 256 * WallLight[light][index];
}

// Copies the level into the view's tables; references that lead nowhere become none. False when
// memory is short.
bool ReadLevel() {
  int32_t vertexes = VertexCount > 0 ? VertexCount : 0;
  int32_t lineDefs = LineDefCount > 0 ? LineDefCount : 0;
  int32_t sideDefs = SideDefCount > 0 ? SideDefCount : 0;
  int32_t sectors = SectorCount > 0 ? SectorCount : 0;
  // The tables first, with no array required: any may go to disk to make room.
  RequireObjects({});
  VertexX = (float*)ViewBlock(sizeof(float) * (size_t)(vertexes + 1));
  VertexY = VertexX ? (float*)ViewBlock(sizeof(float) * (size_t)(vertexes + 1)) : nullptr;
  Lines = VertexY ? (ViewLine*)ViewBlock(sizeof(ViewLine) * (size_t)(lineDefs + 1)) : nullptr;
  Sides = Lines ? (ViewSide*)ViewBlock(sizeof(ViewSide) * (size_t)(sideDefs + 1)) : nullptr;
  Sectors = Sides ? (ViewSector*)ViewBlock(sizeof(ViewSector) * (size_t)(sectors + 1)) : nullptr;
  // Sidedef and sector names, copied before the slots are made (which allocate).
  char* sideNames = Sectors ? (char*)ViewBlock((size_t)24 * (sideDefs + 1)) : nullptr;
  char* sectorNames = sideNames ? (char*)ViewBlock((size_t)16 * (sectors + 1)) : nullptr;
  // The arrays come back beside the tables, or the view runs short.
  if (sectorNames == nullptr ||
      !TryRequireObjects({ObjectKind::Vertex, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector})) {
    RanShort = true;
    ReleaseHugeBlock(sideNames);
    ReleaseHugeBlock(sectorNames);
    return false;  // the tables made go with ClosePreviewRenderer
  }
  float* vx = VertexX;
  float* vy = VertexY;
  ViewLine* lines = Lines;
  ViewSide* sides = Sides;
  ViewSector* secs = Sectors;
  for (int32_t i = 0; i < vertexes; i++) {
    vx[i] = LevelVertexes[i].x;
    vy[i] = LevelVertexes[i].y;
  }
  for (int32_t i = 0; i < sectors; i++) {
    const Sector& s = LevelSectors[i];
    secs[i].floor = s.floorHeight;
    secs[i].ceiling = s.ceilingHeight;
    int light = s.lightLevel >> 4;
    secs[i].light = (int16_t)(light < 0 ? 0 : light >= LightLevels ? LightLevels - 1 : light);
    memcpy(sectorNames + 16 * i, s.floorTexture, 8);
    memcpy(sectorNames + 16 * i + 8, s.ceilingTexture, 8);
  }
  for (int32_t i = 0; i < sideDefs; i++) {
    const SideDef& s = LevelSideDefs[i];
    sides[i].xOffset = s.xOffset;
    sides[i].yOffset = s.yOffset;
    sides[i].sector = (s.sector >= 0 && s.sector < sectors) ? s.sector : (int16_t)-1;
    memcpy(sideNames + 24 * i, s.upperTexture, 8);
    memcpy(sideNames + 24 * i + 8, s.lowerTexture, 8);
    memcpy(sideNames + 24 * i + 16, s.normalTexture, 8);
  }
  int32_t kept = 0;
  for (int32_t i = 0; i < lineDefs; i++) {
    const LineDef& l = LevelLineDefs[i];
    if (l.startVertex < 0 || l.startVertex >= vertexes || l.endVertex < 0 || l.endVertex >= vertexes) continue;
    ViewLine& v = lines[kept];
    v.number = (int16_t)i;
    v.a = l.startVertex;
    v.b = l.endVertex;
    float dx = vx[v.b] - vx[v.a], dy = vy[v.b] - vy[v.a];
    if (dx == 0 && dy == 0) continue;
    v.length = std::sqrt(dx * dx + dy * dy);
    const int16_t refs[2] = {l.firstSideDef, l.secondSideDef};
    for (int k = 0; k < 2; k++) {
      int16_t s = refs[k];
      v.side[k] = (s >= 0 && s < sideDefs && sides[s].sector >= 0) ? s : (int16_t)-1;
    }
    v.twoSided = (l.flags & 4) != 0 && v.side[0] >= 0 && v.side[1] >= 0;
    v.upperUnpegged = (l.flags & 8) != 0;
    v.lowerUnpegged = (l.flags & 16) != 0;
    v.contrast = (int8_t)(dy == 0 ? -1 : dx == 0 ? 1 : 0);
    kept++;
  }
  Vertexes = vertexes;
  LineCount = kept;
  SideCount = sideDefs;
  SectorCountInView = sectors;
  RequireObjects({});

  for (int32_t i = 0; i < sideDefs; i++) {
    Sides[i].upper = TextureSlotOf(sideNames + 24 * i);
    Sides[i].lower = TextureSlotOf(sideNames + 24 * i + 8);
    Sides[i].middle = TextureSlotOf(sideNames + 24 * i + 16);
  }
  for (int32_t i = 0; i < sectors; i++) {
    Sectors[i].floorFlat = FlatSlotOf(sectorNames + 16 * i);
    Sectors[i].ceilingFlat = FlatSlotOf(sectorNames + 16 * i + 8);
  }
  ReleaseHugeBlock(sideNames);
  ReleaseHugeBlock(sectorNames);
  return !RanShort;
}

// The sky texture of the episode, as the game's definition gives it.
const char* SkyName(int16_t episode) { return GameSkyTexture(episode); }

// The texture's row for a screen row at texture row row0 with step per row, wrapped into the
// texture's height, in 16.16 fixed point; the step wrapped too.
void WrapRows(double row0, double step, int height, uint32_t* frac, uint32_t* fracStep) {
  double h = height;
  double r = std::fmod(row0, h);
  if (r < 0) r += h;
  double st = std::fmod(step, h);
  *frac = (uint32_t)(r * 65536.0);
  if (*frac >= (uint32_t)height << 16) *frac = 0;
  *fracStep = (uint32_t)(st * 65536.0);
}

// A wall piece: rows [y0, y1) of column c showing texture column u; texMid is the texture row
// at the eye's height (the game's texture middle).
void DrawWall(int c, int y0, int y1, const PictureCanvas* t, double u, double texMid, float depth,
              const uint8_t* map) {
  if (y0 >= y1 || t == nullptr) return;
  int w = t->width, h = t->height;
  int column = (int)std::floor(u) % w;
  if (column < 0) column += w;
  const uint8_t* source = t->pixels + (size_t)column * h;
  double step = depth / FocalY;
  uint32_t frac, fracStep;
  WrapRows(texMid + (y0 + 0.5 - CentreY) * step, step, h, &frac, &fracStep);
  uint32_t limit = (uint32_t)h << 16;
  uint8_t* out = Frame + (size_t)y0 * Width + c;
  for (int y = y0; y < y1; y++, out += Width) {
    *out = map[source[frac >> 16]];
    frac += fracStep;
    while (frac >= limit) frac -= limit;
  }
}

// The sky over rows [y0, y1) of column c.
void DrawSky(int c, int y0, int y1) {
  const PictureCanvas* t = TextureOf(SkyTexture);
  if (t == nullptr || y0 >= y1) return;
  double angle = EyeAngle - std::atan((double)ColumnSlope[c]);
  double turns = angle / TwoPi;
  turns -= std::floor(turns);
  int column = (int)(turns * 1024.0) % t->width;
  const uint8_t* source = t->pixels + (size_t)column * t->height;
  uint8_t* out = Frame + (size_t)y0 * Width + c;
  for (int y = y0; y < y1; y++, out += Width) *out = ColourMap[source[SkyRow[y]]];
}

// A floor or ceiling over rows [y0, y1) of column c, at height z, each pixel from the flat at
// the map point it shows.
void DrawFlat(int c, int y0, int y1, int16_t slot, float z, int light) {
  if (y0 >= y1) return;
  if (slot == SkySlot) {
    DrawSky(c, y0, y1);
    return;
  }
  const uint8_t* flat = FlatOf(slot);
  if (flat == nullptr) return;
  float height = z - EyeZ;
  float rayX = ForwardX + RightX * ColumnSlope[c], rayY = ForwardY + RightY * ColumnSlope[c];
  static const uint8_t unlit[MaxLightZ] = {};
  const uint8_t* lights = FullBright ? unlit : FlatLight[light];
  uint8_t* out = Frame + (size_t)y0 * Width + c;
  for (int y = y0; y < y1; y++, out += Width) {
    float distance = height * RowDistance[y];
    if (distance <= 0) continue;  // the plane is not seen in this row
    int x = FloorInt(EyeX + rayX * distance) & 63;
    int row = FloorInt(-(EyeY + rayY * distance)) & 63;
    int index = distance >= 16.0f * MaxLightZ ? MaxLightZ - 1 : (int)distance >> 4;
    *out = ColourMap[256 * lights[index] + flat[row * FlatSide + x]];
  }
}

// The first screen row whose centre lies at or below screen height y, kept within [lo, hi].
int RowAt(float y, int lo, int hi) {
  float r = std::ceil(y - 0.5f);
  if (r < (float)lo) return lo;
  if (r > (float)hi) return hi;
  return (int)r;
}

// The texture column of a hit on its facing side.
double TextureColumn(const Hit& hit, const ViewLine& l, const ViewSide& side) {
  int facing = hit.line & 1;
  double along = facing == 0 ? hit.s * l.length : (1.0 - hit.s) * l.length;
  return side.xOffset + along;
}

// The light level of a line's walls seen in a sector: the game's fake contrast applied.
int WallLightLevel(const ViewSector& sector, const ViewLine& l) {
  int light = sector.light + l.contrast;
  return light < 0 ? 0 : light >= LightLevels ? LightLevels - 1 : light;
}

// Where a line's masked middle texture lies at a hit: its picture (null: none), the height of its
// row 0 above the eye and its column.
const PictureCanvas* MaskedPlace(const Hit& hit, const ViewLine& l, const ViewSide& side, const ViewSector& front,
                                 const ViewSector* back, double* texMid, int* column) {
  const PictureCanvas* t = TextureOf(side.middle);
  if (t == nullptr) return nullptr;
  double top = l.lowerUnpegged ? std::fmax(front.floor, back->floor) + t->height : std::fmin(front.ceiling, back->ceiling);
  *texMid = top - EyeZ + side.yOffset;
  *column = (int)std::floor(TextureColumn(hit, l, side)) % t->width;
  if (*column < 0) *column += t->width;
  return t;
}

// Whether column `column` of a masked texture placed at texMid, seen at a depth, covers screen row y.
bool MaskedRowCovered(const PictureCanvas* t, double texMid, int column, float depth, int y) {
  int row = (int)std::floor(texMid + (y + 0.5 - CentreY) * depth / FocalY);
  if (row < 0 || row >= t->height) return false;
  return t->covered[(size_t)column * t->height + row] != 0;
}

// The place of a masked middle texture waiting over its column; null where it has no texture.
const PictureCanvas* MaskedPlaceOf(const Masked& m, const ViewLine** line, const ViewSector** front, double* texMid,
                                   int* column) {
  const Hit& hit = *m.hit;
  const ViewLine& l = Lines[hit.line >> 1];
  int facing = hit.line & 1;
  const ViewSide& side = Sides[l.side[facing]];
  *line = &l;
  *front = &Sectors[side.sector];
  return MaskedPlace(hit, l, side, **front, &Sectors[Sides[l.side[facing ^ 1]].sector], texMid, column);
}

// A masked middle texture over its window: only the covered pixels of one texture height.
void DrawMasked(int c, const Masked& m) {
  const Hit& hit = *m.hit;
  const ViewLine* l;
  const ViewSector* front;
  double texMid;
  int column;
  const PictureCanvas* t = MaskedPlaceOf(m, &l, &front, &texMid, &column);
  if (t == nullptr) return;
  int h = t->height;
  const uint8_t* source = t->pixels + (size_t)column * h;
  const uint8_t* covered = t->covered + (size_t)column * h;
  const uint8_t* map = WallMap(WallLightLevel(*front, *l), hit.depth);
  double step = hit.depth / FocalY;
  // The rows where the texture's rows 0 .. h-1 are.
  float scale = FocalY / hit.depth;
  int y0 = RowAt(CentreY - (float)(texMid * scale), m.top, m.bottom + 1);
  int y1 = RowAt(CentreY - (float)((texMid - h) * scale), y0, m.bottom + 1);
  uint8_t* out = Frame + (size_t)y0 * Width + c;
  for (int y = y0; y < y1; y++, out += Width) {
    // The rows were chosen to lie on the texture: rounding at its edges is kept on it.
    int row = (int)std::floor(texMid + (y + 0.5 - CentreY) * step);
    if (row < 0) row = 0;
    if (row >= h) row = h - 1;
    if (covered[row]) *out = map[source[row]];
  }
}

// Orders a column's hits by depth (few of them: insertion sort).
void SortHits(Hit* hits, int32_t count) {
  for (int32_t i = 1; i < count; i++) {
    Hit h = hits[i];
    int32_t j = i - 1;
    while (j >= 0 && hits[j].depth > h.depth) {
      hits[j + 1] = hits[j];
      j--;
    }
    hits[j + 1] = h;
  }
}

// Where the pieces of a hit lie in its column, given the rows [top, bottom] still open: the
// ceiling above ceilingEnd, the floor from floorStart, and between them the middle wall of a
// one-sided line, or the upper wall down to upperEnd and the lower wall from lowerStart, with
// the rows [openTop, openBottom] left open behind.
struct HitRows {
  const ViewLine* line;
  const ViewSide* side;
  const ViewSector* front;
  const ViewSector* back;  // null for a one-sided line
  float frontCeiling;      // the ceiling the walls are measured from (between skies, the back one)
  int ceilingEnd, floorStart, upperEnd, lowerStart;
  bool upper, lower;
  int openTop, openBottom;
};

void RowsOfHit(const Hit& hit, int top, int bottom, HitRows* r) {
  const ViewLine& l = Lines[hit.line >> 1];
  int facing = hit.line & 1;
  r->line = &l;
  r->side = &Sides[l.side[facing]];
  r->front = &Sectors[r->side->sector];
  r->back = l.twoSided ? &Sectors[Sides[l.side[facing ^ 1]].sector] : nullptr;
  const ViewSector& front = *r->front;
  const ViewSector* back = r->back;
  float scale = FocalY / hit.depth;
  r->frontCeiling = front.ceiling;
  // Between two skies the sky comes down to the lower ceiling, and there is no upper wall.
  bool skies = back != nullptr && front.ceilingFlat == SkySlot && back->ceilingFlat == SkySlot;
  if (skies) r->frontCeiling = back->ceiling;
  r->ceilingEnd = RowAt(CentreY - (r->frontCeiling - EyeZ) * scale, top, bottom + 1);
  r->floorStart = RowAt(CentreY - (front.floor - EyeZ) * scale, r->ceilingEnd, bottom + 1);
  r->upper = r->lower = false;
  r->upperEnd = r->lowerStart = r->ceilingEnd;
  if (back == nullptr) {
    r->openTop = bottom + 1;
    r->openBottom = bottom;
    return;
  }
  r->openTop = r->ceilingEnd;
  r->openBottom = r->floorStart - 1;
  if (back->ceiling < r->frontCeiling) {
    r->upper = true;
    r->upperEnd = RowAt(CentreY - (back->ceiling - EyeZ) * scale, r->ceilingEnd, r->floorStart);
    r->openTop = r->upperEnd;
  }
  r->lowerStart = r->floorStart;
  if (back->floor > front.floor) {
    r->lower = true;
    r->lowerStart = RowAt(CentreY - (back->floor - EyeZ) * scale, r->openTop, r->floorStart);
    r->openBottom = r->lowerStart - 1;
  }
}

// The texture row at the eye's height of a wall piece whose texture's top row is at height top.
double TextureMiddle(double top, const ViewSide& side) { return top - EyeZ + side.yOffset; }

// The heights the textures of a hit's pieces hang from (their top rows), by the pegging flags.
double MiddleTop(const HitRows& r, const PictureCanvas* t) {
  return r.line->lowerUnpegged ? r.front->floor + t->height : r.front->ceiling;
}
double UpperTop(const HitRows& r, const PictureCanvas* t) {
  return r.line->upperUnpegged ? r.front->ceiling : r.back->ceiling + t->height;
}
// Lower unpegged, the lower texture is aligned with the ceiling the walls are measured from: between
// two skies that is the back sector's, as in the game.
double LowerTop(const HitRows& r) { return r.line->lowerUnpegged ? r.frontCeiling : r.back->floor; }

// The pattern of a wall piece that needs a texture and has none: squares of 16 units, unlit.
void DrawMissing(int c, int y0, int y1, double u, float depth) {
  if (y0 >= y1) return;
  double step = depth / FocalY;
  int across = (int)std::floor(u / 16);
  uint8_t* out = Frame + (size_t)y0 * Width + c;
  for (int y = y0; y < y1; y++, out += Width) {
    double z = EyeZ - (y + 0.5 - CentreY) * step;
    *out = MissingColours[(across + (int)std::floor(z / 16)) & 1];
  }
}

// A wall piece with the texture of a slot, or the missing pattern when the slot is none.
void DrawPiece(int c, int y0, int y1, int16_t slot, double u, double top, const ViewSide& side, float depth,
               const uint8_t* map, const PictureCanvas* t) {
  if (slot == NoSlot) {
    DrawMissing(c, y0, y1, u, depth);
    return;
  }
  if (t != nullptr) DrawWall(c, y0, y1, t, u, TextureMiddle(top, side), depth, map);
}

// Draws column c from its hits, nearest first, noting the rows each hit leaves open.
void DrawColumn(int c, Hit* hits, int32_t count, int32_t firstIndex) {
  SortHits(hits, count);
  int top = 0, bottom = Height - 1;  // the rows still open, inclusive
  int32_t firstMasked = MaskedCount, walked = 0;
  ColumnMasked[c] = firstMasked;
  for (int32_t i = 0; i < count && top <= bottom; i++) {
    const Hit& hit = hits[i];
    HitRows r;
    RowsOfHit(hit, top, bottom, &r);
    const ViewSector& front = *r.front;
    const ViewLine& l = *r.line;
    const ViewSide& side = *r.side;
    if (front.ceilingFlat == SkySlot || r.frontCeiling > EyeZ)
      DrawFlat(c, top, r.ceilingEnd, front.ceilingFlat, r.frontCeiling, front.light);
    if (front.floorFlat == SkySlot || front.floor < EyeZ)
      DrawFlat(c, r.floorStart, bottom + 1, front.floorFlat, front.floor, front.light);
    const uint8_t* map = WallMap(WallLightLevel(front, l), hit.depth);
    double u = TextureColumn(hit, l, side);
    walked = i + 1;
    OpenTop[firstIndex + i] = (int16_t)r.openTop;
    OpenBottom[firstIndex + i] = (int16_t)r.openBottom;
    if (r.back == nullptr) {
      const PictureCanvas* t = TextureOf(side.middle);
      DrawPiece(c, r.ceilingEnd, r.floorStart, side.middle, u, t ? MiddleTop(r, t) : 0, side, hit.depth, map, t);
      top = bottom + 1;
      break;
    }
    if (r.upper) {
      const PictureCanvas* t = TextureOf(side.upper);
      DrawPiece(c, r.ceilingEnd, r.upperEnd, side.upper, u, t ? UpperTop(r, t) : 0, side, hit.depth, map, t);
    }
    if (r.lower) {
      const PictureCanvas* t = TextureOf(side.lower);
      DrawPiece(c, r.lowerStart, r.floorStart, side.lower, u, LowerTop(r), side, hit.depth, map, t);
    }
    if (side.middle >= 0 && r.openTop <= r.openBottom) {
      if (MaskedCount == MaskedRoom) {
        if (GrowView(MaskedList, sizeof(Masked) * (size_t)(MaskedRoom * 2 + 256))) MaskedRoom = MaskedRoom * 2 + 256;
      }
      if (MaskedCount < MaskedRoom) MaskedList[MaskedCount++] = {&hit, (int16_t)r.openTop, (int16_t)r.openBottom};
    }
    top = r.openTop;
    bottom = r.openBottom;
  }
  ColumnWalked[c] = walked;
  for (int32_t i = MaskedCount - 1; i >= firstMasked; i--) DrawMasked(c, MaskedList[i]);
}

// Whether a masked middle texture of the last frame covers row y of its column.
bool MaskedShows(const Masked& m, int y) {
  if (y < m.top || y > m.bottom) return false;
  const ViewLine* l;
  const ViewSector* front;
  double texMid;
  int column;
  const PictureCanvas* t = MaskedPlaceOf(m, &l, &front, &texMid, &column);
  return t != nullptr && MaskedRowCovered(t, texMid, column, m.hit->depth, y);
}

// Whether the masked middle texture of a hit covers row y of its column.
bool MaskedCovers(const Hit& hit, const HitRows& r, int y) {
  if (y < r.openTop || y > r.openBottom) return false;
  double texMid;
  int column;
  const PictureCanvas* t = MaskedPlace(hit, *r.line, *r.side, *r.front, r.back, &texMid, &column);
  return t != nullptr && MaskedRowCovered(t, texMid, column, hit.depth, y);
}

// The wall part, floor or ceiling that column c of the last frame shows at row y.
ViewTarget TargetInColumn(int c, int y) {
  ViewTarget t = {TargetPart::None, -1, -1, -1, -1, -1};
  const Hit* hits = Sorted + ColumnStart[c];
  int top = 0, bottom = Height - 1;
  for (int32_t i = 0; i < ColumnWalked[c]; i++) {
    HitRows r;
    RowsOfHit(hits[i], top, bottom, &r);
    const ViewLine& l = *r.line;
    int facing = hits[i].line & 1;
    t.sector = r.side->sector;
    if (y >= top && y < r.ceilingEnd) {
      t.part = TargetPart::Ceiling;
      return t;
    }
    if (y >= r.floorStart && y <= bottom) {
      t.part = TargetPart::Floor;
      return t;
    }
    t.lineDef = l.number;
    t.sideDef = l.side[facing];
    t.backSector = r.back != nullptr ? Sides[l.side[facing ^ 1]].sector : (int16_t)-1;
    if (r.back == nullptr) {
      if (y >= r.ceilingEnd && y < r.floorStart) t.part = TargetPart::Middle;
      return t;
    }
    if (r.upper && y >= r.ceilingEnd && y < r.upperEnd) {
      t.part = TargetPart::Upper;
      return t;
    }
    if (r.lower && y >= r.lowerStart && y < r.floorStart) {
      t.part = TargetPart::Lower;
      return t;
    }
    if (r.side->middle >= 0 && MaskedCovers(hits[i], r, y)) {
      t.part = TargetPart::Middle;
      return t;
    }
    t.lineDef = t.sideDef = t.backSector = -1;
    top = r.openTop;
    bottom = r.openBottom;
    if (top > bottom) break;
  }
  t.sector = -1;
  return t;
}

// Tints rows [y0, y1) of column c, but for the pixels of the things drawn over them.
void TintRows(int c, int y0, int y1) {
  const int16_t* owners = ThingsShown ? ViewThingOwners() : nullptr;
  size_t at = (size_t)y0 * Width + c;
  for (int y = y0; y < y1; y++, at += Width)
    if (owners == nullptr || owners[at] < 0) Frame[at] = HighlightTint[Frame[at]];
}

// Tints the pieces of column c that belong to the highlighted wall part, floor or ceiling.
void TintColumn(int c) {
  const Hit* hits = Sorted + ColumnStart[c];
  int top = 0, bottom = Height - 1;
  const ViewTarget& h = Highlight;
  for (int32_t i = 0; i < ColumnWalked[c]; i++) {
    HitRows r;
    RowsOfHit(hits[i], top, bottom, &r);
    int16_t sector = r.side->sector;
    if (h.part == TargetPart::Ceiling && h.sector == sector) TintRows(c, top, r.ceilingEnd);
    if (h.part == TargetPart::Floor && h.sector == sector) TintRows(c, r.floorStart, bottom + 1);
    const ViewLine& l = *r.line;
    bool mine = l.number == h.lineDef && l.side[hits[i].line & 1] == h.sideDef;
    if (r.back == nullptr) {
      if (mine && h.part == TargetPart::Middle) TintRows(c, r.ceilingEnd, r.floorStart);
      return;
    }
    if (mine && h.part == TargetPart::Upper && r.upper) TintRows(c, r.ceilingEnd, r.upperEnd);
    if (mine && h.part == TargetPart::Lower && r.lower) TintRows(c, r.lowerStart, r.floorStart);
    if (mine && h.part == TargetPart::Middle)
      for (int y = r.openTop; y <= r.openBottom; y++)
        if (MaskedCovers(hits[i], r, y)) TintRows(c, y, y + 1);
    top = r.openTop;
    bottom = r.openBottom;
    if (top > bottom) return;
  }
}

// Tints the pixels of the highlighted target.
void TintHighlight() {
  if (Highlight.part == TargetPart::None) return;
  if (Highlight.part == TargetPart::Thing) {
    if (ThingsShown) TintViewThing(Highlight.thing, HighlightTint);
    return;
  }
  for (int c = 0; c < Width; c++) TintColumn(c);
}

// The tint of the highlight and the colours of the missing pattern, from the palette.
void LoadHighlightColours() {
  uint8_t palette[768];
  MasterEntry* e = LookUpEntry(MasterDirectory, "PLAYPAL");
  if (e != nullptr && e->entry.size >= 768) {
    SeekWad(e->wad, e->entry.start);
    ReadWadBytes(e->wad, palette, 768);
  } else {
    for (int i = 0; i < 768; i++) palette[i] = (uint8_t)(i / 3);
  }
  auto nearest = [&](int r, int g, int b) { return NearestPaletteIndex(palette, r, g, b); };
  for (int i = 0; i < 256; i++)
    HighlightTint[i] = nearest(palette[3 * i] / 2, (palette[3 * i + 1] + 255) / 2, palette[3 * i + 2] / 2);
  MissingColours[0] = nearest(255, 0, 255);
  MissingColours[1] = nearest(0, 0, 0);
}

// Adds a hit, making room as needed. Past MaxHits (only a level of tens of thousands of
// lines all in view gets there) further hits are left out rather than memory run short.
void AddHit(float depth, float s, int32_t line, int32_t column) {
  if (HitCount == HitRoom) {
    if (HitRoom >= MaxHits) return;
    int32_t room = HitRoom * 2 + 4096;
    if (room > MaxHits) room = MaxHits;
    if (!GrowView(Hits, sizeof(Hit) * (size_t)room)) return;
    HitRoom = room;
  }
  Hits[HitCount++] = {depth, s, line, column};
}

// The screen x of a view-space point (depth d, sideways l), d at least Near.
float ScreenXOf(float d, float l) {
  float x = CentreX + FocalX * l / d;
  if (x < -1e6f) return -1e6f;
  if (x > 1e6f) return 1e6f;
  return x;
}

// The depth at which column c's ray meets a line in view space (start dA, lA, end dB, lB),
// and where on the line; false when it does not, or nearer than Near.
bool DepthOnLine(int c, float dA, float lA, float dB, float lB, float* depth, float* s) {
  float k = ColumnSlope[c];
  float dd = dB - dA, denominator = (lB - lA) - k * dd;
  if (denominator == 0) return false;
  float at = (k * dA - lA) / denominator;
  if (at < 0) at = 0;
  if (at > 1) at = 1;
  *s = at;
  *depth = dA + at * dd;
  return *depth >= Near;
}

// Projects every line whose facing side has a sidedef: first the nearest one-sided line of each
// column is found, then the hits in front of it (and it) are collected.
void CollectHits() {
  HitCount = 0;
  ProjectedCount = 0;
  for (int32_t i = 0; i < Vertexes; i++) {
    float dx = VertexX[i] - EyeX, dy = VertexY[i] - EyeY;
    ViewD[i] = dx * ForwardX + dy * ForwardY;
    ViewL[i] = dx * RightX + dy * RightY;
  }
  for (int c = 0; c < Width; c++) SolidDepth[c] = 1e30f;
  for (int32_t n = 0; n < LineCount; n++) {
    const ViewLine& l = Lines[n];
    float dA = ViewD[l.a], lA = ViewL[l.a], dB = ViewD[l.b], lB = ViewL[l.b];
    if (dA < Near && dB < Near) continue;
    // The eye to the right of the line (start to end) sees the first side.
    float ax = VertexX[l.a], ay = VertexY[l.a];
    float cross = (VertexX[l.b] - ax) * (EyeY - ay) - (VertexY[l.b] - ay) * (EyeX - ax);
    if (cross == 0) continue;
    int facing = cross < 0 ? 0 : 1;
    if (l.side[facing] < 0) continue;
    float xA, xB;
    if (dA >= Near) {
      xA = ScreenXOf(dA, lA);
    } else {
      float t = (Near - dA) / (dB - dA);
      xA = ScreenXOf(Near, lA + t * (lB - lA));
    }
    if (dB >= Near) {
      xB = ScreenXOf(dB, lB);
    } else {
      float t = (Near - dB) / (dA - dB);
      xB = ScreenXOf(Near, lB + t * (lA - lB));
    }
    float left = xA < xB ? xA : xB, right = xA < xB ? xB : xA;
    int first = (int)std::ceil(left - 0.5f), last = (int)std::ceil(right - 0.5f) - 1;
    if (first < 0) first = 0;
    if (last > Width - 1) last = Width - 1;
    if (first > last) continue;
    Projected[ProjectedCount++] = {n, (int16_t)first, (int16_t)last, (int8_t)facing};
    if (l.twoSided) continue;
    for (int c = first; c <= last; c++) {
      float depth, at;
      if (DepthOnLine(c, dA, lA, dB, lB, &depth, &at) && depth < SolidDepth[c]) SolidDepth[c] = depth;
    }
  }
  for (int32_t i = 0; i < ProjectedCount; i++) {
    const ProjectedLine& p = Projected[i];
    const ViewLine& l = Lines[p.line];
    float dA = ViewD[l.a], lA = ViewL[l.a], dB = ViewD[l.b], lB = ViewL[l.b];
    for (int c = p.first; c <= p.last; c++) {
      float depth, at;
      if (DepthOnLine(c, dA, lA, dB, lB, &depth, &at) && depth <= SolidDepth[c])
        AddHit(depth, at, p.line * 2 + p.facing, c);
    }
  }
}

// Sorts the hits by column.
void BucketHits() {
  for (int c = 0; c <= Width; c++) ColumnStart[c] = 0;
  for (int32_t i = 0; i < HitCount; i++) ColumnStart[Hits[i].column + 1]++;
  for (int c = 0; c < Width; c++) ColumnStart[c + 1] += ColumnStart[c];
  if (ColumnStart[Width] > SortedRoom) {
    ReleaseHugeBlock(Sorted);
    ReleaseHugeBlock(OpenTop);
    ReleaseHugeBlock(OpenBottom);
    Sorted = nullptr;
    OpenTop = OpenBottom = nullptr;
    SortedRoom = 0;
    Sorted = (Hit*)ViewBlock(sizeof(Hit) * (size_t)HitRoom);
    OpenTop = Sorted ? (int16_t*)ViewBlock(sizeof(int16_t) * (size_t)HitRoom) : nullptr;
    OpenBottom = OpenTop ? (int16_t*)ViewBlock(sizeof(int16_t) * (size_t)HitRoom) : nullptr;
    if (OpenBottom == nullptr) {
      // No room to sort the hits: the frame shows none.
      ReleaseHugeBlock(Sorted);
      ReleaseHugeBlock(OpenTop);
      Sorted = nullptr;
      OpenTop = nullptr;
      HitCount = 0;
      for (int c = 0; c <= Width; c++) ColumnStart[c] = 0;
      return;
    }
    SortedRoom = HitRoom;
  }
  for (int32_t i = 0; i < HitCount; i++) Sorted[ColumnStart[Hits[i].column]++] = Hits[i];
  // The starts moved to the ends; move them back.
  for (int c = Width; c > 0; c--) ColumnStart[c] = ColumnStart[c - 1];
  ColumnStart[0] = 0;
}

}  // namespace

bool OpenPreviewRenderer(int16_t width, int16_t height, int16_t episode) {
  ClosePreviewRenderer();
  RanShort = false;
  Width = width > 0 ? width : 1;
  Height = height > 0 ? height : 1;
  CentreX = Width / 2.0f;
  CentreY = Height / 2.0f;
  FocalX = Width / 2.0f;
  FocalY = FocalX * 1.2f;
  if (!HoldTextureLists() || !LoadLight()) {
    ClosePreviewRenderer();
    return false;
  }
  LoadHighlightColours();
  if (!ReadLevel() || !ReadViewThings()) {
    ClosePreviewRenderer();
    return false;
  }
  SkyTexture = SlotOf(Textures, TextureSlots, SkyName(episode), true);
  Frame = (uint8_t*)ViewBlock((size_t)Width * Height);
  PlainFrame = (uint8_t*)ViewBlock((size_t)Width * Height);
  ColumnSlope = (float*)ViewBlock(sizeof(float) * (size_t)Width);
  SolidDepth = (float*)ViewBlock(sizeof(float) * (size_t)Width);
  ColumnStart = (int32_t*)ViewBlock(sizeof(int32_t) * (size_t)(Width + 1));
  RowDistance = (float*)ViewBlock(sizeof(float) * (size_t)Height);
  SkyRow = (int16_t*)ViewBlock(sizeof(int16_t) * (size_t)Height);
  ViewD = (float*)ViewBlock(sizeof(float) * (size_t)(Vertexes + 1));
  ViewL = (float*)ViewBlock(sizeof(float) * (size_t)(Vertexes + 1));
  Projected = (ProjectedLine*)ViewBlock(sizeof(ProjectedLine) * (size_t)(LineCount + 1));
  ColumnWalked = (int32_t*)ViewBlock(sizeof(int32_t) * (size_t)Width);
  ColumnMasked = (int32_t*)ViewBlock(sizeof(int32_t) * (size_t)(Width + 1));
  if (RanShort) {
    ClosePreviewRenderer();
    return false;
  }
  memset(Frame, 0, (size_t)Width * Height);
  memset(PlainFrame, 0, (size_t)Width * Height);
  for (int c = 0; c <= Width; c++) ColumnMasked[c] = 0;
  for (int c = 0; c < Width; c++) ColumnSlope[c] = (c + 0.5f - CentreX) / FocalX;
  for (int y = 0; y < Height; y++) RowDistance[y] = FocalY / (CentreY - (y + 0.5f));
  // The sky's middle row, 100, is at the horizon, and one sky row is a row of the game's screen.
  const PictureCanvas* sky = TextureOf(SkyTexture);
  for (int y = 0; y < Height; y++) {
    int row = 0;
    if (sky != nullptr) {
      row = (int)std::floor(100.0 + (y + 0.5 - CentreY) * 160.0 / FocalY) % sky->height;
      if (row < 0) row += sky->height;
    }
    SkyRow[y] = (int16_t)row;
  }
  return true;
}

void RenderPreview(const PreviewEye& eye) {
  // A view that ran short of its tables keeps its last frame (it is being closed).
  if (Frame == nullptr || Projected == nullptr || Lines == nullptr) return;
  // The things of the last frame may lose their pictures from here on.
  FrameNumber++;
  ForgetDrawnThings();
  EyeX = (float)eye.x;
  EyeY = (float)eye.y;
  EyeZ = (float)eye.z;
  EyeAngle = eye.angle;
  ForwardX = (float)std::cos(eye.angle);
  ForwardY = (float)std::sin(eye.angle);
  RightX = ForwardY;
  RightY = -ForwardX;
  memset(Frame, 0, (size_t)Width * Height);
  CollectHits();
  BucketHits();
  MaskedCount = 0;
  for (int c = 0; c < Width; c++)
    DrawColumn(c, Sorted + ColumnStart[c], ColumnStart[c + 1] - ColumnStart[c], ColumnStart[c]);
  ColumnMasked[Width] = MaskedCount;
  Projection = {Frame,  Width, Height,   CentreX,  CentreY,  FocalX, FocalY,  EyeX,
                EyeY,   EyeZ,  ForwardX, ForwardY, RightX,   RightY, EyeAngle};
  if (ThingsShown) DrawViewThings();
  memcpy(PlainFrame, Frame, (size_t)Width * Height);
  TintHighlight();
}

void ReloadPreviewLevel() {
  if (Frame == nullptr) return;
  void** blocks[] = {(void**)&VertexX, (void**)&VertexY, (void**)&Lines, (void**)&Sides,
                     (void**)&Sectors, (void**)&ViewD,   (void**)&ViewL, (void**)&Projected};
  for (void** b : blocks) {
    ReleaseHugeBlock(*b);
    *b = nullptr;
  }
  ProjectedCount = HitCount = MaskedCount = 0;
  for (int c = 0; c < Width; c++) ColumnWalked[c] = 0;
  for (int c = 0; c <= Width; c++) ColumnMasked[c] = 0;
  if (!ReadLevel() || !ReadViewThings()) {
    RanShort = true;
  } else {
    ViewD = (float*)ViewBlock(sizeof(float) * (size_t)(Vertexes + 1));
    ViewL = (float*)ViewBlock(sizeof(float) * (size_t)(Vertexes + 1));
    Projected = (ProjectedLine*)ViewBlock(sizeof(ProjectedLine) * (size_t)(LineCount + 1));
  }
}

void SetPreviewThingsShown(bool shown) { ThingsShown = shown; }

bool PreviewThingsShown() { return ThingsShown; }

void SetPreviewFullBright(bool on) { FullBright = on; }

bool PreviewFullBright() { return FullBright; }

void SetPreviewHighlight(const ViewTarget& target) { Highlight = target; }

void RetintPreviewFrame() {
  if (Frame == nullptr) return;
  memcpy(Frame, PlainFrame, (size_t)Width * Height);
  TintHighlight();
}

ViewTarget PreviewTargetAt(int x, int y) {
  ViewTarget none = {TargetPart::None, -1, -1, -1, -1, -1};
  if (Frame == nullptr || x < 0 || x >= Width || y < 0 || y >= Height) return none;
  float depth;
  int16_t thing = ThingsShown ? ViewThingAt(x, y, &depth) : (int16_t)-1;
  if (thing >= 0) {
    ViewTarget t = none;
    t.part = TargetPart::Thing;
    t.thing = thing;
    return t;
  }
  return TargetInColumn(x, y);
}

const FrameProjection& CurrentProjection() { return Projection; }

bool OpenRowsAt(int c, float depth, int* top, int* bottom) {
  *top = 0;
  *bottom = Height - 1;
  if (c < 0 || c >= Width) return false;
  const Hit* hits = Sorted + ColumnStart[c];
  int32_t first = ColumnStart[c];
  for (int32_t i = 0; i < ColumnWalked[c]; i++) {
    if (hits[i].depth >= depth) break;
    *top = OpenTop[first + i];
    *bottom = OpenBottom[first + i];
  }
  return *top <= *bottom;
}

const uint8_t* ThingLightMap(int16_t lightLevel, float depth) {
  int light = lightLevel >> 4;
  return WallMap(light < 0 ? 0 : light >= LightLevels ? LightLevels - 1 : light, depth);
}

int ScreenRowAt(float y, int lo, int hi) { return RowAt(y, lo, hi); }

bool MaskedNearerInColumn(int c, float depth) {
  return c >= 0 && c < Width && ColumnMasked[c] < ColumnMasked[c + 1] && MaskedList[ColumnMasked[c]].hit->depth < depth;
}

bool MaskedCoversNearer(int c, int y, float depth) {
  if (c < 0 || c >= Width) return false;
  for (int32_t i = ColumnMasked[c]; i < ColumnMasked[c + 1]; i++) {
    if (MaskedList[i].hit->depth >= depth) break;  // nearest first
    if (MaskedShows(MaskedList[i], y)) return true;
  }
  return false;
}

const uint8_t* PreviewFrame() { return Frame; }

uint32_t PreviewFrameNumber() { return FrameNumber; }

bool DropOldestPreviewPicture() {
  // The least recently used of the composed textures, flats and sprite frames.
  int32_t texture = -1, flat = -1;
  uint32_t oldest = FrameNumber;
  for (int32_t i = 0; i < TextureSlots; i++)
    if (Textures[i].state == Ready && Textures[i].used < oldest) {
      oldest = Textures[i].used;
      texture = i;
    }
  for (int32_t i = 0; i < FlatSlots; i++)
    if (Flats[i].state == Ready && Flats[i].used < oldest) {
      oldest = Flats[i].used;
      flat = i;
      texture = -1;
    }
  uint32_t sprite;
  if (OldestViewSprite(&sprite) && sprite < oldest) return DropOldestViewSprite();
  if (flat >= 0) {
    ReleaseBlock(Flats[flat].pixels);
    Flats[flat].pixels = nullptr;
    Flats[flat].state = NotComposed;
    return true;
  }
  if (texture < 0) return false;
  FreeComposedTexture(&Textures[texture].canvas);
  Textures[texture].state = NotComposed;
  return true;
}

bool PreviewRanShort() { return RanShort || ViewSpritesRanShort(); }

int32_t PreviewFrameHits() { return HitCount; }

void ClosePreviewRenderer() {
  for (int32_t i = 0; i < TextureSlots; i++)
    if (Textures[i].state == Ready) FreeComposedTexture(&Textures[i].canvas);
  for (int32_t i = 0; i < FlatSlots; i++)
    if (Flats[i].state == Ready) ReleaseBlock(Flats[i].pixels);
  ReleaseHugeBlock(Textures);
  ReleaseHugeBlock(Flats);
  Textures = nullptr;
  Flats = nullptr;
  TextureSlots = FlatSlots = 0;
  SkyTexture = NoSlot;
  void** blocks[] = {(void**)&Frame,      (void**)&PlainFrame, (void**)&VertexX,     (void**)&VertexY,    (void**)&Lines,
                     (void**)&Sides,      (void**)&Sectors,     (void**)&ColourMap,  (void**)&ColumnSlope,
                     (void**)&RowDistance, (void**)&SkyRow,     (void**)&SolidDepth, (void**)&ColumnStart,
                     (void**)&Hits,       (void**)&Sorted,      (void**)&ViewD,      (void**)&ViewL,
                     (void**)&MaskedList, (void**)&Projected,   (void**)&OpenTop,    (void**)&OpenBottom,
                     (void**)&ColumnWalked, (void**)&ColumnMasked};
  for (void** b : blocks) {
    ReleaseHugeBlock(*b);
    *b = nullptr;
  }
  HitCount = HitRoom = SortedRoom = MaskedRoom = MaskedCount = ProjectedCount = 0;
  Vertexes = LineCount = SideCount = SectorCountInView = 0;
  Highlight = {TargetPart::None, -1, -1, -1, -1, -1};
  FreeViewThings();
  ReleaseTextureLists();
}
