// The flat and texture choosers and the sprite viewer: the picture mode around them, their
// positions, and what they show.
#include <gtest/gtest.h>

#include "screen/graphics.h"
#include "pictures/flats.h"
#include "pictures/sprite_viewer.h"
#include "pictures/texture_choosers.h"
#include "pictures_support.h"
#include "level/level.h"
#include "platform/script.h"
#include "base/options.h"
#include "support/dialogs_support.h"
#include "support/program.h"
#include "wad/wadfile.h"

namespace {

// One call of the preview function: the graphics state at that moment and the box it was given.
// The state has to be noted during the call, because the chooser has gone back to the earlier mode
// by the time the test can look.
struct Seen {
  int16_t state, x0, y0, x1, y1;
};
// The preview function has no argument for a context, so it hands its records to the test through
// this vector. The test empties it before each chooser call.
std::vector<Seen> Previews;

void RecordPreview(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char*) {
  Previews.push_back({GraphicsState, x0, y0, x1, y1});
}

// The chooser takes a list of char pointers, which string literals do not convert to in C++; hence
// the writable arrays.
char A[] = "AAAA", B[] = "BBBB";
char* Names[] = {A, B};

}  // namespace

TEST_F(PictureTest, ChoosersUseThePictureModeOnASixteenColourScreen) {
  // The box is 8 * 4 + 110 + previewWidth + 10 wide; the preview starts 8 * 4 + 113 right of it.
  struct Case {
    int16_t video, flatX;
    // A value of -1 stands for a centred coordinate, which is worked out below from the size of
    // the screen.
    int16_t x0, y0;  // where the preview box starts
  } cases[] = {
      {2, -1, 10 + 145, 20 + 11},  // 256 colours: the caller's position
      {2, 0, 10 + 145, 20 + 11},
      {0, 0, 145, -1},             // 16 colours: the left edge, centred vertically
      {0, -1, -1, -1},             // 16 colours: centred
  };
  for (const Case& c : cases) {
    Load({}, c.video, "key Esc\n");
    int16_t before = GraphicsState;
    Previews.clear();
    char name[9] = "BBBB";
    ChooseWithPicturePreview(10, 20, c.flatX, "Title", 2, Names, 5, name, 64, 64, RecordPreview);
    EXPECT_STREQ(name, "");
    // Esc is the first key of the script, so the preview is drawn once, for the name the chooser
    // opens with.
    ASSERT_EQ(Previews.size(), 1u);
    EXPECT_EQ(GraphicsState, before) << c.video;
    if (c.video == 0) {
      EXPECT_EQ(before, 2);
      // With 16 colours the state is 2 outside the chooser and -1 while the preview is drawn. With
      // 256 colours it is below -1 and stays the same throughout.
      EXPECT_EQ(Previews[0].state, -1);
    } else {
      EXPECT_LT(before, -1);
      EXPECT_EQ(Previews[0].state, before);
    }
    // 32 + 110 + 64 + 10 makes the box 216 wide.
    int boxWidth = 8 * 4 + 110 + 64 + 10, boxHeight = 85;
    int x0 = c.x0 >= 0 ? c.x0 : (ScreenRight - boxWidth) / 2 + 145;
    int y0 = c.y0 >= 0 ? c.y0 : (ScreenBottom - boxHeight) / 2 + 11;
    // The 16-colour cases are measured against a screen of 320x200, written out as 319 and 199
    // because ScreenRight and ScreenBottom are read after the chooser has returned. Centred, the
    // preview starts at (319 - 216) / 2 + 145 = 196 and (199 - 85) / 2 + 11 = 68.
    if (c.video == 0 && c.flatX == -1) x0 = (319 - boxWidth) / 2 + 145;
    if (c.video == 0) y0 = (199 - boxHeight) / 2 + 11;
    EXPECT_EQ(Previews[0].x0, x0) << c.video << " " << c.flatX;
    EXPECT_EQ(Previews[0].y0, y0) << c.video << " " << c.flatX;
    CloseGraphics();
  }
}

