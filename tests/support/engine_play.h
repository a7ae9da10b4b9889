// Playing saved levels in a real game engine (Debian's chocolate-doom) with a
// demo: without a display (SDL's dummy drivers), each play in a directory of
// its own that is also its home, several plays at a time. The demo saves the
// game on its last tic; the saved game shows where the player ended.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The engine's program (chocolate-doom), or empty when it is not installed.
std::string EngineProgram();
// The program of that name in /usr/games or on the PATH, or empty when there is none.
std::string EngineProgram(const char* name);

// One play of a demo: the directory it runs in (its home), the patch WAD (none for the
// IWAD's own level) and what came of it.
struct EnginePlay {
  std::string name;  // the level
  std::string dir, wad, demo;
  std::vector<std::string> wadsBefore;  // patch WADs loaded before wad (textures, say)
  std::string iwad;  // the main WAD (empty: the Freedoom IWAD)
  int status = -1;   // exit status, or 128 + signal
  std::string output;
  std::vector<uint8_t> savegame;  // the game saved on the demo's last tic (empty when none)
};

// Plays them all with their main WADs (the Freedoom IWAD unless they name another), a few at a
// time, each within a time limit, and fills in their status, output and saved game.
void PlayAll(const std::string& engine, std::vector<EnginePlay>& plays);

// The player's state in a game saved by the engine (the original game's layout) on a level of
// sectorCount sectors and the given LINEDEFS entry: the fields of player one's record and of
// the player's thing that hold no addresses, and the sectors, linedefs and sidedefs as the play
// left them; the last eleven values are the thing's x, y, z (16.16 fixed point), angle, floor,
// ceiling and speeds. The linedefs' flags leave out the one the engine sets on the linedefs it
// has drawn for the map: which linedefs the last pixel columns of a view just reach depends on
// where the nodes split them. False when the file is not of that layout.
bool ReadPlayerState(const std::vector<uint8_t>& save, int32_t sectorCount, const std::vector<uint8_t>& lineDefs,
                     std::vector<int32_t>* state);

// The position (x, y, z, 16.16 fixed point) of the player in a game saved by the Heretic
// engine on a level of sectorCount sectors, the given LINEDEFS entry and no thing but the
// player's; false when the file is not of that layout.
bool ReadHereticPlayerPosition(const std::vector<uint8_t>& save, int32_t sectorCount,
                               const std::vector<uint8_t>& lineDefs, int32_t position[3]);

// The Heretic-shaped main WAD made from Freedoom's (tools/heretic_iwad), built once per test
// program as HERETIC.WAD in a directory of its own; empty when it cannot be made.
std::string HereticTestIwad();
