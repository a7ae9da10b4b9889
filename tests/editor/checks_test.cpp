// The level checks on small levels: which fault each check reports first,
// the boxes it draws, the object it shows, and the repairs it makes.
#include <gtest/gtest.h>
#include "support/fixture_levels.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands_support.h"
#include "support/dialogs_support.h"
#include "editor_support.h"
#include "editor/editor_commands.h"
#include "editor/mapview.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "editor/level_checks.h"
#include "gamedata/game_definition.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/lookup.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "base/options.h"
#include "support/memory_level.h"
#include "support/program.h"
#include "platform/bytes.h"

namespace {

using namespace commandtest;
using dialogtest::TextShownAt;

// A square room of sector 0 (0..512) around a square of sector 1 (128..384) whose one-sided walls
// are drawn counter-clockwise, so that their first sides look out into sector 0.
FixtureLevel InsideOut() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {0, 512}, {512, 512}, {512, 0}, {128, 128}, {384, 128}, {384, 384}, {128, 384}};
  // The outer square goes up, right, down and back left, which is clockwise with y pointing up.
  // The first side of a linedef is on its right, so these four look into the room, as sector 0
  // expects. The modulo joins the last wall to vertex 0.
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  }
  // The inner square runs (128,128), (384,128), (384,384), (128,384), which is counter-clockwise,
  // so its right-hand sides face the outer ring although their sidedefs name sector 1. Linedef 7
  // closes the ring: 4 + (3 + 1) % 4 = 4.
  for (int i = 0; i < 4; i++) {
    l.lineDefs.push_back(MakeLineDef(4 + i, 4 + (i + 1) % 4, 1, 0, 0, 4 + i, -1));
    l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 1));
  }
  // Both sectors are alike in height, flats and light, so nothing but the sector numbers on facing
  // walls can give a check reason to complain.
  l.sectors = {MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0), MakeSector(0, 128, "FLOOR10", "FLOOR12", 160, 0, 0)};
  l.things = {MakeThing(64, 64, 90, 1)};
  return l;
}

// The failure box on the screen: its red heading and white lines, centred as the check draws it
// (a fatal one at least as wide as its line that the game will crash, crashLength characters).
bool FailureShows(const std::string& line1, const std::string& line2, bool fatal, int crashLength = 47) {
  // The widest text sets the width, at 8 pixels a character plus 22 of margin, with a floor of 27
  // characters. A short one-line failure is 27 * 8 + 22 = 238 wide and 63 high, so its corner is
  // at (639 - 238) / 2 = 200 and (479 - 63) / 2 = 208. A caller whose game has a shorter or longer
  // crash line must pass its length, or the box is looked for in the wrong place.
  int characters = std::max({int(line1.size()), int(line2.size()), fatal ? crashLength : 27});
  int height = line2.empty() ? 63 : 73;
  int x = (639 - (characters * 8 + 22)) / 2, y = (479 - height) / 2;
  bool shown = TextShownAt(x + 10, y + 8, "Verification failed:", 4) && TextShownAt(x + 10, y + 18, line1.c_str(), 15);
  // An empty second line is skipped rather than looked for; the shorter height above has already
  // moved the box down by 5 pixels to stay centred.
  if (!line2.empty()) shown = shown && TextShownAt(x + 10, y + 28, line2.c_str(), 15);
  return shown;
}

// The check's please-wait box on the screen.
bool CheckingShows() {
  // The size comes from the first text: 19 characters of 8 pixels and 10 on either side make 172.
  // This box is drawn before the check starts, so finding it intact afterwards shows that no
  // failure or question box was drawn over it.
  int x = (639 - 172) / 2, y = (479 - 30) / 2;
  return TextShownAt(x + 10, y + 5, "Checking objects...", 0) && TextShownAt(x + 10, y + 15, "   Please wait", 0);
}

// Fixture for the tests that call the checks inside this process. They work on global level arrays
// and settings filled by Use(), which also supplies the scripted keys. Most scripts end in a spare
// Esc: ScriptActionsLeft() then tells whether the code under test asked for exactly the expected
// number of keys.
class LevelChecks : public EditorCommands {
 protected:
  void SetUp() override {
    EditorCommands::SetUp();
    // Some tests overwrite the global expert setting, which decides whether repairs are asked
    // about. It is saved after the base set-up, so the value put back is the one that set-up left.
    savedExpert = expert;
  }
  void TearDown() override {
    // Put back before the base class takes its own state down, the reverse of the order in SetUp.
    expert = savedExpert;
    EditorCommands::TearDown();
  }
  int16_t savedExpert = 0;
};

// Builds a level with one large array, several small ones and an empty one, then reads the box
// from the screen. The expected sizes follow the rounding (bytes + 512) / 1,024, so an array below
// 512 bytes shows as 0 K.
TEST_F(LevelChecks, StatisticsCountAndSizeEachArray) {
  FixtureLevel l = TwoSquares();
  // The level already has one thing, and the loop adds 102 (i runs from 1 to 102), giving 103.
  // That is enough to round up to 1 K.
  for (int i = 1; i < 103; i++) l.things.push_back(MakeThing(64, 64, 0, 2001));
  l.sectors.clear();
  // With the sectors gone, the sidedefs must stop naming them; -1 marks a sidedef as bound to
  // none.
  for (SideDef& s : l.sideDefs) s.sector = -1;
  Use(l, "snap " + dialogtest::DialogTestDir() + "/statistics.png\nkey Enter\nkey Esc\n");
  ShowLevelStatistics(-1, -1);
  // Enter closed the box and the Esc is still waiting, so the statistics took a single key.
  EXPECT_EQ(ScriptActionsLeft(), 1);
  // The box is 270 by 100 pixels, which puts its corner at (184, 189). The next three pixels test
  // its light top left corner, dark bottom right corner and grey face.
  int x = (639 - 270) / 2, y = (479 - 100) / 2;
  EXPECT_TRUE(dialogtest::PixelIs(x, y, 15));
  EXPECT_TRUE(dialogtest::PixelIs(x + 270, y + 100, 8));
  EXPECT_TRUE(dialogtest::PixelIs(x + 135, y + 95, 7));
  EXPECT_TRUE(TextShownAt(x + 10, y + 5, "Statistics", 15));
  // 103 things of 10 bytes: (1,030 + 512) / 1,024 = 1 K.
  EXPECT_TRUE(TextShownAt(x + 10, y + 25, "Number of Things:    103 (1 K)", 0));
  EXPECT_TRUE(TextShownAt(x + 10, y + 35, "Number of Vertices:    6 (0 K)", 0));
  EXPECT_TRUE(TextShownAt(x + 10, y + 45, "Number of LineDefs:    7 (0 K)", 0));
  EXPECT_TRUE(TextShownAt(x + 10, y + 55, "Number of SideDefs:    8 (0 K)", 0));
  // An empty array is not in memory: dark grey.
  EXPECT_TRUE(TextShownAt(x + 10, y + 65, "Number of Sectors:     0 (0 K)", 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 85, "Press any key to continue...", 14));
}

