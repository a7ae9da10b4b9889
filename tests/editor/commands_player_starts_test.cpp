// The check of the player starts before a save: which warning is shown, and
// which answers let the save go on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands_support.h"
#include "support/dialogs_support.h"
#include "editor/player_starts.h"
#include "gamedata/game_definition.h"
#include "platform/script.h"
#include "base/options.h"

namespace {

using namespace commandtest;

// A level with things of the given types.
FixtureLevel WithThings(const std::vector<int>& types) {
  // Only the things of TwoRooms are replaced. They stand in a row 8 units apart, so eight types
  // run from x = 64 to x = 120.
  FixtureLevel l = TwoRooms();
  l.things.clear();
  for (size_t i = 0; i < types.size(); i++) l.things.push_back(MakeThing(64 + 8 * int(i), 64, 0, types[i]));
  return l;
}

// Whether the question box centred on the screen shows the two lines.
// The question box with its two lines and the yellow line that says what the answers do: Y saves
// after the player 1 warning, and goes back to the editor after the others.
bool QuestionShows(const char* line1, const char* line2) {
  int w = std::max({int(strlen(line1)), int(strlen(line2)), 46});
  int x = (639 - 8 * w - 22) / 2, y = (479 - 53) / 2;
  bool player1 = strstr(line1, "player 1") != nullptr;
  const char* answers =
      player1 ? "Press Y to confirm, or any other key to cancel" : "Press any other key to save the level anyway";
  return dialogtest::TextShownAt(x + 10, y + 8, line1, 15) && dialogtest::TextShownAt(x + 10, y + 18, line2, 15) &&
         dialogtest::TextShownAt(x + 10, y + 38, answers, 14);
}

// Second lines shared by several cases. Y means going back to the editor here, whereas in the
// player 1 question Y means saving.
const char* const NoDeathMatch = "starting points to play DeathMatch games.  Press Y to return to the editor.";
const char* const NoPlayer = "use this level for multi-player games.  Press Y to return to the editor.";

TEST_F(EditorCommands, PlayerStartsBeforeSaving) {
  struct Case {
    const char* what;
    std::vector<int> types;
    int16_t expert;
    const char* answer;  // "" when no question is expected
    bool saves;
    const char* line1;
    const char* line2;
    int beeps;
    const char* game = "heretic";  // the player 1 warning names the game
  } cases[] = {
      {"no player 1: Y saves", {2, 3, 4}, 0, "key y\n", true,
       "Warning: there is no player 1 starting point!  HERETIC will crash if",
       "you play with this level.  Do you really want to save it?", 1},
      {"no player 1: another key does not", {2, 3, 4}, 0, "key n\n", false,
       "Warning: there is no player 1 starting point!  HERETIC will crash if",
       "you play with this level.  Do you really want to save it?", 1},
      {"no player 1 is asked even of experts", {11, 11, 11, 11}, 1, "key Y\n", true,
       "Warning: there is no player 1 starting point!  HERETIC will crash if",
       "you play with this level.  Do you really want to save it?", 1},
      {"everything there", {1, 2, 3, 4, 11, 11, 11, 11}, 0, "", true, nullptr, nullptr, 0},
      {"experts are not warned about the rest", {1}, 1, "", true, nullptr, nullptr, 0},
      {"no DeathMatch starts: Y returns to the editor", {4, 3, 2, 1}, 0, "key y\n", false,
       "Warning: there are no DeathMatch starting points.  You need at least four", NoDeathMatch, 0},
      {"one DeathMatch start: another key saves", {1, 2, 3, 4, 11}, 0, "key Enter\n", true,
       "Warning: there is only one DeathMatch starting point.  You need at least four", NoDeathMatch, 0},
      {"three DeathMatch starts", {1, 2, 3, 4, 11, 11, 11}, 0, "key n\n", true,
       "Warning: there are only 3 DeathMatch starting points.  You need at least four", NoDeathMatch, 0},
      {"two DeathMatch starts", {1, 2, 3, 4, 11, 11}, 0, "key y\n", false,
       "Warning: there are only 2 DeathMatch starting points.  You need at least four", NoDeathMatch, 0},
      {"the lowest missing player is named", {1, 4, 11, 11, 11, 11}, 0, "key y\n", false,
       "Warning: there is no player 2 starting point.  You will not be able to", NoPlayer, 0},
      {"player 3 missing", {1, 2, 4}, 0, "key x\n", true,
       "Warning: there is no player 3 starting point.  You will not be able to", NoPlayer, 0},
      {"player 4 missing", {1, 2, 3}, 0, "key y\n", false,
       "Warning: there is no player 4 starting point.  You will not be able to", NoPlayer, 0},
      {"no player 1 in Doom", {2, 3, 4}, 0, "key y\n", true,
       "Warning: there is no player 1 starting point!  DOOM will crash if",
       "you play with this level.  Do you really want to save it?", 1, "doom"},
      {"no player 1 in Doom II", {2, 3, 4}, 0, "key n\n", false,
       "Warning: there is no player 1 starting point!  DOOM II will crash if",
       "you play with this level.  Do you really want to save it?", 1, "doom2"},
  };
  for (const Case& c : cases) {
    SetCurrentGame(FindGameDefinition(c.game));
    int16_t saved = expert;
    expert = c.expert;
    // A spare key shows whether a question took one.
    Use(WithThings(c.types), std::string(c.answer) + "key Esc\n");
    EXPECT_EQ(CheckPlayerStarts(), c.saves) << c.what;
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    if (c.line1) {
      EXPECT_TRUE(QuestionShows(c.line1, c.line2)) << c.what;
    }
    EXPECT_EQ(Beeps(), c.beeps) << c.what;
    expert = saved;
  }
  SetCurrentGame(nullptr);
}

}  // namespace
