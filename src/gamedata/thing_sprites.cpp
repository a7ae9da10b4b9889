// A thing type's sprite, whether it hangs and whether it is a start, from the current game's definition.
#include "gamedata/thing_sprites.h"

#include "gamedata/game_definition.h"

const char* ThingTypeSprite(int16_t type) {
  const GameThingType* t = FindGameThingType(type);
  return t != nullptr && t->sprite[0] != 0 ? t->sprite : nullptr;
}

bool ThingTypeHangs(int16_t type) {
  const GameThingType* t = FindGameThingType(type);
  return t != nullptr && (t->attributes & TypeHangs) != 0;
}

int16_t ThingTypeHeight(int16_t type) {
  const GameThingType* t = FindGameThingType(type);
  return t != nullptr ? t->height : 0;
}

bool ThingTypeBright(int16_t type) {
  const GameThingType* t = FindGameThingType(type);
  return t != nullptr && (t->attributes & TypeBright) != 0;
}

bool ThingTypeIsStart(int16_t type) {
  const GameThingType* t = FindGameThingType(type);
  return t != nullptr && (t->playerStart != 0 || (t->attributes & TypeDeathmatch) != 0);
}
