// The property menus driven by input scripts on the headless display: the
// changes they make to every selected object, the cross-reference dialog, the
// type choosers, and one run of the real program that saves an edited thing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "commands_support.h"
#include "support/dialogs_support.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "editor/properties.h"
#include "editor_support.h"
#include "gamedata/line_sector_names.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/script.h"

namespace {

using namespace commandtest;
using namespace dialogtest;

// TwoRooms with a third thing and a linedef without sidedefs (8: vertex 0 -> 2).
FixtureLevel Rooms() {
  FixtureLevel l = TwoRooms();
  // The flag cases start from 25, which is 16 + 8 + 1, and from the 7 (4 + 2 + 1) of the thing
  // added below. The two differ in bits 8 and 16, so a result copied from one thing to the other
  // would show.
  l.things[0].appearFlags = 25;
  l.things.push_back(MakeThing(-50, 20, 180, 66, 7));
  // A line with -1 on both sides gives AddingSideDefs a linedef, number 7 there, that can still
  // take a first side.
  l.lineDefs.push_back(MakeLineDef(0, 2, 1, 0, 0, -1, -1));
  return l;
}

// "snap NAME" in this test's directory.
std::string Snap(const char* name) { return "snap " + DialogTestDir() + "/" + name + ".png\n"; }

// One row of a test table: a selection, the keys to play and what must hold afterwards. The text
// in what labels failures, and CancellingChangesNothing also searches it for its expected beep
// count.
struct EditCase {
  const char* what;
  ObjectKind kind;
  // An initializer_list only points at its numbers, which live as long as the table whose braces
  // hold them. A row copied out and used after its table is gone would have a dangling list.
  std::initializer_list<int> selected;  // the last one is the head
  const char* script;
  // Runs after the dialogs have closed and reads the level's global arrays. It may be nullptr only
  // in a table whose loop does not call it, since calling an empty std::function throws.
  std::function<void()> check;
  bool geometry = false;  // whether GeometryModified is expected
};

// Edit goes straight to EditObjectProperties with a selection of its own, so EditorSelection and
// the Enter key play no part except in the test that presses that key.
class Properties : public EditorCommands {
 protected:
  // Runs the property menus on the selection with the script.
  void Edit(ObjectKind kind, std::initializer_list<int> selected, const std::string& script) {
    // A fresh level for each call means that no case depends on the one before. LevelModified,
    // GeometryModified and the beep count must start afresh here too, because rows that expect
    // false follow rows that expect true.
    Use(Rooms(), script);
    ActiveMode = kind;
    SelectionChain list = nullptr;
    // Each number goes in front of those already selected, so {2, 1, 0} ends with thing 0 at the
    // head. The menus show the head's values, and a typed coordinate is measured against it.
    for (int n : selected) SelectObject(&list, int16_t(n));
    EditObjectProperties(0, 30, kind, list);
    // The chain belongs to the caller, and editing leaves it in place, so it is released here.
    ClearSelection(&list);
  }
};

TEST_F(Properties, ChangesGoIntoEverySelectedObject) {
  const EditCase cases[] = {
      {"X moves every thing by the difference", ObjectKind::Thing, {2, 1, 0}, "key 4\ntype 168\nkey Enter\n",
       [] {
         // The head, thing 0, stands at x 128. Typing 168 gives a difference of 40, which takes
         // thing 1 from 384 to 424 and thing 2 from -50 to -10.
         EXPECT_EQ(LevelThings[0].x, 168);
         EXPECT_EQ(LevelThings[1].x, 424);
         EXPECT_EQ(LevelThings[2].x, -10);
         EXPECT_EQ(LevelThings[0].y, 128);
       }},
      {"Y the same", ObjectKind::Thing, {2, 0}, "key 5\ntype 100\nkey Enter\n",
       [] {
         // Here the difference is 100 - 128 = -28, so thing 2 goes from 20 to -8. Thing 1 is not
         // selected and keeps 128.
         EXPECT_EQ(LevelThings[0].y, 100);
         EXPECT_EQ(LevelThings[2].y, -8);
         EXPECT_EQ(LevelThings[1].y, 128);
       }},
      {"South is 270", ObjectKind::Thing, {0, 1}, "key 2\nkey 5\n",
       [] {
         EXPECT_EQ(LevelThings[0].angle, 270);
         EXPECT_EQ(LevelThings[1].angle, 270);
         EXPECT_EQ(LevelThings[2].angle, 180);
       }},
      {"NorthWest is 135", ObjectKind::Thing, {0}, "key 2\nkey 8\n", [] { EXPECT_EQ(LevelThings[0].angle, 135); }},
      {"Medium and Hard keeps the deaf and multi-player bits", ObjectKind::Thing, {2, 0}, "key 3\nkey 6\n",
       [] {
         // Only the three low bits are replaced, by 6: 25 keeps 16 + 8 and becomes 30, while 7 has
         // no higher bits and becomes 6.
         EXPECT_EQ(LevelThings[0].appearFlags, 30);
         EXPECT_EQ(LevelThings[2].appearFlags, 6);
       }},
      {"the deaf bit toggles on each", ObjectKind::Thing, {2, 0}, "key 3\nkey 8\n",
       [] {
         // The bit 8 is flipped in each thing by itself: 25 loses it and gives 17, 7 gains it and
         // gives 15. Setting both to the head's new state would fail here.
         EXPECT_EQ(LevelThings[0].appearFlags, 17);
         EXPECT_EQ(LevelThings[2].appearFlags, 15);
       }},
      {"the multi-player bit toggles", ObjectKind::Thing, {0}, "key 3\nkey 9\n",
       [] { EXPECT_EQ(LevelThings[0].appearFlags, 9); }},
      {"flags typed", ObjectKind::Thing, {0}, "key 3\nkey A\ntype 3\nkey Enter\n",
       [] { EXPECT_EQ(LevelThings[0].appearFlags, 3); }},
      {"an enemy from its list", ObjectKind::Thing, {1, 0}, "key 1\nkey 2\nkey 3\n",
       [] {
         EXPECT_EQ(LevelThings[0].type, 68);
         EXPECT_EQ(LevelThings[1].type, 68);
       }},
      {"the last sound", ObjectKind::Thing, {0}, "key 1\nkey 9\nkey A\n", [] { EXPECT_EQ(LevelThings[0].type, 1207); }},
      {"a type typed", ObjectKind::Thing, {0}, "key 1\nkey A\ntype 9999\nkey Enter\n",
       [] { EXPECT_EQ(LevelThings[0].type, 9999); }},
      {"vertex X moves all", ObjectKind::Vertex, {1, 0}, "key 1\ntype -10\nkey Enter\n",
       [] {
         // Vertex 0 moves from 0 to -10, so vertex 1 moves by the same -10, from 256 to 246. The
         // unselected vertex 2 stays at 256.
         EXPECT_EQ(LevelVertexes[0].x, -10);
         EXPECT_EQ(LevelVertexes[1].x, 246);
         EXPECT_EQ(LevelVertexes[2].x, 256);
       },
       true},
      {"vertex Y beyond the map", ObjectKind::Vertex, {3}, "key 2\ntype 9000\nkey Enter\n",
       [] { EXPECT_EQ(LevelVertexes[3].y, 9000); }, true},
      {"floor height", ObjectKind::Sector, {0, 1}, "key 1\nkey -\ntype 24\nkey Enter\n",
       [] {
         // The minus sign is a key of its own before the digits. Heights are set to the typed
         // value in both sectors, not shifted by a difference as coordinates are.
         EXPECT_EQ(LevelSectors[0].floorHeight, -24);
         EXPECT_EQ(LevelSectors[1].floorHeight, -24);
       }},
      {"ceiling height", ObjectKind::Sector, {1}, "key 2\ntype 300\nkey Enter\n",
       [] { EXPECT_EQ(LevelSectors[1].ceilingHeight, 300); }},
      {"light", ObjectKind::Sector, {0}, "key 5\ntype 255\nkey Enter\n", [] { EXPECT_EQ(LevelSectors[0].lightLevel, 255); }},
      {"the eighth sector type is 8", ObjectKind::Sector, {0}, "key 6\nkey 8\n", [] { EXPECT_EQ(LevelSectors[0].type, 8); }},
      {"the sixth is 5", ObjectKind::Sector, {0}, "key 6\nkey 6\n", [] { EXPECT_EQ(LevelSectors[0].type, 5); }},
      {"the fifteenth is 16", ObjectKind::Sector, {0}, "key 6\nkey F\n", [] { EXPECT_EQ(LevelSectors[0].type, 16); }},
      {"a sector type typed", ObjectKind::Sector, {0}, "key 6\nkey G\ntype 200\nkey Enter\n",
       [] { EXPECT_EQ(LevelSectors[0].type, 200); }},
      {"linedef tag", ObjectKind::Sector, {0}, "key 7\ntype 999\nkey Enter\n", [] { EXPECT_EQ(LevelSectors[0].lineDefTag, 999); }},
      {"a linedef flag toggles on each", ObjectKind::LineDef, {0, 1}, "key 1\nkey 1\nkey 1\n",
       [] {
         // Bit 1 flips in each linedef separately: the flags 1 of linedef 0 become 0 and the 4 of
         // linedef 1 become 5.
         EXPECT_EQ(LevelLineDefs[0].flags, 0);
         EXPECT_EQ(LevelLineDefs[1].flags, 5);
       }},
      {"flags typed", ObjectKind::LineDef, {0}, "key 1\nkey 1\nkey A\ntype 511\nkey Enter\n",
       [] { EXPECT_EQ(LevelLineDefs[0].flags, 511); }},
      {"Normal is type 0", ObjectKind::LineDef, {0}, "key 1\nkey 2\nkey 1\n", [] { EXPECT_EQ(LevelLineDefs[0].type, 0); }},
      {"a door", ObjectKind::LineDef, {0, 2}, "key 1\nkey 2\nkey 2\nkey 4\n",
       [] {
         EXPECT_EQ(LevelLineDefs[0].type, 28);
         EXPECT_EQ(LevelLineDefs[2].type, 28);
       }},
      {"a type typed", ObjectKind::LineDef, {0}, "key 1\nkey 2\nkey 8\ntype 255\nkey Enter\n",
       [] { EXPECT_EQ(LevelLineDefs[0].type, 255); }},
      {"sector tag", ObjectKind::LineDef, {0}, "key 1\nkey 3\ntype 7\nkey Enter\n",
       [] { EXPECT_EQ(LevelLineDefs[0].sectorTag, 7); }},
      {"end vertex", ObjectKind::LineDef, {0}, "key 1\nkey 5\ntype 5\nkey Enter\n",
       [] { EXPECT_EQ(LevelLineDefs[0].endVertex, 5); }, true},
      {"no second side", ObjectKind::LineDef, {1}, "key 1\nkey 7\nkey -\nkey 1\nkey Enter\n",
       [] { EXPECT_EQ(LevelLineDefs[1].secondSideDef, -1); }, true},
      {"sidedef offsets through the 2nd side", ObjectKind::LineDef, {0, 1}, "key 3\nkey 4\ntype 12\nkey Enter\n",
       [] {
         // The one-sided linedef 0 gives its first side, the two-sided linedef 1 its second.
         EXPECT_EQ(LevelSideDefs[0].xOffset, 12);
         // Sidedefs 1 and 2 are the first and second sides of linedef 1. Only the second may
         // change, so sidedef 1 keeps the offset 0.
         EXPECT_EQ(LevelSideDefs[2].xOffset, 12);
         EXPECT_EQ(LevelSideDefs[1].xOffset, 0);
       }},
      {"sidedef sector through the 1st side", ObjectKind::LineDef, {0, 1}, "key 2\nkey 6\ntype 1\nkey Enter\n",
       [] {
         // Sidedefs 0 and 1 are the first sides of the two selected linedefs and take the typed
         // sector. Sidedefs 2 and 3 are outside this edit and keep their sectors, 1 and 0.
         EXPECT_EQ(LevelSideDefs[0].sector, 1);
         EXPECT_EQ(LevelSideDefs[1].sector, 1);
         EXPECT_EQ(LevelSideDefs[2].sector, 1);
         EXPECT_EQ(LevelSideDefs[3].sector, 0);
       }},
      {"a sidedef Y offset", ObjectKind::SideDef, {3}, "key 5\nkey -\ntype 255\nkey Enter\n",
       [] { EXPECT_EQ(LevelSideDefs[3].yOffset, -255); }},
  };
  for (const EditCase& c : cases) {
    Edit(c.kind, c.selected, c.script);
    c.check();
    EXPECT_TRUE(LevelModified) << c.what;
    // Moving a vertex or changing a linedef's end vertex or side must set this flag as well.
    // Heights, types, tags and offsets must leave it false.
    EXPECT_EQ(GeometryModified, c.geometry) << c.what;
    EXPECT_EQ(Beeps(), 0) << c.what;
  }
}

TEST_F(Properties, CancellingChangesNothing) {
  // The rows leave check at nullptr because one comparison serves them all: after Esc the level
  // must match a newly built one.
  const EditCase cases[] = {
      {"Esc in the first menu", ObjectKind::Thing, {0}, "key Esc\n", nullptr},
      {"Esc in the class menu beeps", ObjectKind::Thing, {0}, "key 1\nkey Esc\n", nullptr},
      {"Esc in a type list", ObjectKind::Thing, {0}, "key 1\nkey 2\nkey Esc\n", nullptr},
      {"Esc in the number box", ObjectKind::Thing, {0}, "key 4\ntype 5\nkey Esc\n", nullptr},
      {"Esc in the angle menu", ObjectKind::Thing, {0}, "key 2\nkey Esc\n", nullptr},
      {"Esc in the flag menu", ObjectKind::LineDef, {0}, "key 1\nkey 1\nkey Esc\n", nullptr},
      {"Esc in the linedef type list", ObjectKind::LineDef, {0}, "key 1\nkey 2\nkey 3\nkey Esc\n", nullptr},
      {"Esc in the reference dialog", ObjectKind::LineDef, {0}, "key 1\nkey 4\ntype 3\nkey Esc\n", nullptr},
      {"Esc in the sidedef menu", ObjectKind::LineDef, {0}, "key 2\nkey Esc\n", nullptr},
      {"Esc in the sector type menu", ObjectKind::Sector, {0}, "key 6\nkey Esc\n", nullptr},
      {"Esc in the vertex menu", ObjectKind::Vertex, {0}, "key Esc\n", nullptr},
  };
  for (const EditCase& c : cases) {
    Edit(c.kind, c.selected, c.script);
    FixtureLevel l = Rooms();
    EXPECT_FALSE(LevelModified) << c.what;
    // 30 bytes are the three things of 10 bytes each; a linedef takes 14 bytes. The raw comparison
    // also catches a change in a field that no row mentions.
    EXPECT_EQ(memcmp(LevelThings, l.things.data(), 30), 0) << c.what;
    EXPECT_EQ(memcmp(LevelLineDefs, l.lineDefs.data(), 14 * l.lineDefs.size()), 0) << c.what;
    // The expected count comes from the row's own text: one beep if it contains the word "beeps",
    // otherwise none. Rewording a row can therefore change what is tested.
    EXPECT_EQ(Beeps(), std::string(c.what).find("beeps") != std::string::npos ? 1 : 0) << c.what;
  }
  // An empty selection opens nothing.
  Use(Rooms(), "");
  // The script is empty, so there is no key to answer a menu with if one were opened.
  EditObjectProperties(0, 30, ObjectKind::Thing, nullptr);
  EXPECT_FALSE(LevelModified);
}

TEST_F(Properties, AddingSideDefs) {
  // The second side of the one-sided linedef 0 (flags 1), and a first side of linedef 7 which has none.
  Edit(ObjectKind::LineDef, {7, 0}, "key 3\n");
  // There were 8 sidedefs. The head, linedef 0, is served first and gets number 8, then linedef 7
  // gets number 9.
  ASSERT_EQ(SideDefCount, 10);
  EXPECT_EQ(LevelLineDefs[0].secondSideDef, 8);
  // With a second side the line is no longer impassable (1) but two-sided (4). Both of its normal
  // textures are "-", since a texture there would be drawn across the opening.
  EXPECT_EQ(LevelLineDefs[0].flags, 4);
  EXPECT_EQ(Name8(LevelSideDefs[8].normalTexture), "-");
  EXPECT_EQ(Name8(LevelSideDefs[0].normalTexture), "-");
  // The second side was asked for, but a linedef without any side gets its first one, so it
  // remains one-sided with flags 1.
  EXPECT_EQ(LevelLineDefs[7].firstSideDef, 9);
  EXPECT_EQ(LevelLineDefs[7].secondSideDef, -1);
  EXPECT_EQ(LevelLineDefs[7].flags, 1);
  EXPECT_TRUE(GeometryModified);
  // The menu offers "Add a 1st SideDef" for linedef 7 at the head; it adds only first sides.
  Edit(ObjectKind::LineDef, {0, 7}, "key 2\n");
  // The level is built anew, so the count starts from 8 again and only linedef 7 adds to it.
  // Linedef 0 already has a first side and is passed over.
  ASSERT_EQ(SideDefCount, 9);
  EXPECT_EQ(LevelLineDefs[7].firstSideDef, 8);
  EXPECT_EQ(LevelLineDefs[0].secondSideDef, -1);
  EXPECT_EQ(LevelLineDefs[0].flags, 1);
}

TEST_F(Properties, DamagedReferencesAreNotFollowed) {
  // A linedef whose sides name sidedefs that do not exist: editing its sides finds none.
  FixtureLevel l = Rooms();
  // The level has sidedefs 0 to 7 only. As 40 and 41 are not -1 either, the sides do not count as
  // absent, and no new sidedefs may be added in their place.
  l.lineDefs[0].firstSideDef = 40;
  l.lineDefs[0].secondSideDef = 41;
  for (const char* script : {"key 2\n", "key 3\n"}) {
    Use(l, script);
    SelectionChain list = nullptr;
    SelectObject(&list, 0);
    EditObjectProperties(0, 30, ObjectKind::LineDef, list);
    ClearSelection(&list);
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(SideDefCount, 8);
  }
  // A selection naming a thing that does not exist: the others still change.
  Use(Rooms(), "key 2\nkey 1\n");
  SelectionChain list = nullptr;
  // Thing 99 goes in first so that thing 1 becomes the head and the menu has a real object to
  // show. The bad number is then met while the change is applied along the chain.
  SelectObject(&list, 99);
  SelectObject(&list, 1);
  EditObjectProperties(0, 30, ObjectKind::Thing, list);
  ClearSelection(&list);
  EXPECT_EQ(LevelThings[1].angle, 90);
}

TEST_F(Properties, TheReferenceDialog) {
  struct Case {
    bool allowNone;
    const char* script;
    // Esc gives -32767 and not -1, because -1 is a valid answer that means "none".
    int16_t result;
    int beeps;
  };
  const Case cases[] = {
      {true, "key -\nkey 1\nkey Enter\n", -1, 0},
      // Without "none" -1 lies outside the range: Enter is refused until a number in it is typed.
      {false, "key -\nkey 1\nkey Enter\nkey Backspace\nkey -\nkey 4\nkey Enter\n", 4, 1},
      {false, "key 9\nkey Enter\nkey Backspace\nkey 7\nkey Enter\n", 7, 1},
      {false, "key Tab\nkey Esc\n", -32767, 1},
  };
  // In the second row the refused -1 stays in the box. Backspace leaves the minus, the next minus
  // takes it away, and 4 is accepted; the one beep is for the refused Enter.
  for (const Case& c : cases) {
    Use(Rooms(), c.script);
    EXPECT_EQ(AskObjectReference(-1, -1, ObjectKind::SideDef, c.allowNone, 3), c.result) << c.script;
    EXPECT_EQ(Beeps(), c.beeps) << c.script;
  }
  // The look: centred, white prompt, red warning, 10 pixels higher without "none".
  Use(Rooms(), Snap("reference") + "key Enter\n");
  AskObjectReference(-1, -1, ObjectKind::Vertex, false, 2);
  const char* prompt = "Enter a Vertex number between 0 and 5:";
  // The longest line of the box, the second warning line, has 40 characters of 8 pixels. On a
  // screen 640 by 480 the width of 345 puts x at 147 and y at 202.
  int width = 40 * 8 + 25;
  int x = (ScreenRight - width) / 2, y = (ScreenBottom - 75) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, prompt, 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 50, "Warning: modifying the cross-references", 4));
  EXPECT_TRUE(TextShownAt(x + 10, y + 60, "between some objects may crash the game.", 4));
  Use(Rooms(), "key Enter\n");
  // With explicit coordinates the box stays at (20, 40) and its text starts 10 pixels right and 8
  // down. The prompt needs a second line for "none", which moves the warnings from y + 50 to y +
  // 60.
  AskObjectReference(20, 40, ObjectKind::SideDef, true, 2);
  EXPECT_TRUE(TextShownAt(30, 48, "Enter a SideDef number between 0 and 7,", 15));
  EXPECT_TRUE(TextShownAt(30, 58, "or -1 for none:", 15));
  EXPECT_TRUE(TextShownAt(30, 100, "Warning: modifying the cross-references", 4));
  EXPECT_TRUE(TextShownAt(30, 110, "between some objects may crash the game.", 4));
}

