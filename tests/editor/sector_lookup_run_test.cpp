// The sector a map point lies in, met in the real program: a shape inserted with F9 at a point
// level with a corner that two walls leave upward takes the sector the point is in, and the
// saved patch WAD shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_support.h"
#include "fixture_wad.h"
#include "support/fixture_levels.h"
#include "support/program.h"

namespace {

using editortest::EditorRun;
using editortest::SavedLevel;

TEST(SectorLookupRun, ARectangleAtAPointLevelWithACornerFacesTheRoomItStandsIn) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string wadDir = MakeTestDir("corner-wad");
  std::string wad = wadDir + "/FIXTURE.WAD";
  WriteWadFile(wad, "PWAD", LevelEntries("E1M1", TriangleOnItsCorner()));
  // The pointer to the health bonus, then in Sectors mode a rectangle of 256 by 128 around it,
  // saved (a yes to the warning that there is no player start) with the nodes built.
  std::string script =
      "key t\nkey j\ntype 0\nkey Enter\nmouse 319 239\nkey s\nkey F9\nkey 1\nkey Enter\nkey Enter\n"
      "key F2\nkey y\ntype E1M1.WAD\nkey Enter\nkey y\nkey Esc\n";
  EditorRun r = editortest::RunEditorScript("corner", script, "E 1 1\nQ\n", {}, {"-pw", wad});
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  ASSERT_EQ(saved.LineDefCount(), 11);
  ASSERT_EQ(saved.SideDefCount(), 14);
  // The rectangle is where the pointer was: its corners level with (0, 0) on either side.
  EXPECT_EQ(SavedLevel::Field(saved.vertexes, 4, 7, 0), -128);
  EXPECT_EQ(SavedLevel::Field(saved.vertexes, 4, 7, 2), -64);
  // A pillar in the room: its four sides face sector 0, not the triangle east of it.
  for (int i = 10; i < 14; i++) EXPECT_EQ(SavedLevel::Field(saved.sideDefs, 30, i, 28), 0) << "sidedef " << i;
  EXPECT_EQ(saved.SectorCount(), 2);
  RemoveTestDirIfAllPass(r.dir);
  RemoveTestDirIfAllPass(wadDir);
}

}  // namespace
