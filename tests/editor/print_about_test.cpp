// File > Print (the whole map in a PNG file) and Help > About, in process on
// the fixture levels and end to end on Freedoom.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "commands_support.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/print_map.h"
#include "editor_support.h"
#include "level/level.h"
#include "platform/display.h"
#include "platform/png_snapshot.h"
#include "platform/script.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace {

using namespace commandtest;
using dialogtest::TextShownAt;

// Runs in a directory of its own, so that the file names the dialogs propose land there.
class PrintTest : public EditorCommands {
 protected:
  void SetUp() override {
    EditorCommands::SetUp();
    dir = MakeTestDir("print");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home = here;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(home.c_str()), 0);
    EditorCommands::TearDown();
  }
  std::string dir, home;
};

struct Picture {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  bool read = false;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[3 * ((size_t)y * w + x)];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
  }
};

Picture ReadPicture(const std::string& path) {
  Picture p;
  p.read = ReadPngFile(path.c_str(), &p.rgb, &p.w, &p.h);
  return p;
}

// The colour the screen shows for colour number n.
uint32_t ShownColour(int16_t n) {
  uint8_t rgb[3];
  DisplayColourOf((uint8_t)GameColourOf(n), rgb);
  return (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
}

// The map of two rooms, 512 by 256 map units (or, turned about the diagonal, 256 by 512), fills
// the picture's longer side at the largest scale: its walls are where the map transform of that
// scale puts them, in the mode's colours, and the editor's screen and view are as before.
TEST_F(PrintTest, TheWholeMapAtTheLargestScale) {
  for (bool tall : {false, true}) {
    SCOPED_TRACE(tall ? "tall" : "wide");
    FixtureLevel level = TwoSquares();
    if (tall) {
      for (Vertex& v : level.vertexes) std::swap(v.x, v.y);
      for (Thing& t : level.things) std::swap(t.x, t.y);
    }
    // A point of the wide map, where the map in the picture has it.
    auto at = [&](int x, int y) { return tall ? std::pair<int, int>(y, x) : std::pair<int, int>(x, y); };
    Use(level, "type map.png\nkey Enter\n");
    ViewScale = 0.5f;
    CentreViewOn(100, 50);
    int w, h;
    float scale;
    int16_t cx, cy;
    MapPictureSize(ObjectKind::Thing, &w, &h, &scale, &cx, &cy);
    int longSide = tall ? h : w, shortSide = tall ? w : h;
    EXPECT_EQ(longSide, 8192);
    EXPECT_GE(shortSide, 4096);
    EXPECT_LT(shortSide, 4200);
    EXPECT_EQ((std::pair<int, int>(cx, cy)), at(256, 128));
    Press(KeyPrint);
    EXPECT_EQ(ScriptActionsLeft(), 0);
    EXPECT_TRUE(RedrawMap);
    EXPECT_EQ(ScreenRight, 639);
    EXPECT_EQ(ScreenBottom, 479);
    EXPECT_FLOAT_EQ(ViewScale, 0.5f);
    EXPECT_EQ(ViewOriginX, 100);
    EXPECT_EQ(ViewOriginY, 50);
    Picture p = ReadPicture(dir + "/MAP.PNG");  // typed names are upper case
    ASSERT_TRUE(p.read);
    EXPECT_EQ(p.w, w);
    EXPECT_EQ(p.h, h);
    int midX = (w - 1) / 2, midY = (h - 1) / 2;
    auto sx = [&](int x) { return midX + (int)((float)(int16_t)(x - cx) * scale); };
    auto sy = [&](int y) { return midY + (int)((float)(int16_t)(cy - y) * scale); };
    // Outside the picture: no colour the screen shows.
    auto colourAt = [&](int x, int y) {
      std::pair<int, int> m = at(x, y);
      int px = sx(m.first), py = sy(m.second);
      return px >= 0 && px < p.w && py >= 0 && py < p.h ? p.At(px, py) : 0xFFFFFFFFu;
    };
    // The outer walls are impassable (colour 90 in Things mode), the shared wall is not (102).
    EXPECT_EQ(colourAt(0, 200), ShownColour(90));
    EXPECT_EQ(colourAt(512, 40), ShownColour(90));
    EXPECT_EQ(colourAt(300, 0), ShownColour(90));
    EXPECT_EQ(colourAt(256, 60), ShownColour(102));
    EXPECT_EQ(colourAt(10, 10), 0u);
    // Within the margin of 16 pixels around the level.
    std::pair<int, int> low = at(0, 0), high = at(512, 256);
    EXPECT_GE(sx(low.first), 15);
    EXPECT_LE(sx(high.first), w - 16);
    EXPECT_GE(sy(high.second), 15);
    EXPECT_LE(sy(low.second), h - 16);
  }
}

// A small level still gives a picture of at least 640 x 480; a grid that is shown is printed too.
TEST_F(PrintTest, SmallLevelsAndTheGrid) {
  FixtureLevel room = SquareRoom(0, 0, 64);
  room.things.clear();
  Use(room, "type small.png\nkey Enter\n");
  ActiveMode = ObjectKind::LineDef;
  GridStep = 16;
  Press(KeyPrint);
  Picture p = ReadPicture(dir + "/SMALL.PNG");
  ASSERT_TRUE(p.read);
  int w, h;
  float scale;
  int16_t cx, cy;
  MapPictureSize(ObjectKind::LineDef, &w, &h, &scale, &cx, &cy);
  EXPECT_EQ(p.w, 8192);
  EXPECT_EQ(p.h, 8192);
  int midX = (w - 1) / 2, midY = (h - 1) / 2;
  // A grid line through x = 16 crosses the room.
  int gx = midX + (int)((float)(int16_t)(16 - cx) * scale);
  EXPECT_EQ(p.At(gx, midY), ShownColour(192));

  FixtureLevel tiny = SquareRoom(0, 0, 8);
  tiny.things.clear();
  Use(tiny);
  MapPictureSize(ObjectKind::LineDef, &w, &h, &scale, &cx, &cy);
  EXPECT_LE(scale, 8192.0f / 64);  // a tiny level is not blown up beyond a flat's size
  EXPECT_GE(w, 640);
  EXPECT_GE(h, 480);
}

// Esc in the file name dialog prints nothing; a file that cannot be written gives a notice.
TEST_F(PrintTest, CancelAndUnwritableFiles) {
  Use(TwoSquares(), "key Esc\n");
  Press(KeyPrint);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(RedrawMap);

  Use(TwoSquares(), "type nodir/map.png\nkey Enter\nkey Space\n");
  Press(KeyPrint);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_EQ(Beeps(), 1);
  const char* line = "Error: cannot write the file \"NODIR/MAP.PNG\"";
  int width = (int)strlen(line);
  int x = (639 - 8 * width - 22) / 2, y = (479 - 53) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, line, 15));
  EXPECT_TRUE(TextShownAt(x + 10, y + 18, "The map was not printed", 15));
  EXPECT_FALSE(FileIsPresent((dir + "/NODIR/MAP.PNG").c_str()));
}