// Calls the box directly with short, long, fatal and two-line texts, and checks its size, the
// tone, the return value and what is left on the screen. What can be read afterwards depends on
// the key: Esc leaves the texts standing, another key wipes them, so the texts are tested in the
// Esc cases alone.
TEST_F(LevelChecks, FailureBoxGeometryAndAnswers) {
  struct Case {
    const char* line1;
    const char* line2;  // null for none
    bool fatal;
    const char* key;
    // Whether the call is expected to return true, which is how the checks learn that the user
    // wants to see the object.
    bool escape;
    const char* game = "heretic";  // the game the fatal line names
    const char* crash = "HERETIC will crash if you play with this level.";
  } cases[] = {
      {"short", nullptr, false, "Esc", true},
      {"short", "second", false, "Enter", false},
      {"short", nullptr, true, "x", false},
      {"A first line that is longer than forty-four characters", "and a second", true, "Esc", true},
      {"one", "A second line longer than the first, and than 47 characters, too", false, "Esc", true},
      {"short", nullptr, true, "Esc", true, "doom", "DOOM will crash if you play with this level."},
      {"short", "second", true, "Esc", true, "doom2", "DOOM II will crash if you play with this level."},
  };
  for (const Case& c : cases) {
    // The fatal line takes its game name from the current game, so the game has to be chosen
    // before the box is drawn.
    SetCurrentGame(FindGameDefinition(c.game));
    Use(TwoSquares(), std::string("key ") + c.key + "\nkey Esc\n");
    // Taking the difference counts the tone of this one call, whatever was sounded before it.
    int before = Beeps();
    EXPECT_EQ(ReportVerificationFailure(c.line1, c.line2, c.fatal), c.escape) << c.line1;
    EXPECT_EQ(Beeps() - before, 1) << c.line1;
    std::string line2 = c.line2 ? c.line2 : "";
    // The crash line counts towards the width only for a fatal failure. The 54 characters of the
    // fourth case beat its 47 and give 54 * 8 + 22 = 454 pixels; the 64 of the fifth give 534.
    int characters = std::max({int(strlen(c.line1)), int(line2.size()), c.fatal ? int(strlen(c.crash)) : 27});
    int width = characters * 8 + 22, height = c.line2 ? 73 : 63;
    // Without a second line, the rows below it move up by 10 pixels, the same amount the box loses
    // in height. The last row is then at y + 48 instead of y + 58.
    int x = (639 - width) / 2, y = (479 - height) / 2, up = c.line2 ? 0 : 10;
    EXPECT_TRUE(dialogtest::PixelIs(x, y, 15)) << c.line1;
    EXPECT_TRUE(dialogtest::PixelIs(x + width, y + height, 8)) << c.line1;
    // The pixel just right of the corner must not be dark as well; otherwise a box that is too
    // wide would pass the test before this one.
    EXPECT_FALSE(dialogtest::PixelIs(x + width + 1, y + height, 8)) << c.line1;
    if (c.escape) {
      EXPECT_TRUE(FailureShows(c.line1, line2, c.fatal, int(strlen(c.crash)))) << c.line1;
      if (c.fatal) {
        EXPECT_TRUE(TextShownAt(x + 10, y + 38 - up, c.crash, 15)) << c.game;
        EXPECT_TRUE(TextShownAt(x + 10, y + 58 - up, "Press any key to see the object", 14));
      } else {
        EXPECT_TRUE(TextShownAt(x + 10, y + 48 - up, "Press Esc to see the object,", 14)) << c.line1;
        EXPECT_TRUE(TextShownAt(x + 10, y + 58 - up, "or any other key to continue", 14)) << c.line1;
      }
    } else {
      // Any other key empties the box but for the note that the check goes on.
      EXPECT_TRUE(TextShownAt(x + characters * 4 - 94, y + 28, "Verifying other objects...", 0)) << c.line1;
      EXPECT_FALSE(TextShownAt(x + 10, y + 8, "Verification failed:", 4)) << c.line1;
    }
  }
  // The last case leaves another game selected, which would change the fatal line and box width
  // seen by later code.
  SetCurrentGame(nullptr);
}

// Runs the closed-sector check over levels with one kind of fault each. The script answers the
// failures in turn and ends with Esc on the one under test, so the case also fixes how many
// failures come before it and in which order.
TEST_F(LevelChecks, SectorsClosed) {
  FixtureLevel open = TwoSquares();
  // The wall 3 -> 0 now counts for sector 1. Sector 0 is left with nothing ending at vertex 0 and
  // nothing starting at vertex 3, while sector 1 gains a side ending at vertex 0 where none of its
  // own starts. That makes three failures, met in this order by the cases below.
  open.sideDefs[4].sector = 1;  // linedef 3 (3 -> 0) now belongs to sector 1
  FixtureLevel counterClockwise = SquareRoom();
  // Reversing the list and swapping the ends of the linedefs keeps a complete ring but walks it
  // the other way. The corners still match, so the fault has to come from the direction the sides
  // look. Linedef 0 is now the old linedef 3, which is why the message names sidedef 3.
  std::reverse(counterClockwise.lineDefs.begin(), counterClockwise.lineDefs.end());
  for (LineDef& ld : counterClockwise.lineDefs) std::swap(ld.startVertex, ld.endVertex);
  // A second side on an outer wall of a room looks into nothing.
  FixtureLevel outside = SquareRoom();
  // The room has sidedefs 0 to 3, so this one becomes number 4. The corners of the room still have
  // sides starting and ending at them, and the failure comes from looking outwards from linedef 1.
  outside.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 0));
  outside.lineDefs[1].secondSideDef = 4;
  struct Case {
    const char* what;
    FixtureLevel level;
    const char* script;  // the answers to the failures, Esc on the last one shown
    // How many failure boxes come up in all, counting the one that Esc answers. It is compared
    // with the number of error tones.
    int failures;
    const char* line1;  // of the failure shown; null when the check passes
    const char* line2;
    ObjectKind shownKind;
    int shown;
  } cases[] = {
      {"closed rooms pass", TwoSquares(), "", 0, nullptr, nullptr, ObjectKind::None, 0},
      {"a side starts where none of the sector ends", open, "key Esc\n", 1, "Sector #0 is not closed!",
       "There is no SideDef ending at Vertex #0", ObjectKind::Vertex, 0},
      {"then a side ends where none starts", open, "key Enter\nkey Esc\n", 2, "Sector #0 is not closed!",
       "There is no SideDef starting at Vertex #3", ObjectKind::Vertex, 3},
      {"the other sector's marks are its own", open, "key Enter\nkey n\nkey Esc\n", 3, "Sector #1 is not closed!",
       "There is no SideDef starting at Vertex #0", ObjectKind::Vertex, 0},
      {"sides that look out of the room", counterClockwise, "key Esc\n", 1, "Sector #0 is not closed!",
       "Check LineDef #0 (first SideDef: #3)", ObjectKind::LineDef, 0},
      {"a second side that looks out of the room", outside, "key Esc\n", 1, "Sector #0 is not closed!",
       "Check LineDef #1 (second SideDef: #4)", ObjectKind::LineDef, 1},
      {"sides that look into another sector", InsideOut(), "key Esc\n", 1, "Sectors #0 and #1 are not closed!",
       "Check LineDef #0 (first SideDef: #0) and the one facing it", ObjectKind::LineDef, 0},
      {"the same for the inner walls", InsideOut(), "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Esc\n", 5,
       "Sectors #1 and #0 are not closed!", "Check LineDef #4 (first SideDef: #4) and the one facing it",
       ObjectKind::LineDef, 4},
  };
  for (const Case& c : cases) {
    Use(c.level, std::string(c.script) + "key Esc\n");
    // A position outside these levels. If it is still there afterwards, the check did not move the
    // view to an object.
    ViewOriginX = ViewOriginY = -999;
    VerifySectorsClosed();
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    EXPECT_EQ(Beeps(), c.failures) << c.what;
    // A level that passes must leave the please-wait box on the screen and the view where it was;
    // there is no object to look for.
    if (c.line1 == nullptr) {
      EXPECT_TRUE(CheckingShows()) << c.what;
      EXPECT_EQ(ViewOriginX, -999) << c.what;
      continue;
    }
    // The last answer was Esc, so the final failure box has not been wiped and its lines can be
    // read.
    EXPECT_TRUE(FailureShows(c.line1, c.line2, false)) << c.what;
    int16_t x = 0, y = 0;
    if (c.shownKind == ObjectKind::Vertex) {
      x = LevelVertexes[c.shown].x;
      y = LevelVertexes[c.shown].y;
    } else {
      // A linedef is shown by its middle. For linedef 4 of InsideOut, from (128,128) to (384,128),
      // that is (256,128). The sums are made in int and narrowed after the division, so large
      // coordinates do not wrap.
      const LineDef& ld = LevelLineDefs[c.shown];
      x = (int16_t)((LevelVertexes[ld.startVertex].x + LevelVertexes[ld.endVertex].x) / 2);
      y = (int16_t)((LevelVertexes[ld.startVertex].y + LevelVertexes[ld.endVertex].y) / 2);
    }
    EXPECT_EQ(ViewOriginX, x) << c.what;
    EXPECT_EQ(ViewOriginY, y) << c.what;
  }
}

