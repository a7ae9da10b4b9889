// The checks that know the game: tags and teleports, keys, the boss's tag
// and the player starts by the game's definition, and every unknown texture
// name of the level in one list.
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/level_checks.h"
#include "editor/mapview.h"
#include "gamedata/game_definition.h"
#include "level/level.h"
#include "level/references.h"
#include "level/swap.h"
#include "screen/dialogs.h"
#include "wad/level_names.h"
#include "base/log.h"

// Reports a fault of an object; true when the user asked to see it (it is then shown).
static bool ReportGameFault(ObjectKind kind, int16_t number, const char* line1, const char* line2) {
  if (ReportVerificationFailure(line1, line2, false)) {
    JumpToObject(kind, number);
    return true;
  }
  ShowCheckingObjects();
  return false;
}

// Whether a sector has the tag.
static bool SectorHasTag(int16_t tag) {
  RequireObjects({ObjectKind::Sector});
  for (int16_t s = 0; s < SectorCount; s++)
    if (LevelSectors[s].lineDefTag == tag) return true;
  return false;
}

// Whether a linedef has the tag.
static bool LineDefHasTag(int16_t tag) {
  RequireObjects({ObjectKind::LineDef});
  for (int16_t l = 0; l < LineDefCount; l++)
    if (LevelLineDefs[l].sectorTag == tag) return true;
  return false;
}

// The boss's tags of the level being edited (none on most levels).
static std::vector<int16_t> LevelBossTags() {
  char level[16];
  LevelNameOf(EditorEpisode, EditorMission, level);
  std::vector<int16_t> tags;
  for (const GameBossTag& b : CurrentGame().bossTags)
    if (b.level == level) tags.push_back(b.tag);
  return tags;
}

// Whether the point lies inside a sector of the tag: the linedefs between such a sector and
// another are crossed an odd number of times by the ray going east (a vertex on the ray counts
// for the linedef that leaves it northward only, so no crossing is counted twice).
static bool PointInTag(int16_t x, int16_t y, int16_t tag) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  bool inside = false;
  for (int16_t l = 0; l < LineDefCount; l++) {
    int16_t xs, ys, xe, ye;
    if (!LineDefEnds(l, &xs, &ys, &xe, &ye)) continue;
    int16_t s1 = SectorOfSideDef(LevelLineDefs[l].firstSideDef), s2 = SectorOfSideDef(LevelLineDefs[l].secondSideDef);
    bool in1 = s1 >= 0 && LevelSectors[s1].lineDefTag == tag, in2 = s2 >= 0 && LevelSectors[s2].lineDefTag == tag;
    if (in1 == in2 || (ys > y) == (ye > y)) continue;
    // Where the linedef crosses the ray's line, compared without rounding.
    int64_t dx = (int64_t)(y - ys) * (xe - xs), dy = ye - ys;
    int64_t cross = (int64_t)(xs - x) * dy + dx;  // (crossing x - x) * dy
    if (dy > 0 ? cross > 0 : cross < 0) inside = !inside;
  }
  return inside;
}

// Whether a teleport exit stands in a sector of the tag.
static bool TeleportExitInTag(int16_t tag) {
  for (int16_t t = 0; t < ThingCount; t++) {
    RequireObjects({ObjectKind::Thing});
    const Thing thing = LevelThings[t];
    const GameThingType* type = FindGameThingType(thing.type);
    if (type == nullptr || !(type->attributes & TypeTeleport)) continue;
    if (PointInTag(thing.x, thing.y, tag)) return true;
  }
  return false;
}

