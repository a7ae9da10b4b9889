// Writes the seed corpus of the fuzz targets into a directory: each seed is a
// mode byte (read by the targets) followed by a WAD image. Small fixture
// levels and slices of the Freedoom IWAD (one level's entries, the texture
// list, a few flats).
//   make_seeds DIR [freedoom1.wad]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "support/fixture_levels.h"
#include "platform/bytes.h"

static int Written = 0;

static void Seed(const std::string& dir, uint8_t mode, const char* ident, const std::vector<FixtureEntry>& e) {
  std::vector<uint8_t> bytes = {mode};
  std::vector<uint8_t> image = BuildWadImage(ident, e);
  bytes.insert(bytes.end(), image.begin(), image.end());
  char name[64];
  snprintf(name, sizeof name, "/seed%03d", Written++);
  WriteBytes(dir + name, bytes);
}

static std::vector<FixtureEntry> WithNames(std::vector<FixtureEntry> e) {
  e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB", "-"})});
  e.push_back({"F1_START", {}});
  e.push_back({"FLOOR10", std::vector<uint8_t>(64, 1)});
  e.push_back({"F1_END", {}});
  return e;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string dir = argv[1];
  std::vector<FixtureLevel> levels = {SquareRoom(), TwoRoomsLevel(), PillarRoomLevel()};
  for (size_t i = 0; i < levels.size(); i++) {
    Seed(dir, 0, "IWAD", WithNames(LevelEntries("E1M1", levels[i])));
    Seed(dir, 1, "PWAD", LevelEntries(i == 0 ? "E1M1" : "E2M3", levels[i]));
  }
  auto two = LevelEntries("E1M1", SquareRoom());
  auto second = LevelEntries("E1M2", TwoRoomsLevel());
  two.insert(two.end(), second.begin(), second.end());
  Seed(dir, 2, "IWAD", WithNames(two));
  Seed(dir, 3, "PWAD", two);

  if (argc >= 3) {
    std::vector<uint8_t> wad = ReadBytes(argv[2]);
    if (wad.size() < 12) return 1;
    int32_t count = GetLE32(&wad[4]), dirOffset = GetLE32(&wad[8]);
    auto entryAt = [&](int i) {
      const uint8_t* d = &wad[dirOffset + 16 * i];
      FixtureEntry e;
      e.name = std::string((const char*)d + 8, strnlen((const char*)d + 8, 8));
      int32_t start = GetLE32(d), size = GetLE32(d + 4);
      e.data.assign(wad.begin() + start, wad.begin() + start + size);
      return e;
    };
    // The smallest level (by the size of its ten entries) and two more.
    std::vector<std::pair<size_t, int>> marks;
    for (int i = 0; i + 10 < count; i++) {
      FixtureEntry e = entryAt(i);
      if (e.name.size() == 4 && e.name[0] == 'E' && e.name[2] == 'M') {
        size_t total = 0;
        for (int k = 1; k <= 10; k++) total += entryAt(i + k).data.size();
        marks.push_back({total, i});
      }
    }
    std::sort(marks.begin(), marks.end());
    for (size_t m = 0; m < marks.size() && m < 2; m++) {
      std::vector<FixtureEntry> slice;
      for (int k = 0; k <= 10; k++) slice.push_back(entryAt(marks[m].second + k));
      Seed(dir, (uint8_t)(m * 2), "IWAD", slice);
      Seed(dir, 1, "PWAD", slice);
    }
    // The texture list and the first flats.
    std::vector<FixtureEntry> names;
    for (int i = 0; i < count; i++) {
      FixtureEntry e = entryAt(i);
      if (e.name == "TEXTURE1" || e.name == "TEXTURE2" || e.name == "PNAMES") names.push_back(e);
    }
    for (int i = 0; i < count; i++) {
      if (entryAt(i).name != "F1_START") continue;
      names.push_back(entryAt(i));
      for (int k = 1; k <= 4; k++) names.push_back(entryAt(i + k));
      names.push_back({"F1_END", {}});
      names.push_back({"F2_START", {}});
      names.push_back(entryAt(i + 5));
      names.push_back({"F2_END", {}});
      break;
    }
    Seed(dir, 0, "IWAD", names);
  }
  printf("%d seeds\n", Written);
  return 0;
}