// Showing an object centres the view on its position (when it has one).
void ExpectShown(ObjectKind kind, int number, const char* what) {
  // If ObjectPosition leaves x at -999, the object is taken to have no position and the view is
  // not tested. The caller should therefore set the view to a value of its own before running the
  // check, or an old position could match by chance.
  int16_t x = -999, y = -999;
  ObjectPosition(kind, (int16_t)number, &x, &y);
  if (x == -999) return;
  EXPECT_EQ(ViewOriginX, x) << what;
  EXPECT_EQ(ViewOriginY, y) << what;
}

// The game's checks stop at a fault on Esc and show its object; any other key goes on to the
// end (the game is Heretic's here: teleport type 97, exit thing 14).
TEST_F(LevelChecks, GameChecksShowTheirObjectOnEsc) {
  struct Case {
    const char* what;
    // Plants the fault in a fresh DoorRooms level. The lambdas below capture nothing, so they
    // convert to plain function pointers.
    void (*change)(FixtureLevel&);
    void (*check)();
    const char *line1, *line2;
    ObjectKind kind;
    int number;
  } cases[] = {
      {"a teleport without an exit",
       [](FixtureLevel& l) {
         l.lineDefs[5].type = 97;
         l.lineDefs[5].sectorTag = 4;
         l.sectors[2].lineDefTag = 4;
       },
       VerifyTagsAndTeleports, "Teleport LineDef #5 leads nowhere", "No teleport exit stands in a Sector of tag 4",
       ObjectKind::LineDef, 5},
      {"a sector tag no linedef has", [](FixtureLevel& l) { l.sectors[2].lineDefTag = 7; }, VerifyTagsAndTeleports,
       "Sector #2 has tag 7", "but no LineDef has that tag", ObjectKind::Sector, 2},
      {"two player 1 starts", [](FixtureLevel& l) { l.things.push_back(MakeThing(400, 128, 0, 1)); },
       VerifyKeysBossAndStarts, "There are 2 Player 1 starts (Thing #1 is the second)",
       "The game starts the player on the last one", ObjectKind::Thing, 1},
  };
  for (const Case& c : cases) {
    // Every case is played twice on the same broken level: first with Esc, which must stop and
    // show the object, then with Enter, which must go on without touching the view.
    FixtureLevel l = DoorRooms();
    c.change(l);
    Use(l, "key Esc\nkey Esc\n");
    ViewOriginX = ViewOriginY = -999;
    // The count and the flag are globals that a check reports through. They are cleared here so
    // that what is read below comes from this run alone.
    ReportedFaults = 0;
    CheckShowedObject = false;
    c.check();
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    EXPECT_TRUE(CheckShowedObject) << c.what;
    EXPECT_EQ(ReportedFaults, 1) << c.what;
    EXPECT_TRUE(FailureShows(c.line1, c.line2, false)) << c.what;
    ExpectShown(c.kind, c.number, c.what);
    // Use() loads the level and a new script, so the second run does not depend on what the first
    // one left behind.
    Use(l, "key Enter\nkey Esc\n");
    ViewOriginX = ViewOriginY = -999;
    CheckShowedObject = false;
    c.check();
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    EXPECT_FALSE(CheckShowedObject) << c.what;
    // Going on must leave the view alone; Enter answered the one failure, and no object was shown
    // at the end either.
    EXPECT_EQ(ViewOriginX, -999) << c.what;
  }
}

// Damages one reference at a time in a level with 7 linedefs, 6 vertexes, 8 sidedefs and 2
// sectors. These failures are fatal: the check cannot follow a bad number further, so it ends at
// the first one whichever key is pressed.
TEST_F(LevelChecks, CrossReferencesStopAtBrokenLineDefs) {
  struct Case {
    const char* what;
    // The value is put into the field chosen here. Several are the first number past the end, such
    // as vertex 6 of 0 to 5, sidedef 8 of 0 to 7 and sector 2 of 0 to 1, which catches a limit
    // that is off by one. The negative ones test the lower bound.
    int lineDef, field, value;  // field: 0 start, 1 end, 2 first side, 3 second side, 4 sector of sidedef 2
    const char* line1;
  } cases[] = {
      {"no first side", 3, 2, -1, "ERROR: LineDef #3 has no first SideDef!"},
      {"one side twice", 2, 3, 2, "ERROR: LineDef #2 uses the same SideDef twice (#2)"},
      {"one vertex twice", 4, 1, 2, "ERROR: LineDef #4 uses the same Vertex twice (#2)"},
      {"a vertex that does not exist", 5, 1, 6, "ERROR: LineDef #5 uses a Vertex that does not exist (#6)"},
      {"a negative vertex", 1, 0, -3, "ERROR: LineDef #1 uses a Vertex that does not exist (#-3)"},
      {"a sidedef that does not exist", 6, 2, 8, "ERROR: LineDef #6 uses a SideDef that does not exist (#8)"},
      {"a second sidedef that does not exist", 2, 3, 300,
       "ERROR: LineDef #2 uses a SideDef that does not exist (#300)"},
      {"a sector that does not exist", 2, 4, 2, "ERROR: LineDef #2: SideDef #2 uses a Sector that does not exist (#2)"},
      {"a sidedef bound to no sector", 2, 4, -1,
       "ERROR: LineDef #2: SideDef #2 uses a Sector that does not exist (#-1)"},
  };
  // The level is rebuilt for each case, so one broken reference cannot hide behind another.
  for (const Case& c : cases) {
    FixtureLevel l = TwoSquares();
    LineDef& ld = l.lineDefs[c.lineDef];
    int16_t v = (int16_t)c.value;
    if (c.field == 0) ld.startVertex = v;
    if (c.field == 1) ld.endVertex = v;
    if (c.field == 2) ld.firstSideDef = v;
    if (c.field == 3) ld.secondSideDef = v;
    if (c.field == 4) l.sideDefs[2].sector = v;
    // Enter rather than Esc, to show that a fatal failure brings up its object without being asked
    // to.
    Use(l, "key Enter\nkey Esc\n");
    ViewOriginX = ViewOriginY = -999;
    VerifyCrossReferences();
    // Whatever the key, the linedef is shown and nothing else is asked.
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    EXPECT_EQ(Beeps(), 1) << c.what;
    ExpectShown(ObjectKind::LineDef, c.lineDef, c.what);
    EXPECT_FALSE(LevelModified) << c.what;
  }
  // The fatal box: its texts, then the note shown after the key.
  FixtureLevel l = TwoSquares();
  l.lineDefs[3].firstSideDef = -1;
  Use(l, "snap " + dialogtest::DialogTestDir() + "/fatal.png\nkey Enter\n");
  VerifyCrossReferences();
  // The failure text has 39 characters, so the crash line of 47 sets the width: 47 * 8 + 22 = 398
  // pixels, with the corner at (120, 208). After Enter, the box holds the note instead of the
  // texts.
  int x = (639 - 47 * 8 - 22) / 2, y = (479 - 63) / 2;
  EXPECT_TRUE(TextShownAt(x + 47 * 4 - 94, y + 28, "Verifying other objects...", 0));
}

