// Drawing in the real program on Freedoom's E1M1, headless with an input
// script: the map moved with the middle button and zoomed with the wheel, a
// square drawn in the void, a square inside a room and a line across two
// rooms; the saved level read back, checked by F10 as the original is, undone
// step by step, and played in the game engine with demos that walk into the
// new square and into the part of the start room the line cut off.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demo_lump.h"
#include "editor_support.h"
#include "fixture_wad.h"
#include "support/engine_play.h"
#include "support/fixture_levels.h"
#include "support/program.h"

namespace {

using editortest::EditorRun;
using editortest::ReportedFailures;
using editortest::SavedLevel;
using editortest::SnapshotShowsText;

// The tics of walking forward that bring the player from the start into the drawn square.
constexpr int WalkTics = 12;

// The view after the script's start: the map moved with the middle button from the level's
// centre (1424, 736) by 198 and 52 pixels at scale 1/8, then six wheel clicks up about the
// screen's centre: map point (-160, 320) at the centre, scale 1/2.
constexpr int OriginX = -160, OriginY = 320;
const char* const MoveAndZoom =
    "scrolllock on\n"
    "mouse 200 300 middle\nmouse 398 248 middle\nmouse 398 248\n"
    "mouse 319 239\nwheel up 6\n";

// A left click at the screen pixel of map point (x, y) at scale 1/2.
std::string ClickAt(int x, int y) {
  std::string at = std::to_string(319 + (x - OriginX) / 2) + " " + std::to_string(239 - (y - OriginY) / 2);
  return "mouse " + at + " left\nmouse " + at + "\n";
}

// In the void west of the start room; inside the room east of the player (sector 95, floor 0,
// ceiling 136, x -128..0 and y 192..448 here); and from the start room's west wall (x -192,
// sector 91) across the two-sided line at x -128 to the line at x 0: the last click lands on
// lines joined to the first point's and finishes the drawing by itself.
const std::string VoidSquare =
    ClickAt(-448, 192) + ClickAt(-448, 320) + ClickAt(-320, 320) + ClickAt(-320, 192) + ClickAt(-448, 192);
const std::string InnerSquare =
    ClickAt(-96, 256) + ClickAt(-96, 352) + ClickAt(-32, 352) + ClickAt(-32, 256) + ClickAt(-96, 256);
const std::string AcrossTheRooms = ClickAt(-192, 416) + ClickAt(0, 416);
// A leaves the drawing mode again.
const std::string Drawings = "key a\n" + VoidSquare + InnerSquare + AcrossTheRooms + "key a\n";

// The textures a new level needs in the game besides Freedoom's, and the flats it has.
std::string TexturesWad() {
  static std::string path;
  if (path.empty()) {
    std::string dir = MakeTestDir("drawing-textures");
    RemoveTestDirIfAllPass(dir);
    path = dir + "/TEXTURES.WAD";
    WriteWadFile(path, "PWAD", FreedoomPatchTextures());
  }
  return path;
}

EditorRun RunKept(const std::string& tag, const std::string& script, std::vector<std::string> args = {}) {
  std::vector<std::string> all = {"-pw", TexturesWad()};
  all.insert(all.end(), args.begin(), args.end());
  EditorRun r = editortest::RunEditorScript(tag, script, "E 1 1\nQ\n", {}, all);
  RemoveTestDirIfAllPass(r.dir);
  return r;
}

// A linedef of a saved level found by its ends, in either direction.
struct FoundLine {
  int number = -1;
  bool reversed = false;  // it runs from the second point to the first
  int flags = 0;
  int right = -2, left = -2;  // the sectors on the right and left of the way from the first point (-1 none)
};

FoundLine FindLine(const SavedLevel& l, int x0, int y0, int x1, int y1) {
  FoundLine f;
  auto at = [&](int v, int x, int y) {
    return SavedLevel::Field(l.vertexes, 4, v, 0) == x && SavedLevel::Field(l.vertexes, 4, v, 2) == y;
  };
  auto sector = [&](int sd) { return sd < 0 ? -1 : SavedLevel::Field(l.sideDefs, 30, sd, 28); };
  for (int n = 0; n < l.LineDefCount(); n++) {
    int s = SavedLevel::Field(l.lineDefs, 14, n, 0), e = SavedLevel::Field(l.lineDefs, 14, n, 2);
    bool forward = at(s, x0, y0) && at(e, x1, y1), backward = at(s, x1, y1) && at(e, x0, y0);
    if (!forward && !backward) continue;
    f.number = n;
    f.reversed = backward;
    f.flags = SavedLevel::Field(l.lineDefs, 14, n, 4);
    int first = sector(SavedLevel::Field(l.lineDefs, 14, n, 10)), second = sector(SavedLevel::Field(l.lineDefs, 14, n, 12));
    f.right = backward ? second : first;
    f.left = backward ? first : second;
    return f;
  }
  return f;
}

std::vector<uint8_t> SectorRecord(const SavedLevel& l, int n) {
  return std::vector<uint8_t>(l.sectors.begin() + 26 * n, l.sectors.begin() + 26 * (n + 1));
}

const char* const Checks =
    "key F10\nkey 2\nwait 1\nkey F10\nkey 3\nwait 1\nkey F10\nkey 4\nwait 1\nkey F10\nkey 5\nwait 1\n";

// The saved level of the three drawings, made once for the tests that read it.
struct Drawn {
  EditorRun run;
  SavedLevel saved, original;
};
const Drawn& DrawnLevel() {
  static Drawn d;
  static bool made = false;
  if (made) return d;
  made = true;
  d.run = RunKept("drawing-e1m1",
                  std::string(MoveAndZoom) + "snap zoomed.png\nkey a\n" + ClickAt(-448, 192) +
                      "mouse 175 239\nsnap drawing.png\n" + VoidSquare.substr(ClickAt(-448, 192).size()) + InnerSquare +
                      AcrossTheRooms + "snap drawn.png\nkey a\nkey F2\nkey Enter\nkey y\nkey Esc\n");
  d.saved = editortest::ReadSavedLevel(d.run.dir + "/E1M1.WAD");
  d.original = editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD);
  return d;
}

class DrawingRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  }
};

TEST_F(DrawingRun, ThreeDrawingsOnE1M1MakeTheirSectorsAndLines) {
  const Drawn& d = DrawnLevel();
  ExpectRanThrough(d.run);
  EXPECT_EQ(d.run.Beeps(), 0);
  ASSERT_TRUE(d.saved.found) << d.run.run.out;
  ASSERT_TRUE(d.original.found);
  // The drawing under way: two points placed, the line to the pointer with its length and angle.
  EXPECT_TRUE(SnapshotShowsText(d.run.dir + "/drawing.png", 175 + 16, 239 - 20, "128  90\xF8")) << d.run.dir;
  EXPECT_TRUE(SnapshotShowsText(d.run.dir + "/drawing.png", 5, 471, "Drawing on E1M1")) << d.run.dir;
  int sectors = d.original.SectorCount();
  ASSERT_EQ(d.saved.SectorCount(), sectors + 4);
  // The void square: one-sided linedefs with the new sector (defaults, the flats given) on
  // their right, whichever way it was drawn.
  int voidSector = sectors;
  const int voidSquare[5][2] = {{-448, 192}, {-448, 320}, {-320, 320}, {-320, 192}, {-448, 192}};
  for (int i = 0; i < 4; i++) {
    FoundLine f = FindLine(d.saved, voidSquare[i][0], voidSquare[i][1], voidSquare[i + 1][0], voidSquare[i + 1][1]);
    ASSERT_GE(f.number, 0) << i;
    EXPECT_FALSE(f.reversed) << "drawn clockwise, the right sides face in";
    EXPECT_EQ(f.flags, 1);
    EXPECT_EQ(f.right, voidSector);
    EXPECT_EQ(f.left, -1);
  }
  EXPECT_EQ(SavedLevel::Field(d.saved.sectors, 26, voidSector, 0), 0);
  EXPECT_EQ(SavedLevel::Field(d.saved.sectors, 26, voidSector, 2), 128);
  // The defaults of the game edited (Doom's, Freedoom being its main WAD).
  EXPECT_EQ(std::string((const char*)&d.saved.sectors[26 * voidSector + 4], 8), std::string("FLOOR4_8"));
  EXPECT_EQ(std::string((const char*)&d.saved.sectors[26 * voidSector + 12], 7), std::string("CEIL3_5"));
  auto texture = [&](int lineDef, bool second, int offset) {
    int side = SavedLevel::Field(d.saved.lineDefs, 14, lineDef, second ? 12 : 10);
    if (side < 0) return std::string("(none)");
    std::string name((const char*)&d.saved.sideDefs[30 * side + offset], 8);
    return name.substr(0, name.find('\0'));
  };
  FoundLine voidSide = FindLine(d.saved, -448, 192, -448, 320);
  ASSERT_GE(voidSide.number, 0);
  EXPECT_EQ(texture(voidSide.number, false, 20), "STARTAN3");
  EXPECT_EQ(texture(voidSide.number, false, 4), "-");
  EXPECT_EQ(texture(voidSide.number, false, 12), "-");
  // The square inside sector 95: a copy of it inside, sector 95 outside, two-sided lines.
  int inner = sectors + 1;
  EXPECT_EQ(SectorRecord(d.saved, inner), SectorRecord(d.original, 95));
  const int innerSquare[5][2] = {{-96, 256}, {-96, 352}, {-32, 352}, {-32, 256}, {-96, 256}};
  for (int i = 0; i < 4; i++) {
    FoundLine f = FindLine(d.saved, innerSquare[i][0], innerSquare[i][1], innerSquare[i + 1][0], innerSquare[i + 1][1]);
    ASSERT_GE(f.number, 0) << i;
    EXPECT_EQ(f.flags, 4);
    EXPECT_EQ(f.right, inner);
    EXPECT_EQ(f.left, 95);
    // No middle texture; the game's upper and lower defaults on both sides.
    for (bool second : {false, true}) {
      EXPECT_EQ(texture(f.number, second, 20), "-") << i;
      EXPECT_EQ(texture(f.number, second, 4), "STARTAN2") << i;
      EXPECT_EQ(texture(f.number, second, 12), "STEP6") << i;
    }
  }
  // The line across cuts both rooms: the start room (91) and sector 95 each keep their larger
  // part, south of y 416, and the parts north of it are copies of them.
  int strip = sectors + 2, northRoom = sectors + 3;
  if (SectorRecord(d.saved, strip) != SectorRecord(d.original, 95)) std::swap(strip, northRoom);
  EXPECT_EQ(SectorRecord(d.saved, strip), SectorRecord(d.original, 95));
  EXPECT_EQ(SectorRecord(d.saved, northRoom), SectorRecord(d.original, 91));
  FoundLine west = FindLine(d.saved, -192, 416, -128, 416), east = FindLine(d.saved, -128, 416, 0, 416);
  ASSERT_GE(west.number, 0);
  ASSERT_GE(east.number, 0);
  EXPECT_EQ(west.flags, 4);
  EXPECT_EQ(west.right, 91);
  EXPECT_EQ(west.left, northRoom);
  EXPECT_EQ(east.flags, 4);
  EXPECT_EQ(east.right, 95);
  EXPECT_EQ(east.left, strip);
  // The linedefs it met are split where it met them, each part keeping its sides.
  FoundLine south = FindLine(d.saved, -128, 128, -128, 416), north = FindLine(d.saved, -128, 416, -128, 448);
  EXPECT_EQ(south.right, 95);
  EXPECT_EQ(south.left, 91);
  EXPECT_EQ(north.right, strip);
  EXPECT_EQ(north.left, northRoom);
  EXPECT_EQ(FindLine(d.saved, -192, 416, -192, 512).right, northRoom);
  EXPECT_EQ(FindLine(d.saved, -192, 64, -192, 416).right, 91);
  EXPECT_EQ(FindLine(d.saved, 0, 416, 0, 192).right, 95);
  EXPECT_EQ(FindLine(d.saved, 0, 448, 0, 416).right, strip);
  // Nothing else changed: the original linedefs and sectors keep their numbers.
  EXPECT_EQ(d.saved.LineDefCount(), d.original.LineDefCount() + 4 + 4 + 2 + 3);
  EXPECT_EQ(std::vector<uint8_t>(d.saved.things), d.original.things);
}

