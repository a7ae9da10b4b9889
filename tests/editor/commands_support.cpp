/*
 * Gives each editor command test a level, a headless display and a reset editor state. SetUp goes
 * through Use, which clears what the previous round left before building the next, so a test may
 * call it repeatedly. Press and Type then feed keys to the command dispatcher.
 */
#include "commands_support.h"

#include "support/dialogs_support.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "platform/keyboard.h"

namespace commandtest {

void EditorCommands::SetUp() { Use(TwoRooms()); }

void EditorCommands::TearDown() {
  ClearSelection(&EditorSelection);
  dialogtest::StopHeadless();
  FreeLevel();
}

void EditorCommands::Use(const FixtureLevel& level, const std::string& script, bool mouse) {
  ClearSelection(&EditorSelection);
  dialogtest::StopHeadless();
  dialogtest::StartHeadless(script, mouse);
  // Bounds fixed at -1000..1000, whatever the level covers.
  InstallLevelInBounds(level, 1000);
  ResetEditorState(1, 1);
  ViewScale = 1.0f;
  CentreViewOn(0, 0);
}

void EditorCommands::Press(uint16_t key, uint16_t shift) { RunEditorCommand(key, shift, CommandCharacter(key)); }

// Going through unsigned char keeps a character above 127 from being sign-extended: 0xE9 becomes
// 0x00E9, not 0xFFE9.
void EditorCommands::Type(char c, uint16_t shift) { Press((uint16_t)(unsigned char)c, shift); }

void EditorCommands::Select(std::initializer_list<int> numbers) {
  for (int n : numbers) SelectObject(&EditorSelection, (int16_t)n);
}

int EditorCommands::Beeps() { return dialogtest::BeepCount(); }

}  // namespace commandtest
