// The check menu, the statistics box, the boxes the checks draw, and the
// search for references to objects that do not exist.
#include "editor/level_checks.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "editor/editor.h"
#include "editor/mapview.h"
#include "editor/undo.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "level/swap.h"
#include "editor/work_room.h"
#include "platform/keyboard.h"
#include "base/log.h"
#include "base/tones.h"
#include "gamedata/game_definition.h"

// The room a check's lists of faults get before it starts.
constexpr size_t CheckListRoom = 65536;

void OfferLevelChecks(int16_t x, int16_t y) {
  NameUndoStep("Level check repairs");
  const char* title = x == -1 ? "Check level consistency" : nullptr;
  // The choice follows the order of these entries: 1 is the statistics and 2 to 8 are the checks.
  // Adding or moving an entry means changing the range tested before RoomForWork and the cases of
  // the switch as well.
  int16_t choice = MenuOfStrings(x, y, title,                        //
                                 "Number of objects",                //
                                 "Check if all Sectors are closed",  //
                                 "Check all cross-references",       //
                                 "Check for missing textures",       //
                                 "Check texture names",              //
                                 "Check tags and teleports",         //
                                 "Check keys, boss and starts",      //
                                 "List unknown texture names",       //
                                 (const char*)nullptr);
  // Both are cleared before each check, because the failure boxes only add to the count and set
  // the flag; otherwise the closing message would include faults of an earlier check.
  ReportedFaults = 0;
  CheckShowedObject = false;
  // A check marks objects of a kind and lists what it finds: room for two marks an object of
  // the largest kind and for a list of faults is made first.
  int16_t most = ThingCount;
  for (int16_t count : {LineDefCount, SideDefCount, VertexCount, SectorCount})
    if (count > most) most = count;
  // With 1000 objects of the largest kind this comes to 2 * 1000 + 65536 = 67536. A negative count
  // is taken as 0, since the conversion to size_t would make it huge.
  const size_t room = 2 * (size_t)(most > 0 ? most : 0) + CheckListRoom;
  if (choice >= 2 && choice <= 8 &&
      !RoomForWork({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                    ObjectKind::Sector},
                   room, "Not enough memory to check the level:", "the check is not made; your changes are kept"))
    return;
  switch (choice) {
    case 1: ShowLevelStatistics(-1, -1); return;
    case 2: VerifySectorsClosed(); break;
    case 3: VerifyCrossReferences(); break;
    case 4: VerifyMissingTextures(); break;
    case 5: VerifyTextureNames(); break;
    case 6: VerifyTagsAndTeleports(); break;
    case 7: VerifyKeysBossAndStarts(); break;
    case 8: ListUnknownTextureNames(); break;
    default: return;
  }
  // A check that ran to its end says what it found.
  if (CheckShowedObject) return;
  char note[48];
  if (ReportedFaults == 0)
    snprintf(note, sizeof note, "No problems found");
  else
    snprintf(note, sizeof note, "%d problem%s found", ReportedFaults, ReportedFaults == 1 ? "" : "s");
  ShowInfoBarMessage(note);
}

// One line of the statistics: dark grey when the array is not in memory.
static void PaintStatisticsLine(int16_t x, int16_t y, const char* format, int16_t count, uint32_t recordSize,
                                const void* array) {
  PickColour(array == nullptr ? 8 : 0);
  // Adding 512 rounds to the nearest kilobyte: 100 records of 14 bytes make 1400, and 1912 / 1024
  // gives 1, while 36 records of 10 bytes show as 0.
  uint32_t kilobytes = ((uint32_t)count * recordSize + 512) / 1024;
  PaintText(x, y, format, count, (unsigned long)kilobytes);
}