TEST_F(DrawingRun, TheChecksReportNothingNew) {
  const Drawn& d = DrawnLevel();
  ASSERT_TRUE(d.saved.found) << d.run.run.out;
  EditorRun before = RunKept("drawing-checks-before", std::string(Checks) + "key q\n", {"-debug"});
  EditorRun after = RunKept("drawing-checks-after", std::string(Checks) + "key q\n",
                            {"-pw", d.run.dir + "/E1M1.WAD", "-debug"});
  ExpectRanThrough(before);
  ExpectRanThrough(after);
  std::string beforeLog = ReadText(before.dir + "/QUARV.LOG"), afterLog = ReadText(after.dir + "/QUARV.LOG");
  EXPECT_NE(afterLog.find("\nVerifying texture names...\n"), std::string::npos) << afterLog;
  EXPECT_EQ(ReportedFailures(afterLog), ReportedFailures(beforeLog));
}

TEST_F(DrawingRun, EachDrawingIsOneUndoStepTakenBackByteForByte) {
  // Saved untouched, and saved after the drawings and three undos: the same level.
  EditorRun plain = RunKept("drawing-plain", "key F2\nkey Enter\nkey Esc\n");
  EditorRun undone = RunKept("drawing-undone", std::string(MoveAndZoom) + Drawings +
                                                   "key Ctrl+Z\nsnap undo1.png\nkey Ctrl+Z\nsnap undo2.png\n"
                                                   "key Ctrl+Z\nsnap undo3.png\nkey F2\nkey Enter\nkey Esc\n");
  ExpectRanThrough(plain);
  ExpectRanThrough(undone);
  EXPECT_EQ(undone.Beeps(), 0);
  EXPECT_TRUE(SnapshotShowsText(undone.dir + "/undo1.png", 5, 471, "Undone: Draw 2 LineDefs and 2 Sectors"));
  EXPECT_TRUE(SnapshotShowsText(undone.dir + "/undo2.png", 5, 471, "Undone: Draw 4 LineDefs and 1 Sector"));
  EXPECT_TRUE(SnapshotShowsText(undone.dir + "/undo3.png", 5, 471, "Undone: Draw 4 LineDefs and 1 Sector"));
  SavedLevel a = editortest::ReadSavedLevel(plain.dir + "/E1M1.WAD");
  SavedLevel b = editortest::ReadSavedLevel(undone.dir + "/E1M1.WAD");
  ASSERT_TRUE(a.found);
  ASSERT_TRUE(b.found);
  EXPECT_EQ(b.things, a.things);
  EXPECT_EQ(b.lineDefs, a.lineDefs);
  EXPECT_EQ(b.sideDefs, a.sideDefs);
  EXPECT_EQ(b.vertexes, a.vertexes);
  EXPECT_EQ(b.sectors, a.sectors);
}

