// Doors and lifts made from one sector, and heights spread over a row of
// sectors.
#include "objects/doors_lifts.h"
#include <cstdint>
#include <cstring>
#include "base/options.h"
#include "base/tones.h"
#include "gamedata/game_definition.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/surgery.h"
#include "platform/bytes.h"
#include "screen/dialogs.h"

namespace {

bool IsSideDef(int16_t sd) { return sd >= 0 && sd < SideDefCount; }

// The sector a sidedef faces, or -1 when the sidedef or its sector does not exist.
int16_t SectorOf(int16_t sd) {
  if (!IsSideDef(sd)) return -1;
  int16_t s = LevelSideDefs[sd].sector;
  return s >= 0 && s < SectorCount ? s : -1;
}

bool IsDash(const char* field) { return strncmp(field, "-", 8) == 0; }



// The sides of a door or lift sector: B the linedefs whose second sidedef faces it, F those
// whose first sidedef faces it (both two-sided), W the one-sided linedefs facing it, and for a
// lift the sectors on the other sides of B and F.
struct SectorSides {
  SelectionChain b = nullptr, f = nullptr, w = nullptr, neighbours = nullptr;
  int doorSides = 0;
  void Free() {
    ClearSelection(&b);
    ClearSelection(&f);
    ClearSelection(&w);
    ClearSelection(&neighbours);
  }
};

void AddNeighbour(SectorSides* sides, int16_t sector, int16_t self) {
  if (sector >= 0 && sector != self && !SelectionContains(sides->neighbours, sector))
    SelectObject(&sides->neighbours, sector);
}

SectorSides FindSides(int16_t sector) {
  SectorSides sides;
  for (int16_t n = 0;; n++) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector});
    if (n >= LineDefCount) break;
    int16_t first = LevelLineDefs[n].firstSideDef, second = LevelLineDefs[n].secondSideDef;
    int16_t outside = SectorOf(first), inside = SectorOf(second);
    if (IsSideDef(first) && IsSideDef(second)) {
      if (inside == sector) {
        SelectObject(&sides.b, n);
        sides.doorSides++;
        AddNeighbour(&sides, outside, sector);
      }
      if (outside == sector) {
        SelectObject(&sides.f, n);
        sides.doorSides++;
        AddNeighbour(&sides, inside, sector);
      }
    } else if (IsSideDef(first) && !IsSideDef(second) && outside == sector) {
      SelectObject(&sides.w, n);
    }
  }
  return sides;
}

// Turns the linedefs of F round, so that their second sidedefs face the sector, and adds them to B.
void TurnFrontSidesInward(SectorSides* sides) {
  if (sides->f == nullptr) return;
  ReverseLineDefs(sides->f, true);
  for (SelectionChain e = sides->f; e; e = e->next)
    if (!SelectionContains(sides->b, e->number)) SelectObject(&sides->b, e->number);
}

// The tracks or walls: one-sided, with the given flags, the normal texture where there was none.
void DressWalls(SelectionChain walls, int16_t flags, const char* texture) {
  for (SelectionChain e = walls; e; e = e->next) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    LineDef& ld = LevelLineDefs[e->number];
    ld.flags = flags;
    SideDef& sd = LevelSideDefs[ld.firstSideDef];
    if (IsDash(sd.normalTexture)) SetNameField(sd.normalTexture, texture);
    SetNameField(sd.upperTexture, "-");
    SetNameField(sd.lowerTexture, "-");
  }
}

}  // namespace

bool TurnSectorIntoDoor(int16_t door) {
  RequireObjects({ObjectKind::Sector});
  if (door < 0 || door >= SectorCount) return false;
  SectorSides sides = FindSides(door);
  if (sides.doorSides < 2) {
    ErrorTone();
    ShowNotice(-1, -1, "The door must be connected to two other Sectors.", nullptr);
    sides.Free();
    return false;
  }
  if (sides.doorSides > 2 && !expert &&
      !AskYesNo(-1, -1, "The door will have more than two sides.", "Do you still want to create it?")) {
    sides.Free();
    return false;
  }
  TurnFrontSidesInward(&sides);
  for (SelectionChain e = sides.b; e; e = e->next) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
    LineDef& ld = LevelLineDefs[e->number];
    ld.type = 1;
    ld.flags = 4;
    SideDef& outer = LevelSideDefs[ld.firstSideDef];
    if (!IsDash(outer.normalTexture)) {
      if (IsDash(outer.upperTexture)) SetNameField(outer.upperTexture, outer.normalTexture);
      SetNameField(outer.normalTexture, "-");
    }
    if (IsDash(outer.upperTexture)) SetNameField(outer.upperTexture, GameDefaultText(GameDefault::DoorTexture));
    SetNameField(LevelSideDefs[ld.secondSideDef].normalTexture, "-");
  }
  DressWalls(sides.w, 17, GameDefaultText(GameDefault::DoorTrack));
  RequireObjects({ObjectKind::Sector});
  LevelSectors[door].ceilingHeight = LevelSectors[door].floorHeight;
  LevelModified = true;
  sides.Free();
  return true;
}