// The closed-sector and texture checks follow the same references, so they must refuse a damaged
// level with the same fatal message before they use the numbers as indexes.
TEST_F(LevelChecks, DamagedReferencesStopTheOtherChecksToo) {
  for (void (*check)() : {VerifySectorsClosed, VerifyMissingTextures}) {
    FixtureLevel l = TwoSquares();
    // Two faults at once. Linedef 4 comes before linedef 6, the owner of sidedef 7, so its missing
    // vertex must be the one reported.
    l.lineDefs[4].endVertex = 99;
    l.sideDefs[7].sector = 5;
    Use(l, "key Esc\nkey Esc\n");
    check();
    EXPECT_EQ(ScriptActionsLeft(), 1);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(FailureShows("ERROR: LineDef #4 uses a Vertex that does not exist (#99)", "", true));
    // Mending the first fault uncovers the second, which is reported through the linedef that uses
    // the sidedef.
    l.lineDefs[4].endVertex = 4;
    Use(l, "key Esc\nkey Esc\n");
    check();
    EXPECT_TRUE(FailureShows("ERROR: LineDef #6: SideDef #7 uses a Sector that does not exist (#5)", "", true));
    ExpectShown(ObjectKind::LineDef, 6, "sector 5");
  }
}

// Answers the repair questions in different ways and compares the object counts, the flags and the
// modified mark with what should remain. Higher-numbered objects are the ones added, so the
// numbers of the original objects must not shift when the extras go.
TEST_F(LevelChecks, CrossReferenceRepairs) {
  // Linedef 7 joins vertexes 0 and 3 as linedef 3 does, the other way round (its sidedef 8 goes with it).
  FixtureLevel redundant = TwoSquares();
  // The added linedef uses sidedef 8, pushed on the next line. Nothing else uses that sidedef, so
  // deleting the linedef takes it away too, without a question about unused sidedefs.
  redundant.lineDefs.push_back(MakeLineDef(0, 3, 1, 0, 0, 8, -1));
  redundant.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  // A second copy of linedef 3 as well: of three equal linedefs the two higher go.
  FixtureLevel threeEqual = redundant;
  threeEqual.lineDefs.push_back(MakeLineDef(3, 0, 1, 0, 0, 9, -1));
  threeEqual.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  // Linedef 7 shares its sidedef with linedef 3, as packed levels do: the sidedef stays.
  FixtureLevel shared = TwoSquares();
  // Sidedef 4 is still needed by linedef 3 after the copy has gone. Deleting it along with linedef
  // 7 would break the linedef that is kept.
  shared.lineDefs.push_back(MakeLineDef(0, 3, 1, 0, 0, 4, -1));
  FixtureLevel flags = TwoSquares();
  // These three linedefs give one question each, in this order. Flag 1 blocks the way and flag 4
  // marks two sides, so the repaired values are 1, 1 and 4. Refusing them leaves 0, 5 and 0.
  flags.lineDefs[0].flags = 0;      // one-sided and passable
  flags.lineDefs[1].flags = 1 | 4;  // one-sided and two-sided
  flags.lineDefs[2].flags = 0;      // two sides, no 2S bit
  FixtureLevel unused = TwoSquares();
  // The two spare vertexes share a single question. The spare sidedef belongs to sector 1, so the
  // sector added after it has no sidedef and counts as unused too. The questions come for
  // vertexes, sidedefs and then sectors, as the case that refuses the middle one shows.
  unused.vertexes.push_back({600, 600});
  unused.vertexes.push_back({700, 700});
  unused.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "-", 1));
  unused.sectors.push_back(MakeSector(0, 8, "FLOOR10", "FLOOR12", 160, 0, 0));
  struct Case {
    const char* what;
    FixtureLevel level;
    // With 1 the repairs are made without asking, so the script of those cases holds no answers.
    int16_t expert;
    // The keys for the questions, without the spare Esc that the loop adds. In the case with one
    // flag repaired, the Esc among them counts as a refusal.
    const char* answers;
    int lineDefs, vertexes, sideDefs, sectors;
    int flags0, flags1, flags2;
    // True when at least one repair was made; refusing them all must leave the level unmodified.
    bool modified;
  } cases[] = {
      {"a clean level asks nothing", TwoSquares(), 0, "", 7, 6, 8, 2, 1, 1, 4, false},
      {"the higher of two equal linedefs goes", redundant, 0, "key y\n", 7, 6, 8, 2, 1, 1, 4, true},
      {"no keeps it", redundant, 0, "key n\n", 8, 6, 9, 2, 1, 1, 4, false},
      {"experts are not asked", redundant, 1, "", 7, 6, 8, 2, 1, 1, 4, true},
      {"a shared sidedef stays with the linedef kept", shared, 0, "key y\n", 7, 6, 8, 2, 1, 1, 4, true},
      {"three equal linedefs", threeEqual, 0, "key Y\n", 7, 6, 8, 2, 1, 1, 4, true},
      {"every flag repaired", flags, 0, "key y\nkey y\nkey y\n", 7, 6, 8, 2, 1, 1, 4, true},
      {"only the first flag repair", flags, 0, "key y\nkey n\nkey Esc\n", 7, 6, 8, 2, 1, 5, 0, true},
      {"flags of experts", flags, 1, "", 7, 6, 8, 2, 1, 1, 4, true},
      {"no flag repair", flags, 0, "key n\nkey n\nkey n\n", 7, 6, 8, 2, 0, 5, 0, false},
      {"unused objects deleted", unused, 0, "key y\nkey y\nkey y\n", 7, 6, 8, 2, 1, 1, 4, true},
      {"unused sidedefs kept", unused, 0, "key y\nkey n\nkey y\n", 7, 6, 9, 2, 1, 1, 4, true},
      {"unused objects of experts", unused, 1, "", 7, 6, 8, 2, 1, 1, 4, true},
  };
  for (const Case& c : cases) {
    // Set before the check runs, as it decides whether questions come up. The fixture puts the old
    // value back.
    expert = c.expert;
    Use(c.level, std::string(c.answers) + "key Esc\n");
    VerifyCrossReferences();
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    // Questions about repairs are not failures and sound no error tone.
    EXPECT_EQ(Beeps(), 0) << c.what;
    EXPECT_EQ(LineDefCount, c.lineDefs) << c.what;
    EXPECT_EQ(VertexCount, c.vertexes) << c.what;
    EXPECT_EQ(SideDefCount, c.sideDefs) << c.what;
    EXPECT_EQ(SectorCount, c.sectors) << c.what;
    EXPECT_EQ(LevelLineDefs[0].flags, c.flags0) << c.what;
    EXPECT_EQ(LevelLineDefs[1].flags, c.flags1) << c.what;
    EXPECT_EQ(LevelLineDefs[2].flags, c.flags2) << c.what;
    EXPECT_EQ(LevelModified, c.modified) << c.what;
    // Linedef 3 is the one kept, with its sidedef.
    EXPECT_EQ(LevelLineDefs[3].startVertex, 3) << c.what;
    // Linedef 3 has kept its direction, 3 -> 0. Had the copy been kept instead, its vertexes would
    // be the other way round.
    EXPECT_EQ(LevelLineDefs[3].endVertex, 0) << c.what;
    EXPECT_EQ(LevelLineDefs[3].firstSideDef, 4) << c.what;
    // Without a question the please-wait box is the last thing drawn.
    if (c.answers[0] == 0) {
      EXPECT_TRUE(CheckingShows()) << c.what;
    }
  }
}