TEST_F(Properties, TheTypeChoosersAndFlagTexts) {
  // A list of types ends with -1. The chooser returns the chosen type and not its place in the
  // list, so -1 can also mean Esc.
  const int16_t ceilings[] = {43, 41, -1};
  Use(Rooms(), Snap("linetypes") + "key 2\n");
  EXPECT_EQ(PickLineDefType(30, 40, ceilings), 41);
  std::string a = LineDefTypeLongName(43), b = LineDefTypeLongName(41);
  // Names are padded to one more than the longest, which lines up the type numbers in brackets in
  // one column.
  size_t pad = std::max(a.size(), b.size()) + 1;
  // A numbered menu without a title: entry n's text starts at (x + 42, y + 10 n - 2); the first
  // entry is drawn in black once the second is chosen.
  std::string first = a + std::string(pad - a.size(), ' ') + "[ 43]";
  EXPECT_TRUE(TextShownAt(30 + 42, 48, first.c_str(), 0)) << first;
  Use(Rooms(), "key Esc\n");
  EXPECT_EQ(PickLineDefType(30, 40, ceilings), -1);
  const int16_t things[] = {1, 66, -1};
  Use(Rooms(), "key 2\n");
  EXPECT_EQ(PickThingType(30, 40, "Title", things), 66);
  Use(Rooms(), "key Esc\n");
  EXPECT_EQ(PickThingType(30, 40, "Title", things), -1);
  // Flag texts: the diamond and a space for a set bit, two spaces for a clear one.
  EXPECT_EQ(std::string(LineDefFlagItem(1, 3)), std::string("\x04 ") + LineDefFlagLongName(4));
  // The first argument is a linedef's number and the second a menu entry, where entry n stands for
  // bit 1 << (n - 1). Linedef 1 has flags 4, so entry 3 is marked, while entries 1 and 9 (bit 256)
  // are not.
  EXPECT_EQ(std::string(LineDefFlagItem(1, 1)), std::string("  ") + LineDefFlagLongName(1));
  EXPECT_EQ(std::string(LineDefFlagItem(1, 9)), std::string("  ") + LineDefFlagLongName(256));
}

