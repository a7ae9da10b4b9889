// The information panels of each mode and the object number dialogs, on the
// headless screen with small fixture levels; the dialogs are driven by input
// scripts.
#include <gtest/gtest.h>

#include <string>

#include "support/dialogs_support.h"
#include "screen/graphics.h"
#include "editor/panels.h"
#include "gamedata/line_sector_names.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "mapview_support.h"
#include "support/fixture_levels.h"
#include "platform/script.h"
#include "base/options.h"

namespace {

using namespace dialogtest;
using namespace mapviewtest;

// The text colours the checks expect. NoTexture marks a "-" on an upper or lower texture that
// would be visible; plain black text is written as 0 in the checks.
constexpr int16_t DarkGrey = 8, Yellow = 14, White = 15, LightRed = 12, NoTexture = 122;

// Remembers which panel was painted last so that each check can paint it again. The panel is drawn
// from the level and infobar as they are at that moment, so neither may change between Paint and
// the checks that belong to it.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless("");
    // Without the info bar the panels stand on the last row of the screen. TearDown sets it back
    // to 1 so that later tests do not inherit the change.
    infobar = 0;
    InstallFixture(TaggedTwoRooms());
  }
  void TearDown() override {
    RemoveLevel();
    infobar = 1;
    StopHeadless();
  }
  // The top row of a panel h rows high. The info bar takes 13 rows, so a 60-row panel starts at
  // ScreenBottom - 60 without it and at ScreenBottom - 73 with it. It reads infobar when called,
  // so set that first.
  static int Top(int h) { return ScreenBottom - h - (infobar ? 13 : 0); }
  void Paint(ObjectKind kind, int n) {
    lastKind = kind;
    lastNumber = n;
    // Wiping first means that nothing left by an earlier panel or text check can make a later
    // check pass or fail.
    WipeScreen();
    PaintObjectPanel(kind, (int16_t)n);
  }
  // The checks draw on the bottom left corner of the screen, where the panels are: each paints the panel again.
  bool Shows(int x, int y, const char* text, int16_t colour) {
    Paint(lastKind, lastNumber);
    return TextShownAt(x, y, text, colour);
  }
  bool Pixel(int x, int y, int16_t colour) {
    Paint(lastKind, lastNumber);
    return PixelIs(x, y, colour);
  }
  // Until the first Paint these name no object, so a Shows or Pixel before it would look at an
  // empty screen.
  ObjectKind lastKind = ObjectKind::None;
  int lastNumber = -1;
};

TEST_F(PanelTest, ThingPanel) {
  FixtureLevel l = TaggedTwoRooms();
  // The two things differ in every field, so showing the wrong record fails the checks. With two
  // things, 2 is the first number out of range.
  l.things = {MakeThing(64, -32, 90, 1, 7), MakeThing(-5, 7, 45, 2005, 0x11)};
  InstallFixture(l);
  for (int16_t bar : {0, 1}) {
    infobar = bar;
    // Taken inside the loop because the row depends on the infobar value just set.
    int top = Top(60);
    Paint(ObjectKind::Thing, 1);
    EXPECT_TRUE(Pixel(150, top + 2, 7)) << "the box";
    EXPECT_TRUE(Pixel(300, top + 30, 8)) << "its right edge";
    EXPECT_TRUE(Shows(5, top + 5, "Selected Thing (#1)", Yellow));
    EXPECT_TRUE(Shows(5, top + 20, "Coordinates:  (-5, 7)", 0));
    // The expected name comes from the same lookup that other code can use, so this checks the
    // place and the label of the line, not the wording of the name.
    std::string type = std::string("Type:         ") + ThingTypeName(2005);
    EXPECT_TRUE(Shows(5, top + 30, type.c_str(), 0));
    std::string angle = std::string("Angle:        ") + DirectionName(45);
    EXPECT_TRUE(Shows(5, top + 40, angle.c_str(), 0));
    std::string appear = std::string("Appears when: ") + AppearFlagsText(0x11);
    EXPECT_TRUE(Shows(5, top + 50, appear.c_str(), 0));
    for (int n : {-1, 2}) {
      Paint(ObjectKind::Thing, n);
      EXPECT_TRUE(Shows(60, top + 20, "Use the cursor to", 0)) << n;
      EXPECT_TRUE(Shows(72, top + 30, "select a Thing  ", 0)) << n;
      // The prompt must come without a heading: no yellow in the rows where "Selected Thing" would
      // stand. CountColour does not repaint, it reads the screen as the last Shows left it.
      EXPECT_EQ(CountColour(0, top, 300, top + 15, Yellow), 0) << n;
    }
  }
}