bool TurnSectorIntoLift(int16_t lift) {
  RequireObjects({ObjectKind::Sector});
  if (lift < 0 || lift >= SectorCount) return false;
  SectorSides sides = FindSides(lift);
  if (sides.neighbours == nullptr) {
    ErrorTone();
    ShowNotice(-1, -1, "The lift must be connected to at least one other Sector.", nullptr);
    sides.Free();
    return false;
  }
  TurnFrontSidesInward(&sides);
  int16_t tag = FirstFreeTag();
  RequireObjects({ObjectKind::Sector});
  int32_t lowest = 32767, highest = -32767;
  for (SelectionChain e = sides.neighbours; e; e = e->next) {
    int32_t floor = LevelSectors[e->number].floorHeight;
    if (floor < lowest) lowest = floor;
    if (floor > highest) highest = floor;
  }
  Sector& l = LevelSectors[lift];
  if (l.floorHeight < highest) l.floorHeight = (int16_t)highest;
  // A ceiling above the highest 16-bit height would wrap round to the far bottom.
  int32_t ceiling = highest + 56 > 32767 ? 32767 : highest + 56;
  if (l.ceilingHeight < ceiling) l.ceilingHeight = (int16_t)ceiling;
  l.lineDefTag = tag;
  for (SelectionChain e = sides.b; e; e = e->next) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector});
    LineDef& ld = LevelLineDefs[e->number];
    ld.type = 62;
    ld.flags = 4;
    ld.sectorTag = tag;
    SideDef& outer = LevelSideDefs[ld.firstSideDef];
    SideDef& inner = LevelSideDefs[ld.secondSideDef];
    if (!IsDash(outer.normalTexture)) {
      if (IsDash(outer.lowerTexture)) SetNameField(outer.lowerTexture, outer.normalTexture);
      SetNameField(outer.normalTexture, "-");
    }
    if (IsDash(outer.lowerTexture)) SetNameField(outer.lowerTexture, GameDefaultText(GameDefault::LiftTexture));
    SetNameField(inner.normalTexture, "-");
    // A side whose outer sector is missing counts as one towards the lowest floor.
    int16_t s = SectorOf(ld.firstSideDef);
    const Sector& liftSector = LevelSectors[lift];
    if (s >= 0 && LevelSectors[s].floorHeight > lowest) {
      if (IsDash(inner.lowerTexture)) SetNameField(inner.lowerTexture, GameDefaultText(GameDefault::LiftTexture));
    } else {
      SetNameField(inner.lowerTexture, "-");
    }
    if (s >= 0 && LevelSectors[s].ceilingHeight < liftSector.ceilingHeight && IsDash(inner.upperTexture))
      SetNameField(inner.upperTexture, uppertexture);
    if (s >= 0 && LevelSectors[s].floorHeight >= liftSector.floorHeight) {
      ld.type = 88;
      SelectionChain one = nullptr;
      int16_t n = e->number;
      SelectObject(&one, n);
      ReverseLineDefs(one, true);
      ClearSelection(&one);
    }
  }
  DressWalls(sides.w, 1, walltexture);
  LevelModified = true;
  sides.Free();
  return true;
}

// The sector's floor or ceiling height field.
static int16_t* HeightOf(int16_t sector, bool floor) {
  Sector& s = LevelSectors[sector];
  return floor ? &s.floorHeight : &s.ceilingHeight;
}

static void DistributeHeights(SelectionChain list, bool floor) {
  RequireObjects({ObjectKind::Sector});
  int n = 0;
  SelectionChain last = nullptr;
  for (SelectionChain e = list; e; e = e->next) {
    if (e->number < 0 || e->number >= SectorCount) return;  // a list that names no sector of this level
    n++;
    last = e;
  }
  if (n < 3) return;
  int32_t a = *HeightOf(list->number, floor), b = *HeightOf(last->number, floor);
  int i = 0;
  for (SelectionChain e = list; e; e = e->next, i++)
    *HeightOf(e->number, floor) = (int16_t)(a + (int32_t)i * (b - a) / (n - 1));
  LevelModified = true;
}

void DistributeFloorHeights(SelectionChain list) { DistributeHeights(list, true); }

void DistributeCeilingHeights(SelectionChain list) { DistributeHeights(list, false); }
