// Find/Change and Repeat last find: in process on small fixture levels, and
// end to end on Freedoom's E1M1, saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commands_support.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/find_change.h"
#include "editor/mapview.h"
#include "editor/undo.h"
#include "screen/graphics.h"
#include "editor_support.h"
#include "level/level.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "support/dialogs_support.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

using namespace commandtest;
using dialogtest::TextShownAt;

char WallA[] = "-", WallB[] = "BRICK1", WallC[] = "GRSTNPB", WallD[] = "WOODWL";
char* Walls[] = {WallA, WallB, WallC, WallD};
char FlatA[] = "FLAT1", FlatB[] = "FLOOR10", FlatC[] = "FLOOR12";
char* Flats[] = {FlatA, FlatB, FlatC};

// TwoSquares with more things (types 1, 3004, 5, 3004, 3004 at x 128, 40, 60, 80, 400) and a
// third sector: sector 1 gets floor FLAT1, linedefs 1 and 5 tag 7.
FixtureLevel SearchLevel() {
  FixtureLevel level = TwoSquares();
  level.things.push_back(MakeThing(40, 40, 0, 3004));
  level.things.push_back(MakeThing(60, 200, 90, 5));
  level.things.push_back(MakeThing(80, 60, 0, 3004));
  level.things.push_back(MakeThing(400, 128, 180, 3004));
  level.lineDefs[1].sectorTag = 7;
  level.lineDefs[5].sectorTag = 7;
  memcpy(level.sectors[1].floorTexture, "FLAT1\0\0\0", 8);
  return level;
}

class FindChange : public EditorCommands {
 protected:
  void SetUp() override {
    EditorCommands::SetUp();
    UseNameLists(Walls, 4, Flats, 3);
    LastSearch.kind = ObjectKind::None;
  }
  void TearDown() override {
    RestoreNameLists();
    LastSearch.kind = ObjectKind::None;
    EditorCommands::TearDown();
  }
  // Runs F4 in the mode with the script.
  void Find(ObjectKind mode, const std::string& script) {
    Use(SearchLevel(), script);
    ActiveMode = mode;
    Press(KeyF4);
    EXPECT_EQ(ScriptActionsLeft(), 0);
  }
};

// The matches of each field become the selection (replacing it) and the view jumps to the first;
// Esc at the change question changes nothing.
TEST_F(FindChange, EveryMatchIsSelected) {
  struct Case {
    ObjectKind mode;
    std::string script;
    std::vector<int> found;
  } cases[] = {
      {ObjectKind::Thing, "key 1\ntype 3004\nkey Enter\nkey Esc\n", {1, 3, 4}},
      {ObjectKind::Thing, "key 2\ntype 90\nkey Enter\nkey Esc\n", {0, 2}},
      {ObjectKind::Thing, "key 3\ntype 7\nkey Enter\nkey Esc\n", {0, 1, 2, 3, 4}},
      {ObjectKind::LineDef, "key 2\ntype 7\nkey Enter\nkey Esc\n", {1, 5}},
      {ObjectKind::LineDef, "key 4\ntype grstnpb\nkey Enter\nkey Esc\n", {0, 1, 3, 4, 5, 6}},
      {ObjectKind::Vertex, "key 1\ntype 256\nkey Enter\nkey Esc\n", {2, 3}},
      {ObjectKind::Vertex, "key 2\ntype 0\nkey Enter\nkey Esc\n", {0, 3, 5}},
      {ObjectKind::Sector, "key 5\ntype flat1\nkey Enter\nkey Esc\n", {1}},
      {ObjectKind::Sector, "key 6\ntype floor12\nkey Enter\nkey Esc\n", {0, 1}},
      {ObjectKind::Sector, "key 7\ntype 160\nkey Enter\nkey Esc\n", {0, 1}},
  };
  for (const Case& c : cases) {
    Use(SearchLevel(), c.script);
    ActiveMode = c.mode;
    Select({0});
    Press(KeyF4);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.script;
    EXPECT_EQ(SortedSelectionNumbers(EditorSelection), c.found) << c.script;
    ASSERT_NE(EditorSelection, nullptr);
    EXPECT_EQ(EditorSelection->number, c.found[0]) << c.script;
    EXPECT_EQ(CurrentObject, c.found[0]) << c.script;
    EXPECT_TRUE(RedrawMap);
    EXPECT_FALSE(LevelModified) << c.script;
    EXPECT_EQ(Beeps(), 0) << c.script;
  }
}