TEST_F(PanelTest, EveryPanelStandsHigherWithTheInfoBar) {
  // Each h is the full height of that kind's box. For the linedef panel, 80 puts the heading at
  // ScreenBottom - 75, and at ScreenBottom - 88 with the info bar.
  const struct {
    ObjectKind kind;
    int h;
    const char* heading;
  } cases[] = {{ObjectKind::LineDef, 80, "Selected LineDef (#0)"},
               {ObjectKind::Vertex, 30, "Selected Vertex (#0)"},
               {ObjectKind::Sector, 90, "Selected Sector (#0)"}};
  for (const auto& c : cases) {
    infobar = 0;
    Paint(c.kind, 0);
    EXPECT_TRUE(Shows(5, ScreenBottom - c.h + 5, c.heading, Yellow)) << c.heading;
    EXPECT_TRUE(Pixel(3, ScreenBottom, 8)) << "the box reaches the bottom";
    infobar = 1;
    Paint(c.kind, 0);
    EXPECT_TRUE(Shows(5, ScreenBottom - c.h - 13 + 5, c.heading, Yellow)) << c.heading;
    EXPECT_TRUE(Pixel(3, ScreenBottom - 13, 8)) << "the box ends above the info bar";
    // The row just below the box still has the wiped colour 0, which shows that the box has moved
    // up rather than grown.
    EXPECT_TRUE(Pixel(3, ScreenBottom - 12, 0));
  }
}

TEST_F(PanelTest, LineDefPanel) {
  // SetUp has switched the info bar off, so this is ScreenBottom - 80.
  int top = Top(80);
  Paint(ObjectKind::LineDef, 1);
  EXPECT_TRUE(Shows(5, top + 5, "Selected LineDef (#1)", Yellow));
  std::string flags = std::string("Flags:  4    ") + LineDefFlagsShortText(4);
  EXPECT_TRUE(Shows(5, top + 20, flags.c_str(), 0));
  std::string type = std::string("Type:   1 ") + LineDefTypeShortName(1);
  EXPECT_TRUE(Shows(5, top + 30, type.c_str(), 0));
  EXPECT_TRUE(Shows(5, top + 40, "Sector tag:  0 (none)", 0));
  EXPECT_TRUE(Shows(5, top + 50, "Vertexes:    (#1, #2)", 0));
  EXPECT_TRUE(Shows(5, top + 60, "1st SideDef: #1", 0));
  EXPECT_TRUE(Shows(5, top + 70, "2nd SideDef: #2", 0));
  EXPECT_TRUE(Shows(160, top + 60, "Length:", 0));
  EXPECT_TRUE(Shows(170, top + 70, "128", 0));
  // Both sidedef panels.
  EXPECT_TRUE(Pixel(218, top + 40, 8) && Pixel(220, top + 40, 15) && Pixel(438, top + 40, 8) &&
              Pixel(440, top + 40, 15));
  // The two sidedef panels have the same layout 220 columns apart: text at 225 for the first and
  // at 445 for the second.
  EXPECT_TRUE(Shows(225, top + 5, "First SideDef (#1)", Yellow));
  EXPECT_TRUE(Shows(225, top + 20, "Normal texture: -", 0));
  EXPECT_TRUE(Shows(225, top + 50, "Tex. X offset:  16", 0));
  EXPECT_TRUE(Shows(225, top + 60, "Tex. Y offset:  -8", 0));
  EXPECT_TRUE(Shows(225, top + 70, "Sector:         #0", 0));
  EXPECT_TRUE(Shows(445, top + 5, "Second SideDef (#2)", Yellow));
  EXPECT_TRUE(Shows(445, top + 70, "Sector:         #1", 0));
  // A one-sided line.
  Paint(ObjectKind::LineDef, 0);
  // -1 is the regular way to say "no sidedef", so it is shown in black like a valid number. Other
  // bad numbers are red, see ReferencesToMissingRecordsAreShownAsMissing.
  EXPECT_TRUE(Shows(5, top + 70, "2nd SideDef: #-1", 0));
  EXPECT_TRUE(Shows(465, top + 35, "(No second SideDef)", DarkGrey));
  EXPECT_TRUE(Shows(225, top + 30, "Upper texture:  -", DarkGrey)) << "nothing behind: not visible";
  // Nothing selected.
  for (int n : {-1, 3}) {
    // The fixture has linedefs 0 to 2, so 3 is the first number past the end. It must be treated
    // like -1, with all three boxes saying that there is nothing.
    Paint(ObjectKind::LineDef, n);
    EXPECT_TRUE(Shows(25, top + 35, "(No LineDef selected)", DarkGrey)) << n;
    EXPECT_TRUE(Shows(245, top + 35, "(No first SideDef)", DarkGrey)) << n;
    EXPECT_TRUE(Shows(465, top + 35, "(No second SideDef)", DarkGrey)) << n;
  }
}

