// Spreading floor and ceiling heights over a row of sectors.
#include <gtest/gtest.h>

#include <vector>

#include "level/level.h"
#include "level/swap.h"
#include "objects/align.h"
#include "objects/doors_lifts.h"
#include "support/memory_level.h"

namespace {

// Sectors with the given floors; each ceiling is its floor + 100.
FixtureLevel Sectors(const std::vector<int>& floors) {
  FixtureLevel l;
  for (int f : floors) l.sectors.push_back(MakeSector(f, f + 100, "FLOOR10", "FLOOR12", 160, 0, 0));
  return l;
}

std::vector<int> Floors() {
  RequireObjects({ObjectKind::Sector});
  std::vector<int> v;
  for (int i = 0; i < SectorCount; i++) v.push_back(LevelSectors[i].floorHeight);
  return v;
}

TEST(DistributeHeights, RunFromTheSectorSelectedLastToTheOneSelectedFirst) {
  struct Case {
    const char* what;
    std::vector<int> floors;
    std::vector<int> selected;  // in the order of marking
    std::vector<int> after;
    bool modified;
  } cases[] = {
      // The list runs from sector 3 (selected last) to sector 0.
      {"four in order", {0, 0, 0, 90}, {0, 1, 2, 3}, {0, 30, 60, 90}, true},
      {"quotients truncate toward zero", {-10, 5, 5, 0}, {0, 1, 2, 3}, {-10, -6, -3, 0}, true},
      {"marked in another order", {10, 0, 40, 0}, {2, 1, 3, 0}, {10, 30, 40, 20}, true},
      {"two are too few", {0, 90}, {0, 1}, {0, 90}, false},
      {"a number beyond the sectors changes nothing", {0, 0, 90}, {0, 1, 7}, {0, 0, 90}, false},
  };
  for (const Case& c : cases) {
    InstallLevel(Sectors(c.floors));
    SelectionChain list = nullptr;
    for (int n : c.selected) SelectObject(&list, (int16_t)n);
    DistributeFloorHeights(list);
    EXPECT_EQ(Floors(), c.after) << c.what;
    EXPECT_EQ(LevelModified, c.modified) << c.what;
    ClearSelection(&list);
    FreeLevel();
  }
}

TEST(DistributeHeights, CeilingsApartFromFloors) {
  InstallLevel(Sectors({0, 0, 0}));
  SelectionChain list = nullptr;
  for (int16_t n : {0, 1, 2}) SelectObject(&list, n);
  RequireObjects({ObjectKind::Sector});
  LevelSectors[2].ceilingHeight = 300;
  DistributeCeilingHeights(list);
  RequireObjects({ObjectKind::Sector});
  EXPECT_EQ(LevelSectors[0].ceilingHeight, 100);
  EXPECT_EQ(LevelSectors[1].ceilingHeight, 200);
  EXPECT_EQ(LevelSectors[2].ceilingHeight, 300);
  EXPECT_EQ(Floors(), (std::vector<int>{0, 0, 0}));
  ClearSelection(&list);
  FreeLevel();
}

TEST(AlignSideDefsY, OffsetsFollowTheFirstSideDefsReferenceHeight) {
  // Sector 0: floor 0, ceiling 128; sector 1: floor 0, ceiling 328. Sidedef 0 faces sector 0 and
  // sidedef 1 sector 1 on one-sided linedefs; linedef 2 faces sector 1 with sidedef 2 and sector 0
  // with sidedef 3, whose ceiling lies between sector 1's floor and ceiling.
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 64}, {64, 64}};
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0), MakeSector(0, 328, "FLOOR10", "FLOOR12", 160, 0, 0)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 1, 0, 0, 1, -1), MakeLineDef(2, 0, 4, 0, 0, 2, 3)};
  for (int s : {0, 1, 1, 0}) l.sideDefs.push_back(MakeSideDef(5, 7, "-", "-", "-", s));
  InstallLevel(l);
  EXPECT_EQ(SideDefReferenceHeight(0), 128);
  EXPECT_EQ(SideDefReferenceHeight(1), 328);
  EXPECT_EQ(SideDefReferenceHeight(2), 128);
  EXPECT_EQ(SideDefReferenceHeight(99), 0);
  SelectionChain list = nullptr;
  for (int16_t n : {2, 1, 0}) SelectObject(&list, n);  // sidedef 0 at the head
  AlignSideDefsY(&list);
  EXPECT_EQ(list, nullptr);
  RequireObjects({ObjectKind::SideDef});
  EXPECT_EQ(LevelSideDefs[0].yOffset, 0);
  EXPECT_EQ(LevelSideDefs[1].yOffset, -72);  // 128 - 328 = -200, remainder -72
  EXPECT_EQ(LevelSideDefs[2].yOffset, 0);
  EXPECT_EQ(LevelSideDefs[3].yOffset, 7);
  EXPECT_EQ(LevelSideDefs[0].xOffset, 5);
  EXPECT_TRUE(LevelModified);
  FreeLevel();
}

}  // namespace
