#include <gtest/gtest.h>
#include "support/graphics_fixture.h"
#include "level/level.h"
#include "objects/highlight.h"
#include "level/swap.h"
#include "support/memory_level.h"

namespace {

// Three square rooms of side 64 in a row at x = 0, 128 and 256, sectors 0, 1
// and 2 with tags 3, 3 and 0, and one free-standing linedef 12 with tag 3
// running north at x = 400, from y = 0 to y = 96. The view is centred on
// (200, 0) at scale 1.
FixtureLevel TaggedRooms() {
  FixtureLevel l;
  for (int r = 0; r < 3; r++) {
    FixtureLevel room = SquareRoom(r * 128, 0, 64);
    // SquareRoom numbers its vertexes and sidedefs from 0, so the copies are shifted by 4 per
    // room: linedef 0 of room 2 becomes linedef 8, from vertex 8 to 9. The second sidedef is not
    // shifted, which relies on the rooms being one-sided.
    for (LineDef d : room.lineDefs) {
      d.startVertex = (int16_t)(d.startVertex + 4 * r);
      d.endVertex = (int16_t)(d.endVertex + 4 * r);
      d.firstSideDef = (int16_t)(d.firstSideDef + 4 * r);
      l.lineDefs.push_back(d);
    }
    for (SideDef s : room.sideDefs) {
      s.sector = (int16_t)r;
      l.sideDefs.push_back(s);
    }
    l.vertexes.insert(l.vertexes.end(), room.vertexes.begin(), room.vertexes.end());
    l.sectors.push_back(MakeSector(0, 128, "F", "C", 255, 0, r < 2 ? 3 : 0));
  }
  // The rooms use vertexes 0 to 11, so these two become 12 and 13, the ends of the last linedef.
  l.vertexes.push_back({400, 0});
  l.vertexes.push_back({400, 96});
  l.lineDefs.push_back(MakeLineDef(12, 13, 1, 0, 3, -1, -1));
  l.things = {MakeThing(-20, -100, 0, 6), MakeThing(-200, -100, 90, 1)};
  return l;
}

class Highlight : public GraphicsTest {
 protected:
  void SetUp() override {
    OpenScreen(0, "VESA");  // 16 colours: colour numbers are the pixel values
    ViewOriginX = 200;
    ViewOriginY = 0;
    InstallLevel(TaggedRooms());
  }
  void TearDown() override {
    FreeLevel();
    GraphicsTest::TearDown();
  }
  // The pixel at a map point.
  static uint8_t MapPixel(int x, int y) { return At(ScreenXOf((int16_t)x), ScreenYOf((int16_t)y)); }
};

}  // namespace