TEST_F(PanelTest, LineDefLengthOfShortAndVeryLongLines) {
  // The length is rounded to the nearest whole unit. In the last case both differences are 65535:
  // the sum of their squares, 8589672450, does not fit in 32 bits, and the root, 92680.49, rounds
  // down.
  const struct {
    int x0, y0, x1, y1;
    const char* length;
  } cases[] = {
      {0, 0, 3, 4, "5"},
      {10, 10, 10, 10, "0"},
      {0, 0, 1, 1, "1"},                      // 1.41 rounds down
      {0, 0, 3, 3, "4"},                      // 4.24
      {0, 0, -5, 12, "13"},
      {-20000, 0, 20000, 0, "40000"},         // ends further apart than a 16-bit difference holds
      {0, 0, 30000, 30000, "42426"},
      {-32768, -32768, 32767, 32767, "92680"},
  };
  int top = Top(80);
  for (const auto& c : cases) {
    FixtureLevel l;
    l.vertexes = {{(int16_t)c.x0, (int16_t)c.y0}, {(int16_t)c.x1, (int16_t)c.y1}};
    // No sidedefs, and no sectors in the level: the length has to come from the two vertexes
    // alone.
    l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, -1, -1)};
    InstallFixture(l);
    Paint(ObjectKind::LineDef, 0);
    EXPECT_TRUE(Shows(170, top + 70, c.length, 0)) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST_F(PanelTest, LineDefSectorTagLine) {
  // The line names the lowest-numbered sector whose linedef tag equals the linedef's sector tag.
  // Tag 0 means "no tag" and says none, although sector 0 carries 0 as well.
  const struct {
    int tag;
    const char* line;
  } cases[] = {{0, "Sector tag:  0 (none)"},   // sectors 0 and 1 have linedef tag 0 and 666
               {5, "Sector tag:  5 (#2)"},     // the lowest of sectors 2 and 3
               {666, "Sector tag:  666 (#1)"},
               {7, "Sector tag:  7 (none)"},
               {-5, "Sector tag:  -5 (none)"}};
  int top = Top(80);
  for (const auto& c : cases) {
    // Changed directly in the installed level; the next Paint reads it, so the fixture need not be
    // installed again.
    LevelLineDefs[0].sectorTag = (int16_t)c.tag;
    Paint(ObjectKind::LineDef, 0);
    EXPECT_TRUE(Shows(5, top + 40, c.line, 0)) << c.line;
  }
}