// Prepares one fault of four kinds and refuses the repairs one by one, so the fourth question has
// to be the one about sectors.
TEST_F(LevelChecks, UnusedSectorsAreOfferedLast) {
  FixtureLevel l = TwoSquares();
  // The copy shares sidedef 4 with linedef 3. No sidedef is left unused, and the question about
  // sidedefs does not come between the others.
  l.lineDefs.push_back(MakeLineDef(0, 3, 1, 0, 0, 4, -1));
  l.lineDefs[0].flags = 0;
  l.vertexes.push_back({600, 600});
  l.sectors.push_back(MakeSector(0, 8, "FLOOR10", "FLOOR12", 160, 0, 0));
  // Three refusals cover the equal linedefs, the flags and the unused vertex. The picture is taken
  // while the fourth question is up, and the last n refuses that one as well.
  Use(l, "key n\nkey n\nkey n\nsnap " + dialogtest::DialogTestDir() + "/unused_sectors.png\nkey n\nkey Esc\n");
  VerifyCrossReferences();
  EXPECT_EQ(ScriptActionsLeft(), 1);
  // The box is 46 characters wide, more than the 41 and 43 of the two lines read here: 46 * 8 + 22
  // = 390 pixels, with the corner at (124, 213). Taking the width from these lines would miss it.
  int x = (639 - 46 * 8 - 22) / 2, y = (479 - 53) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Some Sectors are not bound to any SideDef", 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 18, "Do you want to delete these unused Sectors?", 15));
  // Everything was refused, so the spare sector and vertex are still there and the level is not
  // marked as changed.
  EXPECT_EQ(SectorCount, 3);
  EXPECT_EQ(VertexCount, 7);
  EXPECT_FALSE(LevelModified);
}

