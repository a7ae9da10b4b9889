// The game being edited, end to end: chosen by the main WAD's entries, the game setting or a
// user's own definition beside the configuration file; its thing names in the menus; the
// defaults a new room and stairs get, played in the game's engine.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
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
// its glyphs in that colour and every other pixel of their cells in another. The colours of the
// text and of the pixel left of it go into *text and *ground (0xRRGGBB) when asked for.
bool SnapshotShows(const std::string& png, const std::string& text, int* textColour = nullptr,
                   int* ground = nullptr) {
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
      if (match && colour >= 0) {
        if (textColour != nullptr) *textColour = colour;
        if (ground != nullptr) *ground = pixel(x > 0 ? x - 1 : x, y);
        return true;
      }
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
  // The user's own configuration ($XDG_CONFIG_HOME/quarv/quarv.ini) and a definition beside it.
  std::string home = MakeTestDir("own-game-home");
  mkdir((home + "/quarv").c_str(), 0700);
  WriteFile(home + "/quarv/quarv.ini", "reminder1 = no\n");
  WriteFile(home + "/quarv/mine.game",
            "game mine \"My Doom\"\ninherit doom\ndetect E1M1 ENDOOM\nthing 3001 monster 20 TROO \"Fireball Imp\"\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<const char*> shown, notShown;
    const char* shell = "E 1 1\nQ\n";  // a game that numbers its maps takes one number
    std::vector<std::string> env = {};
  } cases[] = {
      {"the main WAD", {}, {"Select Monster", "Former Human", "Cacodemon"}, {"Select Enemy", "Gargoyle"}},
      {"-game heretic", {"-game", "heretic"}, {"Select Enemy", "Gargoyle", "Golem"}, {"Former Human"}},
      {"Freedoom Phase 2", {"-w", QUARV_FREEDOOM2_WAD}, {"Select Monster", "Arch-Vile", "Heavy Weapon Dude"},
       {"Gargoyle"}, "E 1\nQ\n"},
      {"a user's own", {"-config", configDir + "/QUARV.INI"}, {"Zombieman", "Cacodemon"}, {"Former Human"}},
      {"a user's own beside the user's configuration", {}, {"Fireball Imp", "Former Human"}, {"Zombieman"},
       "E 1 1\nQ\n", {"XDG_CONFIG_HOME=" + home}},
  };
  for (const Case& c : cases) {
    EditorRun r = editortest::RunEditorScript("game-names", MonsterMenuScript, c.shell, c.env, c.args);
    EXPECT_EQ(r.run.status, 0) << c.what << "\n" << r.run.out;
    for (const char* text : c.shown) EXPECT_TRUE(SnapshotShows(r.dir + "/monsters.png", text)) << c.what << ": " << text;
    for (const char* text : c.notShown)
      EXPECT_FALSE(SnapshotShows(r.dir + "/monsters.png", text)) << c.what << ": " << text;
  }
}