TEST_F(PanelTest, SectorPanel) {
  int top = Top(90);
  Paint(ObjectKind::Sector, 1);
  EXPECT_TRUE(Pixel(360, top + 40, 8)) << "the box's right edge";
  EXPECT_TRUE(Shows(5, top + 5, "Selected Sector (#1)", Yellow));
  EXPECT_TRUE(Shows(5, top + 20, "Floor height:    16", 0));
  EXPECT_TRUE(Shows(5, top + 30, "Ceiling height:  96", 0));
  EXPECT_TRUE(Shows(5, top + 40, "Floor texture:   FLAT14", 0));
  EXPECT_TRUE(Shows(5, top + 50, "Ceiling texture: CEIL5_1", 0));
  EXPECT_TRUE(Shows(5, top + 60, "Light level:     200", 0));
  // The type number is padded to a fixed width, so the name starts in the same column whatever the
  // number.
  std::string type = std::string("Type:   9        ") + SectorTypeShortName(9);
  EXPECT_TRUE(Shows(5, top + 70, type.c_str(), 0));
  // The fixture has sectors 0 to 3, so 4 is the first number past the end.
  for (int n : {-1, 4}) {
    Paint(ObjectKind::Sector, n);
    EXPECT_TRUE(Shows(48, top + 35, "(No Sector selected)", DarkGrey)) << n;
  }
}

TEST_F(PanelTest, SectorLineDefTagLine) {
  // A linedef with a matching sector tag comes first, the lowest number winning. Only when there
  // is none do 666, 99 and 999 get their special remarks, and other tags say none. So 666 reads
  // "(lower@end)" until linedef 1 is given 666, and then "(#1)". Linedef 2 already has tag 5.
  const struct {
    int tag;
    int lineTag;  // the sector tag given to linedef 1
    const char* line;
  } cases[] = {{666, 0, "LineDef tag:     666 (lower@end)"},
               {666, 666, "LineDef tag:     666 (#1)"},
               {99, 0, "LineDef tag:     99 (stairs?)"},
               {999, 0, "LineDef tag:     999 (stairs?)"},
               {999, 999, "LineDef tag:     999 (#1)"},
               {5, 0, "LineDef tag:     5 (#2)"},
               {5, 5, "LineDef tag:     5 (#1)"},  // the lowest-numbered linedef
               {0, 0, "LineDef tag:     0 (none)"},  // linedefs 0 and 1 have sector tag 0
               {12, 0, "LineDef tag:     12 (none)"}};
  int top = Top(90);
  for (const auto& c : cases) {
    LevelSectors[1].lineDefTag = (int16_t)c.tag;
    // Both tags are set in every round, so a case does not see the linedef tag left by the one
    // before.
    LevelLineDefs[1].sectorTag = (int16_t)c.lineTag;
    Paint(ObjectKind::Sector, 1);
    EXPECT_TRUE(Shows(5, top + 80, c.line, 0)) << c.line;
  }
}

// One pair of facing sectors with the textures of both sides, and the colour expected for each: 0
// for a name on a visible part, NoTexture for a "-" on a visible part, DarkGrey for whatever
// cannot be seen.
struct VisibilityCase {
  const char* what;
  int floor0, ceil0, floor1, ceil1;  // sector 0 (first side) and sector 1 (second side)
  const char* upper1;
  const char* lower1;
  const char* upper2;
  const char* lower2;
  int16_t upper1Colour, lower1Colour, upper2Colour, lower2Colour;
};

