// Ctrl+C, Ctrl+X and Ctrl+V in the editor: the clipboard file, the pasted
// objects at the pointer as the selection, one undo step taken back byte for
// byte, the notices of an empty or damaged clipboard and of a refused paste,
// and the prefab chooser's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands_support.h"
#include "editor/clipboard_commands.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "level/level.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/memory_level.h"
#include "support/program.h"

namespace {

using namespace commandtest;

class Clipboard : public EditorCommands {
 protected:
  std::string state;
  void SetUp() override {
    EditorCommands::SetUp();
    state = MakeTestDir("clipboard");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    setenv("XDG_DATA_HOME", (state + "/data").c_str(), 1);
    Use(TwoSquares());
    StartUndoHistory();
  }
  void TearDown() override {
    EndUndoHistory();
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_DATA_HOME");
    EditorCommands::TearDown();
  }
  // A key handed to the dispatcher and the step ended, as the event loop does.
  void Step(uint16_t key) {
    Press(key);
    EndUndoStep();
  }
  // The pointer over the map point (the view is at scale 1).
  void PointAt(int x, int y) {
    CentreViewOn((int16_t)x, (int16_t)y);
  }
};

// A sector copied and pasted at the pointer: the copy is the selection, in Sectors mode, and one
// undo takes all of it back; a redo brings it again.
TEST_F(Clipboard, CopiedSectorPastedAtThePointerIsOneUndoStep) {
  ActiveMode = ObjectKind::Sector;
  Select({1});
  Step(KeyCopy);
  EXPECT_FALSE(ReadBytes(state + "/quarv/clipboard.wad").empty());
  EXPECT_FALSE(LevelModified);
  std::vector<uint8_t> before = EncodeLevelRecords(CurrentLevel());
  ActiveMode = ObjectKind::Thing;
  PointAt(2000, 500);
  Step(KeyPaste);
  FixtureLevel pasted = CurrentLevel();
  ASSERT_EQ(pasted.sectors.size(), 3u);
  EXPECT_EQ(ActiveMode, ObjectKind::Sector);
  EXPECT_EQ(SelectionNumbers(EditorSelection), std::vector<int>{2});
  EXPECT_EQ(CurrentObject, 2);
  // The box 256..512 by 0..256 is centred on the pointer.
  EXPECT_EQ(pasted.vertexes.back().x, 512 - 384 + 2000);
  EXPECT_EQ(std::string(UndoStepName()), "Paste 1 Sector, 4 LineDefs, 4 Vertices");
  EXPECT_EQ(Beeps(), 0);
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), before);
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(pasted));
}

// Ctrl+X takes the sector out; Ctrl+V with the pointer where its centre was puts it back against
// the room it came from, sharing the wall again.
TEST_F(Clipboard, CutAndPasteInPlaceJoinsTheRoomsAgain) {
  ActiveMode = ObjectKind::Sector;
  Select({1});
  Step(KeyCut);
  FixtureLevel cut = CurrentLevel();
  EXPECT_EQ(cut.sectors.size(), 1u);
  EXPECT_EQ(cut.vertexes.size(), 4u);
  EXPECT_EQ(EditorSelection, nullptr);
  PointAt(384, 128);
  Step(KeyPaste);
  FixtureLevel l = CurrentLevel();
  EXPECT_EQ(l.sectors.size(), 2u);
  EXPECT_EQ(l.vertexes.size(), 6u);
  ASSERT_EQ(l.lineDefs.size(), 7u);
  int twoSided = 0;
  for (const LineDef& ld : l.lineDefs)
    if (ld.secondSideDef >= 0) {
      twoSided++;
      EXPECT_NE(l.sideDefs[ld.firstSideDef].sector, l.sideDefs[ld.secondSideDef].sector);
    }
  EXPECT_EQ(twoSided, 1);
  // Two steps: the cut and the paste.
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(cut));
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(TwoSquares()));
}

// What each command changes, as the info bar's "*" (the level) and "#" (its geometry) show it: a
// copy nothing, a cut or paste of things the level alone, of a sector its geometry too.
TEST_F(Clipboard, CommandsChangeTheGeometryOnlyWithGeometry) {
  struct Case {
    const char* what;
    ObjectKind copyMode;
    int copied;
    uint16_t key;
    bool level, geometry;
  } cases[] = {{"copy of a sector", ObjectKind::Sector, 1, KeyCopy, false, false},
               {"cut of a thing", ObjectKind::Thing, 0, KeyCut, true, false},
               {"paste of a thing", ObjectKind::Thing, 0, KeyPaste, true, false},
               {"cut of a sector", ObjectKind::Sector, 1, KeyCut, true, true},
               {"paste of a sector", ObjectKind::Sector, 1, KeyPaste, true, true}};
  for (const Case& c : cases) {
    Use(TwoSquares());
    StartUndoHistory();
    ActiveMode = c.copyMode;
    Select({c.copied});
    if (c.key == KeyPaste) {
      Step(KeyCopy);
      ClearSelection(&EditorSelection);
      PointAt(2000, 500);
    }
    Step(c.key);
    EXPECT_EQ(LevelModified, c.level) << c.what;
    EXPECT_EQ(GeometryModified, c.geometry) << c.what;
    EXPECT_EQ(Beeps(), 0) << c.what;
  }
}