void VerifyTagsAndTeleports() {
  ShowCheckingObjects();
  WriteLog("\nVerifying tags and teleports...\n");
  char line1[100], line2[100];
  for (int16_t l = 0; l < LineDefCount; l++) {
    RequireObjects({ObjectKind::LineDef});
    const LineDef ld = LevelLineDefs[l];
    const GameTypeNames* type = FindGameLineDefType(ld.type);
    if (type == nullptr || !(type->attributes & TypeNeedsTag)) continue;
    if (ld.sectorTag == 0) {
      snprintf(line1, sizeof line1, "LineDef #%d (%s) has no tag", l, type->shortName.c_str());
      snprintf(line2, sizeof line2, "Its type acts on the Sectors of its tag");
    } else if (!SectorHasTag(ld.sectorTag)) {
      snprintf(line1, sizeof line1, "LineDef #%d (%s) has tag %d", l, type->shortName.c_str(), ld.sectorTag);
      snprintf(line2, sizeof line2, "but no Sector has that tag");
    } else if ((type->attributes & TypeTeleport) && !TeleportExitInTag(ld.sectorTag)) {
      snprintf(line1, sizeof line1, "Teleport LineDef #%d leads nowhere", l);
      snprintf(line2, sizeof line2, "No teleport exit stands in a Sector of tag %d", ld.sectorTag);
    } else {
      continue;
    }
    if (ReportGameFault(ObjectKind::LineDef, l, line1, line2)) return;
  }
  std::vector<int16_t> bossTags = LevelBossTags();
  for (int16_t s = 0; s < SectorCount; s++) {
    RequireObjects({ObjectKind::Sector});
    int16_t tag = LevelSectors[s].lineDefTag;
    if (tag == 0 || LineDefHasTag(tag)) continue;
    bool boss = false;
    for (int16_t b : bossTags) boss |= b == tag;
    if (boss) continue;
    // Report a tag once, at its first sector.
    bool earlier = false;
    RequireObjects({ObjectKind::Sector});
    for (int16_t e = 0; e < s && !earlier; e++) earlier = LevelSectors[e].lineDefTag == tag;
    if (earlier) continue;
    snprintf(line1, sizeof line1, "Sector #%d has tag %d", s, tag);
    snprintf(line2, sizeof line2, "but no LineDef has that tag");
    if (ReportGameFault(ObjectKind::Sector, s, line1, line2)) return;
  }
}

// The skill levels of the appearance flags, each a bit of the flag word.
struct Skill {
  int16_t bit;
  const char* name;
};
static const Skill Skills[] = {{1, "D12"}, {2, "D3"}, {4, "D45"}};

// The skill bits at which a single player finds a key of the colour (1 + its index).
static int16_t KeySkills(int16_t key) {
  int16_t found = 0;
  for (int16_t t = 0; t < ThingCount; t++) {
    RequireObjects({ObjectKind::Thing});
    const Thing thing = LevelThings[t];
    const GameThingType* type = FindGameThingType(thing.type);
    if (type == nullptr || type->key != key || (thing.appearFlags & 16)) continue;
    found = (int16_t)(found | (thing.appearFlags & 7));
  }
  return found;
}

void VerifyKeysBossAndStarts() {
  ShowCheckingObjects();
  WriteLog("\nVerifying keys, the boss's tag and the player starts...\n");
  const GameDefinition& game = CurrentGame();
  char line1[100], line2[100];
  // A locked door of each colour is reported once, at its first linedef.
  std::vector<bool> reported(game.keyColours.size() + 1, false);
  for (int16_t l = 0; l < LineDefCount; l++) {
    RequireObjects({ObjectKind::LineDef});
    const GameTypeNames* type = FindGameLineDefType(LevelLineDefs[l].type);
    if (type == nullptr || type->key <= 0 || type->key > (int16_t)game.keyColours.size() || reported[type->key])
      continue;
    reported[type->key] = true;
    int16_t have = KeySkills(type->key);
    if ((have & 7) == 7) continue;
    std::string missing;
    for (const Skill& s : Skills)
      if (!(have & s.bit)) missing += std::string(missing.empty() ? "" : ", ") + s.name;
    snprintf(line1, sizeof line1, "LineDef #%d needs the %s key", l, game.keyColours[type->key - 1].c_str());
    snprintf(line2, sizeof line2, "There is no such key at skill %s", missing.c_str());
    if (ReportGameFault(ObjectKind::LineDef, l, line1, line2)) return;
  }
  std::vector<int16_t> bossTags = LevelBossTags();
  bool bossTagFound = bossTags.empty();
  for (int16_t b : bossTags) bossTagFound |= SectorHasTag(b);
  if (!bossTagFound) {
    char level[16];
    LevelNameOf(EditorEpisode, EditorMission, level);
    snprintf(line1, sizeof line1, "No Sector has tag %d, which the boss of %s opens", bossTags[0], level);
    snprintf(line2, sizeof line2, "When the boss dies, nothing happens");
    // There is no object to show: the map stays as it is.
    if (ReportVerificationFailure(line1, line2, false)) return;
    ShowCheckingObjects();
  }
  int16_t firstStart = -1, starts = 0, extra = -1;
  for (int16_t t = 0; t < ThingCount; t++) {
    RequireObjects({ObjectKind::Thing});
    const GameThingType* type = FindGameThingType(LevelThings[t].type);
    if (type == nullptr || type->playerStart != 1) continue;
    if (firstStart < 0) firstStart = t;
    else if (extra < 0) extra = t;
    starts++;
  }
  if (starts == 0) {
    if (ReportVerificationFailure("There is no Player 1 start", "The game cannot start on this level", false)) return;
    ShowCheckingObjects();
  } else if (starts > 1) {
    snprintf(line1, sizeof line1, "There are %d Player 1 starts (Thing #%d is the second)", starts, extra);
    snprintf(line2, sizeof line2, "The game starts the player on the last one");
    if (ReportGameFault(ObjectKind::Thing, extra, line1, line2)) return;
  }
}

