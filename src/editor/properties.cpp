// The property menus of things, linedefs, sidedefs, vertexes and sectors. The
// first object of a selection (its head) gives the values shown; a change
// goes into every selected object. The level arrays are named again after
// every dialog, since a dialog may allocate and so swap them out.
#include "editor/properties.h"

#include <cstdio>
#include <cstring>

#include "screen/dialogs.h"
#include "gamedata/game_definition.h"
#include "gamedata/line_sector_names.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "level/swap.h"
#include "editor/work_room.h"
#include "objects/edit_objects.h"
#include "pictures/texture_choosers.h"
#include "base/tones.h"
#include "platform/bytes.h"

namespace {

// What AskNumber gives when it is left without a number. It lies below the lowest fixed limit
// asked for here, -16384, so it cannot be mistaken for a height.
constexpr int16_t Cancelled = -32767;

// One menu item text built from current values.
struct ItemText {
  // Each text is written with snprintf and a size of 60, so a long name from the game's definition
  // is cut and does not run over.
  char text[60];
};

// Calls change(number) for every selected object that exists in an array of count records.
template <class F>
void ForEachSelected(SelectionChain selection, int16_t count, F change) {
  // Numbers outside the array are skipped, not reported. The callback must not alter the chain
  // while it is being walked.
  for (SelectionEntry* e = selection; e; e = e->next)
    if (e->number >= 0 && e->number < count) change(e->number);
}

// An 8-byte name field as a terminated text.
void NameText(char out[9], const char* field) {
  memcpy(out, field, 8);
  out[8] = 0;
}

// Stores a chosen name into an 8-byte field (padded with zeros).
void StoreName(char* field, const char* name) { SetNameField(field, name); }

// ---- Things ----

// The type menus come from the current game's definition: a first menu of its lists and one
// item to enter the number, then the chosen list.

// The types of a menu list of the definition, ended by -1 as the pickers take them.
struct TypeList {
  // Room for 30 types and the -1 that ends them.
  int16_t types[31];
};

TypeList ListOf(const GameTypeMenu& menu) {
  TypeList list;
  // A menu with more than 30 types is cut, which leaves the last place for the end mark. The
  // entries behind the mark are not set and must not be read.
  size_t n = menu.types.size() < 30 ? menu.types.size() : 30;
  for (size_t i = 0; i < n; i++) list.types[i] = menu.types[i];
  list.types[n] = -1;
  return list;
}

// The new type from the class menu and its lists; -1 when nothing was chosen.
int16_t ChooseThingType(int16_t x, int16_t y, int16_t firstType) {
  const std::vector<GameTypeMenu>& menus = CurrentGame().thingMenus;
  const char* texts[32];
  int16_t count = 0;
  // At most 30 class items are taken, so with the decimal item added below the 32 places suffice.
  for (const GameTypeMenu& m : menus)
    if (count < 30) texts[count++] = m.item.c_str();
  texts[count++] = "(Enter a decimal value)";
  int16_t choice = RunMenu(int16_t(x + 42), int16_t(y + 34), "Select Class", count, nullptr, texts, nullptr);
  // RunMenu numbers its items from 1 and gives 0 when nothing is chosen. With five classes count
  // is 6: choices 1 to 5 are menus[0] to menus[4], and 6 asks for a number.
  if (choice == 0) {
    ErrorTone();
    return -1;
  }
  if (choice == count) {
    // The dialog's row follows the length of the menu, so it opens beside the last item.
    int16_t n = AskNumber(int16_t(x + 84), int16_t(y + 68 + 10 * (count - 1)), 0, 9999, firstType);
    return n == Cancelled ? -1 : n;
  }
  const GameTypeMenu& c = menus[choice - 1];
  TypeList list = ListOf(c);
  return PickThingType(int16_t(x + 84), int16_t(y + c.row), c.title.c_str(), list.types);
}

void EditThings(int16_t x, int16_t y, SelectionChain selection) {
  // The chain must not be empty here or in the other Edit functions; EditObjectProperties turns an
  // empty one away.
  int16_t first = selection->number;
  RequireObjects({ObjectKind::Thing});
  if (first < 0 || first >= ThingCount) return;
  // The values shown come from a copy, since the dialogs that follow may swap the array out.
  Thing t = LevelThings[first];
  char title[40];
  snprintf(title, sizeof title, "Edit Thing #%d", first);
  ItemText items[5];
  snprintf(items[0].text, 60, "Change Type          (Current: %s)", ThingTypeName(t.type));
  snprintf(items[1].text, 60, "Change Angle         (Current: %s)", DirectionName(t.angle));
  snprintf(items[2].text, 60, "Change When Appears  (Current: %s)", AppearFlagsText(t.appearFlags));
  snprintf(items[3].text, 60, "Change X position    (Current: %d)", t.x);
  snprintf(items[4].text, 60, "Change Y position    (Current: %d)", t.y);
  const char* texts[5];
  for (int i = 0; i < 5; i++) texts[i] = items[i].text;
  int16_t choice = RunMenu(x, y, title, 5, nullptr, texts, nullptr);

  // The array is asked for only now, after the last dialog, and then changed for the whole
  // selection. LevelModified is set even if the new value equals the old.
  auto apply = [&](auto change) {
    RequireObjects({ObjectKind::Thing});
    ForEachSelected(selection, ThingCount, [&](int16_t n) { change(LevelThings[n]); });
    LevelModified = true;
  };
  switch (choice) {
    case 1: {
      int16_t type = ChooseThingType(x, y, t.type);
      // Type 0 can be entered as a number, so only a negative result means that nothing was
      // chosen.
      if (type >= 0) apply([&](Thing& th) { th.type = type; });
      break;
    }
    case 2: {
      // Degrees in the order of the menu below, with east as 0 and north as 90; the two lists must
      // be kept in the same order.
      static const int16_t angles[] = {90, 45, 0, 315, 270, 225, 180, 135};
      int16_t n = MenuOfStrings(int16_t(x + 42), int16_t(y + 44), "Select Angle", "North", "NorthEast", "East",
                                "SouthEast", "South", "SouthWest", "West", "NorthWest", nullptr);
      if (n >= 1 && n <= 8) apply([&](Thing& th) { th.angle = angles[n - 1]; });
      break;
    }
    case 3: {
      int16_t n = MenuOfStrings(int16_t(x + 42), int16_t(y + 54), "Choose the difficulty level(s)",
                                "D12          (Easy only)", "D3           (Medium only)",
                                "D12, D3      (Easy and Medium)", "D45          (Hard only)",
                                "D12, D45     (Easy and Hard)", "D3, D45      (Medium and Hard)",
                                "D12, D3, D45 (Easy, Medium, Hard)", "Toggle \"Deaf/Ambush\" bit",
                                "Toggle \"Multi-player only\" bit", "(Enter a decimal value)", nullptr);
      if (n >= 1 && n <= 7) {
        // The menu places 1 to 7 are the difficulty bits themselves, and 24 keeps the bits 8 and
        // 16. Flags of 15 with choice 4 (hard only) give 8 | 4 = 12, so the deaf bit survives.
        apply([&](Thing& th) { th.appearFlags = int16_t((th.appearFlags & 24) | n); });
      } else if (n == 8) {
        // Each thing's own bit is flipped, so in a mixed selection those with it lose it and the
        // others gain it.
        apply([&](Thing& th) { th.appearFlags = int16_t(th.appearFlags ^ 8); });
      } else if (n == 9) {
        apply([&](Thing& th) { th.appearFlags = int16_t(th.appearFlags ^ 16); });
      } else if (n == 10) {
        int16_t v = AskNumber(int16_t(x + 84), int16_t(y + 158), 1, 31, t.appearFlags);
        if (v != Cancelled) apply([&](Thing& th) { th.appearFlags = v; });
      }
      break;
    }
    case 4: {
      int16_t v = AskNumber(int16_t(x + 42), int16_t(y + 64), LevelMinX, LevelMaxX, t.x);
      // The selection moves as a group: if the first thing goes from 100 to 164, every other one
      // moves by 64 too and the distances stay. The limits in the dialog apply to the first thing
      // only.
      if (v != Cancelled) apply([&](Thing& th) { th.x = int16_t(th.x + (v - t.x)); });
      break;
    }
    case 5: {
      int16_t v = AskNumber(int16_t(x + 42), int16_t(y + 74), LevelMinY, LevelMaxY, t.y);
      if (v != Cancelled) apply([&](Thing& th) { th.y = int16_t(th.y + (v - t.y)); });
      break;
    }
    default:
      break;
  }
}

// ---- SideDefs ----

void EditSideDefs(int16_t x, int16_t y, SelectionChain selection) {
  int16_t first = selection->number;
  RequireObjects({ObjectKind::SideDef});
  if (first < 0 || first >= SideDefCount) return;
  // A copy, for the same reason as with the things; the three names are taken from it before the
  // menu opens.
  SideDef s = LevelSideDefs[first];
  char normal[9], upper[9], lower[9];
  NameText(normal, s.normalTexture);
  NameText(upper, s.upperTexture);
  NameText(lower, s.lowerTexture);
  char title[40];
  snprintf(title, sizeof title, "Edit SideDef #%d", first);
  ItemText items[6];
  snprintf(items[0].text, 60, "Change Normal Texture   (Current: %s)", normal);
  snprintf(items[1].text, 60, "Change Upper texture    (Current: %s)", upper);
  snprintf(items[2].text, 60, "Change Lower texture    (Current: %s)", lower);
  snprintf(items[3].text, 60, "Change Texture X offset (Current: %d)", s.xOffset);
  snprintf(items[4].text, 60, "Change Texture Y offset (Current: %d)", s.yOffset);
  snprintf(items[5].text, 60, "Change Sector ref.      (Current: #%d)", s.sector);
  const char* texts[6];
  for (int i = 0; i < 6; i++) texts[i] = items[i].text;
  int16_t choice = RunMenu(int16_t(x + 42), int16_t(y + 54), title, 6, nullptr, texts, nullptr);

  auto apply = [&](auto change) {
    RequireObjects({ObjectKind::SideDef});
    ForEachSelected(selection, SideDefCount, [&](int16_t n) { change(LevelSideDefs[n]); });
    LevelModified = true;
  };
  if (choice >= 1 && choice <= 3) {
    char name[9];
    strcpy(name, choice == 1 ? normal : choice == 2 ? upper : lower);
    // The chooser may need the memory of the level arrays.
    RequireObjects({ObjectKind::None});
    PickWallTextureName(int16_t(x + 84), int16_t(y + 78 + 10 * choice), "Choose a wall texture", WallTextureCount,
                        WallTextureNames, name);
    // An empty name means the chooser was left, and no sidedef is touched.
    if (name[0] == 0) return;
    apply([&](SideDef& sd) {
      StoreName(choice == 1 ? sd.normalTexture : choice == 2 ? sd.upperTexture : sd.lowerTexture, name);
    });
  } else if (choice == 4 || choice == 5) {
    int16_t v = AskNumber(int16_t(x + 84), int16_t(y + 78 + 10 * choice), -255, 255,
                          choice == 4 ? s.xOffset : s.yOffset);
    if (v == Cancelled) return;
    // The offset is set to the same value on every selected sidedef, not shifted by a difference
    // as positions are.
    apply([&](SideDef& sd) { (choice == 4 ? sd.xOffset : sd.yOffset) = v; });
  } else if (choice == 6) {
    int16_t v = AskObjectReference(int16_t(x + 84), int16_t(y + 138), ObjectKind::Sector, false, s.sector);
    // A sidedef needs a sector, so a negative number is taken as no choice.
    if (v < 0) return;
    apply([&](SideDef& sd) { sd.sector = v; });
  }
}

// ---- LineDefs ----

// The new linedef type from the group menu and its lists; -1 when nothing was chosen.
int16_t ChooseLineDefType(int16_t x, int16_t y, int16_t firstType) {
  const std::vector<GameTypeMenu>& menus = CurrentGame().lineDefMenus;
  const char* texts[32];
  int16_t count = 0;
  // "Normal" takes the first place and counts towards the 30 items, so at most 29 groups follow
  // it.
  texts[count++] = "Normal";
  for (const GameTypeMenu& m : menus)
    if (count < 30) texts[count++] = m.item.c_str();
  texts[count++] = "(Enter a decimal value)";
  int16_t choice = RunMenu(int16_t(x + 84), int16_t(y + 78), "Choose a LineDef type:", count, nullptr, texts, nullptr);
  if (choice == 1) return 0;
  if (choice >= 2 && choice < count) {
    // Two is taken off because the choices count from 1 and "Normal" comes first: choice 2 is
    // menus[0].
    const GameTypeMenu& m = menus[choice - 2];
    TypeList list = ListOf(m);
    return PickLineDefType(int16_t(x + 126), int16_t(y + m.row), list.types);
  }
  if (choice == count) {
    int16_t n = AskNumber(int16_t(x + 126), int16_t(y + 112 + 10 * (count - 2)), 0, 255, firstType);
    return n == Cancelled ? -1 : n;
  }
  // Reached when the menu was left without a choice; 0 could not say so, because it is the type of
  // "Normal".
  return -1;
}

void EditLineDefFields(int16_t x, int16_t y, SelectionChain selection) {
  int16_t first = selection->number;
  RequireObjects({ObjectKind::LineDef});
  if (first < 0 || first >= LineDefCount) return;
  LineDef l = LevelLineDefs[first];
  char title[40];
  snprintf(title, sizeof title, "Edit LineDef #%d", first);
  ItemText items[7];
  snprintf(items[0].text, 60, "Change Flags            (Current: %d)", l.flags);
  snprintf(items[1].text, 60, "Change Type             (Current: %d)", l.type);
  snprintf(items[2].text, 60, "Change Sector tag       (Current: %d)", l.sectorTag);
  snprintf(items[3].text, 60, "Change Starting Vertex  (Current: #%d)", l.startVertex);
  snprintf(items[4].text, 60, "Change Ending Vertex    (Current: #%d)", l.endVertex);
  snprintf(items[5].text, 60, "Change 1st SideDef ref. (Current: #%d)", l.firstSideDef);
  snprintf(items[6].text, 60, "Change 2nd SideDef ref. (Current: #%d)", l.secondSideDef);
  // Larger than the seven fields need, because the flags menu below reuses it for nine flags and
  // the decimal item.
  const char* texts[10];
  for (int i = 0; i < 7; i++) texts[i] = items[i].text;
  int16_t choice = RunMenu(int16_t(x + 42), int16_t(y + 34), title, 7, nullptr, texts, nullptr);

  // The first argument tells whether the change touches the linedef's vertexes or sidedefs; those
  // also set GeometryModified, while flags, type and tag do not.
  auto apply = [&](bool geometry, auto change) {
    RequireObjects({ObjectKind::LineDef});
    ForEachSelected(selection, LineDefCount, [&](int16_t n) { change(LevelLineDefs[n]); });
    LevelModified = true;
    if (geometry) GeometryModified = true;
  };
  switch (choice) {
    case 1: {
      // The first menu may have swapped the linedefs out, so they are asked for again before the
      // flag texts are built from the first one.
      RequireObjects({ObjectKind::LineDef});
      for (int16_t n = 1; n <= 9; n++) texts[n - 1] = LineDefFlagItem(first, n);
      texts[9] = "(Enter a decimal value)";
      int16_t n = RunMenu(int16_t(x + 84), int16_t(y + 68), "Toggle the flags:", 10, nullptr, texts, nullptr);
      if (n >= 1 && n <= 9) {
        // Menu place n stands for bit n - 1, so choice 3 flips 1 << 2 = 4. Every linedef has its
        // own bit flipped, so a mixed selection stays mixed.
        apply(false, [&](LineDef& ld) { ld.flags = int16_t(ld.flags ^ (1 << (n - 1))); });
      } else if (n == 10) {
        // The limit of 511 is all nine flags of the menu set together.
        int16_t v = AskNumber(int16_t(x + 126), int16_t(y + 182), 0, 511, l.flags);
        if (v != Cancelled) apply(false, [&](LineDef& ld) { ld.flags = v; });
      }
      break;
    }
    case 2: {
      int16_t type = ChooseLineDefType(x, y, l.type);
      if (type >= 0) apply(false, [&](LineDef& ld) { ld.type = type; });
      break;
    }
    case 3: {
      int16_t v = AskNumber(int16_t(x + 84), int16_t(y + 88), 0, 255, l.sectorTag);
      if (v != Cancelled) apply(false, [&](LineDef& ld) { ld.sectorTag = v; });
      break;
    }
    case 4:
    case 5: {
      // Both vertex fields share this code; choice 4 puts the dialog 98 below y and choice 5 puts
      // it 108 below, next to the item chosen.
      int16_t v = AskObjectReference(int16_t(x + 84), int16_t(y + 58 + 10 * choice), ObjectKind::Vertex, false,
                                     choice == 4 ? l.startVertex : l.endVertex);
      if (v >= 0) apply(true, [&](LineDef& ld) { (choice == 4 ? ld.startVertex : ld.endVertex) = v; });
      break;
    }
    case 6:
    case 7: {
      int16_t v = AskObjectReference(int16_t(x + 84), int16_t(y + 58 + 10 * choice), ObjectKind::SideDef, true,
                                     choice == 6 ? l.firstSideDef : l.secondSideDef);
      // Here -1 is a valid answer, meaning no sidedef, so only a number below it is a cancelled
      // dialog. The vertex case above accepts nothing below 0.
      if (v >= -1) apply(true, [&](LineDef& ld) { (choice == 6 ? ld.firstSideDef : ld.secondSideDef) = v; });
      break;
    }
    default:
      break;
  }
}

// Adds a sidedef with default values; its number, or -1 when it could not be added.
int16_t AddDefaultSideDef() {
  // AddObject's outcome is read from the count: if it grew, the new sidedef is the last one, and
  // if not, the addition failed.
  int16_t before = SideDefCount;
  AddObject(ObjectKind::SideDef, -1, 0, 0);
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  return SideDefCount > before ? int16_t(SideDefCount - 1) : -1;
}

// Gives every selected linedef without a first sidedef a new one; with second, gives those that
// have one a second side instead and makes them two-sided.
void AddSideDefs(SelectionChain selection, bool second) {
  for (SelectionEntry* e = selection; e; e = e->next) {
    // Asked for in every round, because adding a sidedef may have moved the arrays since the last
    // one.
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    int16_t ld = e->number;
    if (ld < 0 || ld >= LineDefCount) continue;
    // A linedef gets at most one sidedef in a call. One without a first side gets that, even when
    // a second was asked for, and needs another call for the second.
    if (LevelLineDefs[ld].firstSideDef == -1) {
      int16_t sd = AddDefaultSideDef();
      // A failed addition ends the whole run; the linedefs done before it keep their new sides.
      if (sd < 0) return;
      // The linedef is indexed anew through LevelLineDefs, since a reference taken before the
      // addition might point to where the array was.
      LevelLineDefs[ld].firstSideDef = sd;
    } else if (second && LevelLineDefs[ld].secondSideDef == -1) {
      int16_t sd = AddDefaultSideDef();
      if (sd < 0) return;
      // A "-" means no texture. Both sides lose their normal texture, so that the opening between
      // the two sectors can be seen through.
      StoreName(LevelSideDefs[sd].normalTexture, "-");
      int16_t firstSide = LevelLineDefs[ld].firstSideDef;
      // The first side's number comes from the level's data and may lie outside the array, so it
      // is checked before it is written through.
      if (firstSide >= 0 && firstSide < SideDefCount) StoreName(LevelSideDefs[firstSide].normalTexture, "-");
      LevelLineDefs[ld].secondSideDef = sd;
      LevelLineDefs[ld].flags = 4;
    }
  }
}

void EditLineDefs(int16_t x, int16_t y, SelectionChain selection) {
  int16_t first = selection->number;
  RequireObjects({ObjectKind::LineDef});
  if (first < 0 || first >= LineDefCount) return;
  // Read before the menu opens, because the array may be gone afterwards. The first linedef alone
  // decides whether the menu offers to edit or to add.
  bool hasFirst = LevelLineDefs[first].firstSideDef != -1, hasSecond = LevelLineDefs[first].secondSideDef != -1;
  int16_t choice = MenuOfStrings(x, y, "Choose the object to edit:", "Edit the LineDef",
                                 hasFirst ? "Edit the 1st SideDef" : "Add a 1st SideDef",
                                 hasSecond ? "Edit the 2nd SideDef" : "Add a 2nd SideDef", nullptr);
  if (choice == 1) {
    EditLineDefFields(x, y, selection);
  } else if ((choice == 2 && !hasFirst) || (choice == 3 && !hasSecond)) {
    AddSideDefs(selection, choice == 3);
  } else if (choice == 2 || choice == 3) {
    // The sidedef menu needs a selection of sidedefs, so one is built from the linedefs here; it
    // belongs to this function and is freed at the end.
    SelectionChain sides = nullptr;
    for (SelectionEntry* e = selection; e; e = e->next) {
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
      if (e->number < 0 || e->number >= LineDefCount) continue;
      int16_t sd = LevelLineDefs[e->number].firstSideDef;
      if (choice == 3) {
        int16_t other = LevelLineDefs[e->number].secondSideDef;
        if (other >= 0 && other < SideDefCount) sd = other;
      }
      if (sd >= 0 && sd < SideDefCount) SelectObject(&sides, sd);
    }
    // The chain stays empty when none of the linedefs leads to an existing sidedef, and
    // EditSideDefs must not be given an empty one.
    if (sides) EditSideDefs(x, y, sides);
    ClearSelection(&sides);
  }
}

// ---- Vertexes ----

void EditVertexes(int16_t x, int16_t y, SelectionChain selection) {
  int16_t first = selection->number;
  RequireObjects({ObjectKind::Vertex});
  if (first < 0 || first >= VertexCount) return;
  Vertex v = LevelVertexes[first];
  char title[40];
  snprintf(title, sizeof title, "Edit Vertex #%d", first);
  ItemText items[2];
  snprintf(items[0].text, 60, "Change X position (Current: %d)", v.x);
  snprintf(items[1].text, 60, "Change Y position (Current: %d)", v.y);
  const char* texts[2] = {items[0].text, items[1].text};
  int16_t choice = RunMenu(0, 30, title, 2, nullptr, texts, nullptr);
  if (choice != 1 && choice != 2) return;
  int16_t min = choice == 1 ? LevelMinX : LevelMinY, max = choice == 1 ? LevelMaxX : LevelMaxY;
  // The range is widened to at least -10000 to 10000, so a vertex can be moved out past the
  // present bounds of the level; bounds that are already wider are kept.
  if (min > -10000) min = -10000;
  if (max < 10000) max = 10000;
  int16_t old = choice == 1 ? v.x : v.y;
  int16_t n = AskNumber(int16_t(x + 42), int16_t(y + 24 + 10 * choice), min, max, old);
  if (n == Cancelled) return;
  RequireObjects({ObjectKind::Vertex});
  // All the vertexes move by the same difference: if the first goes from 64 to 96, the others move
  // by 32 and the shape is kept.
  ForEachSelected(selection, VertexCount, [&](int16_t i) {
    int16_t& c = choice == 1 ? LevelVertexes[i].x : LevelVertexes[i].y;
    c = int16_t(c + (n - old));
  });
  LevelModified = true;
  // Moving a vertex changes the shape of the level, so this flag is set beside LevelModified,
  // which alone is enough for things and sectors.
  GeometryModified = true;
}

// ---- Sectors ----

void EditSectors(int16_t x, int16_t y, SelectionChain selection) {
  int16_t first = selection->number;
  RequireObjects({ObjectKind::Sector});
  if (first < 0 || first >= SectorCount) return;
  Sector s = LevelSectors[first];
  char floorName[9], ceilingName[9];
  NameText(floorName, s.floorTexture);
  NameText(ceilingName, s.ceilingTexture);
  char title[40];
  snprintf(title, sizeof title, "Edit Sector #%d", first);
  ItemText items[7];
  snprintf(items[0].text, 60, "Change Floor height     (Current: %d)", s.floorHeight);
  snprintf(items[1].text, 60, "Change Ceiling height   (Current: %d)", s.ceilingHeight);
  snprintf(items[2].text, 60, "Change Floor texture    (Current: %s)", floorName);
  snprintf(items[3].text, 60, "Change Ceiling texture  (Current: %s)", ceilingName);
  snprintf(items[4].text, 60, "Change Light level      (Current: %d)", s.lightLevel);
  snprintf(items[5].text, 60, "Change Type             (Current: %d)", s.type);
  snprintf(items[6].text, 60, "Change LineDef tag      (Current: %d)", s.lineDefTag);
  // Sized for the type menu below, which takes 15 names and the decimal item; the first menu uses
  // only seven.
  const char* texts[16];
  for (int i = 0; i < 7; i++) texts[i] = items[i].text;
  int16_t choice = RunMenu(x, y, title, 7, nullptr, texts, nullptr);

  auto apply = [&](auto change) {
    RequireObjects({ObjectKind::Sector});
    ForEachSelected(selection, SectorCount, [&](int16_t n) { change(LevelSectors[n]); });
    LevelModified = true;
  };
  // The dialogs open level with the chosen item, ten pixels for each place. With choice 0 the row
  // is worked out but not used.
  int16_t row = int16_t(y + 24 + 10 * choice);
  switch (choice) {
    case 1:
    case 2: {
      // The same limits as those of the height keys in the 3D view. The number entered becomes the
      // height of every selected sector, whatever each had before.
      int16_t v = AskNumber(int16_t(x + 42), row, -16384, 16383, choice == 1 ? s.floorHeight : s.ceilingHeight);
      if (v != Cancelled) apply([&](Sector& sc) { (choice == 1 ? sc.floorHeight : sc.ceilingHeight) = v; });
      break;
    }
    case 3:
    case 4: {
      char name[9];
      strcpy(name, choice == 3 ? floorName : ceilingName);
      // No array is needed while the chooser runs, so their memory may be used for it; apply asks
      // for the sectors again afterwards.
      RequireObjects({ObjectKind::None});
      PickFlatName(int16_t(x + 42), row, choice == 3 ? "Choose a floor texture" : "Choose a ceiling texture",
                   FlatCount, FlatNames, name);
      if (name[0] != 0)
        apply([&](Sector& sc) { StoreName(choice == 3 ? sc.floorTexture : sc.ceilingTexture, name); });
      break;
    }
    case 5: {
      int16_t v = AskNumber(int16_t(x + 42), row, 0, 255, s.lightLevel);
      if (v != Cancelled) apply([&](Sector& sc) { sc.lightLevel = v; });
      break;
    }
    case 6: {
      // The types 6 and 15 are left out, so a menu place is not the type itself: choice 6 is type
      // 5, choice 7 is type 7 and choice 15 is type 16. The names and the result must both go
      // through this table.
      static const int16_t types[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16};
      for (int i = 0; i < 15; i++) texts[i] = SectorTypeLongName(types[i]);
      texts[15] = "(Enter a decimal value)";
      int16_t n = RunMenu(int16_t(x + 42), row, "Choose a special behaviour", 16, nullptr, texts, nullptr);
      // Starts at -1 because 0 is a type that can be chosen; it stays there when the menu or the
      // number dialog is left.
      int16_t type = -1;
      if (n >= 1 && n <= 15) {
        type = types[n - 1];
      } else if (n == 16) {
        int16_t v = AskNumber(int16_t(x + 84), int16_t(y + 208), 0, 255, s.type);
        if (v != Cancelled) type = v;
      }
      if (type >= 0) apply([&](Sector& sc) { sc.type = type; });
      break;
    }
    case 7: {
      int16_t v = AskNumber(int16_t(x + 42), row, 0, 999, s.lineDefTag);
      if (v != Cancelled) apply([&](Sector& sc) { sc.lineDefTag = v; });
      break;
    }
    default:
      break;
  }
}

// The room the property dialogs get before they open, and what is said without it.
constexpr size_t PropertiesRoom = 16384;
// Both lines go to RoomForWork, so that a lack of memory is told before any menu opens and nothing
// is left half edited.
constexpr const char* NoRoomLine1 = "Not enough memory to edit the properties:";
constexpr const char* NoRoomLine2 = "nothing is changed; your changes are kept";

}  // namespace

