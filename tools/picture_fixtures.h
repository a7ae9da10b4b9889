// Builds picture, flat and wall texture entries for tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One post of a picture column: its first row and its pixels.
struct FixturePost {
  int rowStart;
  std::vector<uint8_t> pixels;
};
// A column: its posts in order.
typedef std::vector<FixturePost> FixtureColumn;

// A picture entry of the given columns (width = number of columns), each ended by 255.
std::vector<uint8_t> EncodePicture(int height, const std::vector<FixtureColumn>& columns);
// The offset of column n's data in an encoded picture.
int32_t PictureColumnOffset(const std::vector<uint8_t>& picture, int n);
// Rewrites column n's offset in an encoded picture.
void SetPictureColumnOffset(std::vector<uint8_t>& picture, int n, int32_t offset);
// A picture of w x h pixels, every pixel of colour c, one post a column.
std::vector<uint8_t> SolidPicture(int w, int h, uint8_t c);
// A flat whose pixel (x, y) is (x + 64 * y) & 255 plus base (wrapping).
std::vector<uint8_t> PatternFlat(uint8_t base);

// One patch of a wall texture.
struct FixturePatch {
  int x, y, patch;
};
struct FixtureTexture {
  std::string name;
  int width, height;
  std::vector<FixturePatch> patches;
};
// A TEXTURE1/TEXTURE2 entry of the given textures.
std::vector<uint8_t> EncodeTextures(const std::vector<FixtureTexture>& textures);
// A PNAMES entry.
std::vector<uint8_t> EncodePatchNames(const std::vector<std::string>& names);
