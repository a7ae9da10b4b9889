// Real levels for the node builder and saving tests and benchmarks: the five record
// entries of a level of the Freedoom IWAD put straight into the level
// globals, keeping only the vertexes that linedefs use (as loading does).
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "level/level.h"
#include "level/level_records.h"
#include "platform/bytes.h"
#include "base/memory.h"

// The level markers of a WAD image, in directory order.
inline std::vector<std::string> LevelMarkersOf(const std::vector<uint8_t>& wad) {
  std::vector<std::string> names;
  if (wad.size() < 12) return names;
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  for (int i = 0; i < count; i++) {
    const char* n = (const char*)&wad[dir + 16 * i + 8];
    if (n[0] == 'E' && n[2] == 'M' && n[4] == 0) names.push_back(std::string(n, 4));
  }
  return names;
}

// Replaces the level globals with the level of that marker; false when it is not there.
inline bool UseRealLevel(const std::vector<uint8_t>& wad, const char* marker) {
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  int found = -1;
  for (int i = 0; i < count && found < 0; i++)
    if (strncmp((const char*)&wad[dir + 16 * i + 8], marker, 8) == 0) found = i;
  if (found < 0) return false;
  FreeLevel();
  auto span = [&](int k, int32_t recordSize, int32_t* n) {
    const uint8_t* d = &wad[dir + 16 * (found + k)];
    *n = GetLE32(d + 4) / recordSize;
    return &wad[GetLE32(d)];
  };
  int32_t n;
  const uint8_t* p = span(1, 10, &n);
  ThingCount = (int16_t)n;
  LevelThings = (Thing*)AllocHugeBlock(n * sizeof(Thing) + 1);
  for (int i = 0; i < n; i++) DecodeThing(p + 10 * i, &LevelThings[i]);
  p = span(2, 14, &n);
  LineDefCount = (int16_t)n;
  LevelLineDefs = (LineDef*)AllocHugeBlock(n * sizeof(LineDef) + 1);
  for (int i = 0; i < n; i++) DecodeLineDef(p + 14 * i, &LevelLineDefs[i]);
  p = span(3, 30, &n);
  SideDefCount = (int16_t)n;
  LevelSideDefs = (SideDef*)AllocHugeBlock(n * sizeof(SideDef) + 1);
  for (int i = 0; i < n; i++) DecodeSideDef(p + 30 * i, &LevelSideDefs[i]);
  int32_t fileVertexes;
  p = span(4, 4, &fileVertexes);
  std::vector<int> number(fileVertexes, -1);
  for (int i = 0; i < LineDefCount; i++) {
    if (LevelLineDefs[i].startVertex < 0 || LevelLineDefs[i].startVertex >= fileVertexes ||
        LevelLineDefs[i].endVertex < 0 || LevelLineDefs[i].endVertex >= fileVertexes)
      return false;
    number[LevelLineDefs[i].startVertex] = 0;
    number[LevelLineDefs[i].endVertex] = 0;
  }
  int used = 0;
  for (int i = 0; i < fileVertexes; i++)
    if (number[i] == 0) number[i] = used++;
  VertexCount = (int16_t)used;
  LevelVertexes = (Vertex*)AllocHugeBlock(used * sizeof(Vertex) + 1);
  for (int i = 0; i < fileVertexes; i++)
    if (number[i] >= 0) DecodeVertex(p + 4 * i, &LevelVertexes[number[i]]);
  for (int i = 0; i < LineDefCount; i++) {
    LevelLineDefs[i].startVertex = (int16_t)number[LevelLineDefs[i].startVertex];
    LevelLineDefs[i].endVertex = (int16_t)number[LevelLineDefs[i].endVertex];
  }
  p = span(8, 26, &n);
  SectorCount = (int16_t)n;
  LevelSectors = (Sector*)AllocHugeBlock(n * sizeof(Sector) + 1);
  for (int i = 0; i < n; i++) DecodeSector(p + 26 * i, &LevelSectors[i]);
  LevelMinX = LevelMinY = 32767;
  LevelMaxX = LevelMaxY = -32767;
  for (int i = 0; i < VertexCount; i++) {
    const Vertex& v = LevelVertexes[i];
    if (v.x < LevelMinX) LevelMinX = v.x;
    if (v.x > LevelMaxX) LevelMaxX = v.x;
    if (v.y < LevelMinY) LevelMinY = v.y;
    if (v.y > LevelMaxY) LevelMaxY = v.y;
  }
  return true;
}
