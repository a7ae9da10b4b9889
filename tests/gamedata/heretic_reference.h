// Heretic's vocabulary as compiled tables: thing types (name, colour, radius),
// linedef and sector type names, and the lists of the type menus.
#pragma once
#include <cstdint>

struct ReferenceThing {
  int16_t type;
  const char* name;
  int16_t colour;
  int16_t radius;
};
struct ReferenceNames {
  int16_t type;
  const char* shortName;
  const char* longName;
};
struct ReferenceMenu {
  const char* item;
  const char* title;  // null for the linedef lists
  int16_t row;
  const int16_t* types;  // ended by -1
};

extern const ReferenceThing ReferenceThings[];
extern const int ReferenceThingCount;
extern const ReferenceNames ReferenceLineDefs[];
extern const int ReferenceLineDefCount;
extern const ReferenceNames ReferenceSectors[];
extern const int ReferenceSectorCount;
extern const ReferenceMenu ReferenceThingMenus[];
extern const int ReferenceThingMenuCount;
extern const ReferenceMenu ReferenceLineDefMenus[];
extern const int ReferenceLineDefMenuCount;
