// Every operation names the arrays it touches: with all arrays written out to
// temporary files beforehand, each gives the same result as with the arrays
// in memory.
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include "level/geometry.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/highlight.h"
#include "objects/lookup.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

// SeparateRooms(0) with tag 5 on room B's linedefs and its sector, and a thing at (300, 30).
FixtureLevel Rooms() {
  FixtureLevel l = SeparateRooms(0);
  // Linedefs 0 to 3 keep the tags SeparateRooms gave them; the loop starts at 4, where room B's
  // linedefs begin. The tag 5 must match the sector's, or the two would no longer belong together.
  for (size_t i = 4; i < l.lineDefs.size(); i++) l.lineDefs[i].sectorTag = 5;
  l.sectors[1] = MakeSector(0, 128, "F", "C", 255, 0, 5);
  l.things.push_back(MakeThing(300, 30, 0, 5));
  return l;
}

// The whole level state as text, for comparing two runs.
std::string Describe(const std::string& result) {
  // CurrentLevel is read here, after the argument was evaluated, so in Describe(c.run()) the text
  // shows the level as the operation left it. Sectors enter only by their count, things by
  // position and type, and linedefs by their vertexes and sidedefs.
  FixtureLevel l = CurrentLevel();
  std::string s = result + "|";
  for (const Thing& t : l.things) s += std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.type) + ";";
  for (const LineDef& d : l.lineDefs)
    s += std::to_string(d.startVertex) + ">" + std::to_string(d.endVertex) + ":" + std::to_string(d.firstSideDef) +
         "/" + std::to_string(d.secondSideDef) + ";";
  for (const SideDef& d : l.sideDefs) s += std::to_string(d.sector) + ";";
  for (const Vertex& v : l.vertexes) s += std::to_string(v.x) + "," + std::to_string(v.y) + ";";
  s += std::to_string(l.sectors.size());
  return s;
}

// The numbers keep the chain's order from the head, so two runs that select the same objects in
// another order compare as different. The chain is left as it is: the caller still has to clear
// it.
std::string Numbers(SelectionChain list) {
  std::string s;
  for (int n : SelectionNumbers(list)) s += std::to_string(n) + " ";
  return s;
}

}  // namespace

// Each case runs twice on a freshly installed level, first with the arrays in memory and then with
// them evicted, and the two texts must be equal. Cases that return an empty string are compared by
// the level state alone.
TEST(SwappedArrays, EveryOperationBringsBackTheArraysItUses) {
  struct Case {
    const char* name;
    std::function<std::string()> run;
  } cases[] = {
      {"find thing", [] { return std::to_string(FindObjectInBox(ObjectKind::Thing, 290, 20, 310, 40)); }},
      {"find vertex", [] { return std::to_string(FindObjectInBox(ObjectKind::Vertex, 250, 250, 260, 260)); }},
      {"find linedef", [] { return std::to_string(FindObjectInBox(ObjectKind::LineDef, 250, 100, 260, 110)); }},
      {"find sector", [] { return std::to_string(FindObjectInBox(ObjectKind::Sector, 300, 100, 310, 110)); }},
      {"box sectors",
       [] {
         SelectionChain l = SelectionFromBox(ObjectKind::Sector, -1, -1, 257, 257);
         std::string s = Numbers(l);
         ClearSelection(&l);
         return s;
       }},
      {"box linedefs",
       [] {
         SelectionChain l = SelectionFromBox(ObjectKind::LineDef, -1, -1, 257, 257);
         std::string s = Numbers(l);
         ClearSelection(&l);
         return s;
       }},
      {"touches", [] { return std::to_string(LineDefTouchesBox(5, 300, 250, 310, 260)); }},
      {"facing", [] { return std::to_string(SectorFacingSide(6, 1)) + std::to_string(SectorFacingSide(2, 0)); }},
      {"position",
       [] {
         int16_t x = 0, y = 0;
         ObjectPosition(ObjectKind::Sector, 1, &x, &y);
         // This call overwrites x and y, so the returned text holds the sidedef's position. The
         // sector call before it is the one that starts with the arrays on disk.
         ObjectPosition(ObjectKind::SideDef, 5, &x, &y);
         return std::to_string(x) + "," + std::to_string(y);
       }},
      {"mark",
       [] {
         MarkObject(ObjectKind::LineDef, 4, 3);
         MarkObject(ObjectKind::Sector, 1, 3);
         MarkObject(ObjectKind::Thing, 0, 3);
         MarkObject(ObjectKind::Vertex, 0, 3);
         return std::string();
       }},
      {"add",
       [] {
         for (ObjectKind k : {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                              ObjectKind::Sector})
           AddObject(k, 0, 13, 13);
         return std::string();
       }},
      {"remove vertex", [] { RemoveObject(ObjectKind::Vertex, 5); return std::string(); }},
      {"remove sector", [] { RemoveObject(ObjectKind::Sector, 0); return std::string(); }},
      {"duplicate sector",
       [] {
         SelectionChain l = SelectionOf({1});
         DuplicateObjects(ObjectKind::Sector, l);
         // DuplicateObjects gets the chain by value, and the numbers are read afterwards: if it
         // renumbers the entries in place, the new numbers become part of the compared text.
         std::string s = Numbers(l);
         ClearSelection(&l);
         return s;
       }},
      {"move sector",
       [] {
         SelectionChain l = SelectionOf({1});
         MoveObjectsTo(ObjectKind::Sector, nullptr, 0, 0, 0);
         // Only the result of this call goes into the text; the call with no selection and zeros
         // comes before it, as in EditTheLevel of the tight heap test.
         std::string s = std::to_string(MoveObjectsTo(ObjectKind::Sector, l, 64, 8, 0));
         ClearSelection(&l);
         return s;
       }},
      {"turn linedefs",
       [] {
         SelectionChain l = SelectionOf({4, 5});
         TurnAndScaleObjects(ObjectKind::LineDef, l, 0.0, 1.0);
         ClearSelection(&l);
         return std::string();
       }},
  };
  // The temporary files go to a directory of this test's own.
  setenv("TMP", MakeTestDir("swapped_arrays").c_str(), 1);
  for (const Case& c : cases) {
    InstallLevel(Rooms());
    std::string inMemory = Describe(c.run());
    // The first run may have changed the level, so the second needs a new copy to start from the
    // same state.
    InstallLevel(Rooms());
    // The previous pass ended by requiring all five kinds, so an empty request comes before the
    // eviction.
    RequireObjects({});
    EvictAllArrays();
    // A null linedef pointer shows that the eviction took place. Without this check the second run
    // could work in memory as well, and the comparison would prove nothing.
    ASSERT_EQ(LevelLineDefs, nullptr);
    // The result is kept in a variable because the arrays must be back in memory before Describe
    // copies them. The operation itself has to run before RequireObjects, or it would find
    // everything already loaded.
    std::string swapped = c.run();
    RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                    ObjectKind::Sector});
    EXPECT_EQ(Describe(swapped), inMemory) << c.name;
  }
  FreeLevel();
  unsetenv("TMP");
}