// The count is in the info bar while the change question is asked, and goes at the next command.
TEST_F(FindChange, TheInfoBarCountsTheMatches) {
  Find(ObjectKind::Thing, "key 1\ntype 3004\nkey Enter\nkey Esc\n");
  ASSERT_EQ(SortedSelectionNumbers(EditorSelection), std::vector<int>({1, 3, 4}));
  // The view is on the first match, thing 1 at (40, 40), as J puts it.
  EXPECT_EQ(ViewOriginX, 40);
  EXPECT_EQ(ViewOriginY, 40);
  EXPECT_TRUE(TextShownAt(319 - 50, 479 - 8, "Found 3 Things", 0));
  RedrawMap = false;
  Press('C');
  EXPECT_TRUE(RedrawMap);
  EXPECT_FALSE(InfoBarHasNote());
  EXPECT_EQ(EditorSelection, nullptr);
}

// A value changes every match at once and sets the change flags as property editing does.
TEST_F(FindChange, TheChangeGoesIntoEveryMatch) {
  Find(ObjectKind::Thing, "key 1\ntype 3004\nkey Enter\ntype 9\nkey Enter\n");
  FixtureLevel now = CurrentLevel();
  std::vector<int> types;
  for (const Thing& t : now.things) types.push_back(t.type);
  EXPECT_EQ(types, std::vector<int>({1, 9, 5, 9, 9}));
  EXPECT_TRUE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  EXPECT_EQ(SortedSelectionNumbers(EditorSelection), std::vector<int>({1, 3, 4}));

  // Only the matching texture fields of the found linedefs' sidedefs change.
  Find(ObjectKind::LineDef, "key 4\ntype grstnpb\nkey Enter\ntype woodwl\nkey Enter\n");
  now = CurrentLevel();
  FixtureLevel before = SearchLevel();
  for (size_t d = 0; d < now.sideDefs.size(); d++) {
    bool was = Name8(before.sideDefs[d].normalTexture) == "GRSTNPB";
    EXPECT_EQ(Name8(now.sideDefs[d].normalTexture), was ? "WOODWL" : Name8(before.sideDefs[d].normalTexture)) << d;
    EXPECT_EQ(Name8(now.sideDefs[d].upperTexture), Name8(before.sideDefs[d].upperTexture)) << d;
  }
  EXPECT_TRUE(LevelModified);
  EXPECT_FALSE(GeometryModified);

  // Moving vertexes is a change of geometry.
  Find(ObjectKind::Vertex, "key 1\ntype 512\nkey Enter\ntype 520\nkey Enter\n");
  now = CurrentLevel();
  EXPECT_EQ(now.vertexes[4].x, 520);
  EXPECT_EQ(now.vertexes[5].x, 520);
  EXPECT_EQ(now.vertexes[2].x, 256);
  EXPECT_TRUE(GeometryModified);

  Find(ObjectKind::Sector, "key 5\ntype flat1\nkey Enter\ntype floor12\nkey Enter\n");
  now = CurrentLevel();
  EXPECT_EQ(Name8(now.sectors[1].floorTexture), "FLOOR12");
  EXPECT_EQ(Name8(now.sectors[0].floorTexture), "FLOOR10");
  EXPECT_TRUE(LevelModified);

  // The same value again changes nothing.
  Find(ObjectKind::Sector, "key 3\ntype 0\nkey Enter\nkey Enter\n");
  EXPECT_FALSE(LevelModified);
}

