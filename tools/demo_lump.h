// Demos in the format of the original game (version 1.9), for playing saved
// levels in a game engine: the engine builds and draws the level through its
// nodes on every tic of the demo.
#pragma once
#include <cstdint>
#include <vector>

// The start of a demo: the game the demo plays (version byte 109 comes first).
struct DemoHeader {
  uint8_t skill;          // 0 to 4
  uint8_t episode, map;   // the level played
  uint8_t deathmatch, respawn, fast, nomonsters;
  uint8_t consoleplayer;  // the player whose view is shown
  uint8_t playeringame[4];
};

// What one player does in one tic.
struct TicCommand {
  int8_t forwardmove;  // forward (positive) or back; never -128, the end marker
  int8_t sidemove;     // right (positive) or left
  uint8_t angleturn;   // the turn, in 256ths of a full turn (high byte of the game's angle); left is positive
  uint8_t buttons;
};

// The game's version byte at the start of a demo.
constexpr uint8_t DemoVersion = 109;
// The byte that ends a demo.
constexpr uint8_t DemoEndMarker = 0x80;
// Buttons: the one for a special action, and the action that saves the game in a slot.
constexpr uint8_t DemoButtonSpecial = 0x80;
constexpr uint8_t DemoSpecialSaveGame = 2;
constexpr int DemoSaveSlotShift = 2;

// The header of a single-player game of the level without monsters on the middle skill.
DemoHeader SinglePlayerDemoHeader(int episode, int map);
// The demo bytes: the header, the commands (one per tic, each of the players in game in
// turn, as the game reads them), the end marker.
std::vector<uint8_t> DemoLump(const DemoHeader& header, const std::vector<TicCommand>& tics);
// The demo bytes in Heretic's format: the skill, episode and map, the players in game (no
// version byte), then six bytes per command (the four of DemoLump, then looking up or down and
// the artifact used, both none), the end marker.
std::vector<uint8_t> HereticDemoLump(const DemoHeader& header, const std::vector<TicCommand>& tics);
// Tics in which one player runs, strafes and turns about the level, so that the view sweeps
// through most directions from many places.
std::vector<TicCommand> WalkAroundTics(int count);
// The command that saves the game in the slot (0 to 7) at the tic it is given.
TicCommand SaveGameTic(int slot);
