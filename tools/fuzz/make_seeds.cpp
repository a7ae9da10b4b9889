// Writes the seed corpus of the fuzz targets into a directory: each seed is a
// mode byte (read by the targets) followed by the input itself.
//   make_seeds DIR [freedoom1.wad]    WAD images: small fixture levels and
//                                     slices of the Freedoom IWAD (one level's
//                                     entries, the texture list, a few flats)
//   make_seeds --recovery DIR [freedoom1.wad]
//                                     recovery copies of the fixture levels
//                                     (and of Freedoom's E1M1), written by the
//                                     program's own writer
//   make_seeds --config DIR           configuration files and command lines
//   make_seeds --script DIR           input scripts that edit, save and leave
//   make_seeds --view3d DIR           small levels with the textures, patches,
//                                     flats, sky and COLORMAP the 3D view draws
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "fuzz_support.h"
#include "level/level.h"
#include "level/recovery.h"
#include "picture_fixtures.h"
#include "support/fixture_levels.h"
#include "platform/bytes.h"
#include "wad/wadfile.h"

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

static void SeedBytes(const std::string& dir, uint8_t mode, const std::string& text) {
  std::vector<uint8_t> bytes = {mode};
  bytes.insert(bytes.end(), text.begin(), text.end());
  char name[64];
  snprintf(name, sizeof name, "/seed%03d", Written++);
  WriteBytes(dir + name, bytes);
}

// A recovery copy of E1M1 of the WAD, as the editor writes it.
static void RecoverySeed(const std::string& dir, const std::string& wad) {
  LoadMainWad(wad.c_str());
  LoadLevel(1, 1);
  RecoveryFacts facts = {};
  memcpy(facts.levelName, "E1M1", 4);
  facts.mainWadPrint = MainWadFingerprint();
  facts.levelPrint = LevelFingerprint(LevelEntry);
  DescribeSourceWads(facts.sources, sizeof facts.sources);
  LevelModified = GeometryModified = true;
  std::string path = FuzzDir() + "/E1M1.REC";
  if (WriteRecoveryCopy(path.c_str(), &facts)) {
    std::vector<uint8_t> copy = ReadBytes(path);
    SeedBytes(dir, 2, std::string(copy.begin(), copy.end()));
  }
  remove(path.c_str());
  FreeLevel();
  LevelEntry = nullptr;
  ReleaseAllWads();
}

static int RecoverySeeds(const std::string& dir, const char* freedoom) {
  std::vector<FixtureLevel> levels = {SquareRoom(), TwoRoomsLevel(), PillarRoomLevel(), DoorRooms()};
  for (const FixtureLevel& level : levels) {
    std::string wad = FuzzDir() + "/LEVEL.WAD";
    WriteWadFile(wad, "IWAD", WithNames(LevelEntries("E1M1", level)));
    RecoverySeed(dir, wad);
  }
  if (freedoom != nullptr) RecoverySeed(dir, freedoom);
  printf("%d seeds\n", Written);
  return 0;
}

static int ConfigSeeds(const std::string& dir) {
  std::vector<uint8_t> sample = ReadBytes(QUARV_SOURCE_DIR "/QUARV.INI.sample");
  SeedBytes(dir, 0, std::string(sample.begin(), sample.end()));
  SeedBytes(dir, 0,
            "main = HERETIC.WAD\nfile = a.wad b.wad\npwad = c.wad\nexpert = on\nzoom = 4\n"
            "walltexture = GRSTNPB\nfloorheight = -16\nundomemory = 2\nengineargs = -nomonsters\n");
  SeedBytes(dir, 0, "# comment\r\nquiet=yes\r\nsplitfactor = 17\r\nvideo = 3\r\nbgi = VGA\r\n");
  const char* lines[] = {"-w\nHERETIC.WAD\n-pw\nA.WAD\n+expert\n-zoom\n3",
                         "-file\nA.WAD\nB.WAD\n-config\nOTHER.INI\n-fc\n-sb",
                         "-debug\n+quiet\n-bgi\nVESA\n-v\n2\n-engine\nchocolate-heretic"};
  for (const char* l : lines) SeedBytes(dir, 1, l);
  printf("%d seeds\n", Written);
  return 0;
}

