/*
 * Turns the codes of level objects into display text. Object kinds and editing modes are fixed
 * switches, and the short and long flag texts read one shared table. Linedef and sector type names
 * are looked up in the current game's definition on each call, with that definition's unknown
 * texts as the fallback. Those names point into the definition's own strings, so the caller must
 * not free them.
 */
#include "gamedata/line_sector_names.h"
#include <cstring>
#include "gamedata/game_definition.h"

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
    default: return "< Bug! >";
  }
}

// Linedefs and sidedefs share one mode; Reject and Blockmap have none and end in the default.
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
    default: return "< Bug! >";
  }
}

// The linedef and sector type names come from the current game's definition.

const char* LineDefTypeShortName(int16_t type) {
  const GameTypeNames* row = FindGameLineDefType(type);
  return row != nullptr ? row->shortName.c_str() : CurrentGame().unknownLineDefShort.c_str();
}

const char* LineDefTypeLongName(int16_t type) {
  const GameTypeNames* row = FindGameLineDefType(type);
  return row != nullptr ? row->longName.c_str() : CurrentGame().unknownLineDefLong.c_str();
}

const char* LineDefFlagsShortText(int16_t flags) {
  // Nine two-letter codes need 18 characters and the terminator. The next call overwrites the
  // buffer, so copy a text that must last.
  static char text[24];
  text[0] = '\0';
  for (const FlagText& f : LineDefFlags) strcat(text, (flags & f.bit) ? f.code : "-");
  // The length is nine plus the number of set bits: four set bits just fit, five or more are cut.
  // 511 gives "MaInSoSeLoUp2|".
  if (strlen(text) > 13) strcpy(text + 13, "|");
  return text;
}

// The table's descending order makes the highest bit win: 5 (4 + 1) gives the two-sided text.
const char* LineDefFlagLongName(int16_t flags) {
  for (const FlagText& f : LineDefFlags)
    if (flags & f.bit) return f.longName;
  return "UNKNOWN";
}

const char* SectorTypeShortName(int16_t type) {
  const GameTypeNames* row = FindGameSectorType(type);
  return row != nullptr ? row->shortName.c_str() : CurrentGame().unknownSectorShort.c_str();
}

const char* SectorTypeLongName(int16_t type) {
  const GameTypeNames* row = FindGameSectorType(type);
  return row != nullptr ? row->longName.c_str() : CurrentGame().unknownSectorLong.c_str();
}