TEST_F(PictureTest, PickFlatNameShowsTheFlatAndTakesTheChoice) {
  char f1[] = "FLAT1", f2[] = "FLAT2";
  char* flats[] = {f1, f2};
  // The chooser opens on FLAT2, the name passed in; Up moves to FLAT1 and Enter takes it.
  Load({{"FLAT1", PatternFlat(0)}, {"FLAT2", PatternFlat(100)}}, 2, "key Up\nkey Enter\n");
  char name[9] = "FLAT2";
  PickFlatName(-1, -1, "Floor texture:", 2, flats, name);
  EXPECT_STREQ(name, "FLAT1");
  // The last preview drawn is FLAT1: its pattern's top row somewhere on the screen.
  bool found = false;
  for (int y = 0; y <= ScreenBottom && !found; y++)
    for (int x = 0; x + 63 <= ScreenRight && !found; x++) {
      bool row = true;
      // The pattern of FLAT1 counts on from 0 along its rows, so its top row holds 0 to 63 and the
      // next one 64 to 127. The rows of FLAT2 start at 100, 164, 228 or 36 and cannot be taken for
      // the top row.
      for (int i = 0; i < 64 && row; i++) row = At(x + i, y) == i && At(x + i, y + 1) == 64 + i;
      found = row;
    }
  EXPECT_TRUE(found);
}

TEST_F(PictureTest, PickWallTextureNameEmptiesTheNameAfterEsc) {
  char t1[] = "WALL1";
  char* textures[] = {t1};
  // PaintPicture draws nothing while a key is waiting, so the script puts Esc off with a wait
  // until the texture has been drawn.
  Load({{"PA", SolidPicture(4, 4, 60)},
        {"TEXTURE1", EncodeTextures({{"WALL1", 4, 4, {{0, 0, 0}}}})},
        {"PNAMES", EncodePatchNames({"PA"})}},
       2, "wait 20\nkey Esc\n");
  char name[9] = "WALL1";
  PickWallTextureName(-1, -1, "Wall texture:", 1, textures, name);
  EXPECT_STREQ(name, "");
  // The patch is 4x4 pixels of colour 60, so 16 of them on the whole screen mean that it was drawn
  // once and in full.
  EXPECT_EQ(CountAll(60), 16);
}

TEST_F(PictureTest, TheSpriteViewerListsTheSpritesBetweenItsMarkers) {
  // SPRB stands before SPRA here, so opening on colour 201 shows that the viewer sorts the names
  // and does not keep the order of the WAD.
  std::vector<FixtureEntry> wad = {{"PLAYPAL", {}},       {"S_START", {}}, {"SPRB", SolidPicture(5, 5, 202)},
                                   {"SPRA", SolidPicture(5, 5, 201)}, {"S_END", {}},
                                   {"SPRC", SolidPicture(5, 5, 203)}};
  struct Case {
    const char* first;
    const char* script;
    int shown;  // the colour of the sprite shown last
  } cases[] = {
      {nullptr, "wait 5\nkey Esc\n", 201},       // the first name in byte order
      {"", "wait 5\nkey Esc\n", 201},
      {"SPRB", "wait 5\nkey Esc\n", 202},
      {"SPRBXXXXXXXX", "key Esc\n", 0},  // its first 8 characters: no such sprite
      {nullptr, "key End\nwait 5\nkey Esc\n", 202},  // the entry after S_END is not listed
  };
  for (const Case& c : cases) {
    Load(wad, 2, c.script);
    BrowseSprites(-1, -1, "Sprite viewer", c.first);
    // A 5x5 sprite gives 25 pixels of its colour. The other two colours must be gone from the
    // screen, so a sprite left over from an earlier choice fails the case too.
    for (int colour : {201, 202, 203}) EXPECT_EQ(CountAll(colour), colour == c.shown ? 25 : 0) << c.script << colour;
    CloseGraphics();
  }
  // Without S_START the list is empty; the viewer still runs.
  Load({{"SPRA", SolidPicture(5, 5, 201)}}, 2, "key Esc\n");
  BrowseSprites(-1, -1, "Sprite viewer", nullptr);
  EXPECT_EQ(CountAll(201), 0);
}