// A negative x or y centres the box along that axis alone, so a caller can fix one and leave the
// other open.
void ShowLevelStatistics(int16_t x, int16_t y) {
  if (x < 0) x = (int16_t)((ScreenRight - 270) / 2);
  if (y < 0) y = (int16_t)((ScreenBottom - 100) / 2);
  HidePointer();
  PaintRaisedPanel(x, y, (int16_t)(x + 270), (int16_t)(y + 100));
  PickColour(15);
  PaintText((int16_t)(x + 10), (int16_t)(y + 5), "Statistics");
  int16_t tx = (int16_t)(x + 10);
  PaintStatisticsLine(tx, (int16_t)(y + 25), "Number of Things:   %4d (%lu K)", ThingCount, 10, LevelThings);
  PaintStatisticsLine(tx, (int16_t)(y + 35), "Number of Vertices: %4d (%lu K)", VertexCount, 4, LevelVertexes);
  PaintStatisticsLine(tx, (int16_t)(y + 45), "Number of LineDefs: %4d (%lu K)", LineDefCount, 14, LevelLineDefs);
  PaintStatisticsLine(tx, (int16_t)(y + 55), "Number of SideDefs: %4d (%lu K)", SideDefCount, 30, LevelSideDefs);
  PaintStatisticsLine(tx, (int16_t)(y + 65), "Number of Sectors:  %4d (%lu K)", SectorCount, 26, LevelSectors);
  PickColour(14);
  PaintText(tx, (int16_t)(y + 85), "Press any key to continue...");
  WaitForKey();
  ShowPointer();
}

// Waits for no key and returns with the box still on the screen, so the caller can start its work
// at once.
void ShowCheckingObjects() {
  int16_t x = (int16_t)((ScreenRight - 172) / 2), y = (int16_t)((ScreenBottom - 30) / 2);
  HidePointer();
  PaintRaisedPanel(x, y, (int16_t)(x + 172), (int16_t)(y + 30));
  PaintText((int16_t)(x + 10), (int16_t)(y + 5), "Checking objects...");
  PaintText((int16_t)(x + 10), (int16_t)(y + 15), "   Please wait");
  ShowPointer();
}

// The failure box; its last two lines (yellow) say what the keys do. The key pressed.
static uint16_t RunFailureBox(const char* line1, const char* line2, bool fatal, const char* keys1,
                              const char* keys2) {
  // A fatal box is at least as wide as its "HERETIC will crash..." line, which names the game.
  char crash[80], game[24];
  GameTitleInCapitals(game, sizeof game);
  snprintf(crash, sizeof crash, "%s will crash if you play with this level.", game);
  int characters = fatal ? (int)strlen(crash) : 27;
  if ((int)strlen(line1) > characters) characters = (int)strlen(line1);
  if (line2 != nullptr && (int)strlen(line2) > characters) characters = (int)strlen(line2);
  // Counts 8 pixels for a character and 22 for the margins, so a longest line of 40 characters
  // gives a box 342 pixels wide. The height loses the same 10 pixels that shift takes from the
  // lines below a missing second line.
  int16_t width = (int16_t)(characters * 8 + 22), height = (int16_t)(line2 != nullptr ? 73 : 63);
  int16_t x = (int16_t)((ScreenRight - width) / 2), y = (int16_t)((ScreenBottom - height) / 2);
  // Without a second line the lines below it move up by one.
  int16_t shift = (int16_t)(line2 != nullptr ? 0 : 10);
  HidePointer();
  PaintRaisedPanel(x, y, (int16_t)(x + width), (int16_t)(y + height));
  PickColour(4);
  PaintText((int16_t)(x + 10), (int16_t)(y + 8), "Verification failed:");
  ErrorTone();
  PickColour(15);
  PaintText((int16_t)(x + 10), (int16_t)(y + 18), "%s", line1);
  WriteLog("\t%s\n", line1);
  if (line2 != nullptr) {
    PaintText((int16_t)(x + 10), (int16_t)(y + 28), "%s", line2);
    WriteLog("\t%s\n", line2);
  }
  if (fatal) {
    PaintText((int16_t)(x + 10), (int16_t)(y + 38 - shift), "%s", crash);
    PickColour(14);
    PaintText((int16_t)(x + 10), (int16_t)(y + 58 - shift), "Press any key to see the object");
    WriteLog("\n");
  } else {
    PickColour(14);
    PaintText((int16_t)(x + 10), (int16_t)(y + 48 - shift), "%s", keys1);
    PaintText((int16_t)(x + 10), (int16_t)(y + 58 - shift), "%s", keys2);
  }
  uint16_t key = WaitForKey();
  // The low byte of the key is its character, and 27 is Esc. After Esc the box stays as it is;
  // after another key an empty panel covers the old text and the note goes on it.
  if ((key & 0xFF) != 27) {
    PaintRaisedPanel(x, y, (int16_t)(x + width), (int16_t)(y + height));
    // The note has 26 characters, 208 pixels, so it starts about 104 to the left of the middle of
    // the box, which is at x + characters * 4 + 11.
    PaintText((int16_t)(x + characters * 4 - 94), (int16_t)(y + 28), "Verifying other objects...");
  }
  ShowPointer();
  return key;
}

