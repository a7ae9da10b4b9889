// The texture checks: sectors the game cannot draw, walls that need a
// texture and have none, and names that are no known texture.
#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "editor/level_checks.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/references.h"
#include "base/options.h"
#include "base/log.h"
#include "platform/bytes.h"

// A texture field of 8 characters as a terminated text.
static void FieldText(char* text, const char* field) {
  // A name of 8 characters fills the field and leaves no terminator in it, so text must have room
  // for 9.
  memcpy(text, field, 8);
  text[8] = '\0';
}

// The second character must be the terminator: "-" means no texture, while a longer name that
// begins with a dash does not.
static bool IsDash(const char* field) { return field[0] == '-' && field[1] == '\0'; }

// The comparison takes in the terminator after the six characters, so "F_SKY10" is no match, and
// it never reads past the field.
static bool IsSky(const char* field) { return strncmp(field, "F_SKY1", 8) == 0; }

// Writes a name of at most 8 characters into a texture field.
static void SetField(char* field, const char* name) {
  // A null name is stored as "-", the mark that IsDash looks for.
  SetNameField(field, name != nullptr ? name : "-");
}

// Heights and flats of one sector; true when a failure was reported (the sector is then shown).
static bool ReportBadSector(int16_t s) {
  RequireObjects({ObjectKind::Sector});
  const Sector sector = LevelSectors[s];
  char line1[80];
  const char* line2;
  // The tests form one chain, so a sector with several faults is reported for the first of them
  // only. Equal floor and ceiling heights pass.
  if (IsDash(sector.ceilingTexture)) {
    snprintf(line1, sizeof line1, "Error: Sector #%d has no ceiling texture", s);
    line2 = "You probaly used a brain-damaged editor to do that...";
  } else if (IsDash(sector.floorTexture)) {
    snprintf(line1, sizeof line1, "Error: Sector #%d has no floor texture", s);
    line2 = "You probaly used a brain-damaged editor to do that...";
  } else if (sector.ceilingHeight < sector.floorHeight) {
    snprintf(line1, sizeof line1, "Error: Sector #%d has its ceiling lower than its floor", s);
    // A floor at -512 with a ceiling at 511 differs by 1023 and passes; a ceiling at 512 makes it
    // 1024 and is reported.
    line2 = "The textures will never be displayed if you cannot go there";
  } else if ((int)sector.ceilingHeight - (int)sector.floorHeight > 1023) {
    snprintf(line1, sizeof line1, "Error: Sector #%d has its ceiling too high", s);
    line2 = "The maximum difference allowed is 1023 (ceiling - floor)";
  } else {
    return false;
  }
  // The answer is not used: the sector is shown in any case, and the true result ends the whole
  // check.
  ReportVerificationFailure(line1, line2, true);
  JumpToObject(ObjectKind::Sector, s);
  return true;
}

// The missing wall textures of one linedef, each offered a name; true when the user asked to see it.
static bool ReportMissingWallTextures(int16_t l) {
  enum Field { Normal, Upper, Lower };
  struct Fault {
    bool second;
    Field field;
    const char* format;
  };
  // Each format takes the linedef number first and the sidedef number second. The first entry
  // applies only without a second sector and the others only with both, so a linedef never gets
  // both sorts of report.
  static const Fault faults[] = {
      {false, Normal, "Error in one-sided Linedef #%d: SideDef #%d has no normal texture"},
      {false, Upper, "Error in first SideDef of Linedef #%d: SideDef #%d has no upper texture"},
      {false, Lower, "Error in first SideDef of Linedef #%d: SideDef #%d has no lower texture"},
      {true, Upper, "Error in second SideDef of Linedef #%d: SideDef #%d has no upper texture"},
      {true, Lower, "Error in second SideDef of Linedef #%d: SideDef #%d has no lower texture"},
  };
  char line1[90], line2[90];
  for (const Fault& f : faults) {
    // An earlier round may have shown a question and then required the sidedefs alone, so
    // everything read below is required and looked up again.
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Sector});
    int16_t sd1 = LevelLineDefs[l].firstSideDef, sd2 = LevelLineDefs[l].secondSideDef;
    int16_t s1 = SectorOfSideDef(sd1), s2 = SectorOfSideDef(sd2);
    bool missing;
    if (f.field == Normal) {
      missing = s1 >= 0 && s2 < 0 && IsDash(LevelSideDefs[sd1].normalTexture);
    } else {
      if (s1 < 0 || s2 < 0) continue;
      // Here near is the sector that the tested side belongs to and far is the one across the
      // linedef.
      const Sector &near = LevelSectors[f.second ? s2 : s1], &far = LevelSectors[f.second ? s1 : s2];
      const SideDef& side = LevelSideDefs[f.second ? sd2 : sd1];
      // With near's ceiling at 128 and far's at 96, the 32 units between them need an upper
      // texture on near's side; seen from the other side 96 > 128 fails, so only one side is
      // reported. Two sky ceilings need none. A floor rising from 0 to 24 needs a lower texture on
      // the side of the lower floor.
      if (f.field == Upper)
        missing = near.ceilingHeight > far.ceilingHeight && IsDash(side.upperTexture) &&
                  !(IsSky(near.ceilingTexture) && IsSky(far.ceilingTexture));
      else
        missing = near.floorHeight < far.floorHeight && IsDash(side.lowerTexture);
    }
    if (!missing) continue;
    int16_t sd = f.second ? sd2 : sd1;
    const char* proposed = f.field == Normal ? walltexture : f.field == Upper ? uppertexture : lowertexture;
    char name[9];
    SetField(name, proposed);
    // A proposed name of 8 characters fills the field without a terminator, and the message below
    // prints it as text.
    name[8] = '\0';
    snprintf(line1, sizeof line1, f.format, l, sd);
    snprintf(line2, sizeof line2, "Do you want to set the texture to \"%s\" and continue?", name);
    RepairAnswer answer = AskVerificationRepair(line1, line2);
    if (answer == RepairAnswer::Show) {
      JumpToObject(ObjectKind::LineDef, l);
      return true;
    }
    // Skipping leaves this field as it is and goes on to the linedef's next possible fault.
    if (answer == RepairAnswer::Skip) {
      ShowCheckingObjects();
      continue;
    }
    // The sidedefs are required again after the question, before the reference into their array is
    // taken.
    RequireObjects({ObjectKind::SideDef});
    SideDef& side = LevelSideDefs[sd];
    SetField(f.field == Normal ? side.normalTexture : f.field == Upper ? side.upperTexture : side.lowerTexture, name);
    LevelModified = true;
    ShowCheckingObjects();
  }
  return false;
}