TEST(SpriteViewerProgram, ViewShowsTheSpritesOfFreedoom) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom";
  std::string dir = MakeTestDir("view");
  {
    FILE* f = fopen((dir + "/script.txt").c_str(), "w");
    // One script serves both viewers: the first Esc leaves the one opened by V, and the last
    // snapshot and Esc belong to the one opened by "view possa1".
    fprintf(f, "snap %s/first.png\nkey Down\nkey Down\nsnap %s/third.png\nkey Esc\nsnap %s/possa.png\nkey Esc\n",
            dir.c_str(), dir.c_str(), dir.c_str());
    // The script must be closed, and so written out, before the program starts and reads it.
    fclose(f);
  }
  ProgramRun r = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "V\nview possa1\nQ\n",
                          {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Switching to graphics mode...\n"), std::string::npos);
  EXPECT_EQ(r.out.find("Unknown command"), std::string::npos);
  EXPECT_NE(r.out.find("Goodbye...\n"), std::string::npos);
  for (const char* snap : {"first.png", "third.png", "possa.png"})
    EXPECT_FALSE(ReadText(dir + "/" + snap).empty()) << snap;
}

TEST(FreedoomChoosers, TextureAndFlatChoosersOnASixteenColourScreen) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom";
  std::string dir = MakeTestDir("freedoom-choosers");
  setenv("QUARV_DISPLAY", "headless", 1);
  setenv("QUARV_MOUSE", "none", 1);
  testing::internal::CaptureStdout();
  ReleaseAllWads();
  LoadMainWad(QUARV_FREEDOOM_WAD);
  LoadWallTextureNames();
  LoadFlatNames();
  video = 0;
  // The driver has to be forgotten after each change of video, so that the next OpenGraphics goes
  // by the new setting.
  ForgetGraphicsDriver();
  std::string script = "wait 20\nsnap " + dir + "/texture.png\nkey Enter\nwait 20\nsnap " + dir +
                       "/flat.png\nkey Enter\n";
  ScriptLoadText(script.c_str());
  OpenGraphics();
  testing::internal::GetCapturedStdout();
  char name[9] = "BIGDOOR1";
  PickWallTextureName(-1, -1, "Wall texture:", WallTextureCount, WallTextureNames, name);
  // Enter is the first key the chooser gets, so the name comes back unchanged only if the list
  // opens on the name passed in.
  EXPECT_STREQ(name, "BIGDOOR1");
  EXPECT_EQ(GraphicsState, 2);
  char flat[9] = "FLOOR4_8";
  PickFlatName(-1, -1, "Floor texture:", FlatCount, FlatNames, flat);
  EXPECT_STREQ(flat, "FLOOR4_8");
  EXPECT_EQ(GraphicsState, 2);
  CloseGraphics();
  video = 2;
  ForgetGraphicsDriver();
  FreeWallTextureNames();
  FreeFlatNames();
  ReleaseAllWads();
  for (const char* snap : {"texture.png", "flat.png"}) EXPECT_FALSE(ReadText(dir + "/" + snap).empty()) << snap;
}

// A prompt longer than the names widens the box: the texture's size still goes under the name
// field and leaves every row of the list whole.
TEST_F(PictureTest, TheTextureSizeStaysUnderTheNameFieldOfAWideChooser) {
  char t1[] = "WALL1", t2[] = "WALL2", t3[] = "WALL3", t4[] = "WALL4", t5[] = "WALL5";
  char* textures[] = {t1, t2, t3, t4, t5};
  std::vector<FixtureTexture> defs;
  for (char* t : textures) defs.push_back({t, 64, 128, {{0, 0, 0}}});
  Load({{"PA", SolidPicture(4, 4, 60)}, {"TEXTURE1", EncodeTextures(defs)}, {"PNAMES", EncodePatchNames({"PA"})}}, 2,
       "wait 20\nkey Esc\n");
  char name[9] = "WALL1";
  const char* prompt = "Find LineDefs with the wall texture:";
  PickWallTextureName(-1, -1, prompt, 5, textures, name);
  // The prompt has 36 characters, so w is 24 and the box 192 + 110 + 256 + 10 = 568 wide.
  int w = (int)strlen(prompt) - 12, boxWidth = 8 * w + 110 + 256 + 10, boxHeight = 128 + 20;
  int x = (ScreenRight - boxWidth) / 2, y = (ScreenBottom - boxHeight) / 2;
  for (int j = 0; j < 5; j++)
    EXPECT_TRUE(dialogtest::TextShownAt(x + 110, y + 30 + 10 * j, textures[j], 0)) << textures[j];
  // The size is at y + 51, level with the list row at y + 50. Its six characters of 8 pixels end
  // at x + 53, well to the left of the names, which start at x + 110.
  EXPECT_TRUE(dialogtest::TextShownAt(x + 6, y + 11 + 40, "64x128", 0));
}
