// Every level of the Freedoom IWAD against the bytes of its entries.
#include <cstring>
#include <map>
#include <set>
#include "level_test_support.h"
#include "platform/bytes.h"

namespace {

// One directory record is spread over three parallel arrays: index i of names, starts and sizes
// describes the same entry, and starts are offsets into bytes.
struct WadImage {
  std::vector<uint8_t> bytes;
  std::vector<std::string> names;
  std::vector<int32_t> starts, sizes;
};

WadImage ReadWad(const char* path) {
  WadImage w;
  w.bytes = ReadBytes(path);
  // The header keeps the entry count at offset 4 and the directory's offset at 8. A directory
  // record takes 16 bytes: start, size, then eight bytes of name.
  int32_t count = GetLE32(&w.bytes[4]), directory = GetLE32(&w.bytes[8]);
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* p = &w.bytes[directory + 16 * i];
    w.starts.push_back(GetLE32(p));
    w.sizes.push_back(GetLE32(p + 4));
    // A name of eight characters has no terminating zero, so the length is capped at 8 to keep the
    // next record's bytes out of it.
    w.names.push_back(std::string((const char*)p + 8, strnlen((const char*)p + 8, 8)));
  }
  return w;
}

// The bytes of the level's entry of that name.
const uint8_t* LevelData(const WadImage& w, const std::string& level, const std::string& name, int32_t* size) {
  // The level's marker must be in the directory, because this search ends only when it is found.
  // Names such as THINGS recur for each level, so the lookup takes the first match behind the
  // marker.
  size_t i = 0;
  while (w.names[i] != level) i++;
  for (i++; i < w.names.size(); i++) {
    if (w.names[i] == name) {
      *size = w.sizes[i];
      return &w.bytes[w.starts[i]];
    }
  }
  *size = 0;
  return nullptr;
}

class FreedoomLevel : public LevelTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(FreedoomLevel, LoadsWhatItsEntriesHold) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  // Static, so the IWAD is read once and shared by the parameter values that run in the same
  // process.
  static WadImage wad = ReadWad(QUARV_FREEDOOM_WAD);
  // The parameter packs both numbers in decimal: 23 gives episode 2, mission 3 and the marker
  // E2M3.
  const int episode = GetParam() / 10, mission = GetParam() % 10;
  const std::string level = "E" + std::to_string(episode) + "M" + std::to_string(mission);
  OpenWadFile(QUARV_FREEDOOM_WAD);
  LoadLevel((int16_t)episode, (int16_t)mission);

  int32_t size;
  const uint8_t* things = LevelData(wad, level, "THINGS", &size);
  ASSERT_EQ(ThingCount, size / 10);
  // The counts are checked without this call, but each array is read only after RequireObjects has
  // named its kind.
  RequireObjects({ObjectKind::Thing});
  for (int i = 0; i < ThingCount; i++) {
    ASSERT_EQ(LevelThings[i].type, GetLE16(things + 10 * i + 6)) << i;
    ASSERT_EQ(LevelThings[i].appearFlags, GetLE16(things + 10 * i + 8)) << i;
  }
  const uint8_t* sides = LevelData(wad, level, "SIDEDEFS", &size);
  ASSERT_EQ(SideDefCount, size / 30);
  RequireObjects({ObjectKind::SideDef});
  for (int i = 0; i < SideDefCount; i++) {
    ASSERT_EQ(memcmp(LevelSideDefs[i].normalTexture, sides + 30 * i + 20, 8), 0) << i;
    ASSERT_EQ(LevelSideDefs[i].sector, GetLE16(sides + 30 * i + 28)) << i;
  }
  const uint8_t* sectors = LevelData(wad, level, "SECTORS", &size);
  ASSERT_EQ(SectorCount, size / 26);
  RequireObjects({ObjectKind::Sector});
  for (int i = 0; i < SectorCount; i++) {
    ASSERT_EQ(LevelSectors[i].lineDefTag, GetLE16(sectors + 26 * i + 24)) << i;
  }

  // The vertexes the linedefs use, in file order, and the linedefs naming
  // them by their new numbers.
  int32_t vertexSize;
  const uint8_t* vertexes = LevelData(wad, level, "VERTEXES", &vertexSize);
  const uint8_t* lines = LevelData(wad, level, "LINEDEFS", &size);
  ASSERT_EQ(LineDefCount, size / 14);
  // The set drops duplicates and iterates in ascending order, which is the file order the loader
  // must keep.
  std::set<int> used;
  for (int i = 0; i < LineDefCount; i++) {
    used.insert(GetLE16(lines + 14 * i));
    used.insert(GetLE16(lines + 14 * i + 2));
  }
  ASSERT_EQ(VertexCount, (int)used.size());
  // A vertex record takes 4 bytes, so this also keeps the reads of the vertex entry below from
  // running past its end.
  ASSERT_LT(*used.rbegin(), vertexSize / 4);
  std::map<int, int> newNumber;
  // The right side of an assignment is evaluated first, so size() is taken before the key is
  // inserted: used numbers 0, 2 and 5 become 0, 1 and 2.
  for (int v : used) newNumber[v] = (int)newNumber.size();
  RequireObjects({ObjectKind::Vertex, ObjectKind::LineDef});
  int minX = 32767, maxX = -32767, minY = 32767, maxY = -32767;
  for (auto [fileNumber, number] : newNumber) {
    int x = GetLE16(vertexes + 4 * fileNumber), y = GetLE16(vertexes + 4 * fileNumber + 2);
    ASSERT_EQ(LevelVertexes[number].x, x);
    ASSERT_EQ(LevelVertexes[number].y, y);
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  for (int i = 0; i < LineDefCount; i++) {
    // The lookup cannot insert a new key, since the numbers at both ends of each linedef went into
    // the set above.
    ASSERT_EQ(LevelLineDefs[i].startVertex, newNumber[GetLE16(lines + 14 * i)]) << i;
    ASSERT_EQ(LevelLineDefs[i].endVertex, newNumber[GetLE16(lines + 14 * i + 2)]) << i;
    ASSERT_EQ(LevelLineDefs[i].firstSideDef, GetLE16(lines + 14 * i + 10)) << i;
    ASSERT_EQ(LevelLineDefs[i].secondSideDef, GetLE16(lines + 14 * i + 12)) << i;
  }
  EXPECT_EQ(LevelMinX, minX);
  EXPECT_EQ(LevelMaxX, maxX);
  EXPECT_EQ(LevelMinY, minY);
  EXPECT_EQ(LevelMaxY, maxY);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, FreedoomLevel,
                         ::testing::Values(11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31,
                                           32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48, 49),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Gives readable test names: parameter 49 is shown as E4M9.
                           return "E" + std::to_string(info.param / 10) + "M" + std::to_string(info.param % 10);
                         });
