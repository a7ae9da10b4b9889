// In-process tests of the editor's commands: a small fixture level put
// straight into the level globals, the headless display, and the editor's
// state at its start values.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_wad.h"
#include "objects/selection.h"

namespace commandtest {

// Two rooms side by side sharing a two-sided wall:
//   vertexes 0 (0,0) 1 (256,0) 2 (256,256) 3 (0,256) 4 (512,0) 5 (512,256);
//   sector 0 on the left (linedefs 0, 1, 2, 3), sector 1 on the right (1, 4, 5, 6);
//   linedef 1 (1 -> 2) is the shared wall, first side in sector 0, second in sector 1;
//   things 0 (a player 1 start at (128, 128)) and 1 (at (384, 128)).
FixtureLevel TwoRooms();
// Replaces the level globals with copies of the fixture's; the flags are cleared.
void InstallLevel(const FixtureLevel& level);
// The numbers of a list from the head.
std::vector<int> Numbers(SelectionChain list);
// The numbers of a list in ascending order.
std::vector<int> SortedNumbers(SelectionChain list);

// Opens the headless display with the script (for the dialogs the commands open), installs the
// level and resets the editor's state; the view is at scale 1 centred on (0, 0).
class EditorCommands : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Installs another level and starts the editor state again.
  void Use(const FixtureLevel& level, const std::string& script = "", bool mouse = false);
  // Hands a key to the dispatcher as the event loop would.
  void Press(uint16_t key, uint16_t shift = 0);
  // A key typing the character (no Shift flag unless given).
  void Type(char c, uint16_t shift = 0);
  // Selects the numbers, the first given marked first.
  void Select(std::initializer_list<int> numbers);
  // Error tones since the display was opened.
  int Beeps();
};

}  // namespace commandtest