// A change of every match is one step of the undo history, named after what it changed.
TEST_F(FindChange, TheChangeIsOneUndoStep) {
  Use(SearchLevel(), "key 1\ntype 3004\nkey Enter\ntype 9\nkey Enter\n");
  StartUndoHistory();
  Press(KeyF4);
  EndUndoStep();
  EXPECT_STREQ(UndoStepName(), "Change the type of 3 Things");
  ASSERT_TRUE(UndoStep());
  std::vector<int> types;
  for (const Thing& t : CurrentLevel().things) types.push_back(t.type);
  EXPECT_EQ(types, std::vector<int>({1, 3004, 5, 3004, 3004}));
  EXPECT_FALSE(CanUndo());
  EndUndoHistory();
}

// Nothing found: the error tone and a notice; the selection stays as it was.
TEST_F(FindChange, NothingFound) {
  struct Case {
    ObjectKind mode;
    std::string script, line;
  } cases[] = {
      {ObjectKind::Thing, "key 1\ntype 42\nkey Enter\nkey Space\n", "No Thing has the type 42"},
      {ObjectKind::LineDef, "key 4\ntype brick1\nkey Enter\nkey Space\n", "No LineDef has the wall texture BRICK1"},
      {ObjectKind::Sector, "key 2\ntype 3\nkey Enter\nkey Space\n", "No Sector has the tag 3"},
  };
  for (const Case& c : cases) {
    Use(SearchLevel(), c.script);
    ActiveMode = c.mode;
    Select({1});
    Press(KeyF4);
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.line;
    EXPECT_EQ(Beeps(), 1) << c.line;
    int w = std::max(30, (int)c.line.size());
    EXPECT_TRUE(TextShownAt((639 - 8 * w - 22) / 2 + 10, (479 + 10 - 53) / 2 + 8, c.line.c_str(), 15)) << c.line;
    EXPECT_EQ(SelectionNumbers(EditorSelection), std::vector<int>({1})) << c.line;
    EXPECT_FALSE(LevelModified);
  }
}

// Esc in the menu or at the value changes nothing at all.
TEST_F(FindChange, CancelledQuestions) {
  for (const char* script : {"key Esc\n", "key 1\nkey Esc\n"}) {
    Use(SearchLevel(), script);
    Select({2});
    Press(KeyF4);
    EXPECT_EQ(ScriptActionsLeft(), 0) << script;
    EXPECT_EQ(SelectionNumbers(EditorSelection), std::vector<int>({2})) << script;
    EXPECT_EQ(Beeps(), 0) << script;
  }
}

// Repeat last find selects the next match after the current object, round from the last to the
// first, and counts its place; in another mode it goes back to the search's.
TEST_F(FindChange, RepeatWalksThroughTheMatches) {
  Find(ObjectKind::Thing, "key 1\ntype 3004\nkey Enter\nkey Esc\n");
  std::vector<int> walk;
  for (int i = 0; i < 4; i++) {
    Press(KeyRepeatFind);
    ASSERT_NE(EditorSelection, nullptr);
    EXPECT_EQ(EditorSelection->next, nullptr);
    EXPECT_EQ(EditorSelection->number, CurrentObject);
    walk.push_back(CurrentObject);
  }
  EXPECT_EQ(walk, std::vector<int>({3, 4, 1, 3}));
  ActiveMode = ObjectKind::Sector;
  CurrentObject = 1;
  Press(KeyRepeatFind);
  EXPECT_EQ(ActiveMode, ObjectKind::Thing);
  EXPECT_EQ(CurrentObject, 1);
  EXPECT_EQ(Beeps(), 0);
}

// With no search made yet, Repeat last find refuses.
TEST_F(FindChange, RepeatWithoutASearch) {
  Use(SearchLevel(), "key Space\n");
  Press(KeyRepeatFind);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(Beeps(), 1);
  const char* line = "There is no search to repeat";
  EXPECT_TRUE(TextShownAt((639 - 8 * 30 - 22) / 2 + 10, (479 - 53) / 2 + 8, line, 15));
}

