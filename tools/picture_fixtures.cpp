/*
 * Encodes pictures, flats and texture lists as little-endian byte vectors, whatever the byte order
 * of the host. Formats with an offset table reserve it first, then append each record and store
 * the vector's size at that moment as the record's offset. The small writers either overwrite
 * bytes that must already exist or grow the vector.
 */
#include "picture_fixtures.h"

#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& v, size_t at, int value) {
  v[at] = (uint8_t)(value & 0xFF);
  v[at + 1] = (uint8_t)((value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& v, size_t at, int32_t value) {
  for (int i = 0; i < 4; i++) v[at + i] = (uint8_t)(((uint32_t)value >> (8 * i)) & 0xFF);
}

void Append16(std::vector<uint8_t>& v, int value) {
  v.push_back((uint8_t)(value & 0xFF));
  v.push_back((uint8_t)((value >> 8) & 0xFF));
}

void Append32(std::vector<uint8_t>& v, int32_t value) {
  for (int i = 0; i < 4; i++) v.push_back((uint8_t)(((uint32_t)value >> (8 * i)) & 0xFF));
}

// Names fill exactly 8 bytes: shorter ones are padded with zeros, longer ones cut.
void AppendName(std::vector<uint8_t>& v, const std::string& name) {
  for (size_t i = 0; i < 8; i++) v.push_back(i < name.size() ? (uint8_t)name[i] : 0);
}

}  // namespace

std::vector<uint8_t> EncodePicture(int height, const std::vector<FixtureColumn>& columns) {
  int width = (int)columns.size();
  std::vector<uint8_t> v(8 + 4 * (size_t)width, 0);
  Put16(v, 0, width);
  Put16(v, 2, height);
  for (int n = 0; n < width; n++) {
    // With 2 columns the table ends at 8 + 4 * 2 = 16, so the first column's offset is 16.
    Put32(v, 8 + 4 * (size_t)n, (int32_t)v.size());
    for (const FixturePost& post : columns[n]) {
      v.push_back((uint8_t)post.rowStart);
      // The length takes one byte, so a post holds at most 255 pixels; a zero byte stands on each
      // side of them.
      v.push_back((uint8_t)post.pixels.size());
      v.push_back(0);
      v.insert(v.end(), post.pixels.begin(), post.pixels.end());
      v.push_back(0);
    }
    v.push_back(255);
  }
  return v;
}

int32_t PictureColumnOffset(const std::vector<uint8_t>& picture, int n) {
  size_t at = 8 + 4 * (size_t)n;
  return (int32_t)(picture[at] | (picture[at + 1] << 8) | (picture[at + 2] << 16) | ((uint32_t)picture[at + 3] << 24));
}

// Only the table changes, not the column data, so a test can point a column anywhere, even outside
// the picture.
void SetPictureColumnOffset(std::vector<uint8_t>& picture, int n, int32_t offset) {
  Put32(picture, 8 + 4 * (size_t)n, offset);
}

std::vector<uint8_t> SolidPicture(int w, int h, uint8_t c) {
  std::vector<FixtureColumn> columns((size_t)w, FixtureColumn{{0, std::vector<uint8_t>((size_t)h, c)}});
  return EncodePicture(h, columns);
}

std::vector<uint8_t> PatternFlat(uint8_t base) {
  std::vector<uint8_t> v(4096);
  // The sum wraps at 256: with base 10, pixel 250 becomes 4.
  for (int i = 0; i < 4096; i++) v[(size_t)i] = (uint8_t)(i + base);
  return v;
}

std::vector<uint8_t> EncodeTextures(const std::vector<FixtureTexture>& textures) {
  std::vector<uint8_t> v;
  Append32(v, (int32_t)textures.size());
  size_t table = v.size();
  v.resize(v.size() + 4 * textures.size());
  for (size_t i = 0; i < textures.size(); i++) {
    const FixtureTexture& t = textures[i];
    // A record takes 22 bytes plus 10 for each patch: with two textures the first starts at 12
    // and, having one patch, puts the second at 44.
    Put32(v, table + 4 * i, (int32_t)v.size());
    AppendName(v, t.name);
    Append32(v, 0);
    Append16(v, t.width);
    Append16(v, t.height);
    Append32(v, 0);
    Append16(v, (int)t.patches.size());
    for (const FixturePatch& p : t.patches) {
      Append16(v, p.x);
      Append16(v, p.y);
      Append16(v, p.patch);
      Append16(v, 1);
      Append16(v, 0);
    }
  }
  return v;
}

std::vector<uint8_t> EncodePatchNames(const std::vector<std::string>& names) {
  std::vector<uint8_t> v;
  Append32(v, (int32_t)names.size());
  for (const std::string& n : names) AppendName(v, n);
  return v;
}
