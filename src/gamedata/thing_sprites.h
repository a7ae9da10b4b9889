// The sprites the 3D view draws things with, as the current game's
// definition gives them: the four letters of each thing type's sprite, and
// which types hang from the ceiling, glow or are player starts (which the game shows nothing at in single play).
#pragma once
#include <cstdint>

// The four-letter sprite name of a thing type (its first frame is what the view shows), or null
// for a type that has no picture in the game (sounds, spots, unknown types).
const char* ThingTypeSprite(int16_t type);
// Whether a thing of the type hangs from the ceiling rather than standing on the floor.
bool ThingTypeHangs(int16_t type);
// The height of a thing of the type (a hanging thing is placed that far below the ceiling),
// 0 when the definition gives none.
int16_t ThingTypeHeight(int16_t type);
// Whether the game draws a thing of the type at full light, whatever its sector's light.
bool ThingTypeBright(int16_t type);
// Whether the type is a player start or the deathmatch start: the view draws nothing there.
bool ThingTypeIsStart(int16_t type);