// End to end on Freedoom's E1M1, saved and read back: the things of one type found and deleted
// with Del, those of another changed to a third type, the linedefs of a tag given another tag,
// and the sectors of a floor texture walked through with Repeat last find until the third,
// whose light level is then edited.
TEST(FindChangeRun, FreedoomE1M1) {
  if (!HaveFreedoom()) {
    GTEST_SKIP();
  }
  editortest::SavedLevel iwad = editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD, "E1M1");
  ASSERT_TRUE(iwad.found);
  using editortest::SavedLevel;
  std::map<int, int> typeCount;
  for (int n = 0; n < iwad.ThingCount(); n++) typeCount[SavedLevel::Field(iwad.things, 10, n, 6)]++;
  // Two types that are neither player starts nor each other, with at least two things each.
  std::vector<int> types;
  for (auto [type, count] : typeCount)
    if (type > 4 && type != 11 && count >= 2) types.push_back(type);
  ASSERT_GE(types.size(), 2u);
  int deleted = types[0], changed = types[1], into = 0;
  for (int candidate : {2014, 2015, 2018, 2019, 2011, 2012, 2013})
    if (into == 0 && typeCount.count(candidate) == 0) into = candidate;
  ASSERT_GT(into, 0);
  int tag = 0;
  for (int n = 0; n < iwad.LineDefCount() && tag == 0; n++) tag = SavedLevel::Field(iwad.lineDefs, 14, n, 8);
  ASSERT_GT(tag, 0);
  // The floor texture of the most sectors (at least three).
  std::map<std::string, std::vector<int>> byFloor;
  for (int n = 0; n < iwad.SectorCount(); n++) {
    char name[9] = {};
    memcpy(name, &iwad.sectors[26 * n + 4], 8);
    byFloor[name].push_back(n);
  }
  std::string floor;
  for (auto& [name, sectors] : byFloor)
    if (floor.empty() || sectors.size() > byFloor[floor].size()) floor = name;
  ASSERT_GE(byFloor[floor].size(), 3u);
  int third = byFloor[floor][2];

  std::string script =
      "key F4\nkey 1\ntype " + std::to_string(deleted) + "\nkey Enter\nkey Esc\nkey Del\n" +
      "key F4\nkey 1\ntype " + std::to_string(changed) + "\nkey Enter\ntype " + std::to_string(into) + "\nkey Enter\n" +
      "key l\nkey Alt+S\nkey f\nkey 2\ntype " + std::to_string(tag) + "\nkey Enter\ntype 200\nkey Enter\n" +
      "key s\nkey F4\nkey 5\ntype " + floor + "\nkey Enter\nkey Esc\n" +
      "key Alt+S\nkey r\nkey Shift+F4\nkey Enter\nkey 5\ntype 77\nkey Enter\n" +
      "key F2\nkey Enter\nkey q\n";
  editortest::EditorRun r = editortest::RunEditorScript("find-e1m1", script, "E 1 1\nQ\n", {}, {"-e"});
  EXPECT_EQ(r.run.status, 0) << r.run.out << r.run.err;
  EXPECT_EQ(r.Beeps(), 0);
  SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  std::vector<int> expectedTypes;
  for (int n = 0; n < iwad.ThingCount(); n++) {
    int type = SavedLevel::Field(iwad.things, 10, n, 6);
    if (type != deleted) expectedTypes.push_back(type == changed ? into : type);
  }
  std::vector<int> savedTypes;
  for (int n = 0; n < saved.ThingCount(); n++) savedTypes.push_back(SavedLevel::Field(saved.things, 10, n, 6));
  EXPECT_EQ(savedTypes, expectedTypes);
  ASSERT_EQ(saved.LineDefCount(), iwad.LineDefCount());
  for (int n = 0; n < iwad.LineDefCount(); n++) {
    int was = SavedLevel::Field(iwad.lineDefs, 14, n, 8);
    EXPECT_EQ(SavedLevel::Field(saved.lineDefs, 14, n, 8), was == tag ? 200 : was) << n;
  }
  ASSERT_EQ(saved.SectorCount(), iwad.SectorCount());
  for (int n = 0; n < iwad.SectorCount(); n++) {
    int was = SavedLevel::Field(iwad.sectors, 26, n, 20);
    EXPECT_EQ(SavedLevel::Field(saved.sectors, 26, n, 20), n == third ? 77 : was) << n;
  }
}

}  // namespace
