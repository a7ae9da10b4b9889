/*
 * Turns the type and flag numbers of linedefs and sectors, and the editor's kinds of object, into
 * text to show. Both type tables go through one search template, and each lookup then picks the
 * row's short or long name or a fallback. The flag table is instead walked from the highest bit
 * down, to join one code per bit or to stop at the first bit set. No function returns null, so a
 * result can go straight to a "%s". Results are string constants, except the joined flag text,
 * which sits in a buffer the next call overwrites.
 */
#include "gamedata/line_sector_names.h"
#include <cstring>

// One row of a type table. The type is stored in the row and is not its index, so numbers may be
// left out: in the linedef table type 79 directly follows 77. A new row therefore needs no filler
// rows before it.
struct TypeNames {
  int16_t type;
  const char* shortName;
  const char* longName;
};

// Sorted by type number; 78, 85, 99 and 100 are not used by the game.
static const TypeNames LineDefTypes[] = {
    {0, "-- Normal", "-- Normal"},
    {1, "DR Door", "DR Open door (closes after 6 seconds)"},
    {2, "W1 Open door (O)", "W1 Open door (stays open)"},
    {3, "W1 Close door", "W1 Close door"},
    {4, "W1 Open door", "W1 Open door (closes after 6 seconds)"},
    {5, "W1 Raise floor?C", "W1 Raise floor to match Ne. ceiling/highest floor ?"},
    {6, "W1 Fast crushing", "W1 Start crushing ceiling (Fast)"},
    {7, "S1 Raise stairs", "S1 Raise stairs (several sectors 0/999)"},
    {8, "W1 Raise stairs", "W1 Raise stairs (several sectors 0/999)"},
    {9, "S1 Lower+neigh.T", "S1 Lower floor, raise Ne. floor & match outer texture"},
    {10, "W1 Lower lift", "W1 Lower lift (rises after 3 seconds)"},
    {11, "S- End level", "S- End level, go to next level"},
    {12, "W1 Lights max. N", "W1 Light level goes to maximum Ne. light level"},
    {13, "W1 Lights on!", "W1 Light level goes to 255"},
    {14, "S1 Raise floor>N", "S1 Raise floor to 64 above Ne. floor"},
    {15, "S1 Raise flr32 T", "S1 Raise floor up 32 and match Ne. texture and type"},
    {16, "W1 Close door 30", "W1 Close door for 30 seconds"},
    {17, "W? Blink light", "W? Start blinking lights"},
    {18, "S1 Raise floor N", "S1 Raise floor to match Ne. floor"},
    {19, "W1 Lower floor N", "W1 Lower floor to match Ne. floor"},
    {20, "S1 Raise floor T", "S1 Raise floor to match Ne. floor, texture and type"},
    {21, "S1 Lower floor<C", "S1 Lower floor for 3 seconds, then raise up to Ne. ceiling"},
    {22, "W1 Raise floor T", "W1 Raise floor to match Ne. floor, texture and type"},
    {23, "S1 Lower floor<?", "S1 Lower floor to match lowest Ne. floor ?"},
    {24, "G1 Raise floor C", "G1 Raise floor to match Ne. ceiling"},
    {25, "W1 Crushing ceil", "W1 Start crushing ceiling (Slow)"},
    {26, "DR Blue door", "DR Open door (closes after 6 seconds), Blue key"},
    {27, "DR Yellow door", "DR Open door (closes after 6 seconds), Yellow key"},
    {28, "DR Green door", "DR Open door (closes after 6 seconds), Red key"},
    {29, "S1 Open door", "S1 Open door (closes after 6 seconds)"},
    {30, "W1 Raise floor>?", "W1 Raise floor to 100-128 above Ne. floor ?"},
    {31, "D1 Door (stay O)", "D1 Open door (stays open)"},
    {32, "D1 Blue door O", "D1 Open door (stays open), Blue key"},
    {33, "D1 Red door O", "D1 Open door (stays open), Red key"},
    {34, "D1 Yellow door O", "D1 Open door (stays open), Yellow key"},
    {35, "W1 Lights out!", "W1 Light level goes to 0"},
    {36, "W1 Lower floor>N", "W1 Lower floor to 8 above Ne. floor"},
    {37, "W1 Lower floor T", "W1 Lower floor to match Ne. floor, texture and type"},
    {38, "W1 Lower floor", "W1 Lower floor to match Ne. floor ?"},
    {39, "W1 Teleport", "W1 Teleport to another sector"},
    {40, "W1 Raise ceiling", "W1 Raise ceiling to match Ne. ceiling"},
    {41, "S1 Lower ceiling", "S1 Lower ceiling to floor"},
    {42, "SR Close door", "SR Close door"},
    {43, "SR Lower ceiling", "SR Lower ceiling to floor"},
    {44, "W1 Lower ceil. >", "W1 Lower ceiling to 8 above floor"},
    {45, "SR Raise floor N", "SR Lower floor to match Ne. floor"},
    {46, "G1 Shoot to open", "G1 Open door (stays open), when shot"},
    {47, "G1 Raise floor T", "G1 Raise floor to match Ne. floor, texture and type ?"},
    {48, "-- Animated wall", "-- Animated wall (scrolls horizontally)"},
    {49, "S1 Lower ceil. >", "S1 Lower ceiling to 8 above floor"},
    {50, "S1 Open door (O)", "S1 Open door (stays open) ?"},
    {51, "S- Secret level", "S- End level, go to secret level"},
    {52, "W- End level", "W- End level, go to next level"},
    {53, "W1 Moving floor", "W1 Start moving floor (up/down every 5 seconds)"},
    {54, "W1 Stop Moving f", "W1 Stop moving floor"},
    {55, "S1 Raise floor<C", "S1 Raise floor to 8 below Ne. ceiling"},
    {56, "W1 Raise floor<C", "W1 Raise floor to 8 below Ne. ceiling"},
    {57, "W1 Stop crushing", "W1 Stop crushing ceiling"},
    {58, "W1 Raise floor32", "W1 Raise floor up 32"},
    {59, "W1 Raise floor>T", "W1 Raise floor up 8 and match Ne. texture and type"},
    {60, "SR Lower floor N", "SR Lower floor to match Ne. floor ?"},
    {61, "SR Open door (O)", "SR Open door (stays open)"},
    {62, "SR Lower lift", "SR Lower lift (rises after 3 seconds)"},
    {63, "SR Open door", "SR Open door (closes after 6 seconds)"},
    {64, "SR Raise floor C", "SR Raise floor to match Ne. ceiling"},
    {65, "SR Raise floor<C", "SR Raise floor to 8 below Ne. ceiling"},
    {66, "SR Raise flr16 T", "SR Raise floor up 16 and match Ne. texture and type"},
    {67, "SR Raise flr32 T", "SR Raise floor up 32 and match Ne. texture and type"},
    {68, "S? Lower floor T", "S? Lower floor to match Ne. floor, texture and type"},
    {69, "SR Raise floor N", "SR Raise floor to match Ne. floor"},
    {70, "SR Lower floor>N", "SR Lower floor to 8 above Ne. floor"},
    {71, "S1 Lower floor>N", "S1 Lower floor to 8 above Ne. floor"},
    {72, "WR Lower ceil. >", "WR Lower ceiling to 8 above floor"},
    {73, "WR Crushing ceil", "WR Start crushing ceiling (Slow)"},
    {74, "WR Stop crushing", "WR Stop crushing ceiling"},
    {75, "WR Close door", "WR Close door"},
    {76, "WR Close door 30", "WR Close door for 30 seconds"},
    {77, "WR Fast crushing", "WR Start crushing ceiling (Fast)"},
    {79, "WR Lights out!", "WR Light level goes to 0"},
    {80, "WR Lights max. N", "WR Light level goes to maximum Ne. light level"},
    {81, "WR Lights on!", "WR Light level goes to 255"},
    {82, "WR Lower floor N", "WR Lower floor to match Ne. floor"},
    {83, "WR Lower fl.maxN", "WR Lower floor to match Ne. floor ?"},
    {84, "WR Lower fl.minN", "WR Lower floor to match lowest Ne. floor ?"},
    {86, "WR Open door (O)", "WR Open door (stays open)"},
    {87, "WR Moving floor", "WR Start moving floor (up/down every 5 seconds)"},
    {88, "WR Lower lift", "WR Lower lift (rises after 3 seconds)"},
    {89, "WR Stop moving f", "WR Stop moving floor"},
    {90, "WR Open door", "WR Open door (closes after 6 seconds)"},
    {91, "WR Raise floor C", "WR Raise floor to match Ne. ceiling"},
    {92, "WR Raise floor24", "WR Raise floor up 24"},
    {93, "WR Raise flr.24T", "WR Raise floor up 24 and match Ne. texture and type"},
    {94, "WR Raise floor<C", "WR Raise floor to 8 below Ne. ceiling"},
    {95, "W1 Raise floor T", "W1 Raise floor to match Ne. floor, texture and type ?"},
    {96, "WR Raise floor72", "WR Raise floor up 72"},
    {97, "WR Teleport", "WR Teleport to another sector"},
    {98, "WR Lower floor >", "WR Lower floor to 8 above Ne. floor"},
    {101, "S1 Raise floor C", "S1 Raise floor to match Ne. ceiling"},
    {102, "S? Lower floor", "S? Lower floor to match Ne. floor"},
    {103, "S1 Open Door (O)", "S1 Open door (stays open) ?"},
    {104, "W1 Lights down N", "W1 Light level goes to minimum Ne. light level"},
};