TEST_F(Properties, MenuTextsShowTheFirstObject) {
  // The thing menu of the head of the selection, at (0, 30).
  Edit(ObjectKind::Thing, {2, 0}, Snap("thing") + "key Esc\n");
  // The title names thing 0, which was selected last. The text can be read after Esc because
  // closing the menu does not wipe it from the screen.
  EXPECT_TRUE(TextShownAt(10, 38, "Edit Thing #0", 14));
  Edit(ObjectKind::Sector, {1}, Snap("sector") + "key 6\n" + Snap("sectortypes") + "key Esc\n");
  EXPECT_TRUE(TextShownAt(10, 38, "Edit Sector #1", 14));
  Edit(ObjectKind::LineDef, {1}, "key 1\n" + Snap("linedef") + "key 1\n" + Snap("flags") + "key Esc\n");
  // Each nested menu opens 42 pixels right of and 34 below its parent, which leaves the parent's
  // title visible: from (10, 38) to (52, 72), then to (94, 106).
  EXPECT_TRUE(TextShownAt(52, 72, "Edit LineDef #1", 14));
  EXPECT_TRUE(TextShownAt(94, 106, "Toggle the flags:", 14));
  printf("snapshots: %s\n", DialogTestDir().c_str());
}

TEST_F(Properties, EnterEditsTheSelectionOrTheObjectUnderThePointer) {
  // Nothing selected: the current object alone, and the selection stays empty.
  Use(Rooms(), "key 2\nkey 5\n");
  CurrentObject = 1;
  // Set beforehand so that the check below proves that Enter ends a drag.
  DragMode = true;
  Press(KeyEnter);
  EXPECT_EQ(LevelThings[1].angle, 270);
  EXPECT_EQ(LevelThings[0].angle, 90);
  // Enter may edit the object under the pointer through a selection of its own, but must not leave
  // it behind as the editor's selection.
  EXPECT_EQ(EditorSelection, nullptr);
  EXPECT_FALSE(DragMode);
  EXPECT_TRUE(RedrawMap);
  // With a selection: the selection, whatever is under the pointer.
  Use(Rooms(), "key 2\nkey 7\n");
  Select({0, 2});
  CurrentObject = 1;
  Press(KeyEnter);
  EXPECT_EQ(LevelThings[0].angle, 180);
  EXPECT_EQ(LevelThings[2].angle, 180);
  EXPECT_EQ(LevelThings[1].angle, 0);
  // The selection survives the edit in its order, head first: 0 was selected before 2, so 2 leads.
  EXPECT_EQ(SelectionNumbers(EditorSelection), (std::vector<int>{2, 0}));
}

