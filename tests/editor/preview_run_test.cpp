// Editing in the 3D view end to end: build/quarv on Freedoom's E1M1 (or a
// fixture main WAD) with an input script, the view opened at the player 1
// start (the pointer outside every sector), the level saved with F2 and read
// back; and F7 from the view, played in the real engine with a demo that
// saves the game at once, so that the saved game shows where the player began.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "demo_lump.h"
#include "editor_support.h"
#include "fixture_wad.h"
#include "platform/png_snapshot.h"
#include "support/engine_play.h"
#include "support/preview_support.h"
#include "support/program.h"

namespace {

using editortest::EditorRun;
using editortest::SavedLevel;

// The pointer on the info bar, outside every sector: W opens the view at the player 1 start,
// (-160, 304) facing east.
const std::string OpenAtStart = "mouse 2 470\nkey W\n";
// Back to the map, F2 with the name proposed (E1M1.WAD), and out of the editor.
const std::string SaveAndLeave = "key Esc\nkey F2\nkey Enter\nkey Esc\n";

SavedLevel Original() { return editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD); }

// The numbers of the records of two arrays of records of the size that differ.
std::vector<int> Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t size) {
  std::vector<int> n;
  for (size_t i = 0; i * size < a.size() && i * size < b.size(); i++)
    if (memcmp(&a[i * size], &b[i * size], size) != 0) n.push_back((int)i);
  return n;
}

std::string Name(const std::vector<uint8_t>& records, size_t size, int n, int at) {
  const char* p = (const char*)&records[size * n + at];
  return std::string(p, strnlen(p, 8));
}

class PreviewRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  }
  EditorRun Run(const std::string& tag, const std::string& script, const std::vector<std::string>& env = {},
                const std::vector<std::string>& args = {"+reminder1"}) {
    EditorRun r = editortest::RunEditorScript(tag, script, "E 1 1\nQ\n", env, args);
    RemoveTestDirIfAllPass(r.dir);
    EXPECT_EQ(r.run.status, 0) << r.run.out;
    return r;
  }
};

// Aimed at the wall straight ahead of the start (sidedef 819, AQRUST08), Enter and a name typed
// in the chooser give that sidedef the texture in the saved level, and nothing else changes.
TEST_F(PreviewRun, TheWallAheadGetsTheTextureChosen) {
  EditorRun r = Run("preview-texture", OpenAtStart + "key Enter\ntype STARTAN3\nkey Enter\n" + SaveAndLeave);
  SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found) << r.run.out;
  SavedLevel original = Original();
  EXPECT_EQ(Name(original.sideDefs, 30, 819, 20), "AQRUST08");
  ASSERT_EQ(Differing(original.sideDefs, saved.sideDefs, 30), std::vector<int>{819});
  EXPECT_EQ(Name(saved.sideDefs, 30, 819, 20), "STARTAN3");
  EXPECT_EQ(saved.sectors, original.sectors);
  EXPECT_EQ(r.Beeps(), 0);
}

// Three presses of = on the floor ahead raise it by 24; each Ctrl+Z in the view takes one back.
TEST_F(PreviewRun, ThreeRaisesOfTheFloorAheadAndCtrlZOneByOne) {
  SavedLevel original = Original();
  for (int undos = 0; undos <= 3; undos++) {
    std::string script = OpenAtStart + "mouse 320 440\nkey =\nkey =\nkey =\n";
    for (int i = 0; i < undos; i++) script += "key Ctrl+Z\n";
    EditorRun r = Run("preview-raise", script + SaveAndLeave);
    SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
    ASSERT_TRUE(saved.found) << r.run.out;
    std::vector<int> changed = Differing(original.sectors, saved.sectors, 26);
    if (undos == 3) {
      EXPECT_TRUE(changed.empty()) << undos;
      continue;
    }
    ASSERT_EQ(changed.size(), 1u) << undos;
    int s = changed[0];
    EXPECT_EQ(SavedLevel::Field(saved.sectors, 26, s, 0) - SavedLevel::Field(original.sectors, 26, s, 0),
              24 - 8 * undos);
    EXPECT_EQ(SavedLevel::Field(saved.sectors, 26, s, 2), SavedLevel::Field(original.sectors, 26, s, 2));
    EXPECT_EQ(r.Beeps(), 0);
  }
}