// The sector heights and flats the game cannot draw, in the order they are tested.
TEST_F(LevelChecks, MissingTexturesInSectors) {
  struct Case {
    const char* what;
    // The heights of sector 1. From -32000 to 32000 the difference is 64000, which would wrap to
    // -1536 in 16 bits and look like a ceiling below its floor; the expected message shows that
    // the wider value is used. The cases with heights 64 and 0 show that a missing texture is
    // reported before the heights.
    int floorH, ceilH;
    const char* floorTex;
    const char* ceilTex;
    const char* line1;  // null: passes
    const char* line2;
  } cases[] = {
      {"1023 units high passes", 0, 1023, "FLOOR10", "FLOOR12", nullptr, nullptr},
      {"1024 units high", 0, 1024, "FLOOR10", "FLOOR12", "Error: Sector #1 has its ceiling too high",
       "The maximum difference allowed is 1023 (ceiling - floor)"},
      {"too high without 16-bit overflow", -32000, 32000, "FLOOR10", "FLOOR12",
       "Error: Sector #1 has its ceiling too high", "The maximum difference allowed is 1023 (ceiling - floor)"},
      {"ceiling below the floor", 64, 63, "FLOOR10", "FLOOR12", "Error: Sector #1 has its ceiling lower than its floor",
       "The textures will never be displayed if you cannot go there"},
      {"a closed sector passes", 64, 64, "FLOOR10", "FLOOR12", nullptr, nullptr},
      {"no ceiling texture comes first", 64, 0, "-", "-", "Error: Sector #1 has no ceiling texture",
       "You probaly used a brain-damaged editor to do that..."},
      {"no floor texture", 64, 0, "-", "FLOOR12", "Error: Sector #1 has no floor texture",
       "You probaly used a brain-damaged editor to do that..."},
      {"a dash and more is a name", 0, 128, "-X", "FLOOR12", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    FixtureLevel l = TwoSquares();
    l.sectors[1] = MakeSector(c.floorH, c.ceilH, c.floorTex, c.ceilTex, 160, 0, 0);
    // The shared wall has every texture whatever the heights.
    for (SideDef& sd : l.sideDefs) strncpy(sd.upperTexture, "STEP", 8), SetNameField(sd.lowerTexture, "STEP");
    Use(l, "key Enter\nkey Esc\n");
    ViewOriginX = ViewOriginY = -999;
    VerifyMissingTextures();
    // A passing level uses neither key, while a failure uses the Enter and no more.
    EXPECT_EQ(ScriptActionsLeft(), c.line1 ? 1 : 2) << c.what;
    if (c.line1 == nullptr) {
      EXPECT_EQ(Beeps(), 0) << c.what;
      EXPECT_TRUE(CheckingShows()) << c.what;
      continue;
    }
    // Fatal: any key shows the sector and ends the check.
    EXPECT_EQ(Beeps(), 1) << c.what;
    ExpectShown(ObjectKind::Sector, 1, c.what);
    // A second run with Esc, because the Enter of the first one wiped the texts that are to be
    // read.
    Use(l, "key Esc\nkey Esc\n");
    VerifyMissingTextures();
    EXPECT_TRUE(FailureShows(c.line1, c.line2, true)) << c.what;
  }
}

// The wall textures the game needs, each offered the name of its setting.
TEST_F(LevelChecks, MissingWallTextures) {
  // The settings are global pointers. They are made to point at arrays local to this test and must
  // be put back before it returns, or they would be left pointing at dead memory.
  char* saved[3] = {walltexture, uppertexture, lowertexture};
  // The upper name has 12 letters on purpose. A texture field holds 8, so both the offer and the
  // stored name must be cut to UPPERTEX.
  char wall[] = "WALLTX", upper[] = "UPPERTEXTURE", lower[] = "LOWERTX";
  walltexture = wall;
  uppertexture = upper;
  lowertexture = lower;
  struct Case {
    const char* what;
    // Floor and ceiling of sectors 0 and 1, which meet at linedef 2. With ceilings 128 and 100,
    // the first side sees a strip from 100 to 128 and needs an upper texture; with floors 0 and
    // 16, it sees a strip from 0 to 16 and needs a lower one. Swapping the heights moves the need
    // to the second side, sidedef 3.
    int floor0, ceil0, floor1, ceil1;
    const char* sky0;
    const char* sky1;
    int oneSidedNormal;  // a sidedef whose normal texture becomes "-", or -1
    const char* line1;   // null: passes
    int sideDef;         // the sidedef repaired
    int field;           // 0 normal, 1 upper, 2 lower
    const char* proposed;
  } cases[] = {
      {"equal heights pass", 0, 128, 0, 128, "FLOOR12", "FLOOR12", -1, nullptr, 0, 0, nullptr},
      {"no normal texture", 0, 128, 0, 128, "FLOOR12", "FLOOR12", 5,
       "Error in one-sided Linedef #4: SideDef #5 has no normal texture", 5, 0, "WALLTX"},
      {"first side below a lower ceiling", 0, 128, 0, 100, "FLOOR12", "FLOOR12", -1,
       "Error in first SideDef of Linedef #2: SideDef #2 has no upper texture", 2, 1, "UPPERTEX"},
      {"between two skies it is not needed", 0, 128, 0, 100, "F_SKY1", "F_SKY1", -1, nullptr, 0, 0, nullptr},
      {"one sky is not enough", 0, 128, 0, 100, "F_SKY1", "FLOOR12", -1,
       "Error in first SideDef of Linedef #2: SideDef #2 has no upper texture", 2, 1, "UPPERTEX"},
      {"the other sky is not enough", 0, 128, 0, 100, "FLOOR12", "F_SKY1", -1,
       "Error in first SideDef of Linedef #2: SideDef #2 has no upper texture", 2, 1, "UPPERTEX"},
      {"a sky in small letters is no sky", 0, 128, 0, 100, "f_sky1", "f_sky1", -1,
       "Error in first SideDef of Linedef #2: SideDef #2 has no upper texture", 2, 1, "UPPERTEX"},
      {"first side above a higher floor", 0, 128, 16, 128, "FLOOR12", "FLOOR12", -1,
       "Error in first SideDef of Linedef #2: SideDef #2 has no lower texture", 2, 2, "LOWERTX"},
      {"second side below a lower ceiling", 0, 100, 0, 128, "FLOOR12", "FLOOR12", -1,
       "Error in second SideDef of Linedef #2: SideDef #3 has no upper texture", 3, 1, "UPPERTEX"},
      {"second side between skies", 0, 100, 0, 128, "F_SKY1", "F_SKY1", -1, nullptr, 0, 0, nullptr},
      {"second side above a higher floor", 16, 128, 0, 128, "FLOOR12", "FLOOR12", -1,
       "Error in second SideDef of Linedef #2: SideDef #3 has no lower texture", 3, 2, "LOWERTX"},
  };
  for (const Case& c : cases) {
    FixtureLevel l = TwoSquares();
    l.sectors[0] = MakeSector(c.floor0, c.ceil0, "FLOOR10", c.sky0, 160, 0, 0);
    l.sectors[1] = MakeSector(c.floor1, c.ceil1, "FLOOR10", c.sky1, 160, 0, 0);
    // Sidedef 5 belongs to the one-sided linedef 4. The heights are equal in that case, so the
    // missing normal texture is the one fault.
    if (c.oneSidedNormal >= 0) SetNameField(l.sideDefs[c.oneSidedNormal].normalTexture, "-");
    // Esc: the linedef is shown and nothing changes.
    Use(l, "key Esc\nkey Esc\n");
    ViewOriginX = ViewOriginY = -999;
    VerifyMissingTextures();
    if (c.line1 == nullptr) {
      EXPECT_EQ(ScriptActionsLeft(), 2) << c.what;
      EXPECT_EQ(Beeps(), 0) << c.what;
      EXPECT_FALSE(LevelModified) << c.what;
      continue;
    }
    // The question takes the second line of the failure box and names the texture as it would be
    // stored, cut to 8 letters.
    std::string line2 = std::string("Do you want to set the texture to \"") + c.proposed + "\" and continue?";
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    EXPECT_TRUE(FailureShows(c.line1, line2, false)) << c.what;
    EXPECT_FALSE(LevelModified) << c.what;
    // The cases come from two places: the one-sided linedef 4, or the wall shared by both sectors,
    // linedef 2.
    int lineDef = c.oneSidedNormal >= 0 ? 4 : 2;
    ExpectShown(ObjectKind::LineDef, lineDef, c.what);
    // The box says what each key does.
    int characters = std::max(int(strlen(c.line1)), int(line2.size()));
    int x = (639 - (characters * 8 + 22)) / 2, y = (479 - 73) / 2;
    EXPECT_TRUE(TextShownAt(x + 10, y + 48, "Press Y to set it, Esc to see the object,", 14)) << c.what;
    EXPECT_TRUE(TextShownAt(x + 10, y + 58, "or any other key to continue without it", 14)) << c.what;
    // Y: the texture gets the name and the check goes on to the end; N or any other key: the
    // check goes on to the end and the texture stays missing.
    for (const char* key : {"y", "Y", "n", "N", "Enter", "x"}) {
      bool set = key[0] == 'y' || key[0] == 'Y';
      // The faulty level is loaded again for every key, so a texture set by one key is not still
      // there for the next.
      Use(l, std::string("key ") + key + "\nkey Esc\n");
      ReportedFaults = 0;
      CheckShowedObject = false;
      VerifyMissingTextures();
      EXPECT_EQ(ScriptActionsLeft(), 1) << c.what << " " << key;
      EXPECT_EQ(LevelModified, set) << c.what << " " << key;
      const SideDef& sd = LevelSideDefs[c.sideDef];
      const char* field = c.field == 0 ? sd.normalTexture : c.field == 1 ? sd.upperTexture : sd.lowerTexture;
      // A name of 8 letters fills its field with no zero after it, so the length is limited to 8.
      // Without the limit, UPPERTEX would run on into the field behind it.
      EXPECT_EQ(std::string(field, strnlen(field, 8)), set ? c.proposed : "-") << c.what << " " << key;
      EXPECT_TRUE(CheckingShows()) << c.what;
      // The failure counts as reported even when the texture was then set, and no object was
      // shown.
      EXPECT_EQ(ReportedFaults, 1) << c.what;
      EXPECT_FALSE(CheckShowedObject) << c.what;
    }
  }
  // The local arrays are still alive here; the old settings must be back before they go.
  walltexture = saved[0];
  uppertexture = saved[1];
  lowertexture = saved[2];
}

// Replaces the known wall and flat names by two short lists and plants one unknown name at a time.
// Flats and walls have lists of their own: GRSTNPB is refused as a floor and FLOOR10 as a wall
// texture.
TEST_F(LevelChecks, TextureNames) {
  char flat1[] = "FLOOR10", flat2[] = "FLOOR12", flat3[] = "F_SKY1", wall1[] = "-", wall2[] = "GRSTNPB";
  char* flats[] = {flat1, flat2, flat3};
  char* walls[] = {wall1, wall2};
  // The lists hold pointers to the arrays above, so RestoreNameLists has to run before this test
  // ends.
  UseNameLists(walls, 2, flats, 3);
  struct Case {
    const char* what;
    int sector;
    const char* floor;
    const char* ceiling;
    int sideDef;
    const char* upper;
    const char* normal;
    const char* line1;  // null: passes
    const char* line2;
    ObjectKind kind;
    int shown;
  } cases[] = {
      {"known names pass", 0, "FLOOR10", "F_SKY1", 0, "-", "GRSTNPB", nullptr, nullptr, ObjectKind::None, 0},
      {"case does not matter", 1, "floor10", "f_sky1", 3, "grstnpb", "gRsTnPb", nullptr, nullptr, ObjectKind::None, 0},
      {"an unknown ceiling", 1, "FLOOR10", "NOSUCH", 0, "-", "GRSTNPB", "Invalid ceiling texture in Sector #1",
       "The name \"NOSUCH\" is not a floor/ceiling texture", ObjectKind::Sector, 1},
      {"an unknown floor", 1, "GRSTNPB", "FLOOR12", 0, "-", "GRSTNPB", "Invalid floor texture in Sector #1",
       "The name \"GRSTNPB\" is not a floor/ceiling texture", ObjectKind::Sector, 1},
      {"a dash is no flat", 0, "FLOOR10", "-", 0, "-", "GRSTNPB", "Invalid ceiling texture in Sector #0",
       "The name \"-\" is not a floor/ceiling texture", ObjectKind::Sector, 0},
      {"an unknown upper texture", 0, "FLOOR10", "FLOOR12", 6, "FLOOR10", "GRSTNPB",
       "Invalid upper texture in SideDef #6", "The name \"FLOOR10\" is not a wall texture", ObjectKind::SideDef, 6},
      {"a name of eight letters", 0, "FLOOR10", "FLOOR12", 7, "-", "GRSTNPBX", "Invalid normal texture in SideDef #7",
       "The name \"GRSTNPBX\" is not a wall texture", ObjectKind::SideDef, 7},
  };
  for (const Case& c : cases) {
    FixtureLevel l = TwoSquares();
    // A case sets both flats of its sector and two textures of its sidedef, the good ones
    // included, so that the one bad name does not depend on what TwoSquares holds.
    SetNameField(l.sectors[c.sector].floorTexture, c.floor);
    SetNameField(l.sectors[c.sector].ceilingTexture, c.ceiling);
    SetNameField(l.sideDefs[c.sideDef].upperTexture, c.upper);
    SetNameField(l.sideDefs[c.sideDef].normalTexture, c.normal);
    Use(l, "key Esc\nkey Esc\n");
    ViewOriginX = ViewOriginY = -999;
    VerifyTextureNames();
    if (c.line1 == nullptr) {
      EXPECT_EQ(ScriptActionsLeft(), 2) << c.what;
      EXPECT_EQ(Beeps(), 0) << c.what;
      continue;
    }
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    EXPECT_TRUE(FailureShows(c.line1, c.line2, false)) << c.what;
    ExpectShown(c.kind, c.shown, c.what);
    // Another key goes on to the end.
    Use(l, "key Enter\nkey Esc\n");
    VerifyTextureNames();
    EXPECT_EQ(ScriptActionsLeft(), 1) << c.what;
    EXPECT_TRUE(CheckingShows()) << c.what;
  }
  // Both names of a sector are reported, the ceiling first.
  FixtureLevel l = TwoSquares();
  // Two bad names in one sector. Enter passes over the ceiling, and Esc then stops at the floor,
  // which leaves one key and the floor message on the screen.
  SetNameField(l.sectors[0].floorTexture, "BAD1");
  SetNameField(l.sectors[0].ceilingTexture, "BAD2");
  Use(l, "key Enter\nkey Esc\nkey Esc\n");
  VerifyTextureNames();
  EXPECT_EQ(ScriptActionsLeft(), 1);
  EXPECT_TRUE(FailureShows("Invalid floor texture in Sector #0", "The name \"BAD1\" is not a floor/ceiling texture", false));
  // The count of 0 says that the list is empty, so no name can be found in it.
  EXPECT_FALSE(IsNameInList("GRSTNPBXY", walls, 0));
  EXPECT_TRUE(IsNameInList("grstnpb", walls, 2));
  // The beginning of a known name is not a match; the whole name has to agree.
  EXPECT_FALSE(IsNameInList("GRSTNP", walls, 2));
  RestoreNameLists();
}

// Opens the menu with the key, checks its place and texts, and then runs the first four entries
// through their numbers. The keys left over tell whether an entry asked for something.
TEST_F(LevelChecks, F10OpensTheCentredMenuWithATitle) {
  Use(TwoSquares(), "snap " + dialogtest::DialogTestDir() + "/check_menu.png\nkey Esc\nkey Esc\n");
  // Cleared first, so that finding it true afterwards shows that closing the menu asked for the
  // map to be drawn again.
  RedrawMap = false;
  Press(KeyF10);
  EXPECT_EQ(ScriptActionsLeft(), 1);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(RedrawMap);
  // 31 characters of the longest entry, numbered, eight entries (the game's checks after the
  // first five): 301 x 108 pixels, centred.
  int x = (639 - 301) / 2, y = (479 - 108) / 2;
  EXPECT_TRUE(dialogtest::PixelIs(x, y, 15));
  EXPECT_TRUE(dialogtest::PixelIs(x + 301, y + 108, 8));
  EXPECT_TRUE(TextShownAt(x + 26, y + 94, "- List unknown texture names", 0));
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Check level consistency", 14));

  // Each entry runs its check: the statistics wait for a key, the checks of this clean level ask nothing.
  for (const char* entry : {"1", "2", "3", "4"}) {
    Use(TwoSquares(), std::string("key ") + entry + "\nkey Enter\nkey Esc\n");
    Press(KeyF10);
    // The statistics use up the Enter and leave the Esc. The three checks find nothing to ask
    // about and leave both keys.
    EXPECT_EQ(ScriptActionsLeft(), entry[0] == '1' ? 1 : 2) << entry;
    EXPECT_EQ(Beeps(), 0) << entry;
  }
}

TEST_F(LevelChecks, TheMenuBarOpensTheMenuUnderItsTitle) {
  Use(TwoSquares(), "snap " + dialogtest::DialogTestDir() + "/check_pulldown.png\nkey 1\nkey Enter\nkey Esc\n");
  EXPECT_EQ(OpenMenuOfAltKey(0x2E00), 0);
  EXPECT_EQ(ScriptActionsLeft(), 1);
  EXPECT_EQ(Beeps(), 0);
  // The entry 1 chosen from the pull-down menu ran the statistics, whose box is centred as usual
  // and not placed under the menu.
  int x = (639 - 270) / 2, y = (479 - 100) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 5, "Statistics", 15));
  // Without a title, at (354, 19); 301 pixels wide it is moved left to end at the screen's edge.
  Use(TwoSquares(), "key Esc\nkey Esc\n");
  OpenMenuOfAltKey(0x2E00);
  // The menu would end at 354 + 301 = 655, beyond the last column 639, so it starts at 639 - 301 =
  // 338. Without the title, it is 92 pixels high instead of 108.
  EXPECT_TRUE(dialogtest::PixelIs(338, 19, 15));
  EXPECT_TRUE(dialogtest::PixelIs(639, 19 + 92, 8));
  // One row further down is no longer frame, so the height is exact.
  EXPECT_FALSE(dialogtest::PixelIs(639, 19 + 93, 8));
  EXPECT_FALSE(TextShownAt((639 - 301) / 2 + 10, (479 - 78) / 2 + 8, "Check level consistency", 14));
}

