// Stairs: a flight of steps laid out inside a sector, each step a sector of
// its own, joined by two-sided linedefs; hidden stairs are steps at the
// surrounding floor that the game's raise-stairs linedefs raise.
#pragma once
#include <cstdint>

// The way the flight leads from its first step to its last.
enum class StairDirection : int16_t { North, East, South, West };

struct StairPlan {
  int16_t steps;   // 1 or more
  int16_t height;  // the floor of step i is the surrounding floor plus i heights (not for hidden stairs)
  int16_t depth;   // along the direction, and the width across it, in map units (multiples of 8)
  int16_t width;
  StairDirection direction;
  bool hidden;     // every step at the surrounding floor, raised by the game
};

// Why stairs could not be built.
enum class StairsRefusal : int16_t { None, NoRoom, Crossing };

// Builds the flight centred on (x, y) inside the sector around (its floor, ceiling and light give
// the steps theirs). Nothing is added, and the refusal is returned, when the level's arrays or the
// map have no room for it (NoRoom) or when a linedef of the level passes through its area
// (Crossing).
StairsRefusal BuildStairs(int16_t x, int16_t y, int16_t around, const StairPlan& plan);