// The contrast of two colours (0xRRGGBB) as the ratio of their relative luminances, each plus
// 0.05 (from 1, alike, to 21, black on white).
double Contrast(int a, int b) {
  auto luminance = [](int rgb) {
    double l = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; i++) {
      double c = ((rgb >> (16 - 8 * i)) & 255) / 255.0;
      c = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      l += weight[i] * c;
    }
    return l;
  };
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The highlighted entry of a menu against its panel, on Freedoom's palette: Doom's definition
// means a strong blue by the highlight's index, which Doom's palette draws as a grey close to
// the panel's; the plain entries are black on the panel.
TEST(GameRun, TheHighlightedMenuEntryIsLegibleOnFreedoomsPalette) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    std::vector<std::string> args;
    const char* highlighted;
    const char* plain;
    double atLeast, below;
  } cases[] = {
      {{}, "Former Human", "Imp", 4.5, 99},
      {{"-game", "heretic"}, "Gargoyle", "Golem", 1, 1.5},
  };
  for (const Case& c : cases) {
    EditorRun r = editortest::RunEditorScript("contrast", MonsterMenuScript, "E 1 1\nQ\n", {}, c.args);
    int text = 0, ground = 0, plain = 0, plainGround = 0;
    ASSERT_TRUE(SnapshotShows(r.dir + "/monsters.png", c.highlighted, &text, &ground)) << c.highlighted;
    ASSERT_TRUE(SnapshotShows(r.dir + "/monsters.png", c.plain, &plain, &plainGround)) << c.plain;
    EXPECT_EQ(ground, plainGround);
    double highlight = Contrast(text, ground), normal = Contrast(plain, plainGround);
    printf("%s: highlighted entry %06x on %06x, contrast %.2f; plain %06x, contrast %.2f\n", c.highlighted, text,
           ground, highlight, plain, normal);
    EXPECT_GE(highlight, c.atLeast) << c.highlighted;
    EXPECT_LT(highlight, c.below) << c.highlighted;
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

// A new level: a player start, a room of 1024 by 1024 and stairs in it, all with the game's
// defaults, saved and played in the game's engine: on Freedoom in chocolate-doom, on the
// Heretic-shaped main WAD in chocolate-heretic. The engine finds every texture and flat (a
// missing one would stop it at once).
TEST(GameRun, ARoomAndStairsWithTheGamesDefaultsPlayInItsEngine) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string script =
      "key Ins\n"
      "key F9\nkey 1\ntype 1024\nkey Enter\ntype 1024\nkey Enter\n"
      "key F9\nkey 3\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      "key F2\nkey Enter\nkey q\n";
  struct Case {
    const char* engine;
    bool heretic;
    const char *floor, *ceiling, *wall, *step;
  } cases[] = {
      {"chocolate-doom", false, "FLOOR4_8", "CEIL3_5", "STARTAN3", "STEP6"},
      {"chocolate-heretic", true, "FLOOR10", "FLOOR12", "GRSTNPB", "WOODWL"},
  };
  for (const Case& c : cases) {
    std::string iwad = c.heretic ? HereticTestIwad() : QUARV_FREEDOOM_WAD;
    ASSERT_FALSE(iwad.empty());
    EditorRun r = editortest::RunEditorScript("game-room", script, "C 1 1\nQ\n", {}, {"-e", "-w", iwad});
    ASSERT_EQ(r.run.status, 0) << r.run.out << r.run.err;
    SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
    ASSERT_TRUE(saved.found);
    auto name = [](const std::vector<uint8_t>& a, size_t at) {
      return std::string((const char*)&a[at], strnlen((const char*)&a[at], 8));
    };
    EXPECT_EQ(name(saved.sectors, 4), c.floor);
    EXPECT_EQ(name(saved.sectors, 12), c.ceiling);
    EXPECT_EQ(name(saved.sideDefs, 20), c.wall);
    std::vector<std::string> walls;
    for (int s = 0; s < saved.SideDefCount(); s++)
      for (int at : {4, 12, 20}) {
        std::string n = name(saved.sideDefs, 30 * (size_t)s + at);
        if (n != "-") walls.push_back(n);
      }
    EXPECT_NE(std::find(walls.begin(), walls.end(), c.step), walls.end()) << c.engine;
    std::string engine = EngineProgram(c.engine);
    if (engine.empty()) continue;
    EnginePlay play;
    play.name = "game-room";
    play.dir = r.dir;
    play.iwad = iwad;
    play.wad = r.dir + "/E1M1.WAD";
    play.demo = r.dir + "/WALK.LMP";
    std::vector<TicCommand> tics(70, TicCommand{25, 0, 0, 0});
    tics.push_back(SaveGameTic(0));
    DemoHeader header = SinglePlayerDemoHeader(1, 1);
    WriteBytes(play.demo, c.heretic ? HereticDemoLump(header, tics) : DemoLump(header, tics));
    std::vector<EnginePlay> plays = {play};
    PlayAll(engine, plays);
    std::string line = "timed " + std::to_string(tics.size()) + " gametics in ";
    EXPECT_EQ(plays[0].status, 255) << c.engine << "\n" << plays[0].output;
    EXPECT_NE(plays[0].output.find(line), std::string::npos) << c.engine << "\n" << plays[0].output;
    EXPECT_FALSE(plays[0].savegame.empty()) << c.engine;
  }
}

