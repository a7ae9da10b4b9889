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

// A room (sector 0, floor 0) from (-384, -128) to (384, 128) around a triangle (sector 1,
// floor 32) standing on its corner at (256, 0); of the triangle's two walls that leave that
// corner the east one has the lower number. A health bonus stands at (0, 0), level with the
// corner.
FixtureLevel TriangleOnItsCorner() {
  FixtureLevel l;
  l.vertexes = {{-384, -128}, {384, -128}, {384, 128}, {-384, 128}, {256, 0}, {224, 48}, {288, 48}};
  l.lineDefs = {MakeLineDef(0, 3, 1, 0, 0, 0, -1), MakeLineDef(3, 2, 1, 0, 0, 1, -1),
                MakeLineDef(2, 1, 1, 0, 0, 2, -1), MakeLineDef(1, 0, 1, 0, 0, 3, -1),
                MakeLineDef(6, 4, 4, 0, 0, 4, 7),  MakeLineDef(4, 5, 4, 0, 0, 5, 8),
                MakeLineDef(5, 6, 4, 0, 0, 6, 9)};
  for (int sector : {0, 0, 0, 0, 1, 1, 1, 0, 0, 0})
    l.sideDefs.push_back(MakeSideDef(0, 0, sector == 1 ? "STARTAN3" : "-", "STARTAN3", sector == 1 ? "-" : "STARTAN3",
                                     sector));
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0), MakeSector(32, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0)};
  l.things = {MakeThing(0, 0, 0, 2014)};
  return l;
}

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
