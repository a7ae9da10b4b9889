#include "level_fixtures.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include "platform/bytes.h"

std::vector<FixtureEntry> LevelRenamed(const std::vector<uint8_t>& wad, const char* from, const char* to) {
  std::vector<FixtureEntry> entries;
  if (wad.size() < 12) return entries;
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  if (dir < 12 || (size_t)dir + 16 * (size_t)count > wad.size()) return entries;
  for (int32_t i = 0; i < count; i++) {
    if (strncmp((const char*)&wad[dir + 16 * i + 8], from, 8) != 0) continue;
    entries.push_back({to, {}});
    for (int32_t k = i + 1; k < count && k <= i + 10; k++) {
      const uint8_t* d = &wad[dir + 16 * k];
      int32_t start = GetLE32(d), size = GetLE32(d + 4);
      FixtureEntry e;
      e.name = std::string((const char*)d + 8, strnlen((const char*)d + 8, 8));
      // An entry with no bytes or a range outside the image is still added, but empty, so the
      // entries keep their order.
      if (start >= 0 && size > 0 && (size_t)start + size <= wad.size())
        e.data.assign(wad.begin() + start, wad.begin() + start + size);
      entries.push_back(e);
    }
    break;
  }
  return entries;
}

FixtureLevel ScrambledLevel(int lineDefs, int extent, uint32_t seed) {
  FixtureLevel l;
  uint32_t state = seed;
  auto next = [&state](int range) {
    // The low bits of a generator modulo 2^32 repeat quickly, so the result is taken from the bits
    // above them.
    state = state * 1664525u + 1013904223u;
    return (int)((state >> 8) % (uint32_t)range);
  };
  for (int i = 0; i < lineDefs; i++)
    l.vertexes.push_back({(int16_t)(next(2 * extent + 1) - extent), (int16_t)(next(2 * extent + 1) - extent)});
  l.sectors.push_back(MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0));
  for (int i = 0; i < lineDefs; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % lineDefs, 4, 0, 0, 2 * i, 2 * i + 1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
  }
  l.things.push_back(MakeThing(0, 0, 90, 1, 7));
  return l;
}

FixtureLevel StarPillarLevel(int lineDefs, uint32_t seed) {
  FixtureLevel l;
  uint32_t state = seed;
  auto next = [&state](int range) {
    state = state * 1664525u + 1013904223u;
    return (int)((state >> 8) % (uint32_t)range);
  };
  const int pillars = lineDefs > 14 ? (lineDefs - 4) / 10 : 1;
  // Cells of 192 units: a pillar reaches 56 units from its centre, which moves up to 32.
  const int cell = 192, outer = 56, inner = 24, jitter = 32;
  int side = 1;
  while (side * side - 1 < pillars) side += 2;  // odd, so that one cell is the middle
  const int half = side * cell / 2;
  l.sectors.push_back(MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0));
  // The room, clockwise so that its walls face the inside.
  const int corners[4][2] = {{-half, -half}, {-half, half}, {half, half}, {half, -half}};
  for (int i = 0; i < 4; i++) {
    l.vertexes.push_back({(int16_t)corners[i][0], (int16_t)corners[i][1]});
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  }
  int made = 0;
  for (int c = 0; c < side * side && made < pillars; c++) {
    if (c == side * side / 2) continue;
    const int cx = -half + (c % side) * cell + cell / 2 + next(2 * jitter + 1) - jitter;
    const int cy = -half + (c / side) * cell + cell / 2 + next(2 * jitter + 1) - jitter;
    const double turn = next(3600) * 3.14159265358979323846 / 1800.0;
    const int first = (int)l.vertexes.size();
    // Counter-clockwise, so that the lines face away from the pillar.
    for (int k = 0; k < 10; k++) {
      const double a = turn + k * 3.14159265358979323846 / 5.0;
      const int r = k % 2 == 0 ? outer : inner;
      l.vertexes.push_back({(int16_t)lround(cx + r * cos(a)), (int16_t)lround(cy + r * sin(a))});
    }
    for (int k = 0; k < 10; k++) {
      l.lineDefs.push_back(MakeLineDef(first + k, first + (k + 1) % 10, 1, 0, 0, (int)l.sideDefs.size(), -1));
      l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
    }
    made++;
  }
  l.things.push_back(MakeThing(0, 0, 90, 1, 7));
  return l;
}

