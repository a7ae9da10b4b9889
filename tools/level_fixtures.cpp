/*
 * Produces level data in memory in two independent ways: copied out of a WAD image under a new
 * marker name, or generated from a seed, so equal arguments give equal levels.
 */
#include "level_fixtures.h"
#include <cstring>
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