// Runs the whole program and judges it by the WAD it saves, so the edit has to pass through the
// keyboard, the menus and the writing of the level.
TEST(PropertiesProgram, AThingEditedOnFreedoomIsSaved) {
  if (!HaveFreedoom()) GTEST_SKIP() << "Freedoom is not installed";
  // N makes thing 0 the current object; Enter edits it: the third monster of Doom's list (an
  // Imp), then facing South; F2 saves.
  std::string script =
      "key n\nkey Enter\nsnap menu.png\nkey 1\nkey 2\nsnap enemies.png\nkey 3\n"
      "key Enter\nkey 2\nsnap angles.png\nkey 5\nkey F2\nkey Enter\nkey q\n";
  editortest::EditorRun r = editortest::RunEditorScript("properties", script);
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  // The script's last key, q, is what should end the editor. This message in the output would mean
  // that the keys ran out first, for instance because a dialog took one too many.
  EXPECT_EQ(r.run.out.find("input script ended"), std::string::npos) << r.run.out;
  editortest::SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  // Field reads 16 bits from a record, given the record's size, its number and the byte offset. In
  // the 10-byte thing record the angle is at 4 and the type at 6.
  EXPECT_EQ(editortest::SavedLevel::Field(saved.things, 10, 0, 6), 3001);
  EXPECT_EQ(editortest::SavedLevel::Field(saved.things, 10, 0, 4), 270);
  printf("snapshots: %s\n", r.dir.c_str());
}