// Sorted by type number; 6 and 17 to 19 are not used by the game.
static const TypeNames SectorTypes[] = {
    {0, "Normal", "Normal"},
    {1, "Blinks random.", "Light blinks randomly"},
    {2, "Blinks 0.5 sec", "Light blinks every 0.5 second"},
    {3, "Blinks 1.0 sec", "Light blinks every second"},
    {4, "Lava River East", "Lava River East"},
    {5, "-10% health", "-5/10% health"},
    {7, "-5% health", "-2/5% health (acid floor)"},
    {8, "Pulsates 2 sec", "Light pulsates every 2 seconds"},
    {9, "Secret", "Secret (credit if discovered)"},
    {10, "Unknown ???", "Unknown ??? (ceiling goes down)"},
    {11, "Unknown ???", "Unknow ??? (Nothing)"},
    {12, "Pulsates", "Light smoothly pulsates"},
    {13, "Blinks .25 sec", "Blinks every 0.25 seconds"},
    {14, "Unknown ???", "Unknown ???"},
    {15, "Ice", "Ice"},
    {16, "-20% health", "-10/20% health"},
    {20, "Floor East <", "Floor East <"},
    {21, "Floor East <<", "Floor East <<"},
    {22, "Floor East <<<", "Floor East <<<"},
    {23, "Floor East <<<<", "Floor East <<<<"},
    {24, "Floor West-Player East <<<<", "Floor West-Player East <<<<"},
    {25, "North", "North"},
    {26, "North <", "North <"},
    {27, "North <<", "North <<"},
    {28, "North <<<", "North <<<"},
    {29, "North <<<<", "North <<<<"},
    {30, "South", "South"},
    {31, "South <", "South <"},
    {32, "South <<", "South <<"},
    {33, "South <<<", "South <<<"},
    {34, "South <<<<", "South <<<<"},
    {35, "West", "West"},
    {36, "West <", "West <"},
    {37, "West <<", "West <<"},
    {38, "West <<<", "West <<<"},
    {39, "West <<<<", "West <<<<"},
    {40, "Turbo-East", "Turbo-East"},
    {41, "Turbo-East <", "Turbo-East <"},
    {42, "Turbo-East <<", "Turbo-East <<"},
    {43, "Turbo-North", "Turbo-North"},
    {44, "Turbo-North <", "Turbo-North <"},
    {45, "Turbo-North <<", "Turbo-North <<"},
    {46, "Turbo-South", "Turbo-South"},
    {47, "Turbo-South <", "Turbo-South <"},
    {48, "Turbo-South <<", "Turbo-South <<"},
    {49, "Turbo-West", "Turbo-West"},
    {50, "Turbo-West <", "Turbo-West <"},
    {51, "Turbo-West <<", "Turbo-West <<"},
};