TEST_F(Highlight, ALineDefMarksItsTaggedSectorsInLightRedAndAgainErasesAll) {
  MarkObject(ObjectKind::LineDef, 12, 1);
  EXPECT_EQ(MapPixel(400, 20), 1) << "the line";
  EXPECT_EQ(MapPixel(401, 20), 1) << "3 pixels wide";
  EXPECT_EQ(MapPixel(420, 48), 1) << "the tick points east, the right-hand side of a line running north";
  EXPECT_EQ(MapPixel(380, 48), 0);
  EXPECT_EQ(MapPixel(0, 32), 12) << "sector 0's west wall";
  EXPECT_EQ(MapPixel(160, 64), 12) << "sector 1's north wall";
  EXPECT_EQ(MapPixel(256, 32), 0) << "sector 2 has no tag";
  MarkObject(ObjectKind::LineDef, 12, 1);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(Highlight, ASectorMarksItsLinesAndItsTaggedLineDefs) {
  MarkObject(ObjectKind::Sector, 1, 4);
  EXPECT_EQ(MapPixel(128, 32), 4);
  EXPECT_EQ(MapPixel(129, 32), 4) << "3 pixels wide";
  EXPECT_EQ(MapPixel(160, 0), 4);
  EXPECT_EQ(MapPixel(400, 20), 12) << "the linedef with the sector's tag";
  EXPECT_EQ(MapPixel(0, 32), 0) << "sector 0 shares the tag but is not a partner of a sector";
  MarkObject(ObjectKind::Sector, 1, 4);
  EXPECT_EQ(InkCount(), 0);
  // In light red the partners are not looked for.
  MarkObject(ObjectKind::Sector, 1, 12);
  EXPECT_EQ(MapPixel(400, 20), 0);
  EXPECT_EQ(MapPixel(128, 32), 12);
}

TEST_F(Highlight, ThingsAndVertexesGetSquares) {
  MarkObject(ObjectKind::Thing, 0, 2);  // type 6, radius 40: half side 60
  // The thing stands at (-20, -100), so the square's bottom edge is at y = -160 and its left edge
  // at x = -80.
  EXPECT_EQ(MapPixel(-20, -160), 2);
  EXPECT_EQ(MapPixel(-80, -120), 2);
  EXPECT_EQ(MapPixel(-20, -161), 0);
  EXPECT_EQ(MapPixel(-60, -100), 0) << "the heading points east (angle 0)";
  EXPECT_NE(MapPixel(10, -100), 0);
  MarkObject(ObjectKind::Thing, 0, 2);
  EXPECT_EQ(InkCount(), 0);
  MarkObject(ObjectKind::Vertex, 5, 3);  // (128, 64)
  // The square reaches 14 units from the vertex: 64 + 14 = 78 and 128 + 14 = 142 are inked, 79 is
  // outside.
  EXPECT_EQ(MapPixel(128, 78), 3);
  EXPECT_EQ(MapPixel(142, 64), 3);
  EXPECT_EQ(MapPixel(128, 79), 0);
  MarkObject(ObjectKind::Vertex, 5, 3);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(Highlight, MarkingEndsInCopyModeWithThinLines) {
  MarkObject(ObjectKind::LineDef, 0, 1);
  PickColour(5);
  // Painting the line twice tells the modes apart: in copy mode colour 5 stays, while in
  // exclusive-or mode the second pass would wipe it. Row 1 stays empty if the width is back to one
  // pixel.
  PaintLine(0, 0, 10, 0);
  PaintLine(0, 0, 10, 0);
  EXPECT_EQ(At(5, 0), 5);
  EXPECT_EQ(At(5, 1), 0);
}

TEST_F(Highlight, MarkSelectionUsesColour1InListOrderAndDamagedReferencesAreSkipped) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  // The level has 14 vertexes and 3 sectors, so both references point nowhere. Number 40, selected
  // below, is no sector and no linedef either.
  LevelLineDefs[1].endVertex = 77;
  LevelSideDefs[2].sector = 99;
  SelectionChain list = nullptr;
  SelectObject(&list, 0);
  SelectObject(&list, 1);
  SelectObject(&list, 40);
  MarkSelection(ObjectKind::Sector, list);
  EXPECT_EQ(MapPixel(0, 32), 1);
  EXPECT_EQ(MapPixel(32, 64), 0) << "linedef 1 has no end vertex";
  MarkSelection(ObjectKind::Sector, list);
  EXPECT_EQ(InkCount(), 0);
  MarkSelection(ObjectKind::LineDef, list);
  EXPECT_EQ(MapPixel(0, 20), 1);
  MarkSelection(ObjectKind::LineDef, list);
  EXPECT_EQ(InkCount(), 0);
  ClearSelection(&list);
}

// The marks of a selection are the picture that marking each of its objects in turn leaves (lines
// shared by two marked sectors, partners named twice, an object listed twice and all).
TEST_F(Highlight, MarkSelectionLeavesWhatMarkingEachObjectLeaves) {
  // Rooms 0 and 1 share no wall: give room 1 a two-sided wall with room 2's sector behind it.
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  LevelLineDefs[5].secondSideDef = 8;
  LevelLineDefs[4].secondSideDef = 4;  // both sides in sector 1
  RequireObjects({ObjectKind::Sector});
  LevelSectors[2].lineDefTag = 3;
  struct Case {
    ObjectKind kind;
    std::vector<int16_t> objects;
  } cases[] = {
      {ObjectKind::Sector, {0}},          {ObjectKind::Sector, {0, 1, 2}},     {ObjectKind::Sector, {1, 2}},
      {ObjectKind::Sector, {2, 2}},       {ObjectKind::Sector, {1, 40}},   {ObjectKind::LineDef, {12}},
      {ObjectKind::LineDef, {12, 0, 5}},  {ObjectKind::LineDef, {4, 4, 12}},   {ObjectKind::LineDef, {5, 99}},
      {ObjectKind::Thing, {0, 1}},        {ObjectKind::Vertex, {0, 3, 12}},
  };
  RequireObjects({ObjectKind::LineDef});
  for (int16_t ld : {0, 5}) LevelLineDefs[ld].sectorTag = 3;
  for (const Case& c : cases) {
    WipeScreen();
    for (int16_t n : c.objects) MarkObject(c.kind, n, 1);
    std::vector<uint8_t> oneByOne = Screen();
    WipeScreen();
    SelectionChain list = nullptr;
    for (int16_t n : c.objects) SelectObject(&list, n);
    MarkSelection(c.kind, list);
    EXPECT_TRUE(Screen() == oneByOne) << int(c.kind) << " " << c.objects.size();
    if (c.objects != std::vector<int16_t>{2, 2}) {
      EXPECT_GT(InkCount(), 0);
    }
    ClearSelection(&list);
  }
}

// Marks stay inside the rows given to them (the map between the menu bar and the info bar), and
// marking again still erases them.
TEST_F(Highlight, MarksStayInTheirArea) {
  ViewOriginY = -170;  // room 0's top wall 5 rows from the top, linedef 12 running off the top
  SetMarkArea(17, 466);
  SelectionChain list = nullptr;
  SelectObject(&list, 0);
  MarkSelection(ObjectKind::Sector, list);
  MarkObject(ObjectKind::LineDef, 12, 156);
  EXPECT_GT(InkCount(), 0);
  for (int y = 0; y <= 479; y++)
    for (int x = 0; x <= 639; x++)
      if (y < 17 || y > 466) {
        ASSERT_EQ(At(x, y), 0) << x << "," << y;
      }
  MarkSelection(ObjectKind::Sector, list);
  MarkObject(ObjectKind::LineDef, 12, 156);
  EXPECT_EQ(InkCount(), 0);
  SetMarkArea(0, 32767);
  ClearSelection(&list);
}
