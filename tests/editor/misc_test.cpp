// The preferences menu, the ready-made shapes and the miscellaneous
// operations, driven by input scripts on the headless display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands_support.h"
#include "dialogs_support.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/graphics.h"
#include "editor/misc_menus.h"
#include "level/level.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "shell/options.h"

namespace {

using namespace commandtest;
using dialogtest::TextShownAt;

char WallA[] = "BRICK1", WallB[] = "GRSTNPBV", WallC[] = "WOODWL";
char* Walls[] = {WallA, WallB, WallC};
char FlatA[] = "FLAT1", FlatB[] = "FLOOR04";
char* Flats[] = {FlatA, FlatB};

class Preferences : public EditorCommands {
 protected:
  void SetUp() override {
    EditorCommands::SetUp();
    savedWalls = WallTextureNames;
    savedWallCount = WallTextureCount;
    savedFlats = FlatNames;
    savedFlatCount = FlatCount;
    WallTextureNames = Walls;
    WallTextureCount = 3;
    FlatNames = Flats;
    FlatCount = 2;
    savedFloor = floorheight;
    savedCeil = ceilheight;
    floorheight = 0;
    ceilheight = 128;
    ReplaceTextSetting(&walltexture, "STARTAN3");
    ReplaceTextSetting(&floortexture, "FLOOR10");
  }
  void TearDown() override {
    WallTextureNames = savedWalls;
    WallTextureCount = savedWallCount;
    FlatNames = savedFlats;
    FlatCount = savedFlatCount;
    floorheight = savedFloor;
    ceilheight = savedCeil;
    EditorCommands::TearDown();
  }
  char** savedWalls = nullptr;
  char** savedFlats = nullptr;
  int16_t savedWallCount = 0, savedFlatCount = 0, savedFloor = 0, savedCeil = 0;
};

TEST_F(Preferences, MenuShowsTheCurrentDefaults) {
  Use(TwoRooms(), "snap " + dialogtest::DialogTestDir() + "/preferences.png\nkey Esc\n");
  floorheight = -16;
  Press(KeyF5);
  EXPECT_EQ(ScriptActionsLeft(), 0);
  EXPECT_TRUE(RedrawMap);
  int x = (639 - 419) / 2, y = (479 - 78) / 2;
  EXPECT_TRUE(TextShownAt(x + 10, y + 8, "Preferences", 14));
  // The entries, ten pixels apart below the title; the first is highlighted.
  EXPECT_TRUE(TextShownAt(x + 26, y + 34, "- Change default \"upper\" texture (Current: CTYSTCI1)", 0));
  EXPECT_TRUE(TextShownAt(x + 26, y + 74, "- Change default floor height    (Current: -16)", 0));
  EXPECT_TRUE(TextShownAt(x + 26, y + 84, "- Change default ceiling height  (Current: 128)", 0));
}

TEST_F(Preferences, HeightsChangeAndEscKeepsThem) {
  struct Case {
    const char* what;
    const char* script;
    int16_t floor, ceil;
  } cases[] = {
      {"floor height", "key 6\nkey BackSpace\ntype -24\nkey Enter\n", -24, 128},
      {"ceiling height", "key 7\nkey BackSpace\nkey BackSpace\nkey BackSpace\ntype 200\nkey Enter\n", 0, 200},
      {"Esc in the number box", "key 6\ntype 5\nkey Esc\n", 0, 128},
      {"menu dismissed", "key Esc\n", 0, 128},
  };
  for (const Case& c : cases) {
    Use(TwoRooms(), c.script);
    floorheight = 0;
    ceilheight = 128;
    OfferPreferences(-1, -1);
    EXPECT_EQ(floorheight, c.floor) << c.what;
    EXPECT_EQ(ceilheight, c.ceil) << c.what;
  }
}

TEST_F(Preferences, ChosenNamesBecomeTheDefaults) {
  // An eight-character name is kept whole; Esc in the chooser keeps the old name.
  Use(TwoRooms(), "key 1\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\ntype GRSTNPBV\nsnap " + dialogtest::DialogTestDir() + "/chooser.png\nkey Enter\nkey Esc\n");
  OfferPreferences(-1, -1);
  EXPECT_STREQ(walltexture, "GRSTNPBV");
  Use(TwoRooms(), "key 1\nkey Esc\nkey Esc\n");
  OfferPreferences(-1, -1);
  EXPECT_STREQ(walltexture, "GRSTNPBV");
  Use(TwoRooms(), "key 4\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\nkey BackSpace\ntype FLOOR04\nkey Enter\nkey Esc\n");
  OfferPreferences(-1, -1);
  EXPECT_STREQ(floortexture, "FLOOR04");
}

}  // namespace
