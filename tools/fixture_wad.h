// Builds WAD files for tests: IWADs and PWADs from a list of entries, with
// helpers that encode level entries and texture lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "level/level.h"

struct FixtureEntry {
  std::string name;           // at most 8 characters
  std::vector<uint8_t> data;  // empty for a marker
};

// The bytes of a WAD: header, entry data in order, directory last.
std::vector<uint8_t> BuildWadImage(const char* ident, const std::vector<FixtureEntry>& entries);
// Writes BuildWadImage to a file.
void WriteWadFile(const std::string& path, const char* ident, const std::vector<FixtureEntry>& entries);
// Writes raw bytes to a file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Reads a whole file (empty when missing).
std::vector<uint8_t> ReadBytes(const std::string& path);

// A level as the fixtures write it. The node entries are written as given
// (empty by default).
struct FixtureLevel {
  std::vector<Thing> things;
  std::vector<LineDef> lineDefs;
  std::vector<SideDef> sideDefs;
  std::vector<Vertex> vertexes;
  std::vector<Sector> sectors;
  std::vector<uint8_t> segs, ssectors, nodes, reject, blockmap;
};

std::vector<uint8_t> EncodeThings(const std::vector<Thing>& v);
std::vector<uint8_t> EncodeLineDefs(const std::vector<LineDef>& v);
std::vector<uint8_t> EncodeSideDefs(const std::vector<SideDef>& v);
std::vector<uint8_t> EncodeVertexes(const std::vector<Vertex>& v);
std::vector<uint8_t> EncodeSectors(const std::vector<Sector>& v);
// The five record arrays one after the other, THINGS to SECTORS (to compare levels).
std::vector<uint8_t> EncodeLevelRecords(const FixtureLevel& level);
// The marker and the ten level entries in game order.
std::vector<FixtureEntry> LevelEntries(const std::string& marker, const FixtureLevel& level);
// A TEXTURE1/TEXTURE2 entry naming the given textures (64x128, no patches).
std::vector<uint8_t> EncodeTextureList(const std::vector<std::string>& names);

Thing MakeThing(int x, int y, int angle, int type, int flags = 7);
LineDef MakeLineDef(int start, int end, int flags, int type, int tag, int first, int second);
SideDef MakeSideDef(int xOff, int yOff, const char* upper, const char* lower, const char* normal, int sector);
Sector MakeSector(int floorH, int ceilH, const char* floorTex, const char* ceilTex, int light, int type, int tag);
// A square room of side size at (x0, y0): 4 vertexes, 4 one-sided lines, 4 sides, 1 sector, a player 1 start.
FixtureLevel SquareRoom(int x0 = 0, int y0 = 0, int size = 256);

// Damaged WADs: helpers that rewrite parts of a WAD image so that it lies.
// The header's entry count and directory offset.
int32_t WadEntryCount(const std::vector<uint8_t>& image);
int32_t WadDirectoryOffset(const std::vector<uint8_t>& image);
// Rewrites the header's entry count and directory offset.
void SetWadHeader(std::vector<uint8_t>& image, int32_t entryCount, int32_t directoryOffset);
// Rewrites the start and size of directory record index.
void SetWadDirEntry(std::vector<uint8_t>& image, int32_t index, int32_t start, int32_t size);
// The start and size of directory record index.
int32_t WadEntryStart(const std::vector<uint8_t>& image, int32_t index);
int32_t WadEntrySize(const std::vector<uint8_t>& image, int32_t index);
// The index of the first directory record named name, or -1.
int32_t FindWadDirEntry(const std::vector<uint8_t>& image, const char* name);
