// Swapping set off by allocations that fail: a small heap budget, a real
// level, and the arrays going to "{QUARV}" files and coming back.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include "level_test_support.h"
#include "platform/heap.h"
#include "base/memory.h"

namespace {

struct LevelCopy {
  std::vector<uint8_t> things, lineDefs, sideDefs, vertexes, sectors;
};

LevelCopy CopyOfLevel() {
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  auto bytes = [](const void* p, size_t n) { return std::vector<uint8_t>((const uint8_t*)p, (const uint8_t*)p + n); };
  return {bytes(LevelThings, ThingCount * sizeof(Thing)), bytes(LevelLineDefs, LineDefCount * sizeof(LineDef)),
          bytes(LevelSideDefs, SideDefCount * sizeof(SideDef)), bytes(LevelVertexes, VertexCount * sizeof(Vertex)),
          bytes(LevelSectors, SectorCount * sizeof(Sector))};
}

class SwapMemoryTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    setenv("TMP", dir.c_str(), 1);
  }
  void TearDown() override {
    SetHeapBudget(1ull << 30);
    LevelTest::TearDown();
    unsetenv("TMP");
  }
  std::set<std::string> SwapFiles() {
    std::set<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      if (f.path().filename().string().rfind("{QUARV}", 0) == 0) files.insert(f.path().string());
    }
    return files;
  }
  // Every file named in a slot exists, and no other swap file does.
  void ExpectFilesMatchSlots() {
    std::set<std::string> slots;
    for (ObjectKind kind : {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                            ObjectKind::Sector}) {
      if (strcmp(SwapSlotOf(kind), "...") != 0) slots.insert(SwapSlotOf(kind));
    }
    EXPECT_EQ(SwapFiles(), slots);
  }
};

}  // namespace

