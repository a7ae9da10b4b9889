// The miscellaneous-operations menu: the compound operations of the editing
// mode on the selected objects, after testing that the right number of them
// is selected.
#include <cstdio>
#include "screen/dialogs.h"
#include "editor/misc_menus.h"
#include "editor/mapview.h"
#include "editor/panels.h"
#include "editor/undo.h"
#include "gamedata/line_sector_names.h"
#include "objects/align.h"
#include "objects/doors_lifts.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/surgery.h"
#include "base/options.h"
#include "base/tones.h"

// The list comes by value, so walking it leaves the caller's selection alone; an empty one counts
// 0.
static int Length(SelectionChain list) {
  int n = 0;
  for (; list; list = list->next) n++;
  return n;
}

// The error tone and a notice made of a format with one text.
static void Refuse(const char* format, const char* name) {
  // The format must hold exactly one %s; callers with a finished sentence pass "%s" and give the
  // sentence as the name. Longer texts are cut at 79 characters.
  char text[80];
  snprintf(text, sizeof text, format, name);
  ErrorTone();
  ShowNotice(-1, -1, text, nullptr);
}

// Two or more things or vertexes are needed here, while a single linedef or sector is let through.
static void RotateAndScale(ObjectKind mode, SelectionChain selection) {
  if ((mode == ObjectKind::Thing || mode == ObjectKind::Vertex) && Length(selection) < 2) {
    Refuse("You must select more than one %s", ObjectKindName(mode));
    return;
  }
  int16_t angle = 0, scale = 100;
  // The dialog starts from 0 degrees and 100 %, and Esc leaves the objects as they were. The
  // factors turn degrees into radians and percent into a ratio: 90 becomes about 1.5708 and 150
  // becomes 1.5.
  if (InputNumberPair(-1, -1, "rotation angle (\xF8)", "scale (%)", 360, 1000, &angle, &scale))
    TurnAndScaleObjects(mode, selection, angle * 0.0174533, scale * 0.01);
}

// The choice is the position in the vertex menu, so 3 is the first entry after the two that the
// modes share.
static void VertexOperation(int16_t choice, SelectionChain* selection) {
  switch (choice) {
    // RemoveVertexJoinLines gets the list by value and cannot reset the caller's pointer, so the
    // list is emptied here. FuseVertices gets the pointer itself.
    case 3:
      RemoveVertexJoinLines(*selection);
      ClearSelection(selection);
      break;
    case 4: FuseVertices(selection); break;
    case 5:
      // The count is tested before next is followed, which is null for a single vertex. A refusal
      // keeps the selection, so the user can correct it.
      if (Length(*selection) != 2) {
        Refuse("%s", "You must select exactly two Vertices");
        return;
      }
      DivideSector((*selection)->number, (*selection)->next->number);
      ClearSelection(selection);
      break;
    default: break;
  }
}

// The sidedefs of the listed linedefs, from the linedef selected first, the second side of each first.
static SelectionChain SideDefsOf(SelectionChain lines) {
  SelectionChain sides = nullptr;
  for (; lines; lines = lines->next) {
    RequireObjects({ObjectKind::LineDef});
    if (lines->number < 0 || lines->number >= LineDefCount) continue;
    int16_t first = LevelLineDefs[lines->number].firstSideDef, second = LevelLineDefs[lines->number].secondSideDef;
    // A side of -1 (none) or past the last sidedef is left out, so a linedef with one side adds
    // one entry.
    if (first >= 0 && first < SideDefCount) SelectObject(&sides, first);
    if (second >= 0 && second < SideDefCount) SelectObject(&sides, second);
  }
  return sides;
}