FixtureLevel RoomGridLevel(int lineDefs) {
  FixtureLevel l;
  // Linedefs of a grid of side rooms a side: 16 pieces of wall and a pillar of 4 in every
  // room, and the two sides of each passage.
  auto count = [](int side) { return 20 * side * side - 4 + 2 * (side / 2) * side; };
  int side = 1;
  while (std::abs(count(side + 2) - lineDefs) < std::abs(count(side) - lineDefs)) side += 2;
  const int cell = 320, room = 256, piece = 64;
  const int half = side * cell / 2;
  // A one-sided line facing the sector on its right, or a two-sided one.
  std::map<std::pair<int, int>, int> vertexAt;
  auto vertex = [&l, &vertexAt](int x, int y) {
    auto found = vertexAt.find({x, y});
    if (found != vertexAt.end()) return found->second;
    l.vertexes.push_back({(int16_t)x, (int16_t)y});
    return vertexAt[{x, y}] = (int)l.vertexes.size() - 1;
  };
  auto line = [&l, &vertex](int x0, int y0, int x1, int y1, int right, int left) {
    const int start = vertex(x0, y0), end = vertex(x1, y1);
    const int sides = (int)l.sideDefs.size();
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", left < 0 ? "GRSTNPB" : "-", right));
    if (left >= 0) l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", left));
    l.lineDefs.push_back(MakeLineDef(start, end, left < 0 ? 1 : 4, 0, 0, sides, left >= 0 ? sides + 1 : -1));
  };
  const int rooms = side * side;
  for (int r = 0; r < rooms; r++)
    l.sectors.push_back(MakeSector(8 * (r % 5), 160, "FLOOR10", "FLOOR12", 160 + 16 * (r % 4), 0, 0));
  for (int r = 0; r < rooms; r++) {
    const int column = r % side, row = r / side;
    const int x0 = -half + column * cell + (cell - room) / 2, y0 = -half + row * cell + (cell - room) / 2;
    const int x1 = x0 + room, y1 = y0 + room;
    // Rooms of an even column open east into the next one through a passage at the second piece.
    const bool opensEast = column % 2 == 0 && column + 1 < side, opensWest = column % 2 == 1;
    const int passage = (int)l.sectors.size();
    for (int k = 0; k < room / piece; k++) {
      // Clockwise: west wall north, north wall east, east wall south, south wall west.
      line(x0, y0 + k * piece, x0, y0 + (k + 1) * piece, r, opensWest && k == 1 ? passage - 1 : -1);
      line(x0 + k * piece, y1, x0 + (k + 1) * piece, y1, r, -1);
      line(x1, y1 - k * piece, x1, y1 - (k + 1) * piece, r, opensEast && k == 2 ? passage : -1);
      line(x1 - k * piece, y0, x1 - (k + 1) * piece, y0, r, -1);
    }
    if (opensEast) {
      l.sectors.push_back(MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0));
      const int nx = x1 + (cell - room);
      line(nx, y0 + piece, x1, y0 + piece, passage, -1);  // the passage's walls, facing into it
      line(x1, y0 + 2 * piece, nx, y0 + 2 * piece, passage, -1);
    }
    if (r == rooms / 2) continue;
    // A pillar of 64 units, counter-clockwise so that it faces the room, off the middle by a
    // fixed step of 16 for each room.
    const int px = x0 + 96 + 16 * (r % 5 - 2), py = y0 + 96 + 16 * (r / 5 % 5 - 2);
    line(px, py, px + 64, py, r, -1);
    line(px + 64, py, px + 64, py + 64, r, -1);
    line(px + 64, py + 64, px, py + 64, r, -1);
    line(px, py + 64, px, py, r, -1);
  }
  l.things.push_back(MakeThing(0, 0, 90, 1, 7));
  return l;
}
