// Undo and redo as the editor's commands: the keys, the Edit menu's entries,
// the info bar's text and what an undo does to the selection and the view.
#include <gtest/gtest.h>

#include <vector>

#include "commands_support.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/mapview.h"
#include "editor/undo.h"
#include "level/level.h"
#include "platform/keyboard.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"

namespace {

using namespace commandtest;
using dialogtest::TextShownAt;

constexpr uint16_t CtrlZ = 0x2C1A, CtrlY = 0x1519;

// The editor's commands with a history started as the editor starts it.
class UndoCommands : public EditorCommands {
 protected:
  void SetUp() override {
    EditorCommands::SetUp();
    StartUndoHistory();
  }
  void TearDown() override {
    EndUndoHistory();
    EditorCommands::TearDown();
  }
  void UseWithHistory(const std::string& script) {
    Use(TwoRooms(), script);
    StartUndoHistory();
  }
  // A key handed to the dispatcher and the step ended, as the event loop does.
  void Step(uint16_t key, uint16_t shift = 0) {
    Press(key, shift);
    if (!DragMode) EndUndoStep();
  }
  // Whether the info bar starts with the text.
  bool InfoBarShows(const char* text) {
    PaintMapView(ActiveMode, GridStep, GridVisible);
    return TextShownAt(5, ScreenBottom - 8, text, 0);
  }
};

TEST_F(UndoCommands, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoes) {
  struct Case {
    uint16_t key, shift;
    int things;  // after the key
    const char* info;
  } cases[] = {
      {CtrlZ, 0, 2, "Undone: Insert Thing #2"},
      {CtrlY, 0, 3, "Redone: Insert Thing #2"},
      {CtrlZ, 0, 2, "Undone: Insert Thing #2"},
      {CtrlZ, ShiftLeft, 3, "Redone: Insert Thing #2"},
      {CtrlZ, ShiftRight, 3, nullptr},  // nothing more to redo: a beep
      {CtrlZ, 0, 2, "Undone: Insert Thing #2"},
      {CtrlZ, 0, 2, nullptr},  // nothing more to undo
  };
  ASSERT_EQ(ThingCount, 2);
  Step(KeyIns);
  ASSERT_EQ(ThingCount, 3);
  for (const Case& c : cases) {
    ForgetUndoInfoText();
    int beeps = Beeps();
    Step(c.key, c.shift);
    EXPECT_EQ(ThingCount, c.things) << c.key << " " << c.shift;
    if (c.info) {
      EXPECT_STREQ(UndoInfoText(), c.info);
      EXPECT_TRUE(InfoBarShows(c.info));
      EXPECT_EQ(Beeps(), beeps);
    } else {
      EXPECT_STREQ(UndoInfoText(), "");
      EXPECT_EQ(Beeps(), beeps + 1);
    }
  }
}

TEST_F(UndoCommands, AnUndoClearsTheSelectionAndLeavesTheView) {
  Step(KeyIns);
  Select({0, 2});
  CurrentObject = 2;
  ViewOriginX = 123;
  ViewScale = 0.5f;
  Step(CtrlZ);
  EXPECT_EQ(EditorSelection, nullptr);
  EXPECT_EQ(CurrentObject, -1);
  EXPECT_EQ(ViewOriginX, 123);
  EXPECT_FLOAT_EQ(ViewScale, 0.5f);
  EXPECT_EQ(ActiveMode, ObjectKind::Thing);
  EXPECT_TRUE(RedrawMap);
}

TEST_F(UndoCommands, UndoingEveryStepLeavesWithEscWithoutTheQuestion) {
  Step(KeyIns);
  Step(KeyIns);
  EXPECT_TRUE(LevelModified);
  Step(CtrlZ);
  Step(CtrlZ);
  EXPECT_FALSE(LevelModified);
  Press(KeyEsc);  // an empty script: a question would end the run
  EXPECT_TRUE(LeavingEditor);
}

TEST_F(UndoCommands, CtrlZDuringADragTakesTheDragBack) {
  // At scale 1/2 vertex 2 at (256, 256) is under the pointer at 128 pixels right of and above
  // the centre; 20 pixels more to the right are 40 map units.
  ActiveMode = ObjectKind::Vertex;
  ViewScale = 0.5f;
  CurrentObject = 2;
  CursorX = (int16_t)(ScreenMidX + 128);
  CursorY = (int16_t)(ScreenMidY - 128);
  Step('D');
  ASSERT_TRUE(DragMode);
  CursorX = (int16_t)(CursorX + 20);
  DragStep();
  ASSERT_EQ(CurrentLevel().vertexes[2].x, 296);
  Step(CtrlZ);
  EXPECT_FALSE(DragMode);
  EXPECT_EQ(CurrentLevel().vertexes[2].x, 256);
  EXPECT_STREQ(UndoInfoText(), "Undone: Move Vertex #2");
  Step(CtrlY);
  EXPECT_EQ(CurrentLevel().vertexes[2].x, 296);
}

TEST_F(UndoCommands, TheEditMenuOffersUndoAndRedoWithTheirKeysGreyedWhenEmpty) {
  // Menu rows from y = 19 + 8: the fifth and sixth entries outside Vertex mode, the fourth and
  // fifth in it; greyed entries are drawn in colour 90 without their hot key.
  struct Case {
    ObjectKind mode;
    int undoRow;
  } modes[] = {{ObjectKind::Thing, 4}, {ObjectKind::Vertex, 3}};
  for (const Case& m : modes) {
    for (int steps : {0, 1, 2}) {
      UseWithHistory("key Esc\n");
      ActiveMode = ObjectKind::Thing;
      for (int i = 0; i < steps; i++) Step(KeyIns);
      if (steps == 2) Step(CtrlZ);
      ActiveMode = m.mode;
      EXPECT_EQ(OpenMenuOfAltKey(0x1200), 0);
      int y = 19 + 10 * m.undoRow + 8;
      bool canUndo = steps > 0, canRedo = steps == 2;
      EXPECT_EQ(TextShownAt(76, y, "Undo           Ctrl+Z", 90), !canUndo) << steps;
      EXPECT_EQ(TextShownAt(76, y + 10, "Redo           Ctrl+Y", 90), !canRedo) << steps;
      EXPECT_EQ(TextShownAt(76 + 8, y, "ndo           Ctrl+Z", 0), canUndo) << steps;
      EXPECT_EQ(TextShownAt(76, y, "U", 92), canUndo) << steps;
      EXPECT_EQ(TextShownAt(76, y + 10, "R", 92), canRedo) << steps;
      EndUndoHistory();
    }
  }
}

TEST_F(UndoCommands, TheEditMenuEntriesStandForTheKeysAndBeepWhenEmpty) {
  struct Case {
    const char* hotKey;
    int32_t value;
  } cases[] = {{"u", CtrlZ}, {"r", CtrlY}};
  for (const Case& c : cases) {
    UseWithHistory(std::string("key ") + c.hotKey + "\n");
    EXPECT_EQ(OpenMenuOfAltKey(0x1200), c.value) << c.hotKey;
    int beeps = Beeps();
    Step((uint16_t)c.value, ShiftAlt);
    EXPECT_EQ(Beeps(), beeps + 1) << c.hotKey;
    EndUndoHistory();
  }
  UseWithHistory("key u\nkey r\n");
  Step(KeyIns);
  Step((uint16_t)OpenMenuOfAltKey(0x1200), ShiftAlt);
  EXPECT_EQ(ThingCount, 2);
  Step((uint16_t)OpenMenuOfAltKey(0x1200), ShiftAlt);
  EXPECT_EQ(ThingCount, 3);
  EXPECT_STREQ(UndoInfoText(), "Redone: Insert Thing #2");
}

TEST_F(UndoCommands, CommandsNameTheirSteps) {
  // Each command runs on TwoRooms with its script, then Ctrl+Z names what it took back.
  struct Case {
    ObjectKind mode;
    int16_t current;
    std::vector<int> selection;
    uint16_t key;
    const char* script;
    const char* info;
  } cases[] = {
      {ObjectKind::Thing, 1, {}, KeyDel, "", "Undone: Delete Thing #1"},
      {ObjectKind::Sector, 0, {0, 1}, KeyDel, "key y\n", "Undone: Delete 2 Sectors"},
      {ObjectKind::LineDef, 3, {}, KeyF8, "key 6\n", "Undone: Flip LineDef #3"},
      {ObjectKind::LineDef, 3, {0, 2, 3}, KeyF8, "key 6\n", "Undone: Flip LineDef (3 LineDefs)"},
      {ObjectKind::Sector, 1, {}, KeyEnter, "key 1\ntype 40\nkey Enter\n", "Undone: Edit Sector #1"},
      {ObjectKind::Thing, 0, {0, 1}, KeyEnter, "key 4\ntype 64\nkey Enter\n", "Undone: Edit 2 Things"},
      {ObjectKind::Thing, -1, {}, KeyF10, "key 1\nkey Esc\n", nullptr},  // the statistics change nothing
  };
  for (const Case& c : cases) {
    UseWithHistory(c.script);
    ActiveMode = c.mode;
    CurrentObject = c.current;
    for (int n : c.selection) SelectObject(&EditorSelection, (int16_t)n);
    std::vector<uint8_t> before = EncodeLevelRecords(CurrentLevel());
    Step(c.key);
    ForgetUndoInfoText();
    int beeps = Beeps();
    Step(CtrlZ);
    if (c.info) {
      EXPECT_STREQ(UndoInfoText(), c.info);
      EXPECT_EQ(Beeps(), beeps);
    } else {
      EXPECT_EQ(Beeps(), beeps + 1);
    }
    EXPECT_EQ(EncodeLevelRecords(CurrentLevel()), before) << (c.info ? c.info : "nothing");
    EXPECT_FALSE(LevelModified);
    EndUndoHistory();
  }
}

}  // namespace