static void LineDefOperation(int16_t choice, SelectionChain* selection) {
  switch (choice) {
    case 3: HalveLineDefs(*selection); break;
    case 4:
      if (Length(*selection) != 2) {
        Refuse("%s", "You must select exactly two LineDefs");
        return;
      }
      HalveLinesAndDivideSector((*selection)->number, (*selection)->next->number);
      ClearSelection(selection);
      break;
    case 5: RemoveLinesJoinSectors(selection); break;
    case 6: ReverseLineDefs(*selection, true); break;
    case 7:
      // With expert set the question is skipped. Choices 6 and 7 share ReverseLineDefs and differ
      // in its last argument; the one that passes false asks first.
      if (expert ||
          AskYesNo(-1, -1, "Warning: the Sector references are also swapped",
                   "You may get strange results if you don't know what you are doing..."))
        ReverseLineDefs(*selection, false);
      break;
    case 8: {
      // The sidedef list is a temporary one made for the alignment, so it must be cleared here;
      // the linedef selection itself stays.
      SelectionChain sides = SideDefsOf(*selection);
      AlignSideDefsY(&sides);
      ClearSelection(&sides);
      break;
    }
    case 9: {
      SelectionChain sides = SideDefsOf(*selection);
      AlignSideDefsX(&sides);
      ClearSelection(&sides);
      break;
    }
    default: break;
  }
}

static void SectorOperation(int16_t choice, SelectionChain* selection) {
  // The counts are tested before anything is changed, and the branches below rely on them when
  // they read the list.
  int n = Length(*selection);
  if ((choice == 3 || choice == 4) && n != 1) {
    Refuse("%s", "You must select exactly one Sector");
    return;
  }
  if ((choice == 5 || choice == 6) && n < 3) {
    Refuse("%s", "You must select three or more Sectors");
    return;
  }
  if (choice == 5)
    DistributeFloorHeights(*selection);
  else if (choice == 6)
    DistributeCeilingHeights(*selection);
  else if (choice == 3 || choice == 4) {
    int16_t sector = (*selection)->number;
    bool made = choice == 3 ? TurnSectorIntoDoor(sector) : TurnSectorIntoLift(sector);
    if (made) {
      char message[48];
      snprintf(message, sizeof message, "Made a %s of Sector #%d", choice == 3 ? "door" : "lift", sector);
      ShowInfoBarMessage(message);
    }
  }
}

void OfferMiscOperations(int16_t x, int16_t y, ObjectKind mode, SelectionChain* selection) {
  char rotate[80];
  snprintf(rotate, sizeof rotate, "Rotate and scale %s", EditModeName(mode));
  const char* title = x < 0 ? "Misc. Operations" : nullptr;
  int16_t choice;
  // Entries 1 and 2 are the same in each menu; from 3 on the mode's own function above gives the
  // number its meaning. An entry added or moved here needs the same change there.
  switch (mode) {
    case ObjectKind::Vertex:
      choice = MenuOfStrings(x, y, title, "Find first free tag number", rotate, "Delete Vertex and join LineDefs",
                             "Merge several Vertices into one", "Add a LineDef and split Sector", (const char*)nullptr);
      break;
    case ObjectKind::LineDef:
      choice = MenuOfStrings(x, y, title, "Find first free tag number", rotate, "Split LineDef (add new Vertex)",
                             "Split LineDefs and Sector", "Delete LineDefs and join Sectors", "Flip LineDef",
                             "Swap SideDefs", "Align textures (Y offset)", "Align textures (X offset)",
                             (const char*)nullptr);
      break;
    case ObjectKind::Sector:
      choice = MenuOfStrings(x, y, title, "Find first free tag number", rotate, "Make door from Sector",
                             "Make lift from Sector", "Distribute Sector floor heights",
                             "Distribute Sector ceiling heights", (const char*)nullptr);
      break;
    default:
      choice = MenuOfStrings(x, y, title, "Find first free tag number", rotate, (const char*)nullptr);
      break;
  }
  if (choice <= 0) return;
  // The tag number needs no selection, so this comes before the test for an empty one.
  if (choice == 1) {
    char text[80];
    snprintf(text, sizeof text, "First free tag number: %d", FirstFreeTag());
    ShowNotice(-1, -1, text, nullptr);
    return;
  }
  if (!*selection) {
    Refuse("You must select at least one %s", ObjectKindName(mode));
    return;
  }
  // Called before the operation, since that may empty the selection, and the count and the first
  // number would be gone.
  NameMiscOperationStep(mode, choice, Length(*selection), (*selection)->number);
  if (choice == 2)
    RotateAndScale(mode, *selection);
  else if (mode == ObjectKind::Vertex)
    VertexOperation(choice, selection);
  else if (mode == ObjectKind::LineDef)
    LineDefOperation(choice, selection);
  else if (mode == ObjectKind::Sector)
    SectorOperation(choice, selection);
}