// T hides the things in view (the monsters and the other starts ahead of the start) and shows
// them again.
TEST_F(PreviewRun, TogglingTheThingsChangesThePicture) {
  EditorRun r = Run("preview-things", OpenAtStart + "snap a.png\nkey t\nsnap b.png\nkey t\nsnap c.png\nkey Esc\nkey Esc\n");
  std::vector<uint8_t> a, b, c;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile((r.dir + "/a.png").c_str(), &a, &w, &h));
  ASSERT_TRUE(ReadPngFile((r.dir + "/b.png").c_str(), &b, &w, &h));
  ASSERT_TRUE(ReadPngFile((r.dir + "/c.png").c_str(), &c, &w, &h));
  int differ = 0;
  for (size_t i = 0; i < a.size(); i += 3) differ += memcmp(&a[i], &b[i], 3) != 0;
  EXPECT_GT(differ, 1000);
  EXPECT_EQ(a, c);
}

// A fixture wall whose lower texture is "-" where the floor behind it rises shows the
// missing-texture pattern: squares of 16 units in two colours.
TEST(PreviewRunFixture, AMissingLowerTextureShowsThePattern) {
  std::string dir = MakeTestDir("preview-missing");
  RemoveTestDirIfAllPass(dir);
  std::vector<FixtureEntry> entries = previewtest::PreviewEntries();
  for (const FixtureEntry& e : LevelEntries("E1M1", previewtest::CutRoom(32, "-", "-", 0))) entries.push_back(e);
  WriteWadFile(dir + "/MAIN.WAD", "IWAD", entries);
  {
    std::ofstream f(dir + "/script.txt");
    // The view at the middle of the room facing north; the pointer on the ceiling.
    f << "key W\nmouse 320 5\nsnap view.png\nkey Esc\nkey Esc\n";
  }
  ProgramRun r = RunQuarv(dir, {"-w", "MAIN.WAD", "+reminder1"}, "E 1 1\nQ\n",
                          {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"});
  EXPECT_EQ(r.status, 0) << r.out;
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngFile((dir + "/view.png").c_str(), &rgb, &w, &h));
  // The step of 32 at depth 256 (the eye 41 above the floor, 1.5 rows a unit): rows 248 to 295;
  // 16 units are 20 columns and 24 rows there.
  auto at = [&](int x, int y) {
    const uint8_t* p = &rgb[3 * ((size_t)y * w + x)];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  std::set<int> colours;
  for (int y = 250; y < 294; y++)
    for (int x = 0; x < 640; x++) colours.insert(at(x, y));
  EXPECT_EQ(colours.size(), 2u);
  // The magenta of the pattern and black, the squares alternating along a row and a column.
  EXPECT_NE(at(310, 270), at(330, 270));
  EXPECT_NE(at(310, 260), at(310, 284));
  EXPECT_EQ(at(310, 260), at(330, 284));
}

// F7 in the view after walking 64 ahead and turning an eighth of a turn left: the game starts
// the player there, at (-96, 304) facing north-east; the saved file keeps its own start and the
// copy the game was given is gone. (A timed demo ends through the engine's error exit: its
// notice is the first Esc after the game.)
TEST_F(PreviewRun, F7StartsTheGameWhereTheViewerStands) {
  if (EngineProgram().empty()) GTEST_SKIP() << "no chocolate-doom";
  std::string dir = MakeTestDir("preview-play-files");
  RemoveTestDirIfAllPass(dir);
  std::string demo = dir + "/START.LMP", tmp = dir + "/tmp";
  mkdir(tmp.c_str(), 0700);
  WriteBytes(demo, DemoLump(SinglePlayerDemoHeader(1, 1), {SaveGameTic(0)}));
  std::string keys = OpenAtStart;
  for (int i = 0; i < 4; i++) keys += "key Up\n";
  for (int i = 0; i < 8; i++) keys += "key Left\n";
  EditorRun r = Run("preview-play", keys + "key F7\nkey Enter\nkey Esc\nkey Esc\nkey Esc\n",
                    {"PATH=/usr/bin:/bin:/usr/games", "HOME=" + dir, "XDG_DATA_HOME=" + dir + "/.local/share",
                     "XDG_CONFIG_HOME=" + dir + "/.config", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                     "DISPLAY=", "TMP=" + tmp},
                    {"+reminder1", "-engineargs", "-timedemo " + demo + " -nosound -nomusic -nogui"});
  SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found) << r.run.out;
  EXPECT_EQ(saved.things, Original().things);
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
  std::vector<uint8_t> save = ReadBytes(dir + "/.local/share/chocolate-doom/savegames/freedoom1.wad/doomsav0.dsg");
  std::vector<int32_t> state;
  ASSERT_TRUE(ReadPlayerState(save, saved.SectorCount(), saved.lineDefs, &state)) << r.run.out << r.run.err;
  size_t at = state.size() - 11;
  EXPECT_EQ(state[at] >> 16, -96);
  EXPECT_EQ(state[at + 1] >> 16, 304);
  EXPECT_EQ((uint32_t)state[at + 3], 0x20000000u);  // 45 degrees
}

}  // namespace
