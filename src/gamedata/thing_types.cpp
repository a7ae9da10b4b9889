/*
 * Answers lookups about things from fixed tables: a type number gives a name, a colour and a
 * radius, a facing angle gives a compass name, and a flag word gives a short text. The three type
 * lookups share one binary search over a constant table, and each supplies its own fallback when
 * the search finds no row. Two of the functions can return a static buffer, so such a text lasts
 * only until a later call rewrites it, and neither is fit for concurrent use.
 */
#include "gamedata/thing_types.h"
#include <cstdio>
#include <cstring>
#include "base/options.h"

struct ThingTypeInfo {
  int16_t type;
  const char* name;
  int16_t colour;  // in the normal colour set
  int16_t radius;
};

// Sorted by type number.
static const ThingTypeInfo ThingTypes[] = {
    {1, "Player 1 Start", 202, 16},
    {2, "Player 2 Start", 202, 16},
    {3, "Player 3 Start", 202, 16},
    {4, "Player 4 Start", 202, 16},
    {5, "Fire Gargoyle", 172, 13},
    {6, "Enemy Skull", 172, 40},
    {7, "D' Sparil", 172, 24},
    {8, "Bag of Holding", 128, 24},
    {9, "Maulotaur", 172, 24},
    {10, "Wand Crystal", 128, 16},
    {11, "DEATHMATCH Start", 202, 16},
    {12, "Crystal Geode", 128, 24},
    {13, "Mace Spheres", 128, 24},
    {14, "Teleport exit", 12, 16},
    {15, "Disciple of D'Sparil", 172, 13},
    {16, "Pile of Mace Spheres", 128, 16},
    {17, "Hanging Skull 1", 219, 16},
    {18, "Ethereal Arrows", 128, 24},
    {19, "Quiver of Arrows", 128, 24},
    {20, "Lesser Runes", 128, 16},
    {21, "Greater Runes", 128, 16},
    {22, "Flame Orb", 128, 16},
    {23, "Inferno Orb", 128, 16},
    {24, "Hanging Skull 2", 219, 16},
    {25, "Hanging Skull 3", 219, 16},
    {26, "Hanging Skull 4", 219, 16},
    {27, "Pole with Skull", 219, 16},
    {28, "Chandelier", 219, 16},
    {29, "Gargoly Bowl", 219, 16},
    {30, "Morph Sphere", 196, 16},
    {31, "Enchanted Shield", 196, 16},
    {32, "Mystic Urn", 196, 16},
    {33, "Torch", 196, 16},
    {34, "Bomb of Ancients", 196, 16},
    {35, "Map Scroll", 196, 16},
    {36, "Chaos Device", 196, 16},
    {37, "Small Stalagmite", 219, 16},
    {38, "Large Stalagmite", 219, 16},
    {39, "Small Stalagtite", 219, 16},
    {40, "Large Stalagtite", 219, 16},
    {41, "Waterfall Sound", 12, 16},
    {42, "Wind Sound", 12, 16},
    {43, "Fungis Growth", 15, 16},
    {44, "Wood Barrel", 219, 16},
    {45, "Nitro-Golem", 172, 20},
    {46, "Ghost-Nitro Golem", 172, 20},
    {47, "Support Column", 219, 16},
    {48, "Moss #1", 219, 16},
    {49, "Moss #2", 219, 16},
    {50, "Mounted Torch", 219, 16},
    {51, "Hanging Body", 219, 16},
    {52, "Tele-Sparks #2", 12, 16},
    {53, "Dragons Claw", 255, 24},
    {54, "Claw Orb", 128, 16},
    {55, "Energy Orb", 128, 16},
    {56, "D'Spairs Retreats", 12, 16},
    {64, "Undead Warrior", 172, 20},
    {65, "Ghost Undead Warrior", 172, 20},
    {66, "Gargoyle", 172, 13},
    {68, "Golem", 172, 20},
    {69, "Ghost-Golem", 172, 20},
    {70, "WereDragon", 172, 28},
    {73, "Green Key", 196, 16},
    {74, "Tele-Sparks", 12, 16},
    {75, "Shadow Sphere", 196, 16},
    {76, "Bowl Torch", 219, 16},
    {79, "Blue Key", 196, 16},
    {80, "Yellow Key", 196, 16},
    {81, "Crystal Vial", 196, 16},
    {82, "Quartz Flask", 196, 16},
    {83, "Wings of Wrath", 196, 16},
    {84, "Invulnerability Ring", 196, 16},
    {85, "Silver Shield", 196, 16},
    {86, "Tome of Power", 196, 16},
    {87, "Little Volcano", 219, 16},
    {90, "SabreClaw", 172, 16},
    {92, "Ophidian", 172, 20},
    {94, "Blue Orb Statue", 219, 16},
    {95, "Green Orb Statue", 219, 16},
    {96, "Yellow Orb Statue", 219, 16},
    {1200, "Distant Screams", 12, 16},
    {1201, "Nawing Sound", 12, 16},
    {1202, "Water Driping", 12, 16},
    {1203, "Slow Beating", 12, 16},
    {1204, "Heart Beat", 12, 16},
    {1205, "Bell Toll", 12, 16},
    {1206, "Demon Moan", 12, 16},
    {1207, "Erie Screams", 12, 16},
    {1208, "Distant Laugh", 12, 16},
    {1209, "Fast Beating", 12, 16},
    {2001, "Crossbow", 255, 24},
    {2002, "Fire Mace", 255, 24},
    {2003, "Phoenix Rod", 255, 24},
    {2004, "Hell Staff", 255, 24},
    {2005, "Gauntlets", 255, 24},
    {2035, "Fungis", 12, 10},
};
static const int ThingTypeTotal = sizeof(ThingTypes) / sizeof(ThingTypes[0]);
// Adding or removing a row stops the build until this count is changed too. It doesn't check the
// order, and a row out of sequence can make the binary search miss types that are in the table.
static_assert(sizeof(ThingTypes) / sizeof(ThingTypes[0]) == 96);

