/*
 * Exercises the editing calls on a level held in global arrays: adding, removing, duplicating,
 * moving and turning objects. A test builds a FixtureLevel, usually with Chain, hands it to
 * InstallLevel, runs a call and then reads the arrays, their counts and the flags LevelModified
 * and GeometryModified. Much of the checking concerns numbering: objects refer to each other by
 * index, so a removal has to shift the references above it and a copy has to point at the right
 * records. Selections are chains owned by the test, which clears them unless the call has already
 * emptied them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "level/level.h"
#include "objects/edit_objects.h"
#include "support/memory_level.h"
#include "base/options.h"

namespace {

// Vertexes 0..9 on a row; linedefs between them as listed, each with the sidedefs given.
FixtureLevel Chain(const std::vector<LineDef>& lines, int sideDefs, int sectors) {
  FixtureLevel l;
  // The y coordinate alternates between 0 and 64, so vertex 3 lies at (192, 64). Every x is
  // different, which lets a test recognise a vertex by its x after renumbering.
  for (int i = 0; i < 10; i++) l.vertexes.push_back({(int16_t)(i * 64), (int16_t)(i % 2 * 64)});
  l.lineDefs = lines;
  // The x offset holds the sidedef's original number, so a test can tell which record ended up in
  // a slot after a removal. Sectors are dealt out in turn: with 2 sectors, sidedef 5 faces sector
  // 1. The remainder needs at least one sector whenever there are sidedefs.
  for (int i = 0; i < sideDefs; i++) l.sideDefs.push_back(MakeSideDef(i, 0, "-", "-", "W", i % sectors));
  for (int i = 0; i < sectors; i++) l.sectors.push_back(MakeSector(i, 128, "F", "C", 255, 0, 0));
  return l;
}

class EditObjects : public testing::Test {
 protected:
  // gtest also runs this after a failed ASSERT has left a test early, so the level is released on
  // that path too.
  void TearDown() override { FreeLevel(); }
};

}  // namespace

// The source number chooses the treatment: -1 and an existing vertex both snap the position, while
// -2 stores it as given. Snapping goes towards minus infinity and not towards zero, so 13 becomes
// 8 and -3 becomes -8.
TEST_F(EditObjects, NewVertexesSnapDownToMultiplesOf8UnlessExact) {
  struct Case {
    int16_t source, x, y, storedX, storedY;
    // Whether the add stretches the level bounds and sets GeometryModified. With source -2 neither
    // happens, even though (1003, -1001) lies far outside the bounds of 0 to 64.
    bool widens;
  } cases[] = {
      {-1, 13, -3, 8, -8, true},
      {0, 13, -3, 8, -8, true},
      {-2, 13, -3, 13, -3, false},
      {-1, 1000, 1000, 1000, 1000, true},
      {-2, 1003, -1001, 1003, -1001, false},
  };
  for (const Case& c : cases) {
    // A new level for each case, because the exact cases expect GeometryModified and the bounds to
    // be untouched by the cases before them.
    FixtureLevel l;
    l.vertexes = {{0, 0}, {64, 64}};
    InstallLevel(l);
    AddObject(ObjectKind::Vertex, c.source, c.x, c.y);
    // An ASSERT and not an EXPECT: the lines below read element 2, which exists only if the add
    // succeeded.
    ASSERT_EQ(VertexCount, 3);
    EXPECT_EQ(LevelVertexes[2].x, c.storedX);
    EXPECT_EQ(LevelVertexes[2].y, c.storedY);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(GeometryModified, c.widens) << c.source;
    if (c.widens) {
      EXPECT_EQ(LevelMinX, std::min<int16_t>(0, c.storedX));
      EXPECT_EQ(LevelMaxX, std::max<int16_t>(64, c.storedX));
      EXPECT_EQ(LevelMinY, std::min<int16_t>(0, c.storedY));
      EXPECT_EQ(LevelMaxY, std::max<int16_t>(64, c.storedY));
    } else {
      EXPECT_EQ(LevelMinX, 0);
      EXPECT_EQ(LevelMaxX, 64);
      EXPECT_EQ(LevelMinY, 0);
      EXPECT_EQ(LevelMaxY, 64);
    }
  }
}

// Source -1 gives a record of defaults and a valid number gives a copy of that record. The kinds
// are added in an order that matters, since a new sidedef is attached to the sector added last.
TEST_F(EditObjects, AddObjectDefaultsAndCopies) {
  FixtureLevel l = Chain({MakeLineDef(3, 4, 0x24, 11, 7, 0, 1)}, 2, 2);
  l.things = {MakeThing(5, 6, 90, 2005, 12)};
  l.sideDefs[1] = MakeSideDef(16, -8, "UP", "LOW", "MID", 1);
  l.sectors[1] = MakeSector(-24, 200, "FLOORTEX", "CEIL", 144, 9, 3);
  InstallLevel(l);
  char oldWall[] = "GRSTNPB", oldFloor[] = "FLOOR10", oldCeil[] = "FLATNAME9";  // longer than 8: cut
  // New sectors and sidedefs take their textures and heights from these globals. Values unlike the
  // ones put back at the end of the test show that the globals are really read.
  walltexture = oldWall;
  floortexture = oldFloor;
  ceiltexture = oldCeil;
  floorheight = 16;
  ceilheight = 96;

  // Thing positions are stored as given: neither 100 nor 7 is a multiple of 8, and both come back
  // unchanged.
  AddObject(ObjectKind::Thing, -1, 100, -100);
  AddObject(ObjectKind::Thing, 0, 7, 9);
  ASSERT_EQ(ThingCount, 3);
  EXPECT_EQ(LevelThings[1].x, 100);
  EXPECT_EQ(LevelThings[1].y, -100);
  EXPECT_EQ(LevelThings[1].type, 1);
  EXPECT_EQ(LevelThings[1].angle, 0);
  EXPECT_EQ(LevelThings[1].appearFlags, 7);
  EXPECT_EQ(LevelThings[2].x, 7);
  EXPECT_EQ(LevelThings[2].y, 9);
  EXPECT_EQ(LevelThings[2].type, 2005);
  EXPECT_EQ(LevelThings[2].angle, 90);
  EXPECT_EQ(LevelThings[2].appearFlags, 12);
  EXPECT_FALSE(GeometryModified);

  AddObject(ObjectKind::LineDef, -1, 0, 0);
  AddObject(ObjectKind::LineDef, 0, 0, 0);
  ASSERT_EQ(LineDefCount, 3);
  const LineDef& d = LevelLineDefs[1];
  EXPECT_EQ(d.startVertex, 0);
  // The default linedef runs from vertex 0 to the last vertex, which is 9 among Chain's ten.
  EXPECT_EQ(d.endVertex, 9);
  EXPECT_EQ(d.flags, 1);
  EXPECT_EQ(d.type, 0);
  EXPECT_EQ(d.sectorTag, 0);
  EXPECT_EQ(d.firstSideDef, -1);
  EXPECT_EQ(d.secondSideDef, -1);
  const LineDef& c = LevelLineDefs[2];
  EXPECT_EQ(c.startVertex, 3);
  EXPECT_EQ(c.endVertex, 4);
  EXPECT_EQ(c.flags, 0x24);
  EXPECT_EQ(c.type, 11);
  EXPECT_EQ(c.sectorTag, 7);
  // The copy takes over vertexes, flags, type and tag but not sidedefs 0 and 1 of its source, so
  // no sidedef ends up shared by two linedefs.
  EXPECT_EQ(c.firstSideDef, -1);
  EXPECT_EQ(c.secondSideDef, -1);
  EXPECT_TRUE(GeometryModified) << "a new linedef blocks in the game, with or without sides";
  // Cleared by hand because the linedefs have set it; otherwise the check after the sectors could
  // not show that adding a sector leaves it alone.
  GeometryModified = false;

  AddObject(ObjectKind::Sector, -1, 0, 0);
  AddObject(ObjectKind::Sector, 1, 0, 0);
  ASSERT_EQ(SectorCount, 4);
  const Sector& s = LevelSectors[2];
  EXPECT_EQ(s.floorHeight, 16);
  EXPECT_EQ(s.ceilingHeight, 96);
  EXPECT_EQ(Name8(s.floorTexture), "FLOOR10");
  EXPECT_EQ(Name8(s.ceilingTexture), "FLATNAME");
  EXPECT_EQ(s.lightLevel, 255);
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.lineDefTag, 0);
  // Compares whole records, so a field that the copy missed would show up without being named
  // here.
  EXPECT_EQ(memcmp(&LevelSectors[3], &LevelSectors[1], sizeof(Sector)), 0);
  EXPECT_FALSE(GeometryModified);

  AddObject(ObjectKind::SideDef, -1, 0, 0);
  // Checked before the second add, so that it is the default sidedef that has to set the flag.
  EXPECT_TRUE(GeometryModified);
  AddObject(ObjectKind::SideDef, 1, 0, 0);
  ASSERT_EQ(SideDefCount, 4);
  const SideDef& sd = LevelSideDefs[2];
  EXPECT_EQ(sd.xOffset, 0);
  EXPECT_EQ(sd.yOffset, 0);
  EXPECT_EQ(Name8(sd.upperTexture), "-");
  EXPECT_EQ(Name8(sd.lowerTexture), "-");
  EXPECT_EQ(Name8(sd.normalTexture), "GRSTNPB");
  EXPECT_EQ(sd.sector, 3) << "the sector added last";
  EXPECT_EQ(memcmp(&LevelSideDefs[3], &LevelSideDefs[1], sizeof(SideDef)), 0);

  // The globals still point into arrays local to this test. They are set to string literals, which
  // outlive it, before the arrays go out of scope.
  walltexture = (char*)"GRSTNPB";
  floortexture = (char*)"FLOOR10";
  ceiltexture = (char*)"FLOOR12";
  floorheight = 0;
  ceilheight = 128;
}

// Number 5 is beyond the end of both arrays, so the calls act as if -1 had been given. With no
// sectors the last sector number is 0 - 1 = -1, which is stored as the sidedef's sector.
TEST_F(EditObjects, ACopySourceThatDoesNotExistGivesDefaults) {
  FixtureLevel l;
  l.things = {MakeThing(0, 0, 90, 2001, 3)};
  InstallLevel(l);
  AddObject(ObjectKind::Thing, 5, 16, 16);
  AddObject(ObjectKind::SideDef, 5, 0, 0);
  ASSERT_EQ(ThingCount, 2);
  EXPECT_EQ(LevelThings[1].type, 1);
  EXPECT_EQ(LevelThings[1].appearFlags, 7);
  ASSERT_EQ(SideDefCount, 1);
  EXPECT_EQ(LevelSideDefs[0].sector, -1) << "the sector added last: none";
  EXPECT_EQ(Name8(LevelSideDefs[0].normalTexture), walltexture);
}

// Object numbers are int16_t, whose largest value is 32767. Starting from 32766 vertexes one add
// fits and the next is dropped, leaving the last record with x 16 and not 24.
TEST_F(EditObjects, AFullArrayTakesNoMoreRecords) {
  FixtureLevel l;
  l.vertexes.assign(32766, Vertex{8, 8});
  InstallLevel(l);
  AddObject(ObjectKind::Vertex, -1, 16, 16);
  ASSERT_EQ(VertexCount, 32767);
  AddObject(ObjectKind::Vertex, -1, 24, 24);
  EXPECT_EQ(VertexCount, 32767);
  EXPECT_EQ(LevelVertexes[32766].x, 16);
}

// Each kind is added to an array with nothing in it. The vertex comes before the linedef and the
// sector before the sidedef, so the last vertex and the last sector are both number 0 when they
// are looked up.
TEST_F(EditObjects, AddingToEmptyArrays) {
  InstallLevel(FixtureLevel());
  AddObject(ObjectKind::Vertex, -1, 0, 0);
  AddObject(ObjectKind::LineDef, -1, 0, 0);
  AddObject(ObjectKind::Sector, -1, 0, 0);
  AddObject(ObjectKind::SideDef, -1, 0, 0);
  AddObject(ObjectKind::Thing, -1, 0, 0);
  EXPECT_EQ(VertexCount, 1);
  EXPECT_EQ(LineDefCount, 1);
  EXPECT_EQ(LevelLineDefs[0].endVertex, 0);
  EXPECT_EQ(LevelSideDefs[0].sector, 0);
  EXPECT_EQ(ThingCount, 1);
}

TEST_F(EditObjects, OtherKindsAreRefused) {
  InstallLevel(Chain({MakeLineDef(0, 1, 1, 0, 0, 0, -1)}, 1, 1));
  FixtureLevel before = CurrentLevel();
  for (ObjectKind kind : {ObjectKind::Segment, ObjectKind::SSector, ObjectKind::Node, ObjectKind::None}) {
    AddObject(kind, -1, 0, 0);
    // Built anew for each kind and cleared afterwards, so the test does not depend on whether a
    // refused removal empties the list.
    SelectionChain list = SelectionOf({0});
    RemoveObjects(kind, &list);
    ClearSelection(&list);
  }
  FixtureLevel after = CurrentLevel();
  EXPECT_EQ(after.lineDefs.size(), before.lineDefs.size());
  EXPECT_EQ(after.sideDefs.size(), before.sideDefs.size());
  EXPECT_EQ(after.vertexes.size(), before.vertexes.size());
  EXPECT_FALSE(LevelModified);
}

TEST_F(EditObjects, RemovingAVertexRemovesItsLineDefsAndRenumbers) {
  // Linedef 5 runs from vertex 2 to vertex 7 and has sidedefs 5 and 6.
  InstallLevel(Chain({MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 3, 1, 0, 0, 1, -1),
                      MakeLineDef(3, 7, 1, 0, 0, 2, -1), MakeLineDef(7, 8, 1, 0, 0, 3, 4),
                      MakeLineDef(8, 9, 1, 0, 0, -1, -1), MakeLineDef(2, 7, 1, 0, 0, 5, 6),
                      MakeLineDef(9, 4, 1, 0, 0, 7, -1)},
                     8, 2));
  RemoveObject(ObjectKind::Vertex, 2);
  ASSERT_EQ(VertexCount, 9);
  ASSERT_EQ(LineDefCount, 6);
  ASSERT_EQ(SideDefCount, 6);
  // Vertex numbers above 2 drop by one and sidedef numbers above 6 drop by two. Old linedef 6,
  // from 9 to 4 with sidedef 7, becomes linedef 5, from 8 to 3 with sidedef 5.
  struct Expect {
    int16_t start, end, first, second;
  } expected[] = {{0, 1, 0, -1}, {1, 2, 1, -1}, {2, 6, 2, -1}, {6, 7, 3, 4}, {7, 8, -1, -1}, {8, 3, 5, -1}};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(LevelLineDefs[i].startVertex, expected[i].start) << i;
    EXPECT_EQ(LevelLineDefs[i].endVertex, expected[i].end) << i;
    EXPECT_EQ(LevelLineDefs[i].firstSideDef, expected[i].first) << i;
    EXPECT_EQ(LevelLineDefs[i].secondSideDef, expected[i].second) << i;
  }
  EXPECT_EQ(LevelSideDefs[5].xOffset, 7) << "the old sidedef 7 moved down two places";
  // Old vertex 3 has moved into slot 2 and kept its position, x = 192.
  EXPECT_EQ(LevelVertexes[2].x, 3 * 64);
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

TEST_F(EditObjects, RemovingASideDefClearsAndRenumbersItsReferences) {
  std::vector<LineDef> lines;
  // Linedefs 0 to 3 own the sidedefs of the same number and 4 to 8 have none, which gives
  // references below the removed number that must stay as they are.
  for (int i = 0; i < 9; i++) lines.push_back(MakeLineDef(i, i + 1, 1, 0, 0, i < 4 ? i : -1, -1));
  lines.push_back(MakeLineDef(0, 9, 4, 0, 0, 4, 6));  // linedef 9
  InstallLevel(Chain(lines, 8, 1));
  // Linedef 9 holds both outcomes at once: its first side named the removed sidedef 4 and becomes
  // -1, while its second side moves from 6 to 5.
  RemoveObject(ObjectKind::SideDef, 4);
  EXPECT_EQ(SideDefCount, 7);
  EXPECT_EQ(LevelLineDefs[9].firstSideDef, -1);
  EXPECT_EQ(LevelLineDefs[9].secondSideDef, 5);
  EXPECT_EQ(LevelLineDefs[3].firstSideDef, 3);
  EXPECT_EQ(LevelSideDefs[4].xOffset, 5);
  EXPECT_EQ(LineDefCount, 10) << "the linedef stays";
  EXPECT_TRUE(GeometryModified);
}

TEST_F(EditObjects, RemovingASectorRemovesTheSidesFacingIt) {
  // Linedef 0 is two-sided between sectors 0 and 1; linedef 1 faces sector 1; linedef 2 faces sector 2.
  InstallLevel(Chain({MakeLineDef(0, 1, 4, 0, 0, 0, 1), MakeLineDef(1, 2, 1, 0, 0, 2, -1),
                      MakeLineDef(2, 3, 1, 0, 0, 3, -1)},
                     4, 1));
  // Chain was given a single sector, so every side faces sector 0 at first. The sides are pointed
  // at sectors 1 and 2 here, and those sectors are added just below, before anything is removed.
  LevelSideDefs[0].sector = 0;
  LevelSideDefs[1].sector = 1;
  LevelSideDefs[2].sector = 1;
  LevelSideDefs[3].sector = 2;
  AddObject(ObjectKind::Sector, -1, 0, 0);
  AddObject(ObjectKind::Sector, -1, 0, 0);
  ASSERT_EQ(SectorCount, 3);
  GeometryModified = false;
  // Sidedefs 1 and 2 face sector 1 and go with it. Sidedef 3 moves to slot 1, and both linedef 2's
  // reference to it and its own sector number have to follow.
  RemoveObject(ObjectKind::Sector, 1);
  EXPECT_EQ(SectorCount, 2);
  EXPECT_EQ(SideDefCount, 2);
  EXPECT_EQ(LineDefCount, 3) << "linedefs stay";
  EXPECT_EQ(LevelLineDefs[0].firstSideDef, 0);
  EXPECT_EQ(LevelLineDefs[0].secondSideDef, -1);
  EXPECT_EQ(LevelLineDefs[1].firstSideDef, -1);
  EXPECT_EQ(LevelLineDefs[2].firstSideDef, 1);
  EXPECT_EQ(LevelSideDefs[1].sector, 1) << "sector 2 became 1";
  EXPECT_TRUE(GeometryModified);
}

TEST_F(EditObjects, RemovingALineDefRemovesItsSidesButNotItsVertexesOrSectors) {
  // The first side has the higher number on purpose. Once sidedef 0 is gone, the old sidedef 2 is
  // number 1, so a removal that kept using the old number would miss it. The survivor's x offset
  // of 1 proves that the right two went.
  InstallLevel(Chain({MakeLineDef(0, 1, 4, 0, 0, 2, 0), MakeLineDef(1, 2, 1, 0, 0, 1, -1)}, 3, 2));
  RemoveObject(ObjectKind::LineDef, 0);
  EXPECT_EQ(LineDefCount, 1);
  EXPECT_EQ(SideDefCount, 1);
  EXPECT_EQ(LevelLineDefs[0].firstSideDef, 0);
  EXPECT_EQ(LevelSideDefs[0].xOffset, 1);
  EXPECT_EQ(VertexCount, 10);
  EXPECT_EQ(SectorCount, 2);
}

// Numbers in the list refer to the level before the call. After thing 3 is removed, the old thing
// 7 is number 6, so the result must not depend on the order of selection. A number listed twice
// counts once: with 5 listed twice, the old thing 6 has to survive.
TEST_F(EditObjects, RemovingAListKeepsNamingTheSameObjects) {
  struct Case {
    std::vector<int> listed;  // selected in this order
    std::vector<int> remainingTypes;
  } cases[] = {
      {{3, 7}, {0, 1, 2, 4, 5, 6, 8, 9}},
      {{7, 3}, {0, 1, 2, 4, 5, 6, 8, 9}},
      {{0, 9, 5, 5}, {1, 2, 3, 4, 6, 7, 8}},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    FixtureLevel l;
    // The type equals the original number, so the types left over name the survivors.
    for (int i = 0; i < 10; i++) l.things.push_back(MakeThing(0, 0, 0, i));
    InstallLevel(l);
    SelectionChain list = nullptr;
    for (int n : c.listed) SelectObject(&list, (int16_t)n);
    RemoveObjects(ObjectKind::Thing, &list);
    EXPECT_EQ(list, nullptr);
    std::vector<int> types;
    for (int i = 0; i < ThingCount; i++) types.push_back(LevelThings[i].type);
    EXPECT_EQ(types, c.remainingTypes);
    if (c.remainingTypes.empty()) {
      // Removing the last record leaves a null array pointer as well as a count of zero.
      EXPECT_EQ(LevelThings, nullptr);
    }
  }
}

TEST_F(EditObjects, RemovalsThatRenumberWhatTheNodesReferToNeedARebuild) {
  // Nothing but the renumbering changes: an unused vertex, a linedef without sides, a sector
  // that no side faces. The VERTEXES, SEGS and REJECT entries of the file would no longer fit.
  struct Case {
    ObjectKind kind;
    int16_t number;
    bool geometry;
  } cases[] = {{ObjectKind::Vertex, 9, true},
               {ObjectKind::LineDef, 0, true},
               {ObjectKind::Sector, 1, true},
               {ObjectKind::Thing, 0, false}};
  for (const Case& c : cases) {
    // The only sidedef belongs to linedef 1 and faces sector 0. That leaves vertex 9, linedef 0
    // and sector 1 with nothing attached, so no other removal can set the flag in their place.
    FixtureLevel l = Chain({MakeLineDef(0, 1, 1, 0, 0, -1, -1), MakeLineDef(1, 2, 1, 0, 0, 0, -1)}, 1, 2);
    l.things = {MakeThing(0, 0, 0, 1)};
    InstallLevel(l);
    RemoveObject(c.kind, c.number);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(GeometryModified, c.geometry) << (int)c.kind;
  }
}

TEST_F(EditObjects, RemovingWithDamagedReferencesStaysInBounds) {
  // A linedef naming sidedefs that do not exist, a vertex number in the list that does not exist.
  InstallLevel(Chain({MakeLineDef(0, 1, 1, 0, 0, 40, -9), MakeLineDef(1, 2, 1, 0, 0, 0, -1)}, 1, 1));
  RemoveObject(ObjectKind::LineDef, 0);
  EXPECT_EQ(LineDefCount, 1);
  EXPECT_EQ(SideDefCount, 1);
  // The remaining linedef starts at vertex 1, so removing that vertex takes the linedef and its
  // sidedef along. Number 50 is passed over and the list is still emptied.
  SelectionChain list = SelectionOf({1, 50});
  RemoveObjects(ObjectKind::Vertex, &list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(VertexCount, 9);
  EXPECT_EQ(LineDefCount, 0);
  EXPECT_EQ(SideDefCount, 0);
}

TEST_F(EditObjects, DuplicatingThingsAndVertexes) {
  FixtureLevel l;
  l.things = {MakeThing(13, 21, 45, 2001, 3), MakeThing(-5, 7, 0, 9)};
  l.vertexes = {{13, 21}, {-3, 40}};
  InstallLevel(l);
  SelectionChain things = SelectionOf({0, 1});  // head 1
  // Copies are made from the head of the list, so the first new number, 2, is the copy of thing 1.
  // Afterwards the caller's list names the copies, not the originals.
  DuplicateObjects(ObjectKind::Thing, things);
  EXPECT_EQ(SelectionNumbers(things), (std::vector<int>{2, 3}));
  EXPECT_EQ(LevelThings[2].x, -5);
  EXPECT_EQ(LevelThings[2].type, 9);
  EXPECT_EQ(LevelThings[3].x, 13);
  EXPECT_EQ(LevelThings[3].y, 21);
  EXPECT_EQ(LevelThings[3].type, 2001);
  EXPECT_FALSE(GeometryModified);
  SelectionChain vertexes = SelectionOf({0, 1});
  DuplicateObjects(ObjectKind::Vertex, vertexes);
  EXPECT_EQ(SelectionNumbers(vertexes), (std::vector<int>{2, 3}));
  // Vertex copies snap down as new vertexes do: -3 becomes -8, 13 becomes 8 and 21 becomes 16,
  // while 40 is already a multiple of 8. The thing copies above keep their exact positions.
  EXPECT_EQ(LevelVertexes[2].x, -8);
  EXPECT_EQ(LevelVertexes[2].y, 40);
  EXPECT_EQ(LevelVertexes[3].x, 8);
  EXPECT_EQ(LevelVertexes[3].y, 16);
  EXPECT_TRUE(GeometryModified);
  ClearSelection(&things);
  ClearSelection(&vertexes);
  SelectionChain none = nullptr;
  // An empty selection adds nothing, so the count stays at the two originals and their two copies.
  DuplicateObjects(ObjectKind::Thing, none);
  EXPECT_EQ(ThingCount, 4);
}

TEST_F(EditObjects, DuplicatingLineDefsCopiesSharedVertexesOnce) {
  InstallLevel(Chain({MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                      MakeLineDef(5, 6, 1, 0, 0, -1, -1)},
                     2, 1));
  SelectionChain list = SelectionOf({0, 1});
  DuplicateObjects(ObjectKind::LineDef, list);
  EXPECT_EQ(SelectionNumbers(list), (std::vector<int>{3, 4}));
  // Ten vertexes plus three copies. Copying both ends of each linedef separately would give 14 and
  // pull the two lines apart at vertex 1.
  EXPECT_EQ(VertexCount, 13) << "vertexes 0, 1 and 2 are copied once each";
  EXPECT_EQ(SideDefCount, 2);
  for (int n : {3, 4}) {
    const LineDef& copy = LevelLineDefs[n];
    // Linedef 1 was selected last and heads the list, so its copy is number 3 and the copy of
    // linedef 0 is number 4.
    const LineDef& source = LevelLineDefs[n == 3 ? 1 : 0];
    EXPECT_GE(copy.startVertex, 10);
    EXPECT_GE(copy.endVertex, 10);
    EXPECT_EQ(LevelVertexes[copy.startVertex].x, LevelVertexes[source.startVertex].x);
    EXPECT_EQ(LevelVertexes[copy.endVertex].x, LevelVertexes[source.endVertex].x);
    EXPECT_EQ(copy.firstSideDef, -1);
  }
  // Vertex 1 is the start of linedef 1 and the end of linedef 0, so its single copy must appear in
  // both of these places.
  EXPECT_EQ(LevelLineDefs[3].startVertex, LevelLineDefs[4].endVertex) << "the shared vertex stays shared";
  ClearSelection(&list);
}

TEST_F(EditObjects, DuplicatingSectorsMakesACompleteCopy) {
  // Sector 0 is bounded by linedefs 0, 1, 2; linedef 2 is two-sided with sector 1 (outside the selection) beyond.
  InstallLevel(Chain({MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                      MakeLineDef(2, 0, 4, 0, 0, 2, 3), MakeLineDef(2, 3, 1, 0, 0, 4, -1)},
                     5, 2));
  // Sidedefs 3 and 4 face sector 1 and the rest sector 0. Linedef 3 has no side in sector 0, so it
  // is not copied.
  for (int i = 0; i < 5; i++) LevelSideDefs[i].sector = (int16_t)(i == 3 || i == 4 ? 1 : 0);
  SelectionChain list = SelectionOf({0});
  DuplicateObjects(ObjectKind::Sector, list);
  EXPECT_EQ(SelectionNumbers(list), (std::vector<int>{2}));
  ASSERT_EQ(SectorCount, 3);
  // Three linedefs border the sector, giving 4 + 3 = 7. Between them they have four sidedefs,
  // giving 5 + 4 = 9, and three vertexes, giving 10 + 3 = 13.
  ASSERT_EQ(LineDefCount, 7);
  ASSERT_EQ(SideDefCount, 9);
  EXPECT_EQ(VertexCount, 13);
  int facingNew = 0, facingOld = 0;
  // Linedefs 4 to 6 are the copies. They may refer only to vertexes from 10 and sidedefs from 5
  // upwards, as lower numbers belong to the originals.
  for (int n = 4; n < 7; n++) {
    const LineDef& c = LevelLineDefs[n];
    EXPECT_GE(c.startVertex, 10);
    EXPECT_GE(c.firstSideDef, 5);
    if (c.firstSideDef >= 0) facingNew += LevelSideDefs[c.firstSideDef].sector == 2;
    if (c.secondSideDef >= 0) {
      EXPECT_GE(c.secondSideDef, 5);
      facingOld += LevelSideDefs[c.secondSideDef].sector == 1;
    }
  }
  EXPECT_EQ(facingNew, 3);
  EXPECT_EQ(facingOld, 1) << "a copied side facing a sector outside the selection faces the same sector";
  ClearSelection(&list);
}

TEST_F(EditObjects, DuplicatingSectorsWhenTheLineDefsRunOutLeavesTheOriginalsAlone) {
  // A triangle (linedefs 0..2, sidedefs 0..2, sector 0) in a level with room for one more linedef:
  // two of the three copies cannot be made, and the originals must keep their own sidedefs.
  FixtureLevel l = Chain({MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                          MakeLineDef(2, 0, 1, 0, 0, 2, -1)},
                         3, 1);
  // The filler linedefs have no sidedefs and lie away from the triangle, so they take up room
  // without belonging to sector 0.
  l.lineDefs.resize(32766, MakeLineDef(5, 6, 1, 0, 0, -1, -1));
  InstallLevel(l);
  SelectionChain list = SelectionOf({0});
  DuplicateObjects(ObjectKind::Sector, list);
  ASSERT_EQ(LineDefCount, 32767);
  for (int n = 0; n < 3; n++) EXPECT_EQ(LevelLineDefs[n].firstSideDef, n) << "original linedef " << n;
  EXPECT_EQ(LevelLineDefs[32766].firstSideDef, 3) << "the one copy made has a copied sidedef";
  // Three sidedefs plus one: a sidedef is copied only for the linedef copy that was actually made.
  EXPECT_EQ(SideDefCount, 4);
  ClearSelection(&list);
}

TEST_F(EditObjects, MoveObjectsTo) {
  FixtureLevel l;
  l.things = {MakeThing(100, 100, 0, 1), MakeThing(0, 0, 0, 1)};
  InstallLevel(l);
  SelectionChain list = SelectionOf({0});
  // A null list only sets the reference point, rounded to the nearest grid point: 13 becomes 16
  // and 21 becomes 24. Later moves shift objects by the distance from this point to the new one.
  EXPECT_EQ(MoveObjectsTo(ObjectKind::Thing, nullptr, 13, 21, 8), 1);
  EXPECT_EQ(MoveReferenceX, 16);
  EXPECT_EQ(MoveReferenceY, 24);
  EXPECT_EQ(MoveObjectsTo(ObjectKind::Thing, list, 17, 26, 8), 0) << "snaps to the same point";
  EXPECT_FALSE(LevelModified);
  // (29, 20) rounds to (32, 24), as 20 is halfway and goes up. From the reference (16, 24) that is
  // a shift of (16, 0), so the thing goes from 100 to 116 and keeps its y.
  EXPECT_EQ(MoveObjectsTo(ObjectKind::Thing, list, 29, 20, 8), 1);
  EXPECT_EQ(LevelThings[0].x, 116);
  EXPECT_EQ(LevelThings[0].y, 100);
  EXPECT_EQ(LevelThings[1].x, 0);
  EXPECT_EQ(MoveReferenceX, 32);
  EXPECT_TRUE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  EXPECT_EQ(MoveObjectsTo(ObjectKind::Thing, list, 29, 20, 0), 1) << "no grid: (29, 20) itself";
  // The shift is (29, 20) minus the reference (32, 24), that is (-3, -4), so (116, 100) becomes
  // (113, 96).
  EXPECT_EQ(LevelThings[0].x, 113);
  EXPECT_EQ(LevelThings[0].y, 96);
  EXPECT_EQ(MoveObjectsTo(ObjectKind::Thing, nullptr, -3, -4, 8), 1);
  EXPECT_EQ(MoveReferenceX, 0);
  EXPECT_EQ(MoveReferenceY, 0) << "-4 rounds up to 0";
  ClearSelection(&list);
}

TEST_F(EditObjects, MovingLineDefsAndSectorsMovesEachVertexOnce) {
  InstallLevel(Chain({MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1),
                      MakeLineDef(4, 5, 1, 0, 0, 2, -1)},
                     3, 2));
  // These replace the sectors dealt out by Chain, so that sector 1 is bordered by linedefs 0 and
  // 2, which share no vertex.
  LevelSideDefs[0].sector = 1;
  LevelSideDefs[1].sector = 0;
  LevelSideDefs[2].sector = 1;
  SelectionChain lines = SelectionOf({0, 1});
  MoveObjectsTo(ObjectKind::LineDef, nullptr, 0, 0, 0);
  EXPECT_EQ(MoveObjectsTo(ObjectKind::LineDef, lines, 8, -8, 0), 1);
  // Vertex 1 belongs to both selected linedefs but moves once, from 64 to 72; moving it for each
  // line would give 80. Vertexes 3 to 5 stay put.
  int16_t expectX[] = {8, 72, 136, 192, 256, 320}, expectY[] = {-8, 56, -8, 64, 0, 64};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(LevelVertexes[i].x, expectX[i]) << i;
    EXPECT_EQ(LevelVertexes[i].y, expectY[i]) << i;
  }
  EXPECT_TRUE(GeometryModified);
  SelectionChain sectors = SelectionOf({1});
  // The reference is now (8, -8), so this is a shift of (8, 0). It reaches vertexes 0, 1, 4 and 5
  // through the linedefs with a side in sector 1; vertex 2 stays at 136.
  EXPECT_EQ(MoveObjectsTo(ObjectKind::Sector, sectors, 16, -8, 0), 1);
  int16_t expectX2[] = {16, 80, 136, 192, 264, 328};
  for (int i = 0; i < 6; i++) EXPECT_EQ(LevelVertexes[i].x, expectX2[i]) << i;
  ClearSelection(&lines);
  ClearSelection(&sectors);
}

TEST_F(EditObjects, TurningOneVertexAboutItselfRoundsItToTheNearestMultipleOf8) {
  FixtureLevel l;
  l.vertexes = {{13, 20}, {-13, -21}};
  InstallLevel(l);
  for (int n : {0, 1}) {
    SelectionChain list = SelectionOf({n});
    // The centre of a single vertex is the vertex itself, so its offset is zero and neither the
    // angle nor the scale has an effect. Only the rounding remains: 13 becomes 16, 20 is halfway
    // and becomes 24, and -21 becomes -24.
    TurnAndScaleObjects(ObjectKind::Vertex, list, 1.0, 2.0);
    ClearSelection(&list);
  }
  EXPECT_EQ(LevelVertexes[0].x, 16);
  EXPECT_EQ(LevelVertexes[0].y, 24);
  EXPECT_EQ(LevelVertexes[1].x, -16);
  EXPECT_EQ(LevelVertexes[1].y, -24);
  EXPECT_TRUE(GeometryModified);
}

TEST_F(EditObjects, TurningAndScalingAboutTheCentre) {
  FixtureLevel l;
  l.things = {MakeThing(0, 0, 0, 1), MakeThing(100, 0, 0, 1), MakeThing(7, 7, 0, 1)};
  l.vertexes = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, -1, -1), MakeLineDef(1, 2, 1, 0, 0, -1, -1),
                MakeLineDef(2, 3, 1, 0, 0, -1, -1)};
  InstallLevel(l);
  // A quarter turn about (50, 0): each offset becomes r cos, r sin of the new angle plus 0.5, truncated.
  SelectionChain things = SelectionOf({0, 1});
  TurnAndScaleObjects(ObjectKind::Thing, things, M_PI / 2, 1.0);
  EXPECT_EQ(LevelThings[0].x, 50);
  // The offset (-50, 0) turns to (0, -50). Adding 0.5 gives -49.5, which truncates towards zero to
  // -49, while +50 gives 50.5 and so 50. Things are not rounded to multiples of 8.
  EXPECT_EQ(LevelThings[0].y, -49);
  EXPECT_EQ(LevelThings[1].x, 50);
  EXPECT_EQ(LevelThings[1].y, 50);
  EXPECT_EQ(LevelThings[2].x, 7) << "not listed";
  EXPECT_FALSE(GeometryModified);
  // Halving about (50, 50), then the nearest multiple of 8.
  SelectionChain lines = SelectionOf({0, 2});
  TurnAndScaleObjects(ObjectKind::LineDef, lines, 0.0, 0.5);
  // Halving brings 0 to about 25 and 100 to about 75, whose nearest multiples of 8 are 24 and 72.
  int16_t expect[4][2] = {{24, 24}, {72, 24}, {72, 72}, {24, 72}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(LevelVertexes[i].x, expect[i][0]) << i;
    EXPECT_EQ(LevelVertexes[i].y, expect[i][1]) << i;
  }
  EXPECT_TRUE(GeometryModified);
  ClearSelection(&things);
  ClearSelection(&lines);
}