void EditObjectProperties(int16_t x, int16_t y, ObjectKind kind, SelectionChain selection) {
  if (!selection) return;
  // The dialogs' texts and lists are small; the arrays they show must be in memory beside them.
  const bool room =
      kind == ObjectKind::Thing    ? RoomForWork({ObjectKind::Thing}, PropertiesRoom, NoRoomLine1, NoRoomLine2)
      : kind == ObjectKind::Vertex ? RoomForWork({ObjectKind::Vertex}, PropertiesRoom, NoRoomLine1, NoRoomLine2)
      : kind == ObjectKind::Sector ? RoomForWork({ObjectKind::Sector}, PropertiesRoom, NoRoomLine1, NoRoomLine2)
                                   : RoomForWork({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector},
                                                 PropertiesRoom, NoRoomLine1, NoRoomLine2);
  // The room is asked for once, before the first menu. Linedefs and sidedefs share the largest set
  // of arrays, since the linedef menu leads on to the sidedefs and those refer to sectors.
  if (!room) return;
  switch (kind) {
    case ObjectKind::Thing:
      EditThings(x, y, selection);
      break;
    case ObjectKind::LineDef:
      EditLineDefs(x, y, selection);
      break;
    case ObjectKind::SideDef:
      EditSideDefs(x, y, selection);
      break;
    case ObjectKind::Vertex:
      EditVertexes(x, y, selection);
      break;
    case ObjectKind::Sector:
      EditSectors(x, y, selection);
      break;
    default:
      break;
  }
}
