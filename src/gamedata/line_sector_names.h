// Fixed texts for level objects: the names of the object kinds and editing
// modes, the short and long names of linedef and sector types, and the texts
// of the linedef flag bits.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

// The name of an object kind ("< Bug! >" for a code that is no kind).
const char* ObjectKindName(ObjectKind kind);
// The name of the editing mode of an object kind ("< Bug! >" for codes without a mode).
const char* EditModeName(ObjectKind kind);
// The short name (at most 16 characters) of a linedef type.
const char* LineDefTypeShortName(int16_t type);
// The long name of a linedef type.
const char* LineDefTypeLongName(int16_t type);
// The two-letter codes of the flag bits from 256 down to 1, "-" for a clear bit, cut to 13 characters and "|".
const char* LineDefFlagsShortText(int16_t flags);
// The long name of the highest flag bit set, or "UNKNOWN" when none of the nine bits is set.
const char* LineDefFlagLongName(int16_t flags);
// The short name of a sector type.
const char* SectorTypeShortName(int16_t type);
// The long name of a sector type.
const char* SectorTypeLongName(int16_t type);