TEST_F(LevelChecks, ArraysOnDisk) {
  // The statistics show the arrays written out to disk in dark grey.
  Use(TwoSquares(), "key Enter\nkey Esc\n");
  // The things are kept in memory by being required; the eviction then writes out the other
  // arrays. Their lines turn dark grey while the things stay black, so the statistics can count an
  // array without loading it.
  RequireObjects({ObjectKind::Thing});
  EvictAllArrays();
  ShowLevelStatistics(-1, -1);
  int x = (639 - 270) / 2, y = (479 - 100) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 25, "Number of Things:      1 (0 K)", 0));
  EXPECT_TRUE(TextShownAt(x + 10, y + 35, "Number of Vertices:    6 (0 K)", 8));
  EXPECT_TRUE(TextShownAt(x + 10, y + 65, "Number of Sectors:     2 (0 K)", 8));
  // The checks bring back what they need: the repairs of a level whose arrays are all on disk.
  FixtureLevel l = TwoSquares();
  // Gives the cross-reference check three repairs to make: an equal linedef with its sidedef, a
  // missing flag and an unused vertex. The three y keys below answer them in that order.
  l.lineDefs.push_back(MakeLineDef(0, 3, 1, 0, 0, 8, -1));
  l.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  l.lineDefs[0].flags = 0;
  l.vertexes.push_back({600, 600});
  Use(l, "key y\nkey y\nkey y\nkey Esc\n");
  // Requiring nothing lets go of the arrays held so far. The eviction must come after this, or the
  // required ones would stay in memory and the check would not have to load them.
  RequireObjects({});
  EvictAllArrays();
  VerifyCrossReferences();
  EXPECT_EQ(ScriptActionsLeft(), 1);
  // The check may leave the arrays on disk, so they are required again before LevelLineDefs is
  // read below.
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  EXPECT_EQ(LineDefCount, 7);
  EXPECT_EQ(VertexCount, 6);
  EXPECT_EQ(LevelLineDefs[0].flags, 1);
  RequireObjects({});
  EvictAllArrays();
  l = TwoSquares();
  // The lowered ceiling leaves sidedef 2 without an upper texture. The y sets it, and the new name
  // has to survive in the array that was brought back from disk.
  l.sectors[1].ceilingHeight = 100;
  Use(l, "key y\nkey Esc\n");
  RequireObjects({});
  EvictAllArrays();
  VerifyMissingTextures();
  EXPECT_EQ(ScriptActionsLeft(), 1);
  RequireObjects({ObjectKind::SideDef});
  // The setting may be longer than a texture field, so it is cut to 8 letters before the
  // comparison.
  EXPECT_EQ(std::string(LevelSideDefs[2].upperTexture, strnlen(LevelSideDefs[2].upperTexture, 8)),
            std::string(uppertexture).substr(0, 8));
}

