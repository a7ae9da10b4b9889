// Every level of the Freedoom IWAD, loaded, marked changed and saved with a
// rebuild: the patch WAD is read back as an update of the level and is sound.
#include <gtest/gtest.h>
#include "level/level_test_support.h"
#include "level/save.h"
#include "level/save_support.h"
#include "base/options.h"

namespace {

TEST(SaveFreedoom, EveryLevelSavesToASoundPatchWad) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  std::string dir = MakeTestDir("save-freedoom");
  ResetSwapSlots();
  testing::internal::CaptureStdout();
  LoadMainWad(QUARV_FREEDOOM_WAD);
  testing::internal::GetCapturedStdout();
  expert = 1;
  splitfactor = 8;
  int levels = 0;
  for (int episode = 1; episode <= 4; episode++) {
    for (int mission = 1; mission <= 9; mission++) {
      char name[8], file[16];
      snprintf(name, sizeof name, "E%dM%d", episode, mission);
      snprintf(file, sizeof file, "/%s.WAD", name);
      SCOPED_TRACE(name);
      LoadLevel((int16_t)episode, (int16_t)mission);
      int16_t vertexes = VertexCount;
      GeometryModified = LevelModified = true;
      StartSaveScreen("");
      testing::internal::CaptureStdout();
      EXPECT_TRUE(SaveLevel((dir + file).c_str()));
      std::string out = testing::internal::GetCapturedStdout();
      StopSaveScreen();
      EXPECT_NE(out.find(std::string("   [Updating level ") + name + "]\n"), std::string::npos) << out;
      EXPECT_EQ(VertexCount, vertexes);
      ExpectSoundLevel(ReadSavedWad(dir + file), name);
      FreeLevel();
      levels++;
    }
  }
  EXPECT_EQ(levels, 36);
  expert = 0;
  LevelEntry = nullptr;
  ReleaseAllWads();
}

}  // namespace