TEST_F(PanelTest, UpperAndLowerTexturesByVisibility) {
  // A side's upper texture is visible when its own ceiling is higher than the other side's, its
  // lower when its own floor is lower; equal heights show neither. With floors 0 and 16 and
  // ceilings 128 and 96, the first side shows both its parts and the second side none, so U2 and
  // L2 are grey although they are named.
  const VisibilityCase cases[] = {
      {"second ceiling higher, second upper missing", 0, 96, 0, 128, "U1", "L1", "-", "-", DarkGrey, DarkGrey,
       NoTexture, DarkGrey},
      {"equal ceilings", 0, 128, 0, 128, "U1", "L1", "-", "-", DarkGrey, DarkGrey, DarkGrey, DarkGrey},
      {"first ceiling higher, named", 0, 128, 0, 96, "U1", "L1", "U2", "-", 0, DarkGrey, DarkGrey, DarkGrey},
      {"first ceiling higher, missing", 0, 128, 0, 96, "-", "L1", "U2", "-", NoTexture, DarkGrey, DarkGrey,
       DarkGrey},
      {"first floor lower", 0, 128, 16, 128, "-", "L1", "-", "-", DarkGrey, 0, DarkGrey, DarkGrey},
      {"second floor lower, missing", 24, 128, 16, 128, "-", "L1", "-", "-", DarkGrey, DarkGrey, DarkGrey,
       NoTexture},
      {"step and lower ceiling", 0, 128, 16, 96, "-", "-", "U2", "L2", NoTexture, NoTexture, DarkGrey, DarkGrey},
  };
  int top = Top(80);
  for (const VisibilityCase& c : cases) {
    FixtureLevel l = TaggedTwoRooms();
    l.sectors[0].floorHeight = (int16_t)c.floor0;
    l.sectors[0].ceilingHeight = (int16_t)c.ceil0;
    l.sectors[1].floorHeight = (int16_t)c.floor1;
    l.sectors[1].ceilingHeight = (int16_t)c.ceil1;
    // Linedef 1 has sidedef 1 in front and sidedef 2 behind, so these two replacements put sector
    // 0 on its first side and sector 1 on its second.
    l.sideDefs[1] = MakeSideDef(0, 0, c.upper1, c.lower1, "-", 0);
    l.sideDefs[2] = MakeSideDef(0, 0, c.upper2, c.lower2, "-", 1);
    InstallFixture(l);
    Paint(ObjectKind::LineDef, 1);
    EXPECT_TRUE(Shows(225, top + 30, (std::string("Upper texture:  ") + c.upper1).c_str(), c.upper1Colour))
        << c.what;
    EXPECT_TRUE(Shows(225, top + 40, (std::string("Lower texture:  ") + c.lower1).c_str(), c.lower1Colour))
        << c.what;
    EXPECT_TRUE(Shows(445, top + 30, (std::string("Upper texture:  ") + c.upper2).c_str(), c.upper2Colour))
        << c.what;
    EXPECT_TRUE(Shows(445, top + 40, (std::string("Lower texture:  ") + c.lower2).c_str(), c.lower2Colour))
        << c.what;
    // The normal texture does not depend on the heights: on this two-sided line a "-" stays black
    // in every case.
    EXPECT_TRUE(Shows(225, top + 20, "Normal texture: -", 0)) << c.what;
  }
}

TEST_F(PanelTest, EightCharacterNamesAreCutAtEight) {
  FixtureLevel l = TaggedTwoRooms();
  // Copying exactly eight characters leaves no terminating zero in the name, so the panel has to
  // stop by length.
  memcpy(l.sideDefs[0].normalTexture, "ABCDEFGH", 8);
  memcpy(l.sectors[0].floorTexture, "FLOORTEX", 8);
  InstallFixture(l);
  int top = Top(80);
  Paint(ObjectKind::LineDef, 0);
  // The blank at the end of the expected text matters: if the panel read on past the eighth
  // character, something else would stand there.
  EXPECT_TRUE(Shows(225, top + 20, "Normal texture: ABCDEFGH ", 0));
  Paint(ObjectKind::Sector, 0);
  // The sector panel is 90 rows high, not 80, so it needs its own top row.
  EXPECT_TRUE(Shows(5, Top(90) + 40, "Floor texture:   FLOORTEX ", 0));
}

