/*
 * Checks the lookups for things: name, colour and radius by type number, then the texts for angles
 * and appearance flags. Colours also depend on the global color2, so the tests that read them set
 * it first and do not rely on the order in which tests run.
 */
#include <gtest/gtest.h>
#include <string>
#include "gamedata/thing_types.h"
#include "base/options.h"

TEST(ThingTypes, KnownTypesHaveTheirNameColourAndRadius) {
  struct Case {
    int16_t type;
    const char* name;
    int16_t colour, radius;
  } cases[] = {
      {1, "Player 1 Start", 202, 16},  {5, "Fire Gargoyle", 172, 13},     {6, "Enemy Skull", 172, 40},
      {7, "D' Sparil", 172, 24},       {11, "DEATHMATCH Start", 202, 16}, {14, "Teleport exit", 12, 16},
      {18, "Ethereal Arrows", 128, 24}, {19, "Quiver of Arrows", 128, 24},  {23, "Inferno Orb", 128, 16},
      {43, "Fungis Growth", 15, 16},   {53, "Dragons Claw", 255, 24},     {56, "D'Spairs Retreats", 12, 16},
      {70, "WereDragon", 172, 28},     {86, "Tome of Power", 196, 16},    {96, "Yellow Orb Statue", 219, 16},
      {1205, "Bell Toll", 12, 16},     {2005, "Gauntlets", 255, 24},      {2035, "Fungis", 12, 10},
  };
  color2 = 0;
  for (const Case& c : cases) {
    EXPECT_STREQ(ThingTypeName(c.type), c.name);
    EXPECT_EQ(ThingTypeColour(c.type), c.colour) << c.type;
    EXPECT_EQ(ThingTypeRadius(c.type), c.radius) << c.type;
  }
}

// The number is padded with zeros to four digits, so 57 gives "<UNKNOWN 0057>"; colour 15 and
// radius 16 are the defaults.
TEST(ThingTypes, UnknownTypes) {
  struct Case {
    int16_t type;
    const char* name;
  } cases[] = {{0, "<UNKNOWN 0000>"}, {57, "<UNKNOWN 0057>"}, {97, "<UNKNOWN 0097>"}, {1999, "<UNKNOWN 1999>"}};
  color2 = 0;
  for (const Case& c : cases) {
    EXPECT_STREQ(ThingTypeName(c.type), c.name);
    EXPECT_EQ(ThingTypeColour(c.type), 15);
    EXPECT_EQ(ThingTypeRadius(c.type), 16);
  }
}

TEST(ThingTypes, TheAlternateColoursDifferOnlyForDeathmatchStarts) {
  std::vector<int16_t> normal;
  color2 = 0;
  // The range takes in negative and unknown types too. Type t is stored at index t + 10, so type
  // 11 is at 21.
  for (int t = -10; t < 2100; t++) normal.push_back(ThingTypeColour((int16_t)t));
  color2 = 1;
  for (int t = -10; t < 2100; t++)
    EXPECT_EQ(ThingTypeColour((int16_t)t), t == 11 ? 205 : normal[t + 10]) << t;
  // Puts the global back to the normal colours for whatever runs next in this process.
  color2 = 0;
}

// Only the exact multiples of 45 from 0 to 315 have names; 360 and -45 are not wrapped round.
TEST(ThingTypes, DirectionNames) {
  struct Case {
    int16_t angle;
    const char* name;
  } cases[] = {{0, "East"},        {45, "NorthEast"},       {90, "North"},           {135, "NorthWest"},
               {180, "West"},      {225, "SouthWest"},      {270, "South"},          {315, "SouthEast"},
               {46, "<ILLEGAL ANGLE>"}, {360, "<ILLEGAL ANGLE>"}, {-45, "<ILLEGAL ANGLE>"}};
  for (const Case& c : cases) EXPECT_STREQ(DirectionName(c.angle), c.name) << c.angle;
}

// Each set bit among the low five adds its word and a space, lowest bit first: 6 is 2 + 4 and
// gives "D3 D45 ". Higher bits add nothing, so 32 gives an empty text and -1 the same as 31.
TEST(ThingTypes, AppearFlagsText) {
  struct Case {
    int16_t flags;
    const char* text;
  } cases[] = {{31, "D12 D3 D45 Deaf Multi "}, {0, ""}, {32, ""}, {6, "D3 D45 "}, {-1, "D12 D3 D45 Deaf Multi "}};
  for (const Case& c : cases) EXPECT_STREQ(AppearFlagsText(c.flags), c.text) << c.flags;
}
