/*
 * Compares the texts for object kinds, edit modes, linedef types, linedef flags and sector types
 * with tables of expected strings. Each table mixes ordinary values with ones that have no proper
 * name, such as gaps in the numbering and negative numbers, where a fixed fallback text is
 * expected. One further test walks a whole range of linedef types and holds the short and long
 * names against each other.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "gamedata/line_sector_names.h"

// Kinds 2 and 3 share one mode name, while 9 and 10 have a kind name but no mode name. 0 and 11
// lie outside the named kinds and give the fallback for both.
TEST(LineSectorNames, KindAndModeNames) {
  struct Case {
    int kind;
    const char* kindName;
    const char* modeName;
  } cases[] = {
      {0, "< Bug! >", "< Bug! >"},      {1, "Thing", "Things"},
      {2, "LineDef", "LineDefs & SideDefs"}, {3, "SideDef", "LineDefs & SideDefs"},
      {4, "Vertex", "Vertices"},        {5, "Segment", "Segments"},
      {6, "SSector", "Seg-Sectors"},    {7, "Node", "Nodes"},
      {8, "Sector", "Sectors"},         {9, "Reject", "< Bug! >"},
      {10, "Blockmap", "< Bug! >"},     {11, "< Bug! >", "< Bug! >"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(ObjectKindName((ObjectKind)c.kind), c.kindName);
    EXPECT_STREQ(EditModeName((ObjectKind)c.kind), c.modeName);
  }
}

TEST(LineSectorNames, LineDefTypes) {
  struct Case {
    int16_t type;
    const char* shortName;
    const char* longName;
  } cases[] = {
      {0, "-- Normal", "-- Normal"},
      {1, "DR Door", "DR Open door (closes after 6 seconds)"},
      {28, "DR Green door", "DR Open door (closes after 6 seconds), Red key"},
      {72, "WR Lower ceil. >", "WR Lower ceiling to 8 above floor"},
      {104, "W1 Lights down N", "W1 Light level goes to minimum Ne. light level"},
      {78, "?? UNKNOWN", "?? UNKNOWN ?"},
      {85, "?? UNKNOWN", "?? UNKNOWN ?"},
      {99, "?? UNKNOWN", "?? UNKNOWN ?"},
      {100, "?? UNKNOWN", "?? UNKNOWN ?"},
      {105, "?? UNKNOWN", "?? UNKNOWN ?"},
      {-1, "?? UNKNOWN", "?? UNKNOWN ?"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(LineDefTypeShortName(c.type), c.shortName) << c.type;
    EXPECT_STREQ(LineDefTypeLongName(c.type), c.longName) << c.type;
  }
}

// Type 0 is part of the range, so its "-- " prefix must agree as well.
TEST(LineSectorNames, EveryKnownLineDefTypeHasAShortNameOfTheSameTrigger) {
  for (int t = 0; t <= 104; t++) {
    std::string s = LineDefTypeShortName((int16_t)t), l = LineDefTypeLongName((int16_t)t);
    // Numbers without a type have no trigger to compare.
    if (s == "?? UNKNOWN") continue;
    // Sixteen characters is the limit for a short name; "WR Lower ceil. >" fills it exactly.
    EXPECT_LE(s.size(), 16u) << t;
    EXPECT_EQ(s.substr(0, 3), l.substr(0, 3)) << t;
  }
}

// A clear bit gives one dash and a set bit two letters, highest of the nine bits first: 5 is 4 +
// 1, hence "------2S-Im". A text over 13 characters is cut there and ends in "|", as for 511. The
// long name is that of the highest set bit, and 512 lies above the nine.
TEST(LineSectorNames, FlagTexts) {
  struct Case {
    int16_t flags;
    const char* shortText;
    const char* longName;
  } cases[] = {
      {0, "---------", "UNKNOWN"},
      {1, "--------Im", "Impassible"},
      {5, "------2S-Im", "Two-sided (may be transparent)"},
      {511, "MaInSoSeLoUp2|", "Already on the map at startup"},
      {284, "Ma---LoUp2S--", "Already on the map at startup"},
      {3, "-------MoIm", "Monsters cannot cross this line"},
      {16, "----Lo----", "Lower texture is \"unpegged\""},
      {512, "---------", "UNKNOWN"},
      {-1, "MaInSoSeLoUp2|", "Already on the map at startup"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(LineDefFlagsShortText(c.flags), c.shortText) << c.flags;
    EXPECT_STREQ(LineDefFlagLongName(c.flags), c.longName) << c.flags;
  }
}

// The two names differ here only for types 5 and 11.
TEST(LineSectorNames, SectorTypes) {
  struct Case {
    int16_t type;
    const char* shortName;
    const char* longName;
  } cases[] = {
      {0, "Normal", "Normal"},
      {5, "-10% health", "-5/10% health"},
      {6, "DO NOT USE!", "DO NOT USE!"},
      {11, "Unknown ???", "Unknow ??? (Nothing)"},
      {17, "DO NOT USE!", "DO NOT USE!"},
      {19, "DO NOT USE!", "DO NOT USE!"},
      {24, "Floor West-Player East <<<<", "Floor West-Player East <<<<"},
      {51, "Turbo-West <<", "Turbo-West <<"},
      {52, "DO NOT USE!", "DO NOT USE!"},
      {-1, "DO NOT USE!", "DO NOT USE!"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(SectorTypeShortName(c.type), c.shortName) << c.type;
    EXPECT_STREQ(SectorTypeLongName(c.type), c.longName) << c.type;
  }
}