TEST_F(PanelTest, ReferencesToMissingRecordsAreShownAsMissing) {
  FixtureLevel l = TaggedTwoRooms();
  l.sideDefs[2].sector = 40;  // no such sector
  // Added behind the fixture's three linedefs, so it is number 3. Its start vertex 0 exists; its
  // end vertex and both sidedefs do not.
  l.lineDefs.push_back(MakeLineDef(0, 9, 0, 0, 0, 7, -4));  // no vertex 9, sidedefs 7 and -4
  InstallFixture(l);
  int top = Top(80);
  Paint(ObjectKind::LineDef, 1);
  EXPECT_TRUE(Shows(445, top + 70, "Sector:         #40", LightRed));
  EXPECT_TRUE(Shows(225, top + 70, "Sector:         #0", 0));
  // Without a second sector there are no heights to compare, so the texture counts as not visible
  // instead of missing.
  EXPECT_TRUE(Shows(445, top + 30, "Upper texture:  BIGDOOR2", DarkGrey)) << "no sector behind";
  Paint(ObjectKind::LineDef, 3);
  // One bad vertex turns the whole line red, although #0 is valid.
  EXPECT_TRUE(Shows(5, top + 50, "Vertexes:    (#0, #9)", LightRed));
  EXPECT_TRUE(Shows(5, top + 60, "1st SideDef: #7", LightRed));
  EXPECT_TRUE(Shows(5, top + 70, "2nd SideDef: #-4", LightRed));
  // A length needs both ends, so "?" takes the place of the number.
  EXPECT_TRUE(Shows(170, top + 70, "?", LightRed)) << "no length";
  EXPECT_TRUE(Shows(245, top + 35, "(No first SideDef)", DarkGrey));
  EXPECT_TRUE(Shows(465, top + 35, "(No second SideDef)", DarkGrey));
}

TEST_F(PanelTest, VertexPanelAndKindsWithoutOne) {
  int top = Top(30);
  Paint(ObjectKind::Vertex, 5);
  EXPECT_TRUE(Pixel(220, top + 15, 8));
  EXPECT_TRUE(Shows(5, top + 5, "Selected Vertex (#5)", Yellow));
  EXPECT_TRUE(Shows(5, top + 20, "Coordinates: (256, 128)", 0));
  // The fixture has vertexes 0 to 5, so 6 is the first number past the end.
  for (int n : {-1, 6}) {
    Paint(ObjectKind::Vertex, n);
    EXPECT_TRUE(Shows(30, top + 12, "(No Vertex selected)", DarkGrey)) << n;
  }
  for (ObjectKind kind : {ObjectKind::SideDef, ObjectKind::Segment, ObjectKind::None}) {
    Paint(kind, 0);
    // Nothing may be drawn, so every pixel keeps the wiped colour 0. The bounds are inclusive,
    // hence the + 1 on each side. Only Paint is used before this, because a text check would
    // itself draw on the screen.
    EXPECT_EQ(CountColour(0, 0, ScreenRight, ScreenBottom, 0), (ScreenRight + 1) * (ScreenBottom + 1));
  }
}

// The number dialogs, each run by a script of keys.
class NumberDialogTest : public PanelTest {
 protected:
  // A script can only be given when the headless screen starts, so the one from SetUp is stopped
  // first. The installed level stays, and the dialogs take their number ranges from it.
  void Run(const std::string& script) {
    StopHeadless();
    StartHeadless(script);
  }
};