TEST_F(DrawingRun, ThePlayerWalksIntoTheNewSectors) {
  std::string engine = EngineProgram();
  if (engine.empty()) GTEST_SKIP() << "no chocolate-doom";
  const Drawn& d = DrawnLevel();
  ASSERT_TRUE(d.saved.found) << d.run.run.out;
  // From the start at (-160, 304) facing east into the square x -96..-32, y 256..352; and
  // turned north (a quarter turn) through the new line at y 416 into the part of the start room
  // cut off north of it (x -192..-128, y 416..512).
  struct Walk {
    const char* name;
    std::vector<TicCommand> tics;
    int minX, maxX, minY, maxY;
  };
  std::vector<TicCommand> east(WalkTics, TicCommand{25, 0, 0, 0});
  std::vector<TicCommand> north = {TicCommand{0, 0, 64, 0}};
  for (int i = 0; i < 20; i++) north.push_back({25, 0, 0, 0});
  std::vector<Walk> walks = {{"drawn-square", east, -96, -32, 256, 352}, {"cut-off-part", north, -192, -128, 416, 512}};
  std::vector<EnginePlay> plays;
  for (Walk& w : walks) {
    for (int i = 0; i < 35; i++) w.tics.push_back({0, 0, 0, 0});
    w.tics.push_back(SaveGameTic(0));
    EnginePlay play;
    play.name = w.name;
    play.dir = MakeTestDir(std::string("drawing-game-") + w.name);
    RemoveTestDirIfAllPass(play.dir);
    play.wad = d.run.dir + "/E1M1.WAD";
    play.wadsBefore = {TexturesWad()};
    play.demo = play.dir + "/WALK.LMP";
    WriteBytes(play.demo, DemoLump(SinglePlayerDemoHeader(1, 1), w.tics));
    plays.push_back(play);
  }
  PlayAll(engine, plays);
  for (size_t i = 0; i < walks.size(); i++) {
    SCOPED_TRACE(walks[i].name);
    std::string line = "timed " + std::to_string(walks[i].tics.size()) + " gametics in ";
    EXPECT_TRUE(plays[i].status == 255 && plays[i].output.find(line) != std::string::npos)
        << "exit status " << plays[i].status << "\n" << plays[i].output;
    std::vector<int32_t> state;
    ASSERT_TRUE(ReadPlayerState(plays[i].savegame, d.saved.SectorCount(), d.saved.lineDefs, &state));
    size_t at = state.size() - 11;
    int x = state[at] >> 16, y = state[at + 1] >> 16;
    EXPECT_GT(x, walks[i].minX) << x << ", " << y;
    EXPECT_LT(x, walks[i].maxX) << x << ", " << y;
    EXPECT_GT(y, walks[i].minY) << x << ", " << y;
    EXPECT_LT(y, walks[i].maxY) << x << ", " << y;
  }
}

}  // namespace
