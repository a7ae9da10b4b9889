/*
 * Checks the sorted lists of wall texture and flat names that the loaders build from the open WAD.
 * A test writes a WAD with chosen entries, runs LoadWallTextureNames or LoadFlatNames, and
 * compares a copy of the global list with the expected names. The loaders print progress and
 * damage reports to standard output, so it is captured, and for wall textures compared in full.
 * The lists and the open WAD are global, so loops over cases free both before the next round. For
 * the Freedoom IWAD the expected names come from a separate, simpler reading of the file.
 */
#include <algorithm>
#include <cstring>
#include "level_test_support.h"
#include "platform/bytes.h"

namespace {

// Copies the names, so the result outlives FreeWallTextureNames. It is called after a load, when
// the list holds at least the dash; the flats can be empty, so Flats checks for that before it
// touches FlatNames.
std::vector<std::string> WallTextures() { return std::vector<std::string>(WallTextureNames, WallTextureNames + WallTextureCount); }
std::vector<std::string> Flats() {
  return FlatCount == 0 ? std::vector<std::string>() : std::vector<std::string>(FlatNames, FlatNames + FlatCount);
}
std::vector<std::string> ByteSorted(std::vector<std::string> names) {
  // strcmp orders by unsigned byte value, so capitals come before small letters: STARTAN3 stands
  // before door3.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return strcmp(a.c_str(), b.c_str()) < 0; });
  return names;
}
// A marker is an entry without data; only its name and its place in the directory matter.
FixtureEntry Marker(const char* name) { return {name, {}}; }
FixtureEntry Lump(const char* name) { return {name, {1, 2, 3, 4}}; }

// Loads the wall texture names with standard output captured.
std::string LoadWallTexturesCapturingOutput() {
  ::testing::internal::CaptureStdout();
  LoadWallTextureNames();
  return ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST_F(LevelTest, WallTexturesOfBothListsAreSortedByByteValueWithDuplicatesKept) {
  OpenWad({{"TEXTURE1", EncodeTextureList({"STARTAN3", "BROWN1", "door3"})},
           {"TEXTURE2", EncodeTextureList({"BROWN1", "!ODD", "ABCDEFGH"})}});
  std::string out = LoadWallTexturesCapturingOutput();
  EXPECT_EQ(out, "Reading wall texture names\n");
  // Six names and the added dash make seven. BROWN1 is in both lists and appears twice. The
  // exclamation mark (0x21) sorts before the dash (0x2D), so the dash is sorted like any other
  // name and not pinned to the front.
  EXPECT_EQ(WallTextures(),
            (std::vector<std::string>{"!ODD", "-", "ABCDEFGH", "BROWN1", "BROWN1", "STARTAN3", "door3"}));
  FreeWallTextureNames();
  EXPECT_EQ(WallTextureCount, 0);
  EXPECT_EQ(WallTextureNames, nullptr);
}

TEST_F(LevelTest, ThreeAndTwoTexturesMakeSixNamesWithTheDashFirst) {
  OpenWad({{"TEXTURE1", EncodeTextureList({"C", "A", "B"})}, {"TEXTURE2", EncodeTextureList({"E", "D"})}});
  LoadWallTexturesCapturingOutput();
  EXPECT_EQ(WallTextures(), (std::vector<std::string>{"-", "A", "B", "C", "D", "E"}));
}

TEST_F(LevelTest, MissingTextureListsGiveTheNamesThatArePresent) {
  struct Case {
    bool texture1, texture2, pnames;
    std::vector<std::string> names;
  } cases[] = {
      {false, true, true, {"-", "T2"}},
      {true, false, true, {"-", "T1"}},
      {false, false, false, {"-"}},
      {true, true, false, {"-", "T1", "T2"}},
  };
  for (const Case& c : cases) {
    // Keeps the directory from being empty in the case where all three entries are left out.
    std::vector<FixtureEntry> entries = {Lump("OTHER")};
    if (c.pnames) entries.push_back(Lump("PNAMES"));
    if (c.texture1) entries.push_back({"TEXTURE1", EncodeTextureList({"T1"})});
    if (c.texture2) entries.push_back({"TEXTURE2", EncodeTextureList({"T2"})});
    OpenWad(entries);
    // A missing list is no damage, so nothing but the progress line may be printed.
    EXPECT_EQ(LoadWallTexturesCapturingOutput(), "Reading wall texture names\n");
    EXPECT_EQ(WallTextures(), c.names);
    FreeWallTextureNames();
    ReleaseAllWads();
  }
}

TEST_F(LevelTest, ADamagedTextureListGivesWhatCanBeReadAndOneReport) {
  struct Case {
    const char* what;
    std::vector<uint8_t> texture1;
    std::vector<std::string> names;
    std::string report;
  };
  std::vector<uint8_t> good = EncodeTextureList({"AAA", "BBB", "CCC"});
  // Each helper damages its own copy of the good list, so the cases do not affect one another.
  auto withCount = [&](int32_t count) {
    std::vector<uint8_t> t = good;
    PutLE32(&t[0], count);
    return t;
  };
  auto withOffset = [&](int i, int32_t offset) {
    std::vector<uint8_t> t = good;
    // The offsets follow the 4-byte count, four bytes each, so offset 1 is at byte 8.
    PutLE32(&t[4 + 4 * i], offset);
    return t;
  };
  // The count, the offsets and the first texture name only.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 16 + 8);
  // The count is the low 16 bits of the first value: four 0xFF bytes mean 65535 names, and 0x10003
  // means 3, which is no damage. A name needs eight bytes inside the entry, so an offset 7 bytes
  // before the end fails. The cut list keeps 4 + 3 * 4 + 8 = 24 bytes, enough for the first name
  // only. Names that can be read are kept, and the report counts the rest: 1000 - 3 = 997.
  std::vector<Case> cases = {
      {"count beyond the entry", withCount(1000), {"-", "AAA", "BBB", "CCC"},
       "Warning: TEXTURE1 is damaged: 997 of its 1000 texture names could not be read.\n"},
      {"negative count, nothing after it", {0xFF, 0xFF, 0xFF, 0xFF}, {"-"},
       "Warning: TEXTURE1 is damaged: 65535 of its 65535 texture names could not be read.\n"},
      {"offset beyond the entry", withOffset(1, 1 << 20), {"-", "AAA", "CCC"},
       "Warning: TEXTURE1 is damaged: 1 of its 3 texture names could not be read.\n"},
      {"offset into the last 7 bytes", withOffset(0, (int32_t)good.size() - 7), {"-", "BBB", "CCC"},
       "Warning: TEXTURE1 is damaged: 1 of its 3 texture names could not be read.\n"},
      {"negative offset", withOffset(2, -4), {"-", "AAA", "BBB"},
       "Warning: TEXTURE1 is damaged: 1 of its 3 texture names could not be read.\n"},
      {"texture records cut short", cut, {"-", "AAA"},
       "Warning: TEXTURE1 is damaged: 2 of its 3 texture names could not be read.\n"},
      {"too short for a count", {1, 0}, {"-"},
       "Warning: TEXTURE1 is too short to hold a texture count; its textures are ignored.\n"},
      {"count in the low 16 bits only", withCount(0x10003), {"-", "AAA", "BBB", "CCC"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second list is present, valid and empty, so the names and the report come from TEXTURE1
    // alone.
    OpenWad({{"TEXTURE1", c.texture1}, {"TEXTURE2", EncodeTextureList({})}});
    EXPECT_EQ(LoadWallTexturesCapturingOutput(), "Reading wall texture names\n" + c.report);
    EXPECT_EQ(WallTextures(), c.names);
    FreeWallTextureNames();
    ReleaseAllWads();
  }
}

TEST_F(LevelTest, AnEightCharacterTextureNameKeepsAllEight) {
  OpenWad({{"TEXTURE1", EncodeTextureList({"ABCDEFGH"})}});
  LoadWallTexturesCapturingOutput();
  ASSERT_EQ(WallTextureCount, 2);
  // The WAD stores this name without a terminating zero. The loaded copy needs a ninth byte for
  // one, or this comparison would read on past the name.
  EXPECT_STREQ(WallTextureNames[1], "ABCDEFGH");
}

TEST_F(LevelTest, FlatsAreTheEntriesBetweenTheMarkersSorted) {
  // BETWEEN lies inside F_START and F_END but outside both inner ranges, so it must not be listed.
  // CEIL1 is in both ranges and is kept twice.
  OpenWad({Lump("PLAYPAL"), Marker("F_START"), Marker("F1_START"), Lump("FLOOR4"), Lump("CEIL1"), Lump("floor"),
           Marker("F1_END"), Lump("BETWEEN"), Marker("F2_START"), Lump("ABCDEFGH"), Lump("CEIL1"), Marker("F2_END"),
           Marker("F_END"), Lump("AFTER")});
  ::testing::internal::CaptureStdout();
  LoadFlatNames();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Reading floor/ceiling texture names\n");
  EXPECT_EQ(Flats(), (std::vector<std::string>{"ABCDEFGH", "CEIL1", "CEIL1", "FLOOR4", "floor"}));
  FreeFlatNames();
  EXPECT_EQ(FlatCount, 0);
  EXPECT_EQ(FlatNames, nullptr);
}

TEST_F(LevelTest, FlatRangesWithMissingMarkers) {
  // The two ranges are collected independently. Without F1_END the first range takes B, F2_START,
  // A, F2_END and C, and the second range adds A again, which gives the six names expected.
  // Without its start marker a range adds nothing, even if its end marker is there.
  struct Case {
    const char* what;
    std::vector<FixtureEntry> entries;
    std::vector<std::string> flats;
  } cases[] = {
      {"no F1_END: to the end of the directory",
       {Marker("F1_START"), Lump("B"), Marker("F2_START"), Lump("A"), Marker("F2_END"), Lump("C")},
       {"A", "A", "B", "C", "F2_END", "F2_START"}},
      {"no F1_START", {Lump("X"), Marker("F1_END"), Marker("F2_START"), Lump("A"), Marker("F2_END")}, {"A"}},
      {"no F2_START", {Marker("F1_START"), Lump("B"), Marker("F1_END"), Lump("A"), Marker("F2_END")}, {"B"}},
      {"no markers at all", {Lump("A"), Lump("B")}, {}},
      {"an end marker is matched exactly", {Marker("F1_START"), Lump("F1_ENDX"), Lump("A"), Marker("F1_END")},
       {"A", "F1_ENDX"}},
      {"empty range", {Marker("F1_START"), Marker("F1_END")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWad(c.entries);
    ::testing::internal::CaptureStdout();
    LoadFlatNames();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Flats(), c.flats);
    FreeFlatNames();
    ReleaseAllWads();
  }
}

TEST_F(LevelTest, FreedoomNameLists) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  // The expected lists, read straight from the file.
  std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  int32_t count = GetLE32(&wad[4]), directory = GetLE32(&wad[8]);
  // The loader adds the dash itself, so the expected list starts with it.
  std::vector<std::string> textures = {"-"}, flats;
  int flatRange = 0;
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* p = &wad[directory + 16 * i];
    std::string name((const char*)p + 8, strnlen((const char*)p + 8, 8));
    if (name == "TEXTURE1" || name == "TEXTURE2") {
      const uint8_t* t = &wad[GetLE32(p)];
      for (int32_t k = 0; k < GetLE32(t); k++) {
        // The offset counts from the start of the texture list, not of the file, and the texture's
        // name is the first eight bytes found there.
        const char* n = (const char*)t + GetLE32(t + 4 + 4 * k);
        textures.push_back(std::string(n, strnlen(n, 8)));
      }
    }
    // The order of these three checks keeps the markers out of the list: an end marker closes the
    // range before the name is added, and a start marker opens it only afterwards.
    if (name == "F1_END" || name == "F2_END") flatRange = 0;
    if (flatRange) flats.push_back(name);
    if (name == "F1_START" || name == "F2_START") flatRange = 1;
  }
  OpenWadFile(QUARV_FREEDOOM_WAD);
  EXPECT_EQ(LoadWallTexturesCapturingOutput(), "Reading wall texture names\n");
  LoadFlatNames();
  // Guards against both readings finding nothing, since two empty lists would compare equal.
  EXPECT_GT(textures.size(), 100u);
  EXPECT_GT(flats.size(), 100u);
  EXPECT_EQ(WallTextures(), ByteSorted(textures));
  EXPECT_EQ(Flats(), ByteSorted(flats));
}

using NameListDeathTest = LevelTest;

TEST_F(NameListDeathTest, ATextureListOutsideTheFileIsAReadError) {
  struct Case {
    // The first start plus its size exceeds the signed 32-bit range, the second lies far behind
    // this small file, and the third is negative. Damage within a list only gives a warning, but
    // data outside the file end the program.
    int32_t start, size;
  } cases[] = {{0x7FFFFFF0, 64}, {100000, 64}, {-5, 64}};
  for (const Case& c : cases) {
    std::string path = dir + "/TEST.WAD";
    std::vector<uint8_t> image = BuildWadImage("IWAD", {{"TEXTURE1", EncodeTextureList({"AAA", "BBB"})}});
    int32_t directory = GetLE32(&image[8]);
    // TEXTURE1 is the only entry, so its record is the first in the directory.
    PutLE32(&image[directory], c.start);
    PutLE32(&image[directory + 4], c.size);
    WriteBytes(path, image);
    OpenWadFile(path);
    EXPECT_FATAL(LoadWallTextureNames(), "error reading from \"" + path + "\"");
    ReleaseAllWads();
  }
}