static int ScriptSeeds(const std::string& dir) {
  const char* scripts[] = {
      // Things: move one, edit it, save, leave.
      "wait 3\nmouse 320 240\nwait 2\nkey Enter\nkey Esc\nmouse 330 250 right\nmouse 340 260 right\n"
      "mouse 340 260 none\nkey F2\ntype SAVED.WAD\nkey Enter\nwait 2\nkey Q\n",
      // Vertexes: insert, undo, redo, delete, quit without saving.
      "key V\nmouse 300 200\nkey Ins\nkey Ctrl+Z\nkey Ctrl+Y\nkey Del\nkey Tab\nkey Shift+Tab\n"
      "key Esc\nkey y\n",
      // Linedefs: mark two, split, flip; the menus; a snapshot.
      "key L\nmouse 320 240 left\nmouse 320 240 none\nkey N\nkey M\nkey Alt+E\nkey Esc\nkey Alt+S\nkey Down\n"
      "key Enter\nsnap view.png\nkey Esc\nkey y\n",
      // Sectors, the checks, the 3D view, the info bar, zoom.
      "key S\nmouse 320 240\nkey Enter\nkey Esc\nkey Alt+C\nkey Enter\nkey Esc\nkey W\nkey Up\nkey Left\nkey Esc\n"
      "key I\nkey +\nkey -\nkey Esc\nkey y\n",
      // Help, jump, a box selection, print, test in the game.
      "key F1\nkey Esc\nkey J\ntype 0\nkey Enter\nmouse 100 100 left shift\nmouse 500 400 left shift\n"
      "mouse 500 400 none\nkey Ctrl+P\nkey Enter\nkey F7\nkey Enter\nkey Enter\nkey Esc\nkey y\n",
  };
  for (const char* s : scripts) SeedBytes(dir, 0, s);
  SeedBytes(dir, 1, scripts[1]);
  SeedBytes(dir, 2, std::string("key Enter\n") + scripts[0]);
  printf("%d seeds\n", Written);
  return 0;
}

// A level with what the 3D view draws: two wall textures of patches, flats, a sky, COLORMAP.
static std::vector<FixtureEntry> ViewEntries(const FixtureLevel& level, const char* marker) {
  std::vector<FixtureEntry> e = {{"PLAYPAL", std::vector<uint8_t>(768 * 14, 5)}};
  std::vector<uint8_t> colourMap(34 * 256);
  for (size_t i = 0; i < colourMap.size(); i++) colourMap[i] = (uint8_t)(i % 256 / (1 + i / 256 / 8));
  e.push_back({"COLORMAP", colourMap});
  for (auto& x : LevelEntries(marker, level)) e.push_back(x);
  e.push_back({"TEXTURE1", EncodeTextures({{"GRSTNPB", 64, 128, {{0, 0, 0}, {32, 64, 1}}},
                                           {"SKY1", 256, 128, {{0, 0, 1}, {128, 0, 0}}},
                                           {"SANDSQ2", 64, 64, {{-8, -8, 1}}}})});
  e.push_back({"PNAMES", EncodePatchNames({"WALL00", "WALL01"})});
  e.push_back({"P_START", {}});
  e.push_back({"WALL00", SolidPicture(64, 128, 40)});
  std::vector<FixtureColumn> columns;
  for (int c = 0; c < 48; c++) columns.push_back({{c % 7, std::vector<uint8_t>(20, (uint8_t)c)}, {40, {1, 2, 3}}});
  e.push_back({"WALL01", EncodePicture(64, columns)});
  e.push_back({"P_END", {}});
  e.push_back({"F_START", {}});
  e.push_back({"F1_START", {}});
  e.push_back({"FLOOR10", PatternFlat(10)});
  e.push_back({"FLOOR12", PatternFlat(12)});
  e.push_back({"F_SKY1", PatternFlat(0)});
  e.push_back({"F1_END", {}});
  e.push_back({"F_END", {}});
  return e;
}

static int ViewSeeds(const std::string& dir) {
  std::vector<FixtureLevel> levels = {SquareRoom(), TwoRooms(), PillarRoomLevel(), DoorRooms(), LiftRooms()};
  for (size_t i = 0; i < levels.size(); i++) {
    Seed(dir, 0, "IWAD", ViewEntries(levels[i], "E1M1"));
    // A patch WAD over the fixture main WAD: the level and its pictures replace or add entries.
    Seed(dir, 1, "PWAD", ViewEntries(levels[i], i % 2 ? "E1M1" : "E2M1"));
  }
  printf("%d seeds\n", Written);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc >= 3 && strcmp(argv[1], "--recovery") == 0) return RecoverySeeds(argv[2], argc >= 4 ? argv[3] : nullptr);
  if (argc >= 3 && strcmp(argv[1], "--config") == 0) return ConfigSeeds(argv[2]);
  if (argc >= 3 && strcmp(argv[1], "--script") == 0) return ScriptSeeds(argv[2]);
  if (argc >= 3 && strcmp(argv[1], "--view3d") == 0) return ViewSeeds(argv[2]);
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
