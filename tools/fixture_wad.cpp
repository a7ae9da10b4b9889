/*
 * Builds WAD images in memory for tests, and reads, writes or alters them. Level structs from the
 * Make helpers or SquareRoom are packed into record bytes by the Encode functions; LevelEntries
 * names and orders the results, and BuildWadImage lays them out behind a header. The functions
 * that work on a finished image find the directory through its header on each call, so a header
 * changed by SetWadHeader affects later lookups. No state is shared between calls.
 */
#include "fixture_wad.h"
#include <cstdio>
#include <cstring>
#include "platform/bytes.h"

std::vector<uint8_t> BuildWadImage(const char* ident, const std::vector<FixtureEntry>& entries) {
  // Room for the header; its count and directory offset are filled in once the data has been laid
  // out.
  std::vector<uint8_t> out(12);
  memcpy(out.data(), ident, 4);
  std::vector<int32_t> starts;
  for (const auto& e : entries) {
    // Taken before the data is appended, so the current size is the entry's offset. A marker
    // followed by a 10-byte entry gets starts 0 and 12, the directory begins at 22 and the image
    // ends at 54.
    starts.push_back(e.data.empty() ? 0 : (int32_t)out.size());
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  PutLE32(&out[4], (int32_t)entries.size());
  PutLE32(&out[8], (int32_t)out.size());
  for (size_t i = 0; i < entries.size(); i++) {
    uint8_t rec[16] = {};
    PutLE32(rec, starts[i]);
    PutLE32(rec + 4, (int32_t)entries[i].data.size());
    SetNameField((char*)rec + 8, entries[i].name.c_str());
    out.insert(out.end(), rec, rec + 16);
  }
  return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  // An empty vector may have a null data pointer, so the write is skipped; the file is still
  // created or cut to zero length.
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = fopen(path.c_str(), "rb");
  // An empty result can therefore mean a file that could not be opened as well as one with no
  // bytes.
  if (!f) return out;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}

void WriteWadFile(const std::string& path, const char* ident, const std::vector<FixtureEntry>& entries) {
  WriteBytes(path, BuildWadImage(ident, entries));
}

// Fields go to fixed offsets one by one instead of copying the struct, so the 10-byte record does
// not depend on how the compiler pads Thing. The other encoders work the same way.
std::vector<uint8_t> EncodeThings(const std::vector<Thing>& v) {
  std::vector<uint8_t> out(v.size() * 10);
  for (size_t i = 0; i < v.size(); i++) {
    uint8_t* p = &out[i * 10];
    PutLE16(p, v[i].x); PutLE16(p + 2, v[i].y); PutLE16(p + 4, v[i].angle);
    PutLE16(p + 6, v[i].type); PutLE16(p + 8, v[i].appearFlags);
  }
  return out;
}

std::vector<uint8_t> EncodeLineDefs(const std::vector<LineDef>& v) {
  std::vector<uint8_t> out(v.size() * 14);
  for (size_t i = 0; i < v.size(); i++) {
    uint8_t* p = &out[i * 14];
    PutLE16(p, v[i].startVertex); PutLE16(p + 2, v[i].endVertex); PutLE16(p + 4, v[i].flags);
    PutLE16(p + 6, v[i].type); PutLE16(p + 8, v[i].sectorTag);
    // A missing second side, -1, is stored as the bytes FF FF.
    PutLE16(p + 10, v[i].firstSideDef); PutLE16(p + 12, v[i].secondSideDef);
  }
  return out;
}

std::vector<uint8_t> EncodeSideDefs(const std::vector<SideDef>& v) {
  std::vector<uint8_t> out(v.size() * 30);
  for (size_t i = 0; i < v.size(); i++) {
    uint8_t* p = &out[i * 30];
    // Two offsets fill bytes 0 to 3, three 8-byte names fill 4 to 27, and the sector number ends
    // the 30-byte record.
    PutLE16(p, v[i].xOffset); PutLE16(p + 2, v[i].yOffset);
    PutName8(p + 4, v[i].upperTexture); PutName8(p + 12, v[i].lowerTexture);
    PutName8(p + 20, v[i].normalTexture); PutLE16(p + 28, v[i].sector);
  }
  return out;
}

std::vector<uint8_t> EncodeVertexes(const std::vector<Vertex>& v) {
  std::vector<uint8_t> out(v.size() * 4);
  for (size_t i = 0; i < v.size(); i++) { PutLE16(&out[i * 4], v[i].x); PutLE16(&out[i * 4 + 2], v[i].y); }
  return out;
}

std::vector<uint8_t> EncodeSectors(const std::vector<Sector>& v) {
  std::vector<uint8_t> out(v.size() * 26);
  for (size_t i = 0; i < v.size(); i++) {
    uint8_t* p = &out[i * 26];
    PutLE16(p, v[i].floorHeight); PutLE16(p + 2, v[i].ceilingHeight);
    PutName8(p + 4, v[i].floorTexture); PutName8(p + 12, v[i].ceilingTexture);
    PutLE16(p + 20, v[i].lightLevel); PutLE16(p + 22, v[i].type); PutLE16(p + 24, v[i].lineDefTag);
  }
  return out;
}

std::vector<uint8_t> EncodeLevelRecords(const FixtureLevel& level) {
  std::vector<uint8_t> all;
  // The parts are joined without lengths or names between them, so the result suits comparison but
  // cannot be split again by itself.
  for (const std::vector<uint8_t>& part : {EncodeThings(level.things), EncodeLineDefs(level.lineDefs),
                                           EncodeSideDefs(level.sideDefs), EncodeVertexes(level.vertexes),
                                           EncodeSectors(level.sectors)})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The order matters because readers such as UseRealLevel find entries by distance from the marker:
// THINGS at 1, VERTEXES at 4, SECTORS at 8.
std::vector<FixtureEntry> LevelEntries(const std::string& marker, const FixtureLevel& l) {
  return {
      {marker, {}},
      {"THINGS", EncodeThings(l.things)},
      {"LINEDEFS", EncodeLineDefs(l.lineDefs)},
      {"SIDEDEFS", EncodeSideDefs(l.sideDefs)},
      {"VERTEXES", EncodeVertexes(l.vertexes)},
      {"SEGS", l.segs},
      {"SSECTORS", l.ssectors},
      {"NODES", l.nodes},
      {"SECTORS", EncodeSectors(l.sectors)},
      {"REJECT", l.reject},
      {"BLOCKMAP", l.blockmap},
  };
}

std::vector<uint8_t> EncodeTextureList(const std::vector<std::string>& names) {
  // count, offsets, then records: name[8], masked 4, width 2, height 2, obsolete 4, patch count 2
  const size_t rec = 22;
  // The vector starts zeroed, which leaves the masked, obsolete and patch count fields at 0. Two
  // names give records at 12 and 34 and a size of 56.
  std::vector<uint8_t> out(4 + 4 * names.size() + rec * names.size());
  PutLE32(&out[0], (int32_t)names.size());
  for (size_t i = 0; i < names.size(); i++) {
    size_t off = 4 + 4 * names.size() + rec * i;
    PutLE32(&out[4 + 4 * i], (int32_t)off);
    // Shorter names are padded with zeros; a name of 8 characters fills the field with no
    // terminator.
    strncpy((char*)&out[off], names[i].c_str(), 8);
    PutLE16(&out[off + 12], 64);
    PutLE16(&out[off + 14], 128);
  }
  return out;
}

static void SetName(char dst[8], const char* src) {
  SetNameField(dst, src);
}

// The int parameters spare callers the casts, but values must fit 16 bits to survive: 40000 would
// become -25536.
Thing MakeThing(int x, int y, int angle, int type, int flags) {
  return Thing{(int16_t)x, (int16_t)y, (int16_t)angle, (int16_t)type, (int16_t)flags};
}

LineDef MakeLineDef(int start, int end, int flags, int type, int tag, int first, int second) {
  return LineDef{(int16_t)start, (int16_t)end, (int16_t)flags, (int16_t)type, (int16_t)tag, (int16_t)first, (int16_t)second};
}

SideDef MakeSideDef(int xOff, int yOff, const char* upper, const char* lower, const char* normal, int sector) {
  SideDef s{};
  s.xOffset = (int16_t)xOff;
  s.yOffset = (int16_t)yOff;
  SetName(s.upperTexture, upper);
  SetName(s.lowerTexture, lower);
  SetName(s.normalTexture, normal);
  s.sector = (int16_t)sector;
  return s;
}

Sector MakeSector(int floorH, int ceilH, const char* floorTex, const char* ceilTex, int light, int type, int tag) {
  Sector s{};
  s.floorHeight = (int16_t)floorH;
  s.ceilingHeight = (int16_t)ceilH;
  SetName(s.floorTexture, floorTex);
  SetName(s.ceilingTexture, ceilTex);
  s.lightLevel = (int16_t)light;
  s.type = (int16_t)type;
  s.lineDefTag = (int16_t)tag;
  return s;
}

FixtureLevel SquareRoom(int x0, int y0, int size) {
  FixtureLevel l;
  // With the default arguments the corners are (0,0), (0,256), (256,256) and (256,0).
  l.vertexes = {{(int16_t)x0, (int16_t)y0}, {(int16_t)x0, (int16_t)(y0 + size)},
                {(int16_t)(x0 + size), (int16_t)(y0 + size)}, {(int16_t)(x0 + size), (int16_t)y0}};
  // Clockwise seen from above, so the right-hand sides face the inside.
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  }
  l.sectors.push_back(MakeSector(0, 128, "FLOOR10", "FLOOR12", 255, 0, 0));
  // The start stands in the middle, at (128,128) in the default room.
  l.things.push_back(MakeThing(x0 + size / 2, y0 + size / 2, 90, 1, 7));
  return l;
}

int32_t WadEntryCount(const std::vector<uint8_t>& image) { return GetLE32(&image[4]); }
int32_t WadDirectoryOffset(const std::vector<uint8_t>& image) { return GetLE32(&image[8]); }

// Only the header changes; the directory records stay where they are. To alter a record as well,
// call SetWadDirEntry first, or it will look for the record at the new offset.
void SetWadHeader(std::vector<uint8_t>& image, int32_t entryCount, int32_t directoryOffset) {
  PutLE32(&image[4], entryCount);
  PutLE32(&image[8], directoryOffset);
}

static uint8_t* DirRecord(std::vector<uint8_t>& image, int32_t index) {
  // The index is not compared with the entry count; at throws std::out_of_range when the record
  // would begin beyond the image.
  return &image.at((size_t)WadDirectoryOffset(image) + (size_t)index * 16);
}

// The name in bytes 8 to 15 of the record is kept, so FindWadDirEntry still finds the entry.
void SetWadDirEntry(std::vector<uint8_t>& image, int32_t index, int32_t start, int32_t size) {
  uint8_t* p = DirRecord(image, index);
  PutLE32(p, start);
  PutLE32(p + 4, size);
}

int32_t WadEntryStart(const std::vector<uint8_t>& image, int32_t index) {
  return GetLE32(&image.at((size_t)WadDirectoryOffset(image) + (size_t)index * 16));
}

int32_t WadEntrySize(const std::vector<uint8_t>& image, int32_t index) {
  return GetLE32(&image.at((size_t)WadDirectoryOffset(image) + (size_t)index * 16 + 4));
}

int32_t FindWadDirEntry(const std::vector<uint8_t>& image, const char* name) {
  // The count comes from the header, so after SetWadHeader has raised it the search can run past
  // the real records, until at throws.
  int32_t count = WadEntryCount(image);
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* p = &image.at((size_t)WadDirectoryOffset(image) + (size_t)i * 16 + 8);
    // Comparison ends at a zero byte or after 8 characters, so names that fill the field need no
    // terminator. In a WAD with several levels, "THINGS" yields the first level's entry.
    if (strncmp((const char*)p, name, 8) == 0) return i;
  }
  return -1;
}
