// The steps of a flight are laid out along its direction: the corners of
// step i are at depths (i - 1) and i from the near end, left and right of the
// middle. Every linedef runs so that the step it bounds is on its first side
// (the lower of two steps between them), the way the game's raise-stairs
// linedefs look for the next step.
#include "objects/stairs.h"
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "base/options.h"
#include "level/geometry.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "objects/surgery.h"

namespace {

constexpr int PlayerHeight = 56;  // the least room above a step for the player to walk on it
constexpr int HighestRoom = 1023; // the most a ceiling may be above its floor

// Writes a name of at most 8 characters into an 8-byte field, padded with zeros.
void SetName(char* field, const char* name) {
  memset(field, 0, 8);
  if (name) memcpy(field, name, strnlen(name, 8));
}

bool SameName(const char* a, const char* b) { return strncasecmp(a, b, 8) == 0; }

// Adds a two-sided linedef from vertex a to vertex b with its first sidedef in sector front and its
// second in sector back, both with the default upper and lower textures and no middle one.
void AddStepLine(int16_t a, int16_t b, int16_t front, int16_t back) {
  AddObject(ObjectKind::LineDef, -1, 0, 0);
  int16_t sides[2];
  for (int i = 0; i < 2; i++) {
    AddObject(ObjectKind::SideDef, -1, 0, 0);
    RequireObjects({ObjectKind::SideDef});
    sides[i] = (int16_t)(SideDefCount - 1);
    SideDef& sd = LevelSideDefs[sides[i]];
    sd.sector = i == 0 ? front : back;
    SetName(sd.upperTexture, uppertexture);
    SetName(sd.lowerTexture, lowertexture);
    SetName(sd.normalTexture, "-");
  }
  RequireObjects({ObjectKind::LineDef});
  LineDef& ld = LevelLineDefs[LineDefCount - 1];
  ld.startVertex = a;
  ld.endVertex = b;
  ld.flags = 4;
  ld.firstSideDef = sides[0];
  ld.secondSideDef = sides[1];
}

// The flat the steps of hidden stairs share: the default floor unless the surrounding sector has
// it, else the first flat of the list that it does not have.
void HiddenStepFlat(const char* surrounding, char out[9]) {
  snprintf(out, 9, "%s", floortexture ? floortexture : "");
  if (!SameName(out, surrounding)) return;
  for (int16_t i = 0; i < FlatCount; i++)
    if (!SameName(FlatNames[i], surrounding)) {
      snprintf(out, 9, "%s", FlatNames[i]);
      return;
    }
}

}  // namespace

StairsRefusal BuildStairs(int16_t x, int16_t y, int16_t around, const StairPlan& plan) {
  int n = std::max<int>(1, plan.steps);
  int depth = std::max(8, plan.depth / 8 * 8), width = std::max(8, plan.width / 8 * 8);
  // The depth axis points the way the flight leads; the width axis is it turned a quarter clockwise.
  static const int axes[4][4] = {{0, 1, 1, 0}, {1, 0, 0, -1}, {0, -1, -1, 0}, {-1, 0, 0, 1}};
  const int* a = axes[(int)plan.direction & 3];
  int total = n * depth;
  int left = -(width / 2), right = left + width, nearEnd = -(total / 2);
  auto px = [&](int u, int v) { return x + u * a[2] + v * a[0]; };
  auto py = [&](int u, int v) { return y + u * a[3] + v * a[1]; };
  int minX = std::min(px(left, nearEnd), px(right, nearEnd + total)), maxX = std::max(px(left, nearEnd), px(right, nearEnd + total));
  int minY = std::min(py(left, nearEnd), py(right, nearEnd + total)), maxY = std::max(py(left, nearEnd), py(right, nearEnd + total));
  const int most = 32767;
  if (minX < -32768 + 8 || maxX > 32767 || minY < -32768 + 8 || maxY > 32767 || VertexCount > most - 2 * (n + 1) ||
      LineDefCount > most - (3 * n + 1) || SideDefCount > most - 2 * (3 * n + 1) || SectorCount > most - n)
    return StairsRefusal::NoRoom;
  // Vertexes are put on multiples of 8, so the area is tested where they will land.
  int16_t x0 = (int16_t)(minX & ~7), y0 = (int16_t)(minY & ~7), x1 = (int16_t)(maxX & ~7), y1 = (int16_t)(maxY & ~7);
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  for (int16_t l = 0; l < LineDefCount; l++)
    if (LineDefTouchesBox(l, x0, y0, x1, y1)) return StairsRefusal::Crossing;

  RequireObjects({ObjectKind::Sector});
  if (around < 0 || around >= SectorCount) return StairsRefusal::NoRoom;
  const Sector outside = LevelSectors[around];
  int16_t tag = plan.hidden ? FirstFreeTag() : 0;
  char flat[9];
  if (plan.hidden)
    HiddenStepFlat(outside.floorTexture, flat);
  else
    snprintf(flat, sizeof flat, "%s", floortexture ? floortexture : "");

  // The vertexes: the left side from the near end to the far one, then the right side.
  int16_t firstVertex = VertexCount;
  for (int side = 0; side < 2; side++)
    for (int k = 0; k <= n; k++) {
      int u = side == 0 ? left : right, v = nearEnd + k * depth;
      AddObject(ObjectKind::Vertex, -1, (int16_t)px(u, v), (int16_t)py(u, v));
    }
  auto L = [&](int k) { return (int16_t)(firstVertex + k); };
  auto R = [&](int k) { return (int16_t)(firstVertex + n + 1 + k); };

  int16_t firstStep = SectorCount;
  for (int i = 1; i <= n; i++) {
    AddObject(ObjectKind::Sector, -1, 0, 0);
    RequireObjects({ObjectKind::Sector});
    Sector& s = LevelSectors[SectorCount - 1];
    int floor = outside.floorHeight + (plan.hidden ? 0 : i * plan.height);
    floor = std::clamp(floor, -32768 + PlayerHeight, 32767 - PlayerHeight);
    int ceiling = std::max<int>(outside.ceilingHeight, floor + PlayerHeight);
    ceiling = std::min(ceiling, floor + HighestRoom);
    s.floorHeight = (int16_t)floor;
    s.ceilingHeight = (int16_t)ceiling;
    SetName(s.floorTexture, flat);
    SetName(s.ceilingTexture, ceiltexture);
    s.lightLevel = outside.lightLevel;
    s.type = 0;
    s.lineDefTag = (int16_t)(i == 1 ? tag : 0);
  }
  auto step = [&](int i) { return (int16_t)(firstStep + i - 1); };

  AddStepLine(R(0), L(0), step(1), around);
  for (int i = 1; i <= n; i++) {
    AddStepLine(L(i - 1), L(i), step(i), around);
    AddStepLine(R(i), R(i - 1), step(i), around);
    if (i < n) AddStepLine(L(i), R(i), step(i), step(i + 1));
  }
  AddStepLine(L(n), R(n), step(n), around);
  return StairsRefusal::None;
}