// References are checked first because the wall check uses them as array indexes. A bad sector
// ends the run at once, so walls are looked at only when all sectors pass; a missing wall texture
// ends it only if the user asks to see the linedef.
void VerifyMissingTextures() {
  ShowCheckingObjects();
  WriteLog("\nVerifying textures...\n");
  if (ReportDamagedReferences()) return;
  for (int16_t s = 0; s < SectorCount; s++)
    if (ReportBadSector(s)) return;
  for (int16_t l = 0; l < LineDefCount; l++)
    if (ReportMissingWallTextures(l)) return;
}

// Reports a texture name that is not in the list; true when the user asked to see the object.
static bool ReportUnknownName(const char* field, char** list, int16_t count, const char* format, int16_t number,
                              const char* kindOfTexture) {
  if (IsNameInList(field, list, count)) return false;
  char name[9], line1[80], line2[80];
  FieldText(name, field);
  snprintf(line1, sizeof line1, format, number);
  snprintf(line2, sizeof line2, "The name \"%s\" is not a %s", name, kindOfTexture);
  // The caller does the jump, as it knows which kind of object the number belongs to.
  if (ReportVerificationFailure(line1, line2, false)) return true;
  ShowCheckingObjects();
  return false;
}

void VerifyTextureNames() {
  WriteLog("\nVerifying texture names...\n");
  for (int16_t s = 0; s < SectorCount; s++) {
    RequireObjects({ObjectKind::Sector});
    // Both names are copied before the first report, so the floor's test does not depend on the
    // array after a dialog about the ceiling.
    char ceiling[9], floor[9];
    FieldText(ceiling, LevelSectors[s].ceilingTexture);
    FieldText(floor, LevelSectors[s].floorTexture);
    // When the user asks to see the sector for its ceiling, the floor is not tested; otherwise
    // both names get their own report.
    if (ReportUnknownName(ceiling, FlatNames, FlatCount, "Invalid ceiling texture in Sector #%d", s,
                          "floor/ceiling texture") ||
        ReportUnknownName(floor, FlatNames, FlatCount, "Invalid floor texture in Sector #%d", s,
                          "floor/ceiling texture")) {
      JumpToObject(ObjectKind::Sector, s);
      return;
    }
  }
  for (int16_t d = 0; d < SideDefCount; d++) {
    RequireObjects({ObjectKind::SideDef});
    char upper[9], lower[9], normal[9];
    FieldText(upper, LevelSideDefs[d].upperTexture);
    FieldText(lower, LevelSideDefs[d].lowerTexture);
    FieldText(normal, LevelSideDefs[d].normalTexture);
    // The three names are tested in turn until the user asks to see the sidedef, which ends the
    // whole check.
    if (ReportUnknownName(upper, WallTextureNames, WallTextureCount, "Invalid upper texture in SideDef #%d", d,
                          "wall texture") ||
        ReportUnknownName(lower, WallTextureNames, WallTextureCount, "Invalid lower texture in SideDef #%d", d,
                          "wall texture") ||
        ReportUnknownName(normal, WallTextureNames, WallTextureCount, "Invalid normal texture in SideDef #%d", d,
                          "wall texture")) {
      JumpToObject(ObjectKind::SideDef, d);
      return;
    }
  }
}