// Nothing to copy, and nothing or a damaged file to paste: a beep (and a notice, which a key
// closes), and the level stays as it was.
TEST_F(Clipboard, EmptyOrDamagedClipboardChangesNothing) {
  Use(TwoSquares(), "key Esc\nkey Esc\n");
  StartUndoHistory();
  ActiveMode = ObjectKind::Sector;
  CurrentObject = -1;
  Step(KeyCopy);
  EXPECT_EQ(Beeps(), 1);
  Step(KeyPaste);  // no clipboard file yet
  EXPECT_EQ(Beeps(), 2);
  WriteBytes(state + "/quarv/clipboard.wad", std::vector<uint8_t>(20, 7));
  Step(KeyPaste);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(TwoSquares()));
}

// The Edit menu's entries stand for the keys: T cuts, Y copies, S pastes, in every mode.
TEST_F(Clipboard, EditMenuEntriesGiveTheKeys) {
  struct Case {
    ObjectKind mode;
    const char* hotKey;
    uint16_t key;
  } cases[] = {{ObjectKind::Vertex, "t", KeyCut},  {ObjectKind::Vertex, "y", KeyCopy},
               {ObjectKind::Thing, "s", KeyPaste}, {ObjectKind::Sector, "t", KeyCut},
               {ObjectKind::LineDef, "y", KeyCopy}};
  for (const Case& c : cases) {
    Use(TwoSquares(), std::string("key ") + c.hotKey + "\n");
    ActiveMode = c.mode;
    EXPECT_EQ(OpenMenuOfAltKey(0x1200), c.key) << c.hotKey << " " << (int)c.mode;
  }
}

// The two lines of a notice box as it is centred on the screen.
bool NoticeShows(const std::string& line1, const std::string& line2) {
  int w = std::max({int(line1.size()), int(line2.size()), 30});
  int x = (639 - 8 * w - 22) / 2, y = (479 - 53) / 2;
  return dialogtest::TextShownAt(x + 10, y + 8, line1.c_str(), 15) &&
         dialogtest::TextShownAt(x + 10, y + 18, line2.c_str(), 15);
}

// A paste that would reach past the map's edge is refused with a beep and a notice that says
// why; the level stays as it was and there is nothing to undo.
TEST_F(Clipboard, APasteBeyondTheMapsEdgeIsRefusedWithANotice) {
  Use(TwoSquares(), "key Esc\n");
  StartUndoHistory();
  ActiveMode = ObjectKind::Sector;
  Select({1});
  Step(KeyCopy);
  PointAt(32700, 0);
  Step(KeyPaste);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(NoticeShows("Error: cannot paste the objects", "The objects would lie beyond the edge of the map"));
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(LevelModified);
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(TwoSquares()));
  EXPECT_EQ(SelectionNumbers(EditorSelection), std::vector<int>{1});
}

// Prefabs saved under their names are listed in the chooser, which draws the lines of the one
// chosen: white one-sided walls, nothing where a prefab of things alone is shown but its dots.
// Esc inserts nothing; Enter pastes the prefab at the pointer as one step.
TEST_F(Clipboard, ThePrefabChooserDrawsTheChosenPrefab) {
  Use(TwoSquares(), "type ROOM\nkey Enter\n");
  ActiveMode = ObjectKind::Sector;
  Select({1});
  SavePrefabCommand();
  Use(TwoSquares(), "type dots\nkey Enter\n");
  ActiveMode = ObjectKind::Thing;
  Select({0});
  SavePrefabCommand();
  std::vector<std::string> files = FilesIn(state + "/data/quarv/prefabs");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"DOTS.WAD", "ROOM.WAD"}));
  EXPECT_EQ(Beeps(), 0);

  // The white and green pixels of the screen the chooser leaves behind, with DOTS or ROOM chosen.
  struct Shown {
    int white, green;
  };
  auto shownAfter = [&](const std::string& keys) {
    Use(TwoSquares(), keys);
    StartUndoHistory();
    InsertPrefabCommand();
    EXPECT_FALSE(TakePrefabInserted()) << keys;
    EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(TwoSquares())) << keys;
    return Shown{dialogtest::CountColour(0, 0, 639, 479, 15), dialogtest::CountColour(0, 0, 639, 479, 10)};
  };
  Shown dots = shownAfter("key Esc\n"), room = shownAfter("key Down\nkey Esc\n");
  // The room's three walls of its own, fitted into the drawing, are over 100 pixels long each
  // (the fourth, which it shares with the other room, is grey).
  EXPECT_GT(room.white - dots.white, 300);
  EXPECT_GT(dots.green - room.green, 0);

  Use(TwoSquares(), "key Down\nkey Enter\n");
  StartUndoHistory();
  PointAt(2000, 500);
  InsertPrefabCommand();
  EndUndoStep();
  EXPECT_TRUE(TakePrefabInserted());
  FixtureLevel l = CurrentLevel();
  EXPECT_EQ(l.sectors.size(), 3u);
  EXPECT_EQ(ActiveMode, ObjectKind::Sector);
  EXPECT_EQ(SelectionNumbers(EditorSelection), std::vector<int>{2});
  EXPECT_EQ(std::string(UndoStepName()), "Insert prefab ROOM: 1 Sector, 4 LineDefs, 4 Vertices");
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), EncodeLevelRecords(TwoSquares()));
}

}  // namespace