TEST(PropertiesProgram, TexturesChosenOnFreedoomAreSaved) {
  if (!HaveFreedoom()) GTEST_SKIP() << "Freedoom is not installed";
  // A mode change makes object 0 current and N the next one: sector 1's floor from the flat
  // chooser, then the first side of linedef 1 from the wall texture chooser; F2 saves.
  std::string script =
      "key s\nkey n\nkey Enter\nkey 3\ntype CEIL1_2\nsnap flat.png\nkey Enter\n"
      "key l\nkey n\nkey Enter\nkey 2\nsnap sidedef.png\nkey 1\ntype STARG2\nsnap wall.png\nkey Enter\n"
      "key F2\nkey Enter\nkey q\n";
  editortest::EditorRun r = editortest::RunEditorScript("properties-textures", script);
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_EQ(r.run.out.find("input script ended"), std::string::npos) << r.run.out;
  editortest::SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  // The lines below index the raw bytes of sector 1, so the test must stop here if that record
  // does not exist.
  ASSERT_GT(saved.SectorCount(), 1);
  // A sector record has 26 bytes, with the floor's name at offset 4. WAD names fill 8 bytes and
  // need not end in a zero, so the length is given and the padding byte is checked separately.
  EXPECT_EQ(std::string((const char*)&saved.sectors[26 + 4], 7), "CEIL1_2");
  EXPECT_EQ(saved.sectors[26 + 4 + 7], 0);
  // The first side's number is at offset 10 of the 14-byte linedef record. It is checked against
  // the count before it serves as an index into the sidedefs.
  int16_t side = editortest::SavedLevel::Field(saved.lineDefs, 14, 1, 10);
  ASSERT_TRUE(side >= 0 && side < saved.SideDefCount());
  // The normal texture's name is at offset 20 of the 30-byte sidedef record. STARG2 fills six of
  // its bytes, so the padding starts at 26.
  EXPECT_EQ(std::string((const char*)&saved.sideDefs[30 * side + 20], 6), "STARG2");
  EXPECT_EQ(saved.sideDefs[30 * side + 26], 0);
  printf("snapshots: %s\n", r.dir.c_str());
}

