// The game's thing types (names, map colours and radii), the names of the
// facing angles and the texts of the appearance flags.
#pragma once
#include <cstdint>

// The name of a thing type; "<UNKNOWN nnnn>" for a type the game does not know.
const char* ThingTypeName(int16_t type);
// The colour number a thing of the type is drawn in (the alternate set with the color2 setting).
int16_t ThingTypeColour(int16_t type);
// The radius of a thing of the type in map units.
int16_t ThingTypeRadius(int16_t type);
// The name of a facing angle in degrees; "<ILLEGAL ANGLE>" for any but the eight compass directions.
const char* DirectionName(int16_t angle);
// The texts of the appearance flags set in the word, in bit order ("" when none).
const char* AppearFlagsText(int16_t flags);
