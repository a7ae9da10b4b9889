// Esc during the node build: the question, the level left intact and unsaved
// after Y, the build going on after N, and the whole program stopping a long
// build of a scrambled level.
#include <gtest/gtest.h>
#include <dirent.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include "level/level_test_support.h"
#include "level/nodes.h"
#include "level/save.h"
#include "level/save_support.h"
#include "platform/script.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "level_fixtures.h"
#include "base/options.h"

namespace {

class SaveStopTest : public LevelTest {
 protected:
  void TearDown() override {
    StopSaveScreen();
    expert = 0;
    LevelTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Loads the level as E1M1 of a WAD of its own, marked as changed.
  void Load(const FixtureLevel& level) {
    OpenWad(LevelEntries("E1M1", level));
    LoadLevel(1, 1);
    GeometryModified = LevelModified = true;
  }
  // Saves to the file with the keys of the script; true when saved. actionsLeft gets the number
  // of script actions nobody took.
  bool Save(const std::string& file, const std::string& script, int* actionsLeft = nullptr) {
    StartSaveScreen(script);
    testing::internal::CaptureStdout();
    bool saved = SaveLevel(file.c_str());
    testing::internal::GetCapturedStdout();
    if (actionsLeft) *actionsLeft = ScriptActionsLeft();
    StopSaveScreen();
    return saved;
  }
  std::vector<std::string> Files() { return FilesIn(dir); }
};

// Y (or, under the expert setting, Esc alone) stops the build: nothing is written, nothing is
// shown afterwards, and the level is as it was, still to be saved.
TEST_F(SaveStopTest, EscAndYesLeaveTheLevelIntactAndUnsaved) {
  struct Case {
    bool expert;
    const char* script;  // the rebuild question, Esc while building, the stop question
  };
  for (const Case& c : {Case{false, "key y\nbusykey Esc\nkey y\n"}, Case{false, "key y\nbusykey Esc\nkey Y\n"},
                        Case{true, "busykey Esc\n"}}) {
    SCOPED_TRACE(c.script);
    Load(PillarRoomLevel());
    expert = c.expert;
    FixtureLevel before = CurrentLevel();
    std::string target = dir + "/E1M1.WAD";
    WriteBytes(target, {'o', 'l', 'd'});
    int left = -1;
    EXPECT_FALSE(Save(target, c.script, &left));
    EXPECT_EQ(left, 0);  // no notice waited for a key
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"E1M1.WAD", "TEST.WAD"}));
    EXPECT_TRUE(LevelModified);
    EXPECT_TRUE(GeometryModified);
    FixtureLevel after = CurrentLevel();
    EXPECT_EQ(EncodeVertexes(after.vertexes), EncodeVertexes(before.vertexes));
    EXPECT_EQ(EncodeLineDefs(after.lineDefs), EncodeLineDefs(before.lineDefs));
    EXPECT_EQ(SegCount, 0);
    EXPECT_EQ(SSectorCount, 0);
    EXPECT_EQ(NodeTree, nullptr);
    EXPECT_FALSE(NodeBuilderStopped);
    FreeLevel();
    LevelEntry = nullptr;
    ReleaseAllWads();
  }
}

// Any other answer lets the build go on: the file is the one a save without Esc writes.
TEST_F(SaveStopTest, EscAndNoGoOnBuilding) {
  Load(PillarRoomLevel());
  ASSERT_TRUE(Save(dir + "/PLAIN.WAD", "key y\n"));
  GeometryModified = LevelModified = true;
  int left = -1;
  ASSERT_TRUE(Save(dir + "/E1M1.WAD", "key y\nbusykey Esc\nkey n\n", &left));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(ReadBytes(dir + "/E1M1.WAD"), ReadBytes(dir + "/PLAIN.WAD"));
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
}

// The whole program on a level whose build takes long: Esc while building shows the question over
// the progress screen; Y brings the editor back with the level unsaved, so that leaving asks.
TEST(SaveStopProgram, EscStopsTheBuildOfAScrambledLevel) {
  std::string dir = MakeTestDir("save-stop");
  WriteWadFile(dir + "/SCRAMBLE.WAD", "IWAD", LevelEntries("E1M1", ScrambledLevel(460, 32767, 1)));
  std::ofstream(dir + "/stop.script")
      << "wait 3\nkey V\nmouse 320 200\nwait 3\nkey Ins\nwait 3\nkey Del\nkey y\nwait 3\n"  // a vertex in and out
      << "key F2\nkey n\ntype OUT.WAD\nkey Enter\nkey y\n"  // no player 2 start, the name, the rebuild question
      << "busykey Esc\nwait 2\nsnap " << dir << "/question.png\nkey y\n"    // stop
      << "wait 3\nsnap " << dir << "/editor.png\nkey Esc\nwait 2\nsnap " << dir << "/leave.png\nkey y\n";
  ProgramRun run = RunQuarv(dir, {"-w", "SCRAMBLE.WAD", "-d"}, "E 1 1\nQ\n",
                            {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/stop.script"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/OUT.WAD"));
  std::string log = ReadText(dir + "/QUARV.LOG");
  EXPECT_NE(log.find(": Starting Nodes builder...\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(": Nodes created OK.\n"), std::string::npos) << log;
  for (const char* snap : {"question.png", "editor.png", "leave.png"})
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + snap)) << snap;
  std::filesystem::remove_all(dir);
}

}  // namespace
