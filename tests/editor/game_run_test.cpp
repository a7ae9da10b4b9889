// The game being edited, end to end: chosen by the main WAD's entries, the game setting or a
// user's own definition beside the configuration file; its thing names in the menus; the
// defaults a new room and stairs get, played in the game's engine.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "demo_lump.h"
#include "editor_support.h"
#include "fixture_wad.h"
#include "platform/font8x8.h"
#include "platform/png_snapshot.h"
#include "support/engine_play.h"
#include "support/program.h"

namespace {

using editortest::EditorRun;
using editortest::SavedLevel;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// Whether the snapshot shows the text somewhere in one colour, in the 8x8 font: every pixel of
// its glyphs in that colour and every other pixel of their cells in another.
bool SnapshotShows(const std::string& png, const std::string& text) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!ReadPngFile(png.c_str(), &rgb, &w, &h)) return false;
  int tw = 8 * (int)text.size();
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &rgb[3 * ((size_t)y * w + x)];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  for (int y = 0; y + 8 <= h; y++)
    for (int x = 0; x + tw <= w; x++) {
      int colour = -1;
      bool match = true;
      for (int c = 0; c < (int)text.size() && match; c++) {
        const uint8_t* glyph = FontGlyph((uint8_t)text[c]);
        for (int row = 0; row < 8 && match; row++)
          for (int col = 0; col < 8 && match; col++) {
            int p = pixel(x + 8 * c + col, y + row);
            bool set = glyph[row] & (0x80 >> col);
            if (set && colour < 0) colour = p;
            if (set ? p != colour : (colour >= 0 && p == colour)) match = false;
          }
      }
      if (match && colour >= 0) return true;
    }
  return false;
}

// The editor on Freedoom's E1M1 with the thing type menu of thing 0 open at its second class.
const char* const MonsterMenuScript =
    "key n\nkey Enter\nkey 1\nkey 2\nsnap monsters.png\nkey Esc\nkey Esc\nkey Esc\nkey Esc\nkey q\n";

TEST(GameRun, TheMainWadOrTheSettingChoosesTheThingNames) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string configDir = MakeTestDir("own-game");
  WriteFile(configDir + "/QUARV.INI", "reminder1 = no\n");
  WriteFile(configDir + "/mine.game",
            "game mine \"My Doom\"\ninherit doom\ndetect E1M1 ENDOOM\n"
            "thing 3004 monster 20 POSS \"Zombieman\"\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<const char*> shown, notShown;
  } cases[] = {
      {"the main WAD", {}, {"Select Monster", "Former Human", "Cacodemon"}, {"Select Enemy", "Gargoyle"}},
      {"-game heretic", {"-game", "heretic"}, {"Select Enemy", "Gargoyle", "Golem"}, {"Former Human"}},
      {"-game doom2", {"-game", "doom2"}, {"Select Monster", "Arch-Vile", "Heavy Weapon Dude"}, {"Gargoyle"}},
      {"a user's own", {"-config", configDir + "/QUARV.INI"}, {"Zombieman", "Cacodemon"}, {"Former Human"}},
  };
  for (const Case& c : cases) {
    EditorRun r = editortest::RunEditorScript("game-names", MonsterMenuScript, "E 1 1\nQ\n", {}, c.args);
    EXPECT_EQ(r.run.status, 0) << c.what << "\n" << r.run.out;
    for (const char* text : c.shown) EXPECT_TRUE(SnapshotShows(r.dir + "/monsters.png", text)) << c.what << ": " << text;
    for (const char* text : c.notShown)
      EXPECT_FALSE(SnapshotShows(r.dir + "/monsters.png", text)) << c.what << ": " << text;
  }
}

TEST(GameRun, AnUnknownGameOrAFaultyDefinitionIsFatal) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string configDir = MakeTestDir("bad-game");
  WriteFile(configDir + "/QUARV.INI", "reminder1 = no\n");
  WriteFile(configDir + "/broken.game", "game broken \"Broken\"\nlevels ExMy 1 9\nthing 1 nokind 16 PLAY \"A\"\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-game", "quake"}, "unknown game \"quake\" (the games known are doom, doom2, heretic)"},
      {{"-config", configDir + "/QUARV.INI"},
       "error in game definition " + configDir + "/broken.game, line 3: unknown kind \"nokind\" (declare it with "
       "\"kind\" first)"},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("bad-game-run");
    std::vector<std::string> args = {"-w", QUARV_FREEDOOM_WAD};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramRun run = RunQuarv(dir, args, "Q\n");
    EXPECT_EQ(run.status, 5) << run.out;
    EXPECT_NE(run.out.find(FatalText(c.message)), std::string::npos) << run.out;
  }
}

// A new level on Freedoom: a player start, a room of 1024 by 1024 and stairs in it, all with
// the game's defaults, saved and played in chocolate-doom: the engine finds every texture and
// flat (a missing one would stop it at once).
TEST(GameRun, ARoomAndStairsWithDoomsDefaultsPlayInChocolateDoom) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string script =
      "key Ins\n"
      "key F9\nkey 1\ntype 1024\nkey Enter\ntype 1024\nkey Enter\n"
      "key F9\nkey 3\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      "key F2\nkey Enter\nkey q\n";
  EditorRun r = editortest::RunEditorScript("doom-room", script, "C 1 1\nQ\n", {}, {"-e"});
  ASSERT_EQ(r.run.status, 0) << r.run.out << r.run.err;
  SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  auto name = [](const std::vector<uint8_t>& a, size_t at) { return std::string((const char*)&a[at], strnlen((const char*)&a[at], 8)); };
  EXPECT_EQ(name(saved.sectors, 4), "FLOOR4_8");
  EXPECT_EQ(name(saved.sectors, 12), "CEIL3_5");
  EXPECT_EQ(name(saved.sideDefs, 20), "STARTAN3");
  std::vector<std::string> walls;
  for (int s = 0; s < saved.SideDefCount(); s++)
    for (int at : {4, 12, 20}) {
      std::string n = name(saved.sideDefs, 30 * (size_t)s + at);
      if (n != "-") walls.push_back(n);
    }
  EXPECT_NE(std::find(walls.begin(), walls.end(), "STEP6"), walls.end());
  std::string engine = EngineProgram();
  if (engine.empty()) GTEST_SKIP() << "no chocolate-doom";
  EnginePlay play;
  play.name = "doom-room";
  play.dir = r.dir;
  play.wad = r.dir + "/E1M1.WAD";
  play.demo = r.dir + "/WALK.LMP";
  std::vector<TicCommand> tics(70, TicCommand{25, 0, 0, 0});
  tics.push_back(SaveGameTic(0));
  WriteBytes(play.demo, DemoLump(SinglePlayerDemoHeader(1, 1), tics));
  std::vector<EnginePlay> plays = {play};
  PlayAll(engine, plays);
  std::string line = "timed " + std::to_string(tics.size()) + " gametics in ";
  EXPECT_EQ(plays[0].status, 255) << plays[0].output;
  EXPECT_NE(plays[0].output.find(line), std::string::npos) << plays[0].output;
  EXPECT_FALSE(plays[0].savegame.empty());
}

}  // namespace
