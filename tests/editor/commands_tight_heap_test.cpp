// The editor's commands on Freedoom's E1M1 in a heap with little room: the
// selection conversions and the inserts send level arrays to temporary files
// and back, and the level and the selection come out as with room to spare.
#include <gtest/gtest.h>

#include <vector>

#include "commands_support.h"
#include "support/dialogs_support.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "support/program.h"
#include "support/tight_heap.h"

namespace {

using namespace commandtest;

struct Outcome {
  std::vector<uint8_t> level;
  std::vector<std::vector<int>> selections;
  int swappedOut = 0;
};

// Mode changes with conversions, vertexes joined by new linedefs and a sector made on them.
Outcome EditE1M1(uint64_t room) {
  Outcome o;
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  ResetEditorState(1, 1);
  SetHeapBudget(HeapUsedBytes() + room);
  // The room is measured again before every command, so that each one runs short of memory.
  auto press = [&](uint16_t key, uint16_t shift = 0) {
    // Every array in memory, none named: a failing allocation can send any of them to disk.
    RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                    ObjectKind::Sector});
    RequireObjects({ObjectKind::None});
    SetHeapBudget(HeapUsedBytes() + room);
    RunEditorCommand(key, shift, CommandCharacter(key));
    o.selections.push_back(SortedSelectionNumbers(EditorSelection));
    o.swappedOut += SwappedArrays();
    SetHeapBudget(RoomyHeapBudget);
  };
  press('S');
  for (int16_t s = 0; s < 60; s += 3) SelectObject(&EditorSelection, s);
  press(KeyShiftTab);  // sectors to linedefs
  press(KeyTab);       // linedefs to sectors
  press(KeyShiftTab);  // and back to linedefs
  press(KeyShiftTab);  // linedefs to vertexes
  press(KeyTab);       // vertexes to linedefs
  press('V');
  for (int16_t v : {10, 200, 300, 400}) SelectObject(&EditorSelection, v);
  press(KeyIns, ShiftLeft);  // a ring of four new linedefs
  press(KeyIns);             // a sector on them
  o.level = LevelBytes();
  ClearSelection(&EditorSelection);
  SetHeapBudget(RoomyHeapBudget);
  FreeLevel();
  dialogtest::StopHeadless();
  return o;
}

TEST(EditorCommandsTightHeap, ConversionsAndInsertsComeOutTheSame) {
  if (!HaveFreedoom()) GTEST_SKIP();
  Outcome roomy = EditE1M1(uint64_t(1) << 28);
  Outcome tight = EditE1M1(1000);
  EXPECT_EQ(roomy.swappedOut, 0);
  EXPECT_GT(tight.swappedOut, 0);
  EXPECT_TRUE(tight.level == roomy.level);
  ASSERT_EQ(tight.selections.size(), roomy.selections.size());
  for (size_t i = 0; i < roomy.selections.size(); i++) EXPECT_EQ(tight.selections[i], roomy.selections[i]) << i;
  EXPECT_FALSE(roomy.selections[1].empty());
  EXPECT_EQ(roomy.selections.back().size(), 1u);
}

}  // namespace