// The file name proposed is the level's, ExMy.PNG.
TEST_F(PrintTest, TheProposedNameIsTheLevels) {
  Use(TwoSquares(), "key Enter\n");
  EditorEpisode = 2;
  EditorMission = 7;
  Press(KeyPrint);
  EXPECT_TRUE(ReadPicture(dir + "/E2M7.PNG").read);
}

// The About box names the program, its version, the WADs the data comes from and the help key.
TEST_F(EditorCommands, AboutBoxShowsTheDataAndWaitsForAKey) {
  std::string wads = MakeTestDir("about");
  std::string main = wads + "/MAIN.WAD", patch = wads + "/PATCH.WAD";
  WriteWadFile(main, "IWAD", LevelEntries("E1M1", SquareRoom()));
  WriteWadFile(patch, "PWAD", LevelEntries("E1M2", SquareRoom()));
  // These two WADs in place of the ones the display tests keep open for the game palette.
  ReleaseAllWads();
  testing::internal::CaptureStdout();
  LoadMainWad(main.c_str());
  LoadPatchWad(patch.c_str());
  testing::internal::GetCapturedStdout();
  Use(TwoSquares(), "key x\n");
  Press(KeyAbout);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_TRUE(RedrawMap);
  // A name longer than the line keeps its end.
  auto fileLine = [](const std::string& label, const std::string& name) {
    size_t room = 76 - label.size();
    return label + (name.size() <= room ? name : "..." + name.substr(name.size() - (room - 3)));
  };
  std::vector<std::pair<std::string, int16_t>> lines = {
      {"About QUARV", 14},
      {"QUARV: Quarvel, ver 1.22", 15},
      {"An interactive level editor for Heretic", 15},
      {"", 0},
      {fileLine("Main WAD:   ", main), 0},
      {fileLine("Patch WAD:  ", patch), 0},
      {"", 0},
      {"Press F1 in the editor for the keys and the mouse.", 0},
      {"Press any key to return to the editor...", 14},
  };
  size_t longest = 0;
  for (auto& l : lines) longest = std::max(longest, l.first.size());
  int width = 8 * (int)longest + 20, height = 10 * (int)lines.size() + 14;
  int x = (639 - width) / 2, y = (479 - height) / 2;
  for (size_t i = 0; i < lines.size(); i++) {
    if (lines[i].first.empty()) continue;
    EXPECT_TRUE(TextShownAt(x + 10, y + 8 + 10 * (int)i, lines[i].first.c_str(), lines[i].second)) << i;
  }
  ReleaseAllWads();
  testing::internal::CaptureStdout();
  if (HaveFreedoom()) LoadMainWad(QUARV_FREEDOOM_WAD);
  testing::internal::GetCapturedStdout();
}