TEST(PropertiesTightHeap, TheFlatChooserMaySwapTheLevelOut) {
  if (!HaveFreedoom()) GTEST_SKIP() << "Freedoom is not installed";
  // With almost no room the chooser's allocations send the level arrays to disk; the chosen
  // name still reaches both selected sectors.
  dialogtest::StartHeadless("key 3\ntype CEIL1_2\nkey Enter\n", true);
  LoadLevel(1, 1);
  LoadFlatNames();
  SelectionChain list = nullptr;
  SelectObject(&list, 9);
  SelectObject(&list, 5);
  // Asking for no objects lets go of any claim on the level arrays, so that they may be swapped
  // out. The flat names must already be loaded, while there is room for them.
  RequireObjects({ObjectKind::None});
  SetHeapBudget(HeapUsedBytes() + 1000);
  EditObjectProperties(0, 30, ObjectKind::Sector, list);
  // Shows that memory really ran short: the things have a swap slot. Without this check the test
  // could pass with the level in memory all the time.
  EXPECT_STRNE(SwapSlotOf(ObjectKind::Thing), "...");
  // The budget has to grow before the arrays are asked for again, or there would be no room to
  // read them back. LevelSectors may be read only after that.
  SetHeapBudget(uint64_t(1) << 30);
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
  for (int16_t n : {5, 9}) EXPECT_EQ(Name8(LevelSectors[n].floorTexture), "CEIL1_2") << n;
  // Sector 6 lies between the two selected numbers and shows that the name went only where it was
  // meant to go.
  EXPECT_NE(Name8(LevelSectors[6].floorTexture), "CEIL1_2");
  EXPECT_TRUE(LevelModified);
  ClearSelection(&list);
  FreeFlatNames();
  FreeLevel();
  dialogtest::StopHeadless();
}

}  // namespace

