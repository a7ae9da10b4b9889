/*
 * Runs the operations that reshape a level, such as joining, splitting, fusing and dividing, and
 * checks counts, renumbered references and the modified flags. Where an operation asks or
 * complains, Screen first queues the keys, BoxShows looks for the text in the box, Beeps counts
 * error tones in a log, and ScriptActionsLeft shows whether the keys were used up. Further tests
 * replay a drag in the editor and compare the saved level with a direct call, or run with arrays
 * swapped to disk, which must give the same level as in memory.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/surgery.h"
#include "support/memory_level.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/script.h"
#include "base/options.h"
#include "wad/wadfile.h"
#include "support/dialogs_support.h"
#include "support/fixture_levels.h"
#include "support/program.h"
#include "support/tight_heap.h"

namespace {

std::string ToneLog() {
  static std::string dir = MakeTestDir("surgery");
  return dir + "/tones";
}

// Whether the last box shown on the screen is a notice (or, with question, a yes/no question)
// with these lines.
bool BoxShows(const char* line1, const char* line2, bool question = false) {
  // This repeats the layout of the box: 8 pixels a character plus 22 for the frame, at least 46
  // characters for a question and 30 for a notice, centred on the screen. With ScreenRight at 639
  // a 46-character box is 390 wide and starts at x = 124. A one-line box is 10 pixels less high,
  // so its top sits 5 lower. These numbers must follow the dialogs if their layout changes.
  int w = std::max<int>(question ? 46 : 30, (int)strlen(line1));
  if (line2) w = std::max<int>(w, (int)strlen(line2));
  int x = (ScreenRight - 8 * w - 22) / 2;
  int y = (ScreenBottom + (line2 ? 0 : 10) - 53) / 2;
  if (!dialogtest::TextShownAt(x + 10, y + 8, line1, 15)) return false;
  return line2 == nullptr || dialogtest::TextShownAt(x + 10, y + 18, line2, 15);
}

// The level operations run on a headless screen: each question or notice takes the next key.
class Surgery : public testing::Test {
 protected:
  void SetUp() override { expert = 0; }
  void TearDown() override {
    // The screen and the tone log variable are undone if Screen was used. The level and expert are
    // global and would carry over into the next test.
    if (screenOpen) {
      CloseGraphics();
      unsetenv("QUARV_TONE_LOG");
    }
    FreeLevel();
    expert = 0;
  }
  // Opens the screen with keys for the dialogs to come (one "key X" line each).
  void Screen(const std::string& script) {
    // A test with several cases calls this again, so an open screen is closed first and the old
    // tone log deleted, which makes Beeps count from here. The variables and the script are in
    // place before OpenGraphics, whose output is captured and dropped.
    if (screenOpen) CloseGraphics();
    remove(ToneLog().c_str());
    setenv("QUARV_TONE_LOG", ToneLog().c_str(), 1);
    setenv("QUARV_DISPLAY", "headless", 1);
    setenv("QUARV_MOUSE", "none", 1);
    ScriptLoadText(script.c_str());
    testing::internal::CaptureStdout();
    OpenGraphics();
    testing::internal::GetCapturedStdout();
    DetectMouse();
    screenOpen = true;
  }
  // Error tones since Screen.
  int Beeps() {
    std::string tones = ReadText(ToneLog());
    int count = 0;
    for (size_t at = tones.find("640 100\n"); at != std::string::npos; at = tones.find("640 100\n", at + 1)) count++;
    return count;
  }
  bool screenOpen = false;
};

// Vertexes 0..count-1 in a zigzag 64 units apart, joined in number order by one-sided linedefs.
FixtureLevel Zigzag(int count) {
  FixtureLevel l;
  for (int i = 0; i < count; i++) l.vertexes.push_back({(int16_t)(i * 64), (int16_t)(i % 2 * 64)});
  // Sidedef i gets the x offset i, which survives renumbering and so tells a test which old
  // sidedef it is looking at.
  for (int i = 0; i + 1 < count; i++) {
    l.lineDefs.push_back(MakeLineDef(i, i + 1, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(i, 0, "-", "-", "W", 0));
  }
  l.sectors.push_back(MakeSector(0, 128, "F", "C", 255, 0, 0));
  return l;
}

// The two sectors on the sides of linedef n (-1 for a missing side).
std::pair<int, int> SidesOf(int n) {
  // The caller needs both arrays in memory and sidedef numbers that are negative or in range.
  auto sector = [](int sd) { return sd < 0 ? -1 : (int)LevelSideDefs[sd].sector; };
  return {sector(LevelLineDefs[n].firstSideDef), sector(LevelLineDefs[n].secondSideDef)};
}

}  // namespace

TEST_F(Surgery, FirstFreeTagSkipsTagsOfLineDefsAndSectors) {
  // Tags are tried from 1 up. In the first case 1 and 3 are on linedefs and 2 is on a sector, so 4
  // is the first gap; 0 and negative tags take up nothing. Asking must not count as a change to
  // the level.
  struct Case {
    std::vector<int> lineTags, sectorTags;
    int expected;
  } cases[] = {
      {{1, 3}, {2}, 4},
      {{}, {}, 1},
      {{0, -5, 2}, {0}, 1},
      {{2, 2}, {1}, 3},
      {{}, {1, 2, 3, 5}, 4},
  };
  for (const Case& c : cases) {
    FixtureLevel l;
    l.vertexes = {{0, 0}, {64, 0}};
    for (int t : c.lineTags) l.lineDefs.push_back(MakeLineDef(0, 1, 1, 0, t, -1, -1));
    for (int t : c.sectorTags) l.sectors.push_back(MakeSector(0, 128, "F", "C", 255, 0, t));
    InstallLevel(l);
    EXPECT_EQ(FirstFreeTag(), c.expected);
    EXPECT_FALSE(LevelModified);
  }
}

TEST_F(Surgery, ReverseLineDefsSwapsSidesAndOptionallyVertexes) {
  for (bool swap : {true, false}) {
    FixtureLevel l = SquareRoom();
    // With a second side on linedef 1 the swap shows in both fields, 1 and 2 becoming 2 and 1.
    // Linedef 3 has one side, so its -1 moves to the front. Number 40 is beyond the last linedef
    // and must be passed over.
    l.lineDefs[1].secondSideDef = 2;
    InstallLevel(l);
    SelectionChain list = SelectionOf({1, 3, 40});
    ReverseLineDefs(list, swap);
    ClearSelection(&list);
    EXPECT_EQ(LevelLineDefs[1].startVertex, swap ? 2 : 1);
    EXPECT_EQ(LevelLineDefs[1].endVertex, swap ? 1 : 2);
    EXPECT_EQ(LevelLineDefs[1].firstSideDef, 2);
    EXPECT_EQ(LevelLineDefs[1].secondSideDef, 1);
    EXPECT_EQ(LevelLineDefs[3].firstSideDef, -1);
    EXPECT_EQ(LevelLineDefs[3].secondSideDef, 3);
    EXPECT_EQ(LevelLineDefs[3].startVertex, swap ? 0 : 3);
    EXPECT_EQ(LevelLineDefs[0].firstSideDef, 0);  // not listed
    EXPECT_TRUE(LevelModified && GeometryModified);
  }
}

TEST_F(Surgery, RemoveVertexJoinLinesJoinsTheTwoLineDefs) {
  InstallLevel(SquareRoom());
  SelectionChain list = SelectionOf({1});
  RemoveVertexJoinLines(list);
  ClearSelection(&list);
  ASSERT_EQ(VertexCount, 3);
  ASSERT_EQ(LineDefCount, 3);
  EXPECT_EQ(SideDefCount, 3);
  // The linedef that ended at the vertex now runs to where the other one ended.
  EXPECT_EQ(LevelLineDefs[0].startVertex, 0);
  // The far end was vertex 2, which became 1 when the old vertex 1 was deleted.
  EXPECT_EQ(LevelLineDefs[0].endVertex, 1);
  EXPECT_EQ(LevelLineDefs[0].firstSideDef, 0);
  EXPECT_EQ(LevelVertexes[1].x, 256);
  EXPECT_EQ(LevelVertexes[1].y, 256);
  EXPECT_EQ(LevelLineDefs[1].startVertex, 1);
  EXPECT_EQ(LevelLineDefs[2].endVertex, 0);
  EXPECT_TRUE(LevelModified && GeometryModified);
}

TEST_F(Surgery, RemoveVertexJoinLinesOfTwoVertexesInEitherOrder) {
  for (bool sevenFirst : {true, false}) {
    // A closed ring of 10 vertexes.
    FixtureLevel l;
    for (int i = 0; i < 10; i++) {
      l.vertexes.push_back({(int16_t)(i * 64), (int16_t)(i * i)});
      l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 10, 1, 0, i, i, -1));
      l.sideDefs.push_back(MakeSideDef(i, 0, "-", "-", "W", 0));
    }
    l.sectors.push_back(MakeSector(0, 128, "F", "C", 255, 0, 0));
    InstallLevel(l);
    // Deleting vertex 3 turns 7 into 6 while the list is still being worked on, so a stale number
    // would take out the wrong vertex. Both orders must leave the same ring.
    SelectionChain list = sevenFirst ? SelectionOf({3, 7}) : SelectionOf({7, 3});
    RemoveVertexJoinLines(list);
    ClearSelection(&list);
    ASSERT_EQ(VertexCount, 8) << sevenFirst;
    ASSERT_EQ(LineDefCount, 8);
    std::vector<int> xs;
    for (int i = 0; i < VertexCount; i++) xs.push_back(LevelVertexes[i].x / 64);
    EXPECT_EQ(xs, (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9})) << sevenFirst;
    // Still one ring: every vertex starts exactly one linedef and ends exactly one.
    for (int v = 0; v < VertexCount; v++) {
      int starts = 0, ends = 0;
      for (int i = 0; i < LineDefCount; i++) {
        starts += LevelLineDefs[i].startVertex == v;
        ends += LevelLineDefs[i].endVertex == v;
      }
      EXPECT_EQ(starts, 1);
      EXPECT_EQ(ends, 1);
    }
    // The joined linedefs keep the tags of the ones that ended at the removed vertexes.
    EXPECT_EQ(LevelLineDefs[2].sectorTag, 2);
    // Linedef 2 took over the far end of linedef 3, vertex 4, which is now numbered 3. The old
    // linedef 6 is found at 5 because linedef 3 went before it.
    EXPECT_EQ(LevelLineDefs[2].endVertex, 3);
    EXPECT_EQ(LevelLineDefs[5].sectorTag, 6);
  }
}

TEST_F(Surgery, RemoveVertexJoinLinesRefusesVertexesThatDoNotJoinTwoLineDefs) {
  // Vertex 1 ends two linedefs and starts one, vertex 4 starts two and ends none, vertex 5 ends
  // one and starts none. None of them has exactly one of each, so nothing may be joined.
  struct Case {
    int vertex;
  } cases[] = {{1}, {4}, {5}};
  for (const Case& c : cases) {
    FixtureLevel l = SquareRoom();
    l.vertexes.push_back({128, 128});  // 4: starts linedefs to vertexes 1 and 5
    l.vertexes.push_back({128, 192});  // 5: ends one linedef only
    l.lineDefs.push_back(MakeLineDef(4, 1, 1, 0, 0, -1, -1));
    l.lineDefs.push_back(MakeLineDef(4, 5, 1, 0, 0, -1, -1));
    InstallLevel(l);
    FixtureLevel before = CurrentLevel();
    Screen("key Space\n");
    SelectionChain list = SelectionOf({c.vertex});
    RemoveVertexJoinLines(list);
    ClearSelection(&list);
    std::string line1 = "Cannot delete Vertex #" + std::to_string(c.vertex) + " and join the LineDefs";
    EXPECT_TRUE(BoxShows(line1.c_str(), "The Vertex must be the start of one LineDef and the end of another one"))
        << c.vertex;
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    EXPECT_EQ(CurrentLevel().lineDefs.size(), before.lineDefs.size());
    EXPECT_EQ(VertexCount, 6);
    EXPECT_FALSE(LevelModified);
  }
}

TEST_F(Surgery, FuseVerticesKeepsTheVertexSelectedLast) {
  InstallLevel(Zigzag(5));
  SelectionChain list = SelectionOf({1, 3, 2});
  FuseVertices(&list);
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(VertexCount, 3);
  // Vertexes 1 and 3 are gone, so the old 0, 2 and 4 are now 0, 1 and 2. The x offset 3 checked
  // below shows that the second surviving linedef is the old 3-4.
  EXPECT_EQ(LevelVertexes[1].x, 128);  // the old vertex 2
  ASSERT_EQ(LineDefCount, 2);
  EXPECT_EQ(LevelLineDefs[0].startVertex, 0);
  EXPECT_EQ(LevelLineDefs[0].endVertex, 1);
  EXPECT_EQ(LevelLineDefs[1].startVertex, 1);
  EXPECT_EQ(LevelLineDefs[1].endVertex, 2);
  // The linedefs 1-2 and 2-3 shrank to a point and went with their sidedefs.
  EXPECT_EQ(SideDefCount, 2);
  EXPECT_EQ(LevelSideDefs[LevelLineDefs[1].firstSideDef].xOffset, 3);
  EXPECT_TRUE(LevelModified && GeometryModified);
}

TEST_F(Surgery, FuseVerticesOfOneVertexIsRefused) {
  InstallLevel(Zigzag(5));
  Screen("key Space\n");
  SelectionChain list = SelectionOf({2});
  FuseVertices(&list);
  // The chain is emptied even though nothing was fused, so a caller cannot go on using the
  // selection.
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(BoxShows("You must select at least two vertices", nullptr));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(VertexCount, 5);
  EXPECT_FALSE(LevelModified);
}

TEST_F(Surgery, CheckMovedVerticesFusesAVertexDroppedOnAnother) {
  struct Case {
    const char* script;
    bool expertOn, merged;
  } cases[] = {
      {"key y\n", false, true},
      {"", true, true},
      {"key n\n", false, false},
  };
  for (const Case& c : cases) {
    FixtureLevel l = Zigzag(16);
    l.vertexes[12] = l.vertexes[4];
    InstallLevel(l);
    Screen(c.script);
    expert = c.expertOn;
    SelectionChain list = SelectionOf({12});
    // The result is 1 even when the answer is no: it tells that something was found, not that the
    // level changed. With expert on no question is asked, hence the empty script.
    EXPECT_EQ(CheckMovedVertices(&list), 1) << c.script;
    EXPECT_EQ(ScriptActionsLeft(), 0);
    if (!c.expertOn) {
      EXPECT_TRUE(BoxShows("Some Vertices occupy the same position", "Do you want to merge them into one?", true));
    }
    if (c.merged) {
      // The chain has followed the merge and names the surviving vertex 4. Number 12 now belongs
      // to the old vertex 13 at x = 832, and linedefs 11 and 12 meet at vertex 4.
      EXPECT_EQ(SelectionNumbers(list), std::vector<int>{4});
      ASSERT_EQ(VertexCount, 15);
      EXPECT_EQ(LevelVertexes[4].x, 256);
      EXPECT_EQ(LevelVertexes[12].x, 13 * 64);
      ASSERT_EQ(LineDefCount, 15);
      EXPECT_EQ(LevelLineDefs[11].startVertex, 11);
      EXPECT_EQ(LevelLineDefs[11].endVertex, 4);
      EXPECT_EQ(LevelLineDefs[12].startVertex, 4);
      EXPECT_EQ(LevelLineDefs[12].endVertex, 12);
    } else {
      EXPECT_EQ(SelectionNumbers(list), std::vector<int>{12});
      EXPECT_EQ(VertexCount, 16);
      EXPECT_FALSE(LevelModified);
    }
    ClearSelection(&list);
    expert = 0;
  }
}

TEST_F(Surgery, CheckMovedVerticesSplitsALineDefAVertexWasDroppedBeside) {
  // A vertex up to 3 units to either side of a linedef splits it, and at 4 units it is left alone.
  // The far cases queue no key because no question may come.
  struct Case {
    int dx;
    bool splits;
  } cases[] = {{2, true}, {3, true}, {-3, true}, {0, true}, {4, false}, {-4, false}};
  for (const Case& c : cases) {
    FixtureLevel l = SquareRoom();
    l.vertexes.push_back({(int16_t)c.dx, 128});  // 4, beside the middle of linedef 0
    l.vertexes.push_back({100, 128});
    // Linedef 4 starts at the moved vertex and so touches it as well, yet it must not be split at
    // its own end; the count of 6 linedefs below shows that.
    l.lineDefs.push_back(MakeLineDef(4, 5, 1, 0, 0, 4, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "SPIKE", 0));
    l.lineDefs[0].secondSideDef = 5;
    l.sideDefs.push_back(MakeSideDef(7, 9, "UP", "LO", "BACK", 0));
    InstallLevel(l);
    Screen(c.splits ? "key y\n" : "");
    SelectionChain list = SelectionOf({4});
    EXPECT_EQ(CheckMovedVertices(&list), c.splits ? 1 : 0) << c.dx;
    ClearSelection(&list);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    if (!c.splits) {
      EXPECT_EQ(LineDefCount, 5);
      continue;
    }
    EXPECT_TRUE(BoxShows("Some Vertices are on a LineDef", "Do you want to split the LineDef there?", true));
    ASSERT_EQ(LineDefCount, 6);
    EXPECT_EQ(LevelLineDefs[0].startVertex, 0);
    EXPECT_EQ(LevelLineDefs[0].endVertex, 4);
    EXPECT_EQ(LevelLineDefs[5].startVertex, 4);
    EXPECT_EQ(LevelLineDefs[5].endVertex, 1);
    ASSERT_EQ(SideDefCount, 8);
    // The new half has copies of both sidedefs, on the same sides.
    EXPECT_EQ(LevelLineDefs[5].firstSideDef, 6);
    EXPECT_EQ(LevelLineDefs[5].secondSideDef, 7);
    EXPECT_EQ(Name8(LevelSideDefs[6].normalTexture), "GRSTNPB");
    EXPECT_EQ(Name8(LevelSideDefs[7].normalTexture), "BACK");
    EXPECT_EQ(LevelSideDefs[7].xOffset, 7);
    EXPECT_EQ(LevelLineDefs[0].secondSideDef, 5);
  }
}

TEST_F(Surgery, CheckMovedVerticesNoToASplitKeepsTheLevel) {
  FixtureLevel l = SquareRoom();
  l.vertexes.push_back({2, 128});
  InstallLevel(l);
  Screen("key n\n");
  SelectionChain list = SelectionOf({4});
  EXPECT_EQ(CheckMovedVertices(&list), 1);
  ClearSelection(&list);
  EXPECT_EQ(LineDefCount, 4);
  EXPECT_FALSE(LevelModified);
}

TEST_F(Surgery, CheckMovedVerticesMergesTheSuperimposedWall) {
  // Two questions come in turn. The first merges the coinciding vertexes, 4 into 3 and 5 into 2.
  // That leaves two linedefs between the same pair of vertexes, which the second question is
  // about; a no there keeps the merged vertexes and both linedefs.
  struct Case {
    const char* script;
    bool merged;
  } cases[] = {{"key y\nkey y\n", true}, {"key y\nkey n\n", false}};
  for (const Case& c : cases) {
    // Room B's west wall dropped onto room A's east wall.
    InstallLevel(SeparateRooms(0));
    Screen(c.script);
    SelectionChain list = SelectionOf({4, 5});
    EXPECT_EQ(CheckMovedVertices(&list), 1);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    EXPECT_TRUE(BoxShows("Some LineDefs are superimposed", "Do you want to merge them into one?", true));
    std::vector<int> moved = SelectionNumbers(list);
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (std::vector<int>{2, 3}));
    ClearSelection(&list);
    ASSERT_EQ(VertexCount, 6);
    EXPECT_EQ(SideDefCount, 8);
    if (!c.merged) {
      EXPECT_EQ(LineDefCount, 8);
      continue;
    }
    ASSERT_EQ(LineDefCount, 7);
    // A's east wall took B's west side and became two-sided, with flags exactly 4.
    EXPECT_EQ(LevelLineDefs[2].startVertex, 2);
    EXPECT_EQ(LevelLineDefs[2].endVertex, 3);
    EXPECT_EQ(LevelLineDefs[2].flags, 4);
    EXPECT_EQ(SidesOf(2), std::make_pair(0, 1));
    // Room B's wall ran the opposite way, so its first sidedef fits the free second side of
    // linedef 2. It is handed over rather than copied or deleted, which is why 8 sidedefs remain
    // in both cases.
    EXPECT_EQ(LevelLineDefs[2].secondSideDef, 4);
    for (int i = 0; i < LineDefCount; i++) {
      EXPECT_LT(LevelLineDefs[i].startVertex, 6);
      EXPECT_LT(LevelLineDefs[i].endVertex, 6);
    }
  }
}

TEST_F(Surgery, CheckMovedVerticesIgnoresDamagedReferences) {
  FixtureLevel l = SeparateRooms(0);
  // The level has 8 vertexes and 8 sidedefs, so 99, -3, 77 and 66 refer to nothing, and neither
  // does the selected vertex 42. The sound part must still be merged, from 8 vertexes to 6.
  l.lineDefs.push_back(MakeLineDef(99, 4, 1, 0, 0, 77, -1));
  l.lineDefs.push_back(MakeLineDef(5, -3, 1, 0, 0, -1, 66));
  InstallLevel(l);
  expert = 1;
  SelectionChain list = SelectionOf({4, 5, 42});
  EXPECT_EQ(CheckMovedVertices(&list), 1);
  ClearSelection(&list);
  EXPECT_EQ(VertexCount, 6);
}

TEST_F(Surgery, HalveLineDefsSplitsAtTheSnappedMiddle) {
  // The middle is rounded down to a multiple of 8 on both axes: 50 gives 48 and 10 gives 8.
  // Between -100 and -1 it is about -50, which goes down to -56 and not toward zero to -48. In the
  // last case 30000 + 32000 passes the signed 16-bit range, so the sum needs a wider type.
  struct Case {
    Vertex a, b;
    Vertex middle;
  } cases[] = {
      {{0, 0}, {0, 256}, {0, 128}},
      {{0, 0}, {0, 100}, {0, 48}},
      {{-100, 0}, {-1, 20}, {-56, 8}},
      {{30000, 20000}, {32000, 22000}, {31000, 21000}},
  };
  for (const Case& c : cases) {
    FixtureLevel l;
    l.vertexes = {c.a, c.b};
    l.lineDefs = {MakeLineDef(0, 1, 1, 0, 5, 0, 1)};
    l.sideDefs = {MakeSideDef(1, 2, "-", "-", "A", 0), MakeSideDef(3, 4, "-", "-", "B", 0)};
    l.sectors = {MakeSector(0, 128, "F", "C", 255, 0, 0)};
    InstallLevel(l);
    SelectionChain list = SelectionOf({0});
    HalveLineDefs(list);
    ClearSelection(&list);
    ASSERT_EQ(VertexCount, 3);
    EXPECT_EQ(LevelVertexes[2].x, c.middle.x);
    EXPECT_EQ(LevelVertexes[2].y, c.middle.y);
    ASSERT_EQ(LineDefCount, 2);
    EXPECT_EQ(LevelLineDefs[0].endVertex, 2);
    EXPECT_EQ(LevelLineDefs[1].startVertex, 2);
    EXPECT_EQ(LevelLineDefs[1].endVertex, 1);
    EXPECT_EQ(LevelLineDefs[1].sectorTag, 5);
    ASSERT_EQ(SideDefCount, 4);
    EXPECT_EQ(Name8(LevelSideDefs[LevelLineDefs[1].firstSideDef].normalTexture), "A");
    EXPECT_EQ(Name8(LevelSideDefs[LevelLineDefs[1].secondSideDef].normalTexture), "B");
    EXPECT_TRUE(LevelModified && GeometryModified);
  }
}

TEST_F(Surgery, DivideSectorOfASquareRoom) {
  FixtureLevel l = SquareRoom();
  // A pillar in the north-west half, its sides facing the room.
  int16_t p = 4;
  l.vertexes.push_back({32, 160});
  l.vertexes.push_back({64, 160});
  l.vertexes.push_back({64, 192});
  l.vertexes.push_back({32, 192});
  // The pillar touches no outer wall, so a path along the walls from vertex 0 to vertex 2 does not
  // meet it. It lies above the diagonal y = x and has to pass to the new sector because of its
  // position.
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(p + i, p + (i + 1) % 4, 1, 0, 0, 4 + i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "PILLAR", 0));
  }
  InstallLevel(l);
  DivideSector(0, 2);
  ASSERT_EQ(SectorCount, 2);
  ASSERT_EQ(LineDefCount, 9);
  ASSERT_EQ(SideDefCount, 10);
  const LineDef& d = LevelLineDefs[8];
  // The new linedef runs from the first vertex given to the second. Its right side stays with the
  // old sector and its left side gets the new one.
  EXPECT_EQ(d.startVertex, 0);
  EXPECT_EQ(d.endVertex, 2);
  EXPECT_EQ(d.flags, 4);
  EXPECT_EQ(SidesOf(8), std::make_pair(0, 1));
  for (int sd : {d.firstSideDef, d.secondSideDef}) {
    EXPECT_EQ(Name8(LevelSideDefs[sd].upperTexture), "-");
    EXPECT_EQ(Name8(LevelSideDefs[sd].lowerTexture), "-");
    EXPECT_EQ(Name8(LevelSideDefs[sd].normalTexture), "-");
  }
  // The west and north walls and the pillar are on the new linedef's left: the new sector.
  for (int i : {0, 1, 4, 5, 6, 7}) EXPECT_EQ(SidesOf(i).first, 1) << i;
  for (int i : {2, 3}) EXPECT_EQ(SidesOf(i).first, 0) << i;
  EXPECT_EQ(LevelSectors[1].ceilingHeight, LevelSectors[0].ceilingHeight);
  EXPECT_TRUE(LevelModified && GeometryModified);
}

TEST_F(Surgery, DivideSectorRefusals) {
  // Room A and room B apart; two loose vertexes far away; in room A a dangling line that
  // leads into a triangle of linedefs facing the room.
  FixtureLevel l = SeparateRooms(256);
  l.vertexes.push_back({1000, 1000});  // 8
  l.vertexes.push_back({1100, 1100});  // 9
  l.vertexes.push_back({64, 64});      // 10
  l.vertexes.push_back({64, 128});     // 11
  l.vertexes.push_back({128, 64});     // 12
  l.vertexes.push_back({32, 32});      // 13
  l.vertexes.push_back({640, 128});    // 14, inside room B
  l.vertexes.push_back({1200, 256});   // 15
  int sd = (int)l.sideDefs.size();
  int lines[4][2] = {{10, 11}, {11, 12}, {12, 10}, {13, 10}};
  for (auto& line : lines) {
    l.lineDefs.push_back(MakeLineDef(line[0], line[1], 1, 0, 0, sd++, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "W", 0));
  }
  // The middle between the two vertexes helps to read the cases. For 5 and 3 it is (384, 128), in
  // the gap between the rooms. For 0 and 15 it is (600, 128), in room B, and the message names
  // sector 1 although vertex 0 is a corner of room A. Vertex 14 lies inside room B, but no linedef
  // ends there. From 13 the path goes into the triangle at vertex 10 and comes round to it again
  // without reaching vertex 2.
  struct Case {
    int va, vb;
    const char *line1, *line2;
  } cases[] = {
      {8, 9, "There is no Sector between Vertex #8 and Vertex #9", nullptr},
      {5, 3, "There is no Sector between Vertex #5 and Vertex #3", nullptr},
      {5, 14, "Vertex #14 is not on the same Sector (#1) as Vertex #5", nullptr},
      {0, 15, "Cannot find a closed path from Vertex #0 to Vertex #15",
       "There is no SideDef starting from Vertex #0 on Sector #1"},
      {13, 2, "Cannot find a closed path from Vertex #13 to Vertex #2",
       "Check if Sector #0 is closed (cannot go past Vertex #10)"},
  };
  for (const Case& c : cases) {
    InstallLevel(l);
    Screen("key Space\n");
    DivideSector((int16_t)c.va, (int16_t)c.vb);
    EXPECT_TRUE(BoxShows(c.line1, c.line2)) << c.line1;
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    EXPECT_EQ(SectorCount, 2);
    EXPECT_EQ(LineDefCount, 12);
    EXPECT_FALSE(LevelModified);
  }
}

TEST_F(Surgery, HalveLinesAndDivideSectorFromMiddleToMiddle) {
  InstallLevel(SquareRoom());
  HalveLinesAndDivideSector(0, 2);
  ASSERT_EQ(VertexCount, 6);
  // Halving linedef 2 adds vertex 4 and linedef 4, halving linedef 0 adds vertex 5 and linedef 5,
  // and the dividing linedef comes last as number 6. It runs east, so the north is on its left.
  EXPECT_EQ(LevelVertexes[4].x, 256);  // lb is halved first
  EXPECT_EQ(LevelVertexes[4].y, 128);
  EXPECT_EQ(LevelVertexes[5].x, 0);
  EXPECT_EQ(LevelVertexes[5].y, 128);
  ASSERT_EQ(LineDefCount, 7);
  EXPECT_EQ(LevelLineDefs[6].startVertex, 5);
  EXPECT_EQ(LevelLineDefs[6].endVertex, 4);
  ASSERT_EQ(SectorCount, 2);
  EXPECT_EQ(SideDefCount, 8);
  // The northern half is the new sector.
  for (int i : {5, 1, 2}) EXPECT_EQ(SidesOf(i).first, 1) << i;
  for (int i : {0, 4, 3}) EXPECT_EQ(SidesOf(i).first, 0) << i;
  EXPECT_EQ(SidesOf(6), std::make_pair(0, 1));
}

TEST_F(Surgery, HalveLinesAndDivideSectorNeedsACommonSector) {
  InstallLevel(SeparateRooms(256));
  Screen("key Space\n");
  HalveLinesAndDivideSector(0, 4);
  EXPECT_TRUE(BoxShows("LineDefs #0 and #4 are not adjacent to the same Sector", nullptr));
  EXPECT_EQ(Beeps(), 1);
  // A refusal must come before either linedef is halved, or stray vertexes would be left behind.
  EXPECT_EQ(VertexCount, 8);
  EXPECT_EQ(LineDefCount, 8);
  EXPECT_FALSE(LevelModified);
}

TEST_F(Surgery, FuseSectorsKeepsTheSectorSelectedLast) {
  FixtureLevel l = SeparateRooms(256);
  FixtureLevel c = SquareRoom(1024, 0);
  for (const Vertex& v : c.vertexes) l.vertexes.push_back(v);
  // This room is numbered from 0 as well. The two rooms already in the level have 8 vertexes and 8
  // sidedefs, so its references go up by 8.
  for (LineDef d : c.lineDefs) {
    d.startVertex += 8;
    d.endVertex += 8;
    d.firstSideDef += 8;
    l.lineDefs.push_back(d);
  }
  for (SideDef s : c.sideDefs) {
    s.sector = 2;
    l.sideDefs.push_back(s);
  }
  l.sectors.push_back(MakeSector(64, 200, "F3", "C3", 100, 0, 0));
  InstallLevel(l);
  SelectionChain list = SelectionOf({0, 2, 1});
  FuseSectors(&list);
  ClearSelection(&list);
  ASSERT_EQ(SectorCount, 1);
  // Sector 1 was selected last and stays, recognised by its floor at 32. With the other two
  // deleted it becomes number 0, and all 12 sidedefs must point there.
  EXPECT_EQ(LevelSectors[0].floorHeight, 32);  // the old sector 1
  ASSERT_EQ(SideDefCount, 12);
  for (int i = 0; i < SideDefCount; i++) EXPECT_EQ(LevelSideDefs[i].sector, 0);
  EXPECT_TRUE(LevelModified && GeometryModified);
}

TEST_F(Surgery, RemoveLinesJoinSectorsJoinsTheTwoRooms) {
  InstallLevel(SharedWall());
  SelectionChain list = SelectionOf({2});
  RemoveLinesJoinSectors(&list);
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(SectorCount, 1);
  EXPECT_EQ(LevelSectors[0].floorHeight, 0);  // the first side's sector stays
  EXPECT_EQ(LineDefCount, 6);
  ASSERT_EQ(SideDefCount, 6);
  for (int i = 0; i < SideDefCount; i++) EXPECT_EQ(LevelSideDefs[i].sector, 0);
}

TEST_F(Surgery, RemoveLinesJoinSectorsOnOneSectorOnlyRemovesTheLine) {
  FixtureLevel l = SharedWall();
  // With both sides on sector 0 there is nothing to join: the linedef goes with its two sidedefs,
  // and sector 1 stays although no sidedef names it any longer.
  l.sideDefs[3].sector = 0;
  InstallLevel(l);
  SelectionChain list = SelectionOf({2});
  RemoveLinesJoinSectors(&list);
  EXPECT_EQ(SectorCount, 2);
  EXPECT_EQ(LineDefCount, 6);
  EXPECT_EQ(SideDefCount, 6);
}

TEST_F(Surgery, RemoveLinesJoinSectorsRefusesLinesWithoutTwoBoundSides) {
  // The whole chain has to pass before anything changes: linedef 2 alone would be fine, but
  // linedef 0 after it keeps the level untouched. Sidedef 99 does not exist and counts as no
  // second side, while sector -1 or 9 makes a side that is bound to nothing.
  struct Case {
    int second;     // the second sidedef of linedef 2
    int sectorOf3;  // the sector of sidedef 3
    std::vector<int> listFromTail;
    const char *line1, *line2;
  } cases[] = {
      // The fine linedef 2 comes first in the list; the one-sided linedef 0 stops it all.
      {3, 1, {0, 2}, "ERROR: LineDef #0 has only one side", nullptr},
      {-1, 1, {2}, "ERROR: LineDef #2 has only one side", nullptr},
      {99, 1, {2}, "ERROR: LineDef #2 has only one side", nullptr},
      {3, -1, {2}, "ERROR: LineDef #2 has two sides, but one", "side is not bound to any Sector"},
      {3, 9, {2}, "ERROR: LineDef #2 has two sides, but one", "side is not bound to any Sector"},
  };
  for (const Case& c : cases) {
    FixtureLevel l = SharedWall();
    l.lineDefs[2].secondSideDef = (int16_t)c.second;
    l.sideDefs[3].sector = (int16_t)c.sectorOf3;
    InstallLevel(l);
    Screen("key Space\n");
    SelectionChain list = nullptr;
    for (int n : c.listFromTail) SelectObject(&list, (int16_t)n);
    RemoveLinesJoinSectors(&list);
    ClearSelection(&list);
    EXPECT_TRUE(BoxShows(c.line1, c.line2)) << c.line1;
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    EXPECT_EQ(SectorCount, 2);
    EXPECT_EQ(LineDefCount, 7);
    EXPECT_EQ(SideDefCount, 8);
    EXPECT_FALSE(LevelModified);
  }
}

namespace {

// Whether vertexes a and b are joined by a linedef or both joined to a third vertex.
bool Neighbours(int16_t a, int16_t b) {
  // A shared neighbour matters because merging the two vertexes would lay two linedefs on each
  // other and raise a second question. A linedef between them would shrink to a point and be
  // deleted.
  std::vector<int> ofA, ofB;
  for (int i = 0; i < LineDefCount; i++) {
    const LineDef& l = LevelLineDefs[i];
    if ((l.startVertex == a && l.endVertex == b) || (l.startVertex == b && l.endVertex == a)) return true;
    if (l.startVertex == a) ofA.push_back(l.endVertex);
    if (l.endVertex == a) ofA.push_back(l.startVertex);
    if (l.startVertex == b) ofB.push_back(l.endVertex);
    if (l.endVertex == b) ofB.push_back(l.startVertex);
  }
  for (int u : ofA)
    if (std::find(ofB.begin(), ofB.end(), u) != ofB.end()) return true;
  return false;
}

// The bytes go through uint8_t so that a low byte above 127 does not spread its sign over the high
// one: 0x90 0xFF gives 0xFF90, which is -112. The caller must have checked that both bytes are
// there.
int16_t Le16(const std::string& data, size_t at) { return (int16_t)((uint8_t)data[at] | (uint8_t)data[at + 1] << 8); }

}  // namespace

TEST_F(Surgery, AVertexDraggedOntoAnotherInTheEditorIsMergedAfterTheQuestion) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  // The nearest vertex to vertex 100 of E1M1 that shares no linedef and no neighbour with it,
  // and the level as the clean-up leaves it once vertex 100 lies on that vertex.
  const int16_t v = 100;
  LoadMainWad(QUARV_FREEDOOM_WAD);
  LoadLevel(1, 1);
  int16_t w = -1;
  int best = 1 << 30;
  // The limits of 200 and 150 keep the target within reach of the mouse, which starts at (319,
  // 239) in the script below. Leaving out neighbours keeps the merge to one question and the
  // number of linedefs the same. Of two equally near vertexes the lower number stays.
  for (int16_t i = 0; i < VertexCount; i++) {
    int dx = LevelVertexes[i].x - LevelVertexes[v].x, dy = LevelVertexes[i].y - LevelVertexes[v].y;
    if (i == v || std::abs(dx) > 200 || std::abs(dy) > 150 || dx * dx + dy * dy >= best || Neighbours(v, i)) continue;
    best = dx * dx + dy * dy;
    w = i;
  }
  ASSERT_GE(w, 0);
  int dx = LevelVertexes[w].x - LevelVertexes[v].x, dy = LevelVertexes[w].y - LevelVertexes[v].y;
  int16_t vertexes = VertexCount, lineDefs = LineDefCount;
  Vertex target = LevelVertexes[w];
  // Since no linedef joins the two vertexes, a linedef has at most one of them as an end. The
  // count by ends here can therefore be compared with the count by linedefs after the merge.
  int usersOfBoth = 0;
  for (int i = 0; i < LineDefCount; i++)
    for (int16_t end : {LevelLineDefs[i].startVertex, LevelLineDefs[i].endVertex}) usersOfBoth += end == v || end == w;
  Screen("key y\n");
  // The drag is first done by hand: the vertex is put on its target and the clean-up called
  // directly. The level this leaves is what the editor has to save.
  LevelVertexes[v] = LevelVertexes[w];
  SelectionChain list = SelectionOf({v});
  ASSERT_EQ(CheckMovedVertices(&list), 1);
  ClearSelection(&list);
  ASSERT_EQ(ScriptActionsLeft(), 0) << "one question only";
  FixtureLevel expected = CurrentLevel();
  ASSERT_EQ(expected.vertexes.size(), (size_t)vertexes - 1);
  ASSERT_EQ(expected.lineDefs.size(), (size_t)lineDefs);
  FreeLevel();
  ReleaseAllWads();
  CloseGraphics();
  // The screen is already closed, and clearing the flag keeps TearDown from closing it again. The
  // setting that turns the mouse off is dropped too, as the editor run drags with it.
  screenOpen = false;
  unsetenv("QUARV_TONE_LOG");
  unsetenv("QUARV_MOUSE");

  // In the editor: vertex mode, jump to vertex 100, scale 1, drag it with the right button
  // onto the other vertex, answer the question, save with the rebuild, leave.
  std::string dir = MakeTestDir("surgery_drag");
  // At scale 1 a map unit is a pixel, and screen y grows downward, so dy is subtracted: a target
  // 40 units east and 30 north is at (359, 209).
  std::string to = std::to_string(319 + dx) + " " + std::to_string(239 - dy);
  std::string half = std::to_string(319 + dx / 2) + " " + std::to_string(239 - dy / 2);
  {
    FILE* f = fopen((dir + "/script.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The button goes down on the vertex, is held through the halfway point to the target, and is
    // let go by the mouse line without a button. The first y after that answers the merge
    // question.
    fprintf(f,
            "key v\nkey j\ntype 100\nkey Enter\nkey 1\nmouse 319 239\nmouse 319 239 right\nmouse %s right\n"
            "mouse %s right\nmouse %s\nsnap question.png\nkey y\nkey F2\nkey Enter\nkey y\nkey q\n",
            half.c_str(), to.c_str(), to.c_str());
    fclose(f);
  }
  ProgramRun run = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "E 1 1\nQ\n",
                            {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt",
                             "QUARV_TONE_LOG=" + dir + "/tones.txt"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadText(dir + "/tones.txt").find("640 100\n"), std::string::npos) << "an error tone";
  // The saved level: vertex 100 is gone into the other one and its linedefs end there.
  std::string wad = ReadText(dir + "/E1M1.WAD");
  ASSERT_GE(wad.size(), 12u);
  const uint8_t* bytes = (const uint8_t*)wad.data();
  // The directory has 16 bytes an entry: start, size and a name of 8 bytes that has no closing
  // zero when it is full, hence strnlen below. The bounds are asserted before an entry or its data
  // is read.
  int32_t count = GetLE32(bytes + 4), at = GetLE32(bytes + 8);
  std::string lineDefBytes, vertexBytes;
  for (int32_t i = 0; i < count; i++) {
    size_t e = (size_t)at + 16 * (size_t)i;
    ASSERT_LE(e + 16, wad.size());
    int32_t start = GetLE32(bytes + e), size = GetLE32(bytes + e + 4);
    std::string name(wad.data() + e + 8, strnlen(wad.data() + e + 8, 8));
    ASSERT_LE((size_t)start + (size_t)size, wad.size());
    if (name == "LINEDEFS") lineDefBytes = wad.substr((size_t)start, (size_t)size);
    if (name == "VERTEXES") vertexBytes = wad.substr((size_t)start, (size_t)size);
  }
  ASSERT_EQ(lineDefBytes.size(), expected.lineDefs.size() * 14);
  // Saving may add vertexes where the node builder splits segs; the level's own come first.
  ASSERT_GE(vertexBytes.size(), expected.vertexes.size() * 4);
  for (size_t i = 0; i < expected.vertexes.size(); i++) {
    ASSERT_EQ(Le16(vertexBytes, 4 * i), expected.vertexes[i].x) << i;
    ASSERT_EQ(Le16(vertexBytes, 4 * i + 2), expected.vertexes[i].y) << i;
  }
  for (size_t i = 0; i < expected.lineDefs.size(); i++) {
    ASSERT_EQ(Le16(lineDefBytes, 14 * i), expected.lineDefs[i].startVertex) << i;
    ASSERT_EQ(Le16(lineDefBytes, 14 * i + 2), expected.lineDefs[i].endVertex) << i;
  }
  // The vertex that stays is the one it was dropped on, where it was, one lower when it came after.
  int16_t kept = w > v ? (int16_t)(w - 1) : w;
  EXPECT_EQ(Le16(vertexBytes, 4 * (size_t)kept), target.x);
  EXPECT_EQ(Le16(vertexBytes, 4 * (size_t)kept + 2), target.y);
  int ending = 0;
  for (const LineDef& l : expected.lineDefs) ending += l.startVertex == kept || l.endVertex == kept;
  EXPECT_EQ(ending, usersOfBoth);
}

namespace {

// A list of first, first + 1, ..., first + count - 1 (the last one at the head).
SelectionChain Range(int first, int count) {
  SelectionChain list = nullptr;
  for (int i = 0; i < count; i++) SelectObject(&list, (int16_t)(first + i));
  return list;
}

// The surgery that needs no question (expert on) over a real level; returns how many times an
// array was found on disk after an operation.
int OperateOnTheLevel() {
  int swapped = 0;
  auto countSwapped = [&] { swapped += SwappedArrays(); };
  RequireObjects({ObjectKind::Vertex});
  // Halving numbers its new vertexes from here on. A new vertex ends one half and starts the
  // other, which is what RemoveVertexJoinLines asks for, so the first 50 can be taken out again
  // without a notice.
  int16_t firstNew = VertexCount;
  SelectionChain l = Range(0, 150);
  HalveLineDefs(l);
  countSwapped();
  ClearSelection(&l);
  l = Range(firstNew, 50);
  RemoveVertexJoinLines(l);
  countSwapped();
  ClearSelection(&l);
  l = Range(0, 100);
  ReverseLineDefs(l, true);
  countSwapped();
  ClearSelection(&l);
  // The operations before this may have left the vertex array on disk, so it is required again
  // before being written to directly.
  RequireObjects({ObjectKind::Vertex});
  for (int v : {10, 20, 30}) LevelVertexes[v] = LevelVertexes[v + 1];
  LevelVertexes[50].x = (int16_t)(LevelVertexes[50].x + 1);
  l = SelectionOf({10, 20, 30, 50});
  CheckMovedVertices(&l);
  countSwapped();
  ClearSelection(&l);
  l = SelectionOf({40, 41, 42});
  FuseVertices(&l);
  countSwapped();
  l = SelectionOf({1, 2, 3});
  FuseSectors(&l);
  countSwapped();
  ClearSelection(&l);
  // Twenty linedefs with two sides on two different sectors.
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  l = nullptr;
  int taken = 0;
  // These are the conditions that RemoveLinesJoinSectors insists on: two existing sides, both
  // bound to existing sectors. One linedef without them would stop the operation for the whole
  // chain.
  for (int16_t i = 0; i < LineDefCount && taken < 20; i++) {
    int16_t a = LevelLineDefs[i].firstSideDef, b = LevelLineDefs[i].secondSideDef;
    if (a < 0 || b < 0 || a >= SideDefCount || b >= SideDefCount) continue;
    if (LevelSideDefs[a].sector < 0 || LevelSideDefs[b].sector < 0 || LevelSideDefs[a].sector >= SectorCount ||
        LevelSideDefs[b].sector >= SectorCount)
      continue;
    SelectObject(&l, i);
    taken++;
  }
  RemoveLinesJoinSectors(&l);
  countSwapped();
  FirstFreeTag();
  countSwapped();
  return swapped;
}

}  // namespace

TEST_F(Surgery, OperationsOnARealLevelSurviveSwapping) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  expert = 1;
  // Room for the level as loaded and 2 KB more.
  TightHeapRun r = RunInTightHeap("surgery_heap", 1, 1, 2 * 1024, OperateOnTheLevel);
  // The operations must give the same level in the tight heap as with room to spare. The swap
  // count guards against a pass that proves nothing because all arrays fitted.
  ASSERT_TRUE(r.heapCameBack);
  EXPECT_GT(r.swapped, 0) << "nothing was swapped: the heap was not tight";
  EXPECT_EQ(r.tight, r.roomy);
}

TEST_F(Surgery, SectorOperationsWithEveryArrayOnDisk) {
  struct Case {
    const char* name;
    FixtureLevel level;
    std::function<void()> run;
  } cases[] = {
      {"divide", SquareRoom(), [] { DivideSector(0, 2); }},
      {"halve and divide", SquareRoom(), [] { HalveLinesAndDivideSector(0, 2); }},
      {"join", SharedWall(),
       [] {
         SelectionChain l = SelectionOf({2});
         RemoveLinesJoinSectors(&l);
       }},
      {"moved", SeparateRooms(0),
       [] {
         SelectionChain l = SelectionOf({4, 5});
         CheckMovedVertices(&l);
         ClearSelection(&l);
       }},
  };
  expert = 1;
  setenv("TMP", MakeTestDir("surgery_swapped").c_str(), 1);
  for (const Case& c : cases) {
    InstallLevel(c.level);
    c.run();
    std::vector<uint8_t> inMemory = LevelBytes();
    // The first run, with the arrays in memory, gave the reference. The second starts from the
    // same level with its arrays on disk, so the operation has to bring back what it uses; one
    // that relied on an array being there would find a null pointer.
    InstallLevel(c.level);
    RequireObjects({});
    EvictAllArrays();
    ASSERT_EQ(LevelLineDefs, nullptr);
    c.run();
    EXPECT_EQ(LevelBytes(), inMemory) << c.name;
  }
  FreeLevel();
  unsetenv("TMP");
}

TEST_F(Surgery, CheckMovedVerticesWithAVertexListedTwice) {
  FixtureLevel l = Zigzag(16);
  l.vertexes[12] = l.vertexes[4];
  InstallLevel(l);
  expert = 1;
  // Once the first 12 is merged, that number belongs to the old vertex 13, which must not be
  // merged or stay listed in its place. What remains is 4 once and 7 as it was.
  SelectionChain list = SelectionOf({12, 12, 7});
  EXPECT_EQ(CheckMovedVertices(&list), 1);
  std::vector<int> moved = SelectionNumbers(list);
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(moved, (std::vector<int>{4, 7}));
  ClearSelection(&list);
  EXPECT_EQ(VertexCount, 15);
  EXPECT_EQ(LineDefCount, 15);
}

TEST_F(Surgery, HalveLinesAndDivideSectorOfOneLineDefIsRefused) {
  InstallLevel(SquareRoom());
  Screen("key Space\n");
  // The two numbers trivially share sector 0, so comparing sectors alone would let the pair
  // through. It has to be refused before the linedef is halved.
  HalveLinesAndDivideSector(1, 1);
  EXPECT_TRUE(BoxShows("LineDefs #1 and #1 are not adjacent to the same Sector", nullptr));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(VertexCount, 4);
  EXPECT_EQ(SectorCount, 1);
  EXPECT_FALSE(LevelModified);
}

TEST_F(Surgery, DivideSectorNeedsTwoVertexes) {
  // The room has vertexes 0 to 3, so the cases are one vertex given twice, a number just past the
  // end and a negative one. No key is queued: the refusal is a tone without a notice to answer.
  struct Case {
    int va, vb;
  } cases[] = {{2, 2}, {0, 4}, {-1, 2}};
  for (const Case& c : cases) {
    InstallLevel(SquareRoom());
    Screen("");
    DivideSector((int16_t)c.va, (int16_t)c.vb);
    EXPECT_EQ(Beeps(), 1) << c.va << " " << c.vb;
    EXPECT_EQ(LineDefCount, 4);
    EXPECT_EQ(SectorCount, 1);
    EXPECT_FALSE(LevelModified);
  }
}