// Shown for a linedef type without a row, such as 78 or a negative number. The short and long
// texts differ here, as they do for most known types.
static const char* const UnknownLineDefShort = "?? UNKNOWN";
static const char* const UnknownLineDefLong = "?? UNKNOWN ?";
// Serves as both the short and the long name of a sector type without a row, such as 6 or 17.
static const char* const UnusedSectorType = "DO NOT USE!";

// One linedef flag. The bit has exactly one bit set, as it is tested with a plain "&". The code is
// two characters wide, and the short text relies on that for its buffer size and for where it is
// cut.
struct FlagText {
  int16_t bit;
  const char* code;
  const char* longName;
};

// From the highest bit down, the order of the short text.
static const FlagText LineDefFlags[] = {
    {256, "Ma", "Already on the map at startup"},
    {128, "In", "Invisible on the map"},
    {64, "So", "Blocks sound"},
    {32, "Se", "Secret (shown as normal on the map)"},
    {16, "Lo", "Lower texture is \"unpegged\""},
    {8, "Up", "Upper texture is \"unpegged\""},
    {4, "2S", "Two-sided (may be transparent)"},
    {2, "Mo", "Monsters cannot cross this line"},
    {1, "Im", "Impassible"},
};

// The row of a type in a table, or null.
template <size_t N>
static const TypeNames* FindType(const TypeNames (&table)[N], int16_t type) {
  // A plain search from the front, which does not depend on the rows being sorted; with two rows
  // of the same type the first would win. The template takes the length from the array itself, so
  // a table can grow without a count to keep in step. The row returned lies in the static table
  // and stays valid for the whole run.
  for (const TypeNames& row : table)
    if (row.type == type) return &row;
  return nullptr;
}