// End to end on Freedoom: File > Print writes E1M1.PNG, a picture of the whole level as the
// Things mode draws it, the info bar says so until the next key, and the editor goes on as before.
TEST(PrintRun, FreedoomE1M1FromTheFileMenu) {
  if (!HaveFreedoom()) {
    GTEST_SKIP();
  }
  editortest::EditorRun r =
      editortest::RunEditorScript("print-e1m1", "snap before.png\nkey Alt+F\nkey p\nkey Enter\nsnap printed.png\nkey Space\nkey Space\nsnap after.png\nkey q\n");
  EXPECT_EQ(r.run.status, 0) << r.run.out << r.run.err;
  EXPECT_EQ(r.Beeps(), 0);
  Picture p = ReadPicture(r.dir + "/E1M1.PNG");
  ASSERT_TRUE(p.read);
  EXPECT_GE(std::max(p.w, p.h), 8000);
  EXPECT_LE(std::max(p.w, p.h), 8192);
  EXPECT_GE(std::min(p.w, p.h), 480);
  // The level's lines and things in several colours, on black.
  size_t ink = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < p.h; y += 3)
    for (int x = 0; x < p.w; x++) {
      uint32_t c = p.At(x, y);
      if (c) {
        ink++;
        colours.insert(c);
      }
    }
  EXPECT_GT(ink, 50000u);
  EXPECT_GE(colours.size(), 5u);
  EXPECT_NE(ReadText(r.dir + "/before.png"), ReadText(r.dir + "/printed.png"));
  EXPECT_EQ(ReadText(r.dir + "/before.png"), ReadText(r.dir + "/after.png"));
}

// The map is never printed over an open WAD file, whose data the editor still reads.
TEST(PrintRun, NeverOverAnOpenWad) {
  std::string dir = MakeTestDir("print-wad");
  WriteWadFile(dir + "/MAIN.WAD", "IWAD", LevelEntries("E1M1", SquareRoom()));
  std::vector<uint8_t> before = ReadBytes(dir + "/MAIN.WAD");
  std::string script = dir + "/script.txt";
  std::string text = "key Ctrl+p\ntype main.wad\nkey Enter\nkey Space\nkey q\nkey n\n";
  WriteBytes(script, std::vector<uint8_t>(text.begin(), text.end()));
  ProgramRun run = RunQuarv(dir, {"-w", "MAIN.WAD"}, "E 1 1\nQ\n",
                            {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + script, "QUARV_TONE_LOG=" + dir + "/tones"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReadBytes(dir + "/MAIN.WAD"), before);
  EXPECT_NE(ReadText(dir + "/tones").find("640 100"), std::string::npos);
}

}  // namespace
