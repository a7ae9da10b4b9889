// The recovery copy's file: a whole copy gives the level back exactly, with its flags and
// facts; a copy cut short, damaged or of another version is never taken for one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture_wad.h"
#include "level/level.h"
#include "level/recovery.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

TEST(RecoveryCopy, AWholeCopyGivesTheLevelBackAndADamagedOneIsRefused) {
  std::string dir = MakeTestDir("recovery-copy");
  RemoveTestDirIfAllPass(dir);
  std::string path = dir + "/E1M1.rec";
  FixtureLevel room = SquareRoom(64, -128, 512);
  InstallLevel(room);
  GeometryModified = true;
  LevelVertexesRenumbered = true;
  LevelModified = true;
  RecoveryFacts facts = {};
  strcpy(facts.levelName, "E1M1");
  facts.mainWadPrint = 0x0123456789abcdefull;
  facts.levelPrint = 42;
  strcpy(facts.sources, "MAIN.WAD\nPATCH.WAD\n");
  ASSERT_TRUE(WriteRecoveryCopy(path.c_str(), &facts));
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  std::vector<uint8_t> whole = ReadBytes(path);

  FreeLevel();
  LevelVertexesRenumbered = false;
  RecoveryFacts back;
  ASSERT_EQ(LoadRecoveryCopy(path.c_str(), &back), RecoveryLoad::Loaded);
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(room));
  EXPECT_EQ(LevelMinX, 64);
  EXPECT_EQ(LevelMaxY, 384);
  EXPECT_TRUE(LevelVertexesRenumbered);
  EXPECT_STREQ(back.levelName, "E1M1");
  EXPECT_TRUE(back.geometryModified);
  EXPECT_EQ(back.mainWadPrint, facts.mainWadPrint);
  EXPECT_EQ(back.levelPrint, 42u);
  EXPECT_STREQ(back.sources, "MAIN.WAD\nPATCH.WAD\n");
  EXPECT_EQ(back.time, facts.time);

  // Copies written whole from a level whose first linedef names a vertex that is not there.
  auto copyNaming = [&](int16_t vertex) {
    FixtureLevel damaged = room;
    damaged.lineDefs[0].endVertex = vertex;
    InstallLevel(damaged);
    EXPECT_TRUE(WriteRecoveryCopy(path.c_str(), &facts));
    std::vector<uint8_t> bytes = ReadBytes(path);
    FreeLevel();
    return bytes;
  };
  const int16_t vertexes = (int16_t)room.vertexes.size();
  const std::vector<uint8_t> pastTheLast = copyNaming(vertexes), negative = copyNaming(-1);
  InstallLevel(room);

  struct Case {
    const char* what;
    size_t keep;  // bytes kept (cut short); 0 keeps all
    size_t flip;  // a byte changed; 0 none
    const std::vector<uint8_t>* copy;  // the copy damaged so, or another one
  } cases[] = {{"cut short", 100, 0, &whole},
               {"only the header", 64, 0, &whole},
               {"empty", 1, 0, &whole},
               {"a record changed", 0, 80, &whole},
               {"the version", 0, 8, &whole},
               {"the checksum", 0, 1, &whole},
               {"a linedef's vertex equal to the count", 0, 0, &pastTheLast},
               {"a linedef's vertex below 0", 0, 0, &negative}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = *c.copy;
    if (c.keep) bytes.resize(c.keep - (c.keep == 1 ? 1 : 0));
    if (c.flip) bytes[c.flip == 1 ? bytes.size() - 1 : c.flip] ^= 0x5A;
    WriteBytes(path, bytes);
    EXPECT_FALSE(ReadRecoveryFacts(path.c_str(), &back)) << c.what;
    EXPECT_EQ(LoadRecoveryCopy(path.c_str(), &back), RecoveryLoad::NoCopy) << c.what;
    EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(room)) << c.what;  // the level stays
  }
  EXPECT_FALSE(ReadRecoveryFacts((dir + "/none.rec").c_str(), &back));
  FreeLevel();
}

}  // namespace