TEST_F(NumberDialogTest, AskObjectNumber) {
  // Typing replaces the number given at first: with 2 in the field, "type 4" gives 4 and not 24.
  // In the out-of-range case 3 is above the last linedef, 2, so Enter beeps and the dialog stays
  // open; Backspace then clears the 3. Esc returns -32767.
  const struct {
    const char* what;
    ObjectKind kind;
    int current;
    const char* script;
    int result;
    int beeps;
  } cases[] = {
      {"a number in range", ObjectKind::Vertex, 2, "type 4\nkey Enter\n", 4, 0},
      {"the current number", ObjectKind::Sector, 3, "key Enter\n", 3, 0},
      {"Esc", ObjectKind::LineDef, 1, "type 2\nkey Esc\n", -32767, 0},
      {"out of range first", ObjectKind::LineDef, 0, "type 3\nkey Enter\nkey Backspace\ntype 2\nkey Enter\n", 2, 1},
      {"arrows and Tab beep", ObjectKind::Vertex, 0, "key Up\nkey Tab\nkey Left\nkey Enter\n", 0, 3},
  };
  for (const auto& c : cases) {
    Run(c.script);
    int16_t result = AskObjectNumber(-1, -1, c.kind, (int16_t)c.current);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    // No keys left over means that the dialog did not close before the script's last key.
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
  }
  // The layout, centred.
  Run("key Enter\n");
  // The dialog's drawing is still on the screen after it returns, which is what the layout checks
  // read.
  AskObjectNumber(-1, -1, ObjectKind::Vertex, 0);
  const char* prompt = "Enter a Vertex number between 0 and 5:";
  // Eight pixels a character and 25 for the margins: this prompt has 38 characters, so the box is
  // 329 wide.
  int width = 8 * (int)strlen(prompt) + 25;
  int x = (ScreenRight - width) / 2, y = (ScreenBottom - 55) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, prompt, White));
  EXPECT_TRUE(PixelIs(x, y + 20, 15) && PixelIs(x + width, y + 20, 8) && PixelIs(x + 5, y + 55, 8));
  EXPECT_TRUE(TextShownAt(x + 13, y + 31, "0", 92)) << "the field";
  // At a given position.
  Run("key Esc\n");
  // The fixture has no things, so the range is empty and reads 0 to -1; only Esc is tried here.
  // The text starts 10 columns and 8 rows inside the given corner, at (40, 48).
  AskObjectNumber(30, 40, ObjectKind::Thing, 0);
  EXPECT_TRUE(TextShownAt(40, 48, "Enter a Thing number between 0 and -1:", White));
}

TEST_F(NumberDialogTest, InputVertexPairKeys) {
  // Enter on the first field only moves on; on the second it accepts, if both numbers are in
  // range. Esc writes -32767 into the field that has the focus and leaves the other alone. In the
  // range case, 9 is above 5, so Enter on the second field beeps; Left goes back, the 9 becomes 5,
  // and two Enters give 5 and 2.
  const struct {
    const char* what;
    int start, end;
    const char* script;
    bool result;
    int newStart, newEnd, beeps;
  } cases[] = {
      {"Enter, Enter", 1, 2, "key Enter\nkey Enter\n", true, 1, 2, 0},
      {"typed", 1, 2, "type 3\nkey Enter\ntype 4\nkey Enter\n", true, 3, 4, 0},
      {"Esc on the first", 1, 2, "key Esc\n", false, -32767, 2, 0},
      {"Esc on the second", 1, 2, "key Tab\nkey Esc\n", false, 1, -32767, 0},
      {"start typed out of range: Enter on the second beeps, the dialog stays", 1, 2,
       "type 9\nkey Tab\nkey Enter\nkey Left\nkey Backspace\ntype 5\nkey Enter\nkey Enter\n", true, 5, 2, 1},
      {"arrows, Tab and Shift+Tab move the focus", 1, 2,
       "key Right\ntype 4\nkey Shift+Tab\ntype 0\nkey Tab\nkey Left\ntype 3\nkey Right\nkey Enter\n", true, 3, 4, 0},
      {"Up and Down beep", 1, 2, "key Up\nkey Down\nkey Enter\nkey Enter\n", true, 1, 2, 2},
      {"out-of-range numbers given", -1, 77, "type 4\nkey Enter\ntype 1\nkey Enter\n", true, 4, 1, 0},
  };
  for (const auto& c : cases) {
    Run(c.script);
    // Fresh copies for each case, because the dialog writes its results through the pointers.
    int16_t start = (int16_t)c.start, end = (int16_t)c.end;
    bool result = InputVertexPair(-1, -1, "Choose the two vertexes of the new LineDef", &start, &end);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(start, c.newStart) << c.what;
    EXPECT_EQ(end, c.newEnd) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
  }
}

