/*
 * Gives thing types their name, map colour and radius from the current game's definition, with a
 * fallback for unknown types, and puts facing angles and appearance flags into words. Unknown
 * names and flag texts are built in static buffers that the next such call overwrites.
 */
#include "gamedata/thing_types.h"
#include <cstdio>
#include <cstring>
#include "base/options.h"
#include "gamedata/game_definition.h"

// The types, their names, colours and radii come from the current game's definition.

const char* ThingTypeName(int16_t type) {
  static char unknown[24];
  const GameThingType* info = FindGameThingType(type);
  if (info != nullptr) return info->name.c_str();
  snprintf(unknown, sizeof(unknown), "<UNKNOWN %04d>", type);
  return unknown;
}

int16_t ThingTypeColour(int16_t type) {
  const GameThingType* info = FindGameThingType(type);
  if (info == nullptr) return CurrentGame().unknownThingColour;
  return color2 ? info->alternateColour : info->colour;
}

int16_t ThingTypeRadius(int16_t type) {
  const GameThingType* info = FindGameThingType(type);
  return info != nullptr ? info->radius : CurrentGame().unknownThingRadius;
}

const char* DirectionName(int16_t angle) {
  static const char* const names[8] = {"East", "NorthEast", "North", "NorthWest",
                                       "West", "SouthWest", "South", "SouthEast"};
  // The range test also keeps the index valid: -45 divides evenly but would give -1. 135 gives
  // names[3], "NorthWest".
  if (angle < 0 || angle > 315 || angle % 45 != 0) return "<ILLEGAL ANGLE>";
  return names[angle / 45];
}

const char* AppearFlagsText(int16_t flags) {
  static const struct {
    int16_t bit;
    const char* text;
  } bits[] = {{1, "D12 "}, {2, "D3 "}, {4, "D45 "}, {8, "Deaf "}, {16, "Multi "}};
  static char text[32];
  text[0] = '\0';
  // Each text ends in a space, so 9 gives "D12 Deaf "; all five take 22 characters.
  for (const auto& b : bits)
    if (flags & b.bit) strcat(text, b.text);
  return text;
}