// The result tells of Esc alone. After a fatal box another key gives false although
// CheckShowedObject is set, so the caller of a fatal report must go to the object and stop by
// itself, as ReportDamagedLineDef does.
bool ReportVerificationFailure(const char* line1, const char* line2, bool fatal) {
  ReportedFaults++;
  uint16_t key = RunFailureBox(line1, line2, fatal, "Press Esc to see the object,", "or any other key to continue");
  bool escape = (key & 0xFF) == 27;
  if (escape || fatal) CheckShowedObject = true;
  return escape;
}

// The fault is counted whatever the answer, so one that gets repaired still appears in the closing
// total. The repair itself is left to the caller.
RepairAnswer AskVerificationRepair(const char* line1, const char* line2) {
  ReportedFaults++;
  uint16_t key =
      RunFailureBox(line1, line2, false, "Press Y to set it, Esc to see the object,", "or any other key to continue without it");
  uint8_t ch = key & 0xFF;
  if (ch == 27) {
    CheckShowedObject = true;
    return RepairAnswer::Show;
  }
  return ch == 'Y' || ch == 'y' ? RepairAnswer::Repair : RepairAnswer::Skip;
}

int ReportedFaults = 0;
bool CheckShowedObject = false;

// Looks at the vertexes first, then the sidedef numbers, then the sectors of those sidedefs, and
// reports just the first kind of damage it meets. A number that is no linedef gives false, the
// same as an undamaged one.
bool ReportDamagedLineDef(int16_t l) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  if (l < 0 || l >= LineDefCount) return false;
  const LineDef ld = LevelLineDefs[l];
  char line1[90];
  if (ld.startVertex < 0 || ld.startVertex >= VertexCount || ld.endVertex < 0 || ld.endVertex >= VertexCount) {
    int16_t vertex = ld.startVertex < 0 || ld.startVertex >= VertexCount ? ld.startVertex : ld.endVertex;
    snprintf(line1, sizeof line1, "ERROR: LineDef #%d uses a Vertex that does not exist (#%d)", l, vertex);
  } else if (ld.firstSideDef >= SideDefCount || ld.secondSideDef >= SideDefCount) {
    int16_t sideDef = ld.firstSideDef >= SideDefCount ? ld.firstSideDef : ld.secondSideDef;
    snprintf(line1, sizeof line1, "ERROR: LineDef #%d uses a SideDef that does not exist (#%d)", l, sideDef);
  } else {
    // Both sidedef numbers are below SideDefCount by now, so those that are not negative can index
    // LevelSideDefs; a negative one counts as no sidedef. sideDef stays -1 until a bad sector
    // turns up, and the first sidedef wins when both are bad.
    int16_t sideDef = -1, sector = 0;
    for (int16_t sd : {ld.firstSideDef, ld.secondSideDef}) {
      if (sd < 0 || sideDef >= 0) continue;
      int16_t s = LevelSideDefs[sd].sector;
      if (s < 0 || s >= SectorCount) {
        sideDef = sd;
        sector = s;
      }
    }
    if (sideDef < 0) return false;
    snprintf(line1, sizeof line1, "ERROR: LineDef #%d: SideDef #%d uses a Sector that does not exist (#%d)", l,
             sideDef, sector);
  }
  ReportVerificationFailure(line1, nullptr, true);
  JumpToObject(ObjectKind::LineDef, l);
  return true;
}

// Stops at the first damaged linedef, after its box and the jump to it, so further damage shows up
// only when this is run again. True tells the caller that the view has moved to an object.
bool ReportDamagedReferences() {
  RequireObjects({ObjectKind::LineDef});
  for (int16_t l = 0; l < LineDefCount; l++)
    if (ReportDamagedLineDef(l)) return true;
  return false;
}

// Compares at most eight characters and ignores case, so names that differ only from the ninth on
// count as equal, and an entry that fills all eight needs no terminator. An empty list gives
// false.
bool IsNameInList(const char* name, char** list, int16_t count) {
  for (int16_t n = 0; n < count; n++)
    if (strncasecmp(name, list[n], 8) == 0) return true;
  return false;
}