// The singular name, as used in "Delete Thing #12". PluralKindName also falls back on it for kinds
// without a plural there, so a change of wording shows in the names of undo steps too.
const char* ObjectKindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Thing: return "Thing";
    case ObjectKind::LineDef: return "LineDef";
    case ObjectKind::SideDef: return "SideDef";
    case ObjectKind::Vertex: return "Vertex";
    case ObjectKind::Segment: return "Segment";
    case ObjectKind::SSector: return "SSector";
    case ObjectKind::Node: return "Node";
    case ObjectKind::Sector: return "Sector";
    case ObjectKind::Reject: return "Reject";
    case ObjectKind::Blockmap: return "Blockmap";
    // A value outside the kinds above still gives a printable text, so that callers can format it
    // without a test.
    default: return "< Bug! >";
  }
}

// Names what an editing mode works on, so it is plural and differs from ObjectKindName. Linedefs
// and sidedefs share one text. The Misc. Operations step name builds on it, as in "Rotate and
// scale Vertices", in a buffer of 48 characters; a much longer name here would be cut there.
const char* EditModeName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Thing: return "Things";
    case ObjectKind::LineDef: return "LineDefs & SideDefs";
    case ObjectKind::SideDef: return "LineDefs & SideDefs";
    case ObjectKind::Vertex: return "Vertices";
    case ObjectKind::Segment: return "Segments";
    case ObjectKind::SSector: return "Seg-Sectors";
    case ObjectKind::Node: return "Nodes";
    case ObjectKind::Sector: return "Sectors";
    // Reject and Blockmap end here as well, though ObjectKindName has names for them.
    default: return "< Bug! >";
  }
}

const char* LineDefTypeShortName(int16_t type) {
  const TypeNames* row = FindType(LineDefTypes, type);
  return row != nullptr ? row->shortName : UnknownLineDefShort;
}

// Searches the same table as the short name, so both functions agree on which types are known;
// type 1 gives "DR Open door (closes after 6 seconds)".
const char* LineDefTypeLongName(int16_t type) {
  const TypeNames* row = FindType(LineDefTypes, type);
  return row != nullptr ? row->longName : UnknownLineDefLong;
}

// Builds a column per flag from the highest bit down: the code when the bit is set, a single "-"
// when it is clear. Flags 5, which is 4 + 1, give "------2S-Im". Bits without a row in the table
// leave no trace.
const char* LineDefFlagsShortText(int16_t flags) {
  // Static because the caller gets a pointer to it; the text must be used or copied before the
  // next call. Nine codes of two characters and the end mark need 19 bytes, so 24 suffice. Further
  // flags or longer codes must be checked against this size.
  static char text[24];
  // Emptied on every call, since the buffer still holds the last text and strcat appends to what
  // is there.
  text[0] = '\0';
  for (const FlagText& f : LineDefFlags) strcat(text, (flags & f.bit) ? f.code : "-");
  // The text has nine characters plus one for each set flag, so five set flags already pass 13. It
  // is then cut to 13 characters and a "|" marks the cut: flags 31 give "----LoUp2SMoIm", shown as
  // "----LoUp2SMoI|". The result is never longer than 14 characters.
  if (strlen(text) > 13) strcpy(text + 13, "|");
  return text;
}

// Meant for one flag at a time. With several bits set the highest one in the table decides: 5
// gives the text of bit 4, "Two-sided (may be transparent)".
const char* LineDefFlagLongName(int16_t flags) {
  for (const FlagText& f : LineDefFlags)
    if (flags & f.bit) return f.longName;
  // Reached for 0 and for values with only bits outside the table, such as 512.
  return "UNKNOWN";
}

// Type 9 gives "Secret"; type 6 has no row and gives "DO NOT USE!".
const char* SectorTypeShortName(int16_t type) {
  const TypeNames* row = FindType(SectorTypes, type);
  return row != nullptr ? row->shortName : UnusedSectorType;
}

// A type without a row reads the same here as in the short form, so the long text adds nothing for
// it.
const char* SectorTypeLongName(int16_t type) {
  const TypeNames* row = FindType(SectorTypes, type);
  return row != nullptr ? row->longName : UnusedSectorType;
}
