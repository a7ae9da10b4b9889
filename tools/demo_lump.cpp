/*
 * Packs player commands into the bytes of a demo, in either of two layouts. Both put the header
 * fields first, append the commands in list order and close with the end marker. The commands can
 * come from WalkAroundTics and SaveGameTic, which only fill in structs and know nothing of the
 * layouts. The list is not checked against the players in game, so for two players the caller must
 * alternate their commands.
 */
#include "demo_lump.h"

DemoHeader SinglePlayerDemoHeader(int episode, int map) {
  DemoHeader h = {};
  h.skill = 2;
  h.episode = (uint8_t)episode;
  h.map = (uint8_t)map;
  h.nomonsters = 1;
  h.playeringame[0] = 1;
  return h;
}

std::vector<uint8_t> DemoLump(const DemoHeader& header, const std::vector<TicCommand>& tics) {
  std::vector<uint8_t> lump = {DemoVersion,      header.skill,      header.episode, header.map,
                               header.deathmatch, header.respawn,   header.fast,    header.nomonsters,
                               header.consoleplayer, header.playeringame[0], header.playeringame[1],
                               header.playeringame[2], header.playeringame[3]};
  for (const TicCommand& t : tics) {
    lump.push_back((uint8_t)t.forwardmove);
    lump.push_back((uint8_t)t.sidemove);
    lump.push_back(t.angleturn);
    lump.push_back(t.buttons);
  }
  lump.push_back(DemoEndMarker);
  return lump;
}

std::vector<uint8_t> HereticDemoLump(const DemoHeader& header, const std::vector<TicCommand>& tics) {
  std::vector<uint8_t> lump = {header.skill,          header.episode,        header.map,
                               header.playeringame[0], header.playeringame[1], header.playeringame[2],
                               header.playeringame[3]};
  for (const TicCommand& t : tics) {
    lump.push_back((uint8_t)t.forwardmove);
    lump.push_back((uint8_t)t.sidemove);
    lump.push_back(t.angleturn);
    lump.push_back(t.buttons);
    lump.push_back(0);
    lump.push_back(0);
  }
  lump.push_back(DemoEndMarker);
  return lump;
}

std::vector<TicCommand> WalkAroundTics(int count) {
  // Rounds of 64 tics: a run straight ahead, a wide turn to the left while walking, then a
  // strafe to alternating sides while turning back a little to the right.
  std::vector<TicCommand> tics;
  for (int i = 0; i < count; i++) {
    // Tic 116 gives round 1 and t 52, so it strafes with +40; the same step of round 0 uses -40.
    int round = i / 64, t = i % 64;
    TicCommand c = {};
    if (t < 40) {
      c.forwardmove = 50;
    } else if (t < 52) {
      c.forwardmove = 25;
      c.angleturn = 8;
    } else {
      c.sidemove = (int8_t)(round % 2 ? 40 : -40);
      // Stored as 253, a turn of 3 to the right. A full round turns 12 * 8 - 12 * 3 = 60 of 256 to
      // the left, so the next run heads elsewhere.
      c.angleturn = (uint8_t)-3;
    }
    tics.push_back(c);
  }
  return tics;
}

TicCommand SaveGameTic(int slot) {
  TicCommand c = {};
  // Slot 3 gives 0x80 | 2 | 12 = 0x8E.
  c.buttons = (uint8_t)(DemoButtonSpecial | DemoSpecialSaveGame | (slot << DemoSaveSlotShift));
  return c;
}