// Counts the times a text occurs.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one character after the last match, so overlapping matches count
  // separately: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

// Runs the whole program with a script on a full-size level and judges it from outside, by its
// exit status, output, tones and log. It is skipped where the game data is not installed.
TEST(LevelChecksProgram, EveryCheckRunsOnFreedoomE1M1) {
  if (!HaveFreedoom()) GTEST_SKIP() << "Freedoom is not installed";
  // F10 and each entry in turn; then the menu bar's Check entry with the statistics.
  std::string script =
      "key F10\nsnap menu.png\nkey 1\nsnap statistics.png\nkey Enter\n"
      "key F10\nkey 2\nwait 1\nkey F10\nkey 3\nwait 1\nkey F10\nkey 4\nwait 1\nkey F10\nkey 5\nwait 1\n"
      "key Alt+C\nsnap pulldown.png\nkey 1\nkey Enter\nwait 1\nkey q\n";
  editortest::EditorRun r = editortest::RunEditorScript("checks-e1m1", script, "E 1 1\nQ\n", {}, {"-debug"});
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  // This text in the output would mean that the program wanted more input than the script holds,
  // for instance because a check stopped at an unexpected question.
  EXPECT_EQ(r.run.out.find("input script ended"), std::string::npos) << r.run.out;
  // The level is sound: no failure box sounded the error tone.
  EXPECT_EQ(r.Beeps(), 0);
  std::string log = ReadText(r.dir + "/QUARV.LOG");
  // The newlines at both ends make the search match whole lines, so "Verifying textures..." is not
  // found inside another entry. One of each shows that the menu numbers 2 to 5 led to four
  // different checks.
  for (const char* line : {"\nVerifying Sectors...\n", "\nVerifying cross-references...\n", "\nVerifying textures...\n",
                           "\nVerifying texture names...\n"})
    EXPECT_EQ(Occurrences(log, line), 1) << line << log;
  printf("snapshots: %s\n", r.dir.c_str());
}

TEST(LevelChecksProgram, AnUnusedVertexIsDeletedOnFreedoomE1M1) {
  if (!HaveFreedoom()) GTEST_SKIP() << "Freedoom is not installed";
  // A vertex added in an empty corner of the map is bound to no linedef: the cross-reference
  // check offers it, Y deletes it, and the check run again asks nothing: the Y typed after it
  // reaches the editor, which has no command for it and beeps.
  // Without a mouse the arrows move the pointer 20 pixels: to (39, 439), far from every linedef.
  std::string moves;
  // 14 steps left and 10 down, at 20 pixels each, move the pointer 280 and 200 pixels: from (319,
  // 239) to (39, 439).
  for (int i = 0; i < 14; i++) moves += "key Left\n";
  for (int i = 0; i < 10; i++) moves += "key Down\n";
  // The second run of the check is followed by a y that no question should be waiting for. If the
  // vertex were still there, the question would swallow that y and the editor would not beep.
  std::string script =
      "key v\n" + moves + "key Ins\nwait 1\n"
      "key F10\nkey 3\nsnap question.png\nkey y\nwait 1\n"
      "key F10\nkey 3\nwait 1\nkey y\nwait 1\nkey F10\nkey 1\nsnap statistics.png\nkey Enter\nwait 1\n"
      "key Esc\nkey y\n";
  // The mouse is turned off because the arrow steps counted above hold for a pointer without one.
  editortest::EditorRun r = editortest::RunEditorScript("checks-unused", script, "E 1 1\nQ\n", {"QUARV_MOUSE=none"}, {"-debug"});
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_EQ(r.run.out.find("input script ended"), std::string::npos) << r.run.out;
  // The single tone is the editor refusing the stray y; the question about the vertex sounds none.
  EXPECT_EQ(r.Beeps(), 1);
  EXPECT_EQ(Occurrences(ReadText(r.dir + "/QUARV.LOG"), "\nVerifying cross-references...\n"), 2);
  printf("snapshots: %s\n", r.dir.c_str());
}

}  // namespace

// Leaves almost no memory and starts the cross-reference check from the menu. The check must give
// up with a message before it reports or repairs anything.
TEST_F(LevelChecks, WithoutRoomForItsMarksACheckSaysSoAndChangesNothing) {
  FixtureLevel l = TwoSquares();
  l.lineDefs[3].firstSideDef = -1;  // a fault the check would report
  // The 3 picks the check and the Enter closes the message. There is no spare key here, so a
  // failure box after the message would find the script empty.
  Use(l, "key 3\nkey Enter\n");
  // Brings the level into memory beforehand, so that the shortage met later comes from the check's
  // own needs and not from loading the arrays.
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
  // Measured from what is in use now, which leaves 1000 bytes whatever the level and the fixture
  // take: enough for the menu to open, too little for the check.
  SetHeapBudget(HeapUsedBytes() + 1000);
  Press(KeyF10);
  // The budget goes back up to 1 GiB before the tests below, so that neither they nor later code
  // run short.
  SetHeapBudget(uint64_t(1) << 30);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(Beeps(), 1);
  const std::string line1 = "Not enough memory to check the level:", line2 = "the check is not made; your changes are kept";
  // The second line is the longer one, with 44 characters: 44 * 8 + 22 = 374 pixels, which puts
  // the corner at (132, 213).
  int x = (639 - ((int)line2.size() * 8 + 22)) / 2, y = (479 - 53) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, line1.c_str(), 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 18, line2.c_str(), 15));
  EXPECT_FALSE(LevelModified);
}