// One unknown name of the level: the first object that has it and how many places use it.
struct UnknownName {
  char name[9];
  bool flat;
  ObjectKind kind;
  int16_t number;
  const char* where;
  int uses;
};

// Adds a use of a name that is not in the list.
static void NoteUnknownName(std::vector<UnknownName>& found, const char* field, bool flat, ObjectKind kind,
                            int16_t number, const char* where) {
  if (flat ? IsNameInList(field, FlatNames, FlatCount) : IsNameInList(field, WallTextureNames, WallTextureCount))
    return;
  char name[9];
  memcpy(name, field, 8);
  name[8] = '\0';
  for (UnknownName& u : found)
    if (u.flat == flat && strcasecmp(u.name, name) == 0) {
      u.uses++;
      return;
    }
  UnknownName u;
  memcpy(u.name, name, sizeof name);
  u.flat = flat;
  u.kind = kind;
  u.number = number;
  u.where = where;
  u.uses = 1;
  found.push_back(u);
}

void ListUnknownTextureNames() {
  ShowCheckingObjects();
  WriteLog("\nListing unknown texture names...\n");
  std::vector<UnknownName> found;
  for (int16_t s = 0; s < SectorCount; s++) {
    RequireObjects({ObjectKind::Sector});
    const Sector sector = LevelSectors[s];
    NoteUnknownName(found, sector.floorTexture, true, ObjectKind::Sector, s, "floor");
    NoteUnknownName(found, sector.ceilingTexture, true, ObjectKind::Sector, s, "ceiling");
  }
  for (int16_t d = 0; d < SideDefCount; d++) {
    RequireObjects({ObjectKind::SideDef});
    const SideDef side = LevelSideDefs[d];
    NoteUnknownName(found, side.upperTexture, false, ObjectKind::SideDef, d, "upper");
    NoteUnknownName(found, side.lowerTexture, false, ObjectKind::SideDef, d, "lower");
    NoteUnknownName(found, side.normalTexture, false, ObjectKind::SideDef, d, "normal");
  }
  if (found.empty()) return;
  ReportedFaults += (int)found.size();
  // The menu shows as many as fit; the last entry says how many more there are.
  constexpr size_t Shown = 28;
  std::vector<std::string> items;
  for (size_t i = 0; i < found.size() && i < Shown; i++) {
    const UnknownName& u = found[i];
    char text[80];
    snprintf(text, sizeof text, "%-8s %s of %s #%d%s", u.name, u.where, u.flat ? "Sector" : "SideDef", u.number,
             u.uses > 1 ? (" and " + std::to_string(u.uses - 1) + " more").c_str() : "");
    items.push_back(text);
    WriteLog("\t%s\n", text);
  }
  if (found.size() > Shown) items.push_back("... and " + std::to_string(found.size() - Shown) + " more names");
  std::vector<const char*> texts;
  for (const std::string& s : items) texts.push_back(s.c_str());
  char title[60];
  snprintf(title, sizeof title, "%d unknown texture name%s (Enter shows it)", (int)found.size(),
           found.size() == 1 ? "" : "s");
  int16_t choice = RunMenu(-1, -1, title, (int16_t)texts.size(), nullptr, texts.data(), nullptr);
  if (choice < 1 || (size_t)choice > found.size() || (size_t)choice > Shown) return;
  const UnknownName& u = found[(size_t)choice - 1];
  CheckShowedObject = true;
  JumpToObject(u.kind, u.number);
}