TEST_F(SwapMemoryTest, LoadingAndGrowingALevelInASmallHeapSwapsItsArrays) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  OpenWadFile(QUARV_FREEDOOM_WAD);
  LoadLevel(1, 5);
  LevelCopy loaded = CopyOfLevel();
  const size_t levelBytes = loaded.things.size() + loaded.lineDefs.size() + loaded.sideDefs.size() +
                            loaded.vertexes.size() + loaded.sectors.size();
  FreeLevel();
  ASSERT_TRUE(SwapFiles().empty());

  // Room for the sidedefs and a bit more, but not for the whole level.
  const uint64_t base = HeapUsedBytes();
  SetHeapBudget(base + loaded.sideDefs.size() + 100 * 1024);
  ASSERT_LT(loaded.sideDefs.size() + 100 * 1024, levelBytes);
  LoadLevel(1, 5);
  EXPECT_FALSE(SwapFiles().empty()) << "loading did not swap";
  ExpectFilesMatchSlots();

  // Each array, brought back on its own, holds what a load without swapping read.
  RequireObjects({ObjectKind::Thing});
  EXPECT_EQ(memcmp(LevelThings, loaded.things.data(), loaded.things.size()), 0);
  RequireObjects({ObjectKind::LineDef});
  EXPECT_EQ(memcmp(LevelLineDefs, loaded.lineDefs.data(), loaded.lineDefs.size()), 0);
  RequireObjects({ObjectKind::SideDef});
  EXPECT_EQ(memcmp(LevelSideDefs, loaded.sideDefs.data(), loaded.sideDefs.size()), 0);
  RequireObjects({ObjectKind::Vertex});
  EXPECT_EQ(memcmp(LevelVertexes, loaded.vertexes.data(), loaded.vertexes.size()), 0);
  RequireObjects({ObjectKind::Sector});
  EXPECT_EQ(memcmp(LevelSectors, loaded.sectors.data(), loaded.sectors.size()), 0);
  ExpectFilesMatchSlots();

  // Freeing the level deletes the files of the arrays still on disk.
  FreeLevel();
  EXPECT_TRUE(SwapFiles().empty());

  // Now room for the sidedefs, linedefs and sectors with little to spare.
  // Grow the sidedefs one record at a time, as inserting does, with only the
  // sidedefs required, until a growth has to swap the others out.
  SetHeapBudget(base + RoundedBlockSize(loaded.sideDefs.size()) + RoundedBlockSize(loaded.lineDefs.size()) +
                RoundedBlockSize(loaded.sectors.size()) + 16 * 1024);
  LoadLevel(1, 5);
  RequireObjects({ObjectKind::LineDef, ObjectKind::Sector, ObjectKind::SideDef});
  ASSERT_NE(LevelLineDefs, nullptr);
  ASSERT_NE(LevelSectors, nullptr);
  const int16_t firstCount = SideDefCount;
  int added = 0;
  while ((LevelLineDefs != nullptr || LevelSectors != nullptr) && added < 5000) {
    RequireObjects({ObjectKind::SideDef});
    LevelSideDefs = (SideDef*)ReallocHugeBlock(LevelSideDefs, (SideDefCount + 1) * sizeof(SideDef));
    LevelSideDefs[SideDefCount] = MakeSideDef(added, -added, "-", "-", "GROWN", 0);
    SideDefCount++;
    added++;
  }
  EXPECT_EQ(LevelLineDefs, nullptr) << "growing did not swap the linedefs out";
  EXPECT_EQ(LevelSectors, nullptr) << "growing did not swap the sectors out";
  EXPECT_EQ(SwapFiles().size(), 4u);
  ExpectFilesMatchSlots();
  ASSERT_NE(LevelSideDefs, nullptr);
  EXPECT_EQ(memcmp(LevelSideDefs, loaded.sideDefs.data(), loaded.sideDefs.size()), 0);
  for (int i = 0; i < added; i++) ASSERT_EQ(LevelSideDefs[firstCount + i].xOffset, i);

  // Bringing each array back deletes its file.
  for (ObjectKind kind : {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::Sector}) {
    std::string file = SwapSlotOf(kind);
    ASSERT_NE(file, "...");
    RequireObjects({kind});
    ExpectFilesMatchSlots();
    EXPECT_FALSE(std::filesystem::exists(file));
  }

  // With room for everything, the whole level comes back as it was loaded.
  SetHeapBudget(1ull << 30);
  LevelCopy now = CopyOfLevel();
  EXPECT_TRUE(SwapFiles().empty());
  EXPECT_EQ(now.things, loaded.things);
  EXPECT_EQ(now.lineDefs, loaded.lineDefs);
  EXPECT_EQ(now.vertexes, loaded.vertexes);
  EXPECT_EQ(now.sectors, loaded.sectors);
  EXPECT_EQ(SideDefCount, firstCount + added);
}

TEST_F(SwapMemoryTest, ALevelTooBigForTheHeapEndsWithOutOfMemory) {
  OpenWad(LevelEntries("E1M1", SquareRoom()));
  const uint64_t base = HeapUsedBytes();
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        SetHeapBudget(base + 100);
        LoadLevel(1, 1);
      },
      ::testing::ExitedWithCode(5),
      "\nProgram Error: \\*\\*\\* out of memory \\(cannot allocate [0-9]+ far bytes\\) \\*\\*\\*\n");
}

// Running out of memory while an array is read back ends the program; the
// swap files go with it, the one being read back included.
TEST_F(SwapMemoryTest, OutOfMemoryWhileReadingBackLeavesNoSwapFile) {
  OpenWad(LevelEntries("E1M1", SquareRoom()));
  LoadLevel(1, 1);
  RequireObjects({});
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        EvictAllArrays();
        if (SwapFiles().size() != 5) exit(1);
        SetHeapBudget(HeapUsedBytes() + 8);
        RequireObjects({ObjectKind::SideDef, ObjectKind::Thing});
      },
      ::testing::ExitedWithCode(5),
      "\nProgram Error: \\*\\*\\* out of memory \\(cannot allocate [0-9]+ far bytes\\) \\*\\*\\*\n");
  EXPECT_TRUE(SwapFiles().empty());
}
