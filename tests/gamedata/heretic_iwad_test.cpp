// The Heretic-shaped main WAD that the engine tests play on (tools/heretic_iwad).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "gamedata/game_definition.h"
#include "heretic_iwad.h"
#include "platform/bytes.h"
#include "support/program.h"

// The Heretic-shaped main WAD the engine tests play on holds, under Heretic's names, every
// texture and flat that Heretic's definition gives new objects and the door and lift builders,
// beside Freedoom's own and the engine's switch textures.
TEST(GameDefinition, TheHereticShapedMainWadHoldsTheDefinitionsTextures) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::vector<uint8_t> wad = BuildHereticIwad(ReadBytes(QUARV_FREEDOOM_WAD));
  ASSERT_FALSE(wad.empty());
  auto entry = [&](const char* name) {
    int32_t i = FindWadDirEntry(wad, name);
    if (i < 0) return std::vector<uint8_t>();
    return std::vector<uint8_t>(wad.begin() + WadEntryStart(wad, i), wad.begin() + WadEntryStart(wad, i) + WadEntrySize(wad, i));
  };
  std::vector<uint8_t> list = entry("TEXTURE1");
  ASSERT_GE(list.size(), 4u);
  std::vector<std::string> textures;
  for (int32_t i = 0; i < GetLE32(&list[0]); i++) {
    const char* p = (const char*)&list[GetLE32(&list[4 + 4 * (size_t)i])];
    textures.emplace_back(p, strnlen(p, 8));
  }
  std::vector<std::string> flats;
  int32_t first = FindWadDirEntry(wad, "F_START"), last = FindWadDirEntry(wad, "F_END");
  ASSERT_LT(first, last);
  for (int32_t i = first + 1; i < last; i++) {
    const char* p = (const char*)&wad[WadDirectoryOffset(wad) + 16 * (size_t)i + 8];
    flats.emplace_back(p, strnlen(p, 8));
  }
  auto has = [](const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  const GameDefinition* found = FindGameDefinition("heretic");
  ASSERT_NE(found, nullptr);
  const GameDefinition& h = *found;
  for (GameDefault d : {GameDefault::WallTexture, GameDefault::LowerTexture, GameDefault::UpperTexture,
                        GameDefault::DoorTexture, GameDefault::DoorTrack, GameDefault::LiftTexture})
    EXPECT_TRUE(has(textures, h.defaults[(int)d])) << h.defaults[(int)d];
  for (GameDefault d : {GameDefault::FloorTexture, GameDefault::CeilTexture})
    EXPECT_TRUE(has(flats, h.defaults[(int)d])) << h.defaults[(int)d];
  for (const char* n : {"STARTAN3", "SW1OFF", "SW2ON", "SKY1"}) EXPECT_TRUE(has(textures, n)) << n;
  for (const char* n : {"FLOOR4_8", "F_SKY1"}) EXPECT_TRUE(has(flats, n)) << n;
  // What tells Heretic's main WAD apart, and the registered game's second episode.
  EXPECT_EQ(entry("TINTTAB").size(), 65536u);
  EXPECT_GE(FindWadDirEntry(wad, "E2M1"), 0);
}