TEST(PropertiesTightHeap, WithoutRoomBesideTheLevelTheDialogSaysSoAndChangesNothing) {
  if (!HaveFreedoom()) GTEST_SKIP() << "Freedoom is not installed";
  // Every array in memory and almost no room: the things and vertexes that may go to disk free
  // less than a linedef's dialogs take beside the linedefs, sidedefs and sectors.
  dialogtest::StartHeadless("key Enter\n", true);
  LoadLevel(1, 1);
  SelectionChain list = nullptr;
  SelectObject(&list, 5);
  // Unlike in the test above, everything is brought into memory before the limit is set, so the
  // 1000 bytes come on top of the full level.
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
  SetHeapBudget(HeapUsedBytes() + 1000);
  EditObjectProperties(0, 30, ObjectKind::LineDef, list);
  SetHeapBudget(uint64_t(1) << 30);
  // The single Enter closes the notice. Had a property menu opened instead, the texts checked
  // below would not be on the screen.
  EXPECT_EQ(ScriptActionsLeft(), 0);
  const std::string line1 = "Not enough memory to edit the properties:", line2 = "nothing is changed; your changes are kept";
  // Both lines have 41 characters, so the box is 41 * 8 + 22 = 350 pixels wide and starts at x 144
  // and y 213.
  int x = (639 - ((int)line2.size() * 8 + 22)) / 2, y = (479 - 53) / 2;
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 8, line1.c_str(), 15));
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 18, line2.c_str(), 15));
  EXPECT_FALSE(LevelModified);
  ClearSelection(&list);
  FreeLevel();
  dialogtest::StopHeadless();
}
