/*
 * Counts the start things of the level in one pass, then decides whether a save goes ahead. A
 * missing player 1 start is asked about first, and that answer is final. The multi-player starts
 * come after it, and only when expert is off.
 */
#include "editor/player_starts.h"
#include <cstdio>
#include "screen/dialogs.h"
#include "level/level.h"
#include "level/swap.h"
#include "base/options.h"
#include "base/tones.h"
#include "gamedata/game_definition.h"

bool CheckPlayerStarts() {
  RequireObjects({ObjectKind::Thing});
  bool player[5] = {false, false, false, false, false};
  int deathMatch = 0;
  for (int16_t n = 0; n < ThingCount; n++) {
    int16_t type = LevelThings[n].type;
    // The type doubles as the index, so slot 0 stays unused.
    if (type >= 1 && type <= 4) player[type] = true;
    if (type == 11) deathMatch++;
  }
  if (!player[1]) {
    ErrorTone();
    char game[24], warning[100];
    GameTitleInCapitals(game, sizeof game);
    snprintf(warning, sizeof warning, "Warning: there is no player 1 starting point!  %s will crash if", game);
    // Asked even in expert mode, since the test of expert comes later.
    return AskYesNo(-1, -1, warning, "you play with this level.  Do you really want to save it?");
  }
  if (expert) return true;
  char line[100];
  const char* second;
  if (player[2] && player[3] && player[4]) {
    if (deathMatch >= 4) return true;
    if (deathMatch == 0)
      snprintf(line, sizeof line, "Warning: there are no DeathMatch starting points.  You need at least four");
    else if (deathMatch == 1)
      snprintf(line, sizeof line, "Warning: there is only one DeathMatch starting point.  You need at least four");
    else
      snprintf(line, sizeof line,
               "Warning: there are only %d DeathMatch starting points.  You need at least four", deathMatch);
    second = "starting points to play DeathMatch games.  Press Y to return to the editor.";
  } else {
    // Names only the lowest missing start: with 2 present and 3 and 4 absent it gives 3. Reaching
    // 4 means 2 and 3 were found.
    int missing = !player[2] ? 2 : !player[3] ? 3 : 4;
    snprintf(line, sizeof line, "Warning: there is no player %d starting point.  You will not be able to", missing);
    second = "use this level for multi-player games.  Press Y to return to the editor.";
  }
  // Y goes back to the editor; any other key lets the save go on.
  uint8_t answer = AskQuestion(-1, -1, line, second, "Press any other key to save the level anyway") & 0xFF;
  // The sense is reversed from the player 1 question: Y here means do not save.
  return answer != 'Y' && answer != 'y';
}