TEST_F(NumberDialogTest, InputVertexPairLayout) {
  // Tab before Esc moves the focus to the second field, so the first is last drawn without focus,
  // as the checks below expect.
  Run("key Tab\nkey Esc\n");
  const char* title = "A long title for the two vertexes of a new LineDef";
  int16_t start = 3, end = 12;
  InputVertexPair(-1, -1, title, &start, &end);
  // The longer of title and prompt sets the width. This title has 50 characters, giving 425; the
  // prompt has 34 and would give 297.
  int width = 8 * (int)strlen(title) + 25;
  int x = (ScreenRight - width) / 2, y = (ScreenBottom - 75) / 2;
  EXPECT_TRUE(PixelIs(x + width, y + 30, 8) && PixelIs(x + 5, y + 75, 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, title, White));
  EXPECT_TRUE(TextShownAt(x + 10, y + 18, "Enter two numbers between 0 and 5:", White));
  EXPECT_TRUE(TextShownAt(x + 10, y + 36, "From this Vertex", 0));
  EXPECT_TRUE(TextShownAt(x + 180, y + 36, "To this Vertex", 0));
  EXPECT_TRUE(TextShownAt(x + 14, y + 51, "3", 0)) << "the first number, in range";
  EXPECT_TRUE(PixelIs(x + 10, y + 50, 15)) << "in a raised box";
  // The prompt decides the width when it is longer; a number out of range is dark grey.
  Run("key Esc\n");
  start = 1;
  // Has to be set again: the Esc in the dialog above left -32767 in it.
  end = 12;
  InputVertexPair(20, 30, "Short", &start, &end);
  int w2 = 8 * (int)strlen("Enter two numbers between 0 and 5:") + 25;
  EXPECT_TRUE(PixelIs(20 + w2, 60, 8) && PixelIs(20, 60, 15));
  EXPECT_TRUE(TextShownAt(20 + 184, 30 + 51, "12", DarkGrey)) << "the second number, out of range";
}

TEST_F(NumberDialogTest, InputNumberPair) {
  // The maxima are 32 and 360. Backspace removes one digit, also after the focus has come back: 40
  // is refused with a beep and becomes 4, and 400 in the second field becomes 40. A field that is
  // not touched keeps its starting 10 or 100.
  const struct {
    const char* what;
    const char* script;
    bool result;
    int v1, v2, beeps;
  } cases[] = {
      {"typed", "type 8\nkey Enter\ntype 120\nkey Enter\n", true, 8, 120, 0},
      {"first above its maximum", "type 40\nkey Right\nkey Enter\nkey Left\nkey Backspace\nkey Enter\nkey Enter\n",
       true, 4, 100, 1},
      {"second above its maximum", "key Tab\ntype 400\nkey Enter\nkey Backspace\nkey Enter\n", true, 10, 40, 1},
      {"Esc", "key Esc\n", false, -32767, 100, 0},
  };
  for (const auto& c : cases) {
    Run(c.script);
    int16_t v1 = 10, v2 = 100;
    bool result = InputNumberPair(-1, -1, "number of sides", "radius", 32, 360, &v1, &v2);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(v1, c.v1) << c.what;
    EXPECT_EQ(v2, c.v2) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    EXPECT_EQ(ScriptActionsLeft(), 0) << c.what;
  }
  Run("key Esc\n");
  int16_t v1 = 50, v2 = 90;
  InputNumberPair(-1, -1, "angle", "scale", 32, 360, &v1, &v2);
  // The prompt is built from the two names passed in. Its 40 characters make the box 345 wide.
  const char* prompt = "Give the angle and scale for the object:";
  int width = 8 * (int)strlen(prompt) + 25;
  int x = (ScreenRight - width) / 2, y = (ScreenBottom - 75) / 2;
  EXPECT_TRUE(PixelIs(x + width, y + 30, 8) && PixelIs(x + 5, y + 75, 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, prompt, White));
  EXPECT_TRUE(TextShownAt(x + 10, y + 26, "angle", 0));
  EXPECT_TRUE(TextShownAt(x + 180, y + 26, "scale", 0));
  EXPECT_TRUE(TextShownAt(x + 10, y + 58, "(0-32)", 0));
  EXPECT_TRUE(TextShownAt(x + 180, y + 58, "(0-360)", 0));
  // Esc came while the first field had the focus, so the second is drawn without it, in black
  // because 90 is within 0 to 360.
  EXPECT_TRUE(TextShownAt(x + 184, y + 41, "90", 0)) << "the second number, in range";
  EXPECT_TRUE(PixelIs(x + 180, y + 40, 15)) << "in a raised box";
}

}  // namespace
