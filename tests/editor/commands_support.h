// In-process tests of the editor's commands: a small fixture level put
// straight into the level globals (support/memory_level.h), the headless
// display, and the editor's state at its start values.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_wad.h"
#include "objects/selection.h"
#include "support/fixture_levels.h"
#include "support/memory_level.h"

namespace commandtest {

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