// Freedoom Phase 2 numbers its maps: "E 1" edits MAP01, which saves as MAP01.WAD holding MAP01
// and plays as MAP01; F3 saves it as MAP02; an E with a number beyond the game's maps, or with an
// episode and a level, is refused.
TEST(GameRun, FreedoomTwosMapsAreNumbered) {
  if (access(QUARV_FREEDOOM2_WAD, R_OK) != 0) GTEST_SKIP() << "no Freedoom Phase 2";
  // N makes thing 0 current; Enter, 3 and 8 toggle its deaf bit: a change to save.
  const std::string change = "key n\nkey Enter\nkey 3\nkey 8\n";
  struct Case {
    const char* what;
    std::string shell, script;
    const char* file;
    const char* marker;
    const char* reply;  // of the shell, when the level is refused
  } cases[] = {
      {"E 1", "E 1\nQ\n", change + "key F2\nkey Enter\nkey q\n", "MAP01.WAD", "MAP01", nullptr},
      {"F3 as MAP02", "E 1\nQ\n", change + "key F3\nkey Enter\ntype MAP02\nkey Enter\nkey q\n", "MAP01.WAD",
       "MAP02", nullptr},
      {"E 33", "E 33\nQ\n", "", nullptr, nullptr, "[Invalid map number (33).]"},
      {"E 1 1", "E 1 1\nQ\n", "", nullptr, nullptr, "[Levels are numbered MAP01 to MAP32 here: give one map number.]"},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("doom2-maps");
    WriteFile(dir + "/script.txt", c.script);
    ProgramRun run = RunQuarv(dir, {"-w", QUARV_FREEDOOM2_WAD}, c.shell,
                              {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"});
    EXPECT_EQ(run.status, 0) << c.what << "\n" << run.out;
    if (c.reply != nullptr) {
      EXPECT_NE(run.out.find(c.reply), std::string::npos) << run.out;
      continue;
    }
    EXPECT_EQ(run.out.find("input script ended"), std::string::npos) << c.what << "\n" << run.out;
    SavedLevel saved = editortest::ReadSavedLevel(dir + "/" + c.file, c.marker);
    ASSERT_TRUE(saved.found) << c.what << "\n" << run.out;
    EXPECT_EQ(saved.entryNames[0], c.marker);
    SavedLevel original = editortest::ReadSavedLevel(QUARV_FREEDOOM2_WAD, "MAP01");
    EXPECT_EQ(SavedLevel::Field(saved.things, 10, 0, 8) ^ SavedLevel::Field(original.things, 10, 0, 8), 8) << c.what;
    EXPECT_EQ(saved.lineDefs, original.lineDefs) << c.what;
    std::string engine = EngineProgram();
    if (engine.empty()) continue;
    int map = atoi(c.marker + 3);
    EnginePlay play;
    play.name = c.marker;
    play.dir = dir;
    play.wad = dir + "/" + c.file;
    play.demo = dir + "/WALK.LMP";
    std::vector<TicCommand> tics(35, TicCommand{0, 0, 0, 0});
    tics.push_back(SaveGameTic(0));
    WriteBytes(play.demo, DemoLump(SinglePlayerDemoHeader(1, map), tics));
    play.iwad = QUARV_FREEDOOM2_WAD;
    std::vector<EnginePlay> plays = {play};
    PlayAll(engine, plays);
    EXPECT_EQ(plays[0].status, 255) << plays[0].output;
    EXPECT_NE(plays[0].output.find("timed " + std::to_string(tics.size()) + " gametics in "), std::string::npos)
        << plays[0].output;
    // The game saved on the last tic names the map it was saved on (after the description and
    // the version: skill, episode, map).
    ASSERT_GT(plays[0].savegame.size(), 64u) << plays[0].output;
    EXPECT_EQ(plays[0].savegame[42], map) << c.what;
  }
}

}  // namespace

namespace {

// The File menu names F3 for the game's levels ("Save As ...", its A a hot key in another colour).
TEST(GameRun, TheFileMenuSavesAsTheGamesLevelNames) {
  if (!HaveFreedoom() || access(QUARV_FREEDOOM2_WAD, R_OK) != 0) GTEST_SKIP();
  struct Case {
    const char* main;
    const char* shell;
    const char* shown;
    const char* notShown;
  } cases[] = {
      {QUARV_FREEDOOM_WAD, "E 1 1\nQ\n", "s ExMx", "s MAPxx"},
      {QUARV_FREEDOOM2_WAD, "E 1\nQ\n", "s MAPxx", "s ExMx"},
  };
  for (const Case& c : cases) {
    EditorRun r = editortest::RunEditorScript("file-menu", "key Alt+F\nsnap file.png\nkey Esc\nkey q\n", c.shell, {},
                                              {"-w", c.main});
    EXPECT_EQ(r.run.status, 0) << r.run.out;
    EXPECT_TRUE(SnapshotShows(r.dir + "/file.png", c.shown)) << c.main;
    EXPECT_FALSE(SnapshotShows(r.dir + "/file.png", c.notShown)) << c.main;
  }
}

}  // namespace