// Known rows use this colour and radius too (type 43 has both), so neither value tells a caller
// that a type is unknown.
static const int16_t UnknownThingColour = 15;
static const int16_t UnknownThingRadius = 16;
// Type 11 (deathmatch start) is the one type whose colour differs in the alternate set.
static const int16_t DeathmatchStartType = 11;
static const int16_t DeathmatchStartAlternateColour = 205;

// The table row of a type, or null for an unknown type.
static const ThingTypeInfo* FindThingType(int16_t type) {
  // Both bounds are inclusive, and each pass drops mid itself, so the loop ends even for a gap in
  // the numbers. Type 60 probes 48, 84, 68, 54, 64, 55 and 56, after which low passes high and the
  // result is null.
  int low = 0, high = ThingTypeTotal - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    if (ThingTypes[mid].type == type) return &ThingTypes[mid];
    if (ThingTypes[mid].type < type)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return nullptr;
}

const char* ThingTypeName(int16_t type) {
  static char unknown[24];
  const ThingTypeInfo* info = FindThingType(type);
  if (info != nullptr) return info->name;
  // Pads to four places, so 57 gives "<UNKNOWN 0057>". The longest case, -32768, takes 17 bytes
  // with the terminator and fits the buffer. A second unknown type overwrites the text of the
  // first.
  snprintf(unknown, sizeof(unknown), "<UNKNOWN %04d>", type);
  return unknown;
}

int16_t ThingTypeColour(int16_t type) {
  // Must come before the table lookup, whose row for type 11 holds the normal colour: 205 is
  // returned with color2 set, 202 without.
  if (color2 && type == DeathmatchStartType) return DeathmatchStartAlternateColour;
  const ThingTypeInfo* info = FindThingType(type);
  return info != nullptr ? info->colour : UnknownThingColour;
}

int16_t ThingTypeRadius(int16_t type) {
  const ThingTypeInfo* info = FindThingType(type);
  return info != nullptr ? info->radius : UnknownThingRadius;
}

const char* DirectionName(int16_t angle) {
  static const char* const names[8] = {"East", "NorthEast", "North", "NorthWest",
                                       "West", "SouthWest", "South", "SouthEast"};
  // The sign needs its own test because -45 % 45 is also 0 and would index before the array. 360
  // is rejected rather than taken as East; 135 gives index 3, "NorthWest".
  if (angle < 0 || angle > 315 || angle % 45 != 0) return "<ILLEGAL ANGLE>";
  return names[angle / 45];
}

const char* AppearFlagsText(int16_t flags) {
  static const struct {
    int16_t bit;
    const char* text;
  } bits[] = {{1, "D12 "}, {2, "D3 "}, {4, "D45 "}, {8, "Deaf "}, {16, "Multi "}};
  // All five texts together take 22 characters plus the terminator, so a new flag text must still
  // fit in 32.
  static char text[32];
  // The buffer keeps the previous call's text, and strcat would append to it without this reset.
  text[0] = '\0';
  // Each text brings its own trailing space, so 7 gives "D12 D3 D45 " with a space at the end.
  // Bits outside the table are ignored.
  for (const auto& b : bits)
    if (flags & b.bit) strcat(text, b.text);
  return text;
}
