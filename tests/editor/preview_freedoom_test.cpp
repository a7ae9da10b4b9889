// The 3D preview on every level of the Freedoom IWAD that the editor takes
// (E1 to E3), in process on the headless screen: the view opens at every
// player start, and from the player 1 start it walks, turns, strafes and
// moves the eye 300 times, through walls and out of the level and back.
// What is checked is that every frame is drawn (the sanitizers watch the
// reading) and that the view comes back to the map as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/preview.h"
#include "level/level.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/program.h"

namespace {

// 300 keys of a walk: ahead, turning both ways, running, strafing, the eye up and down.
std::string WalkKeys() {
  const char* pattern[] = {"Up",       "Up",        "Up",         "Shift+Up", "Left",     "Up",
                           "Up",       "Shift+Up",  "Alt+Right",  "Up",       "Right",    "Right",
                           "Shift+Up", "PgUp",      "Up",         "Down",     "Shift+Left", "Up",
                           "Alt+Left", "Shift+Up",  "PgDn",       "Up",       "Up",       "Shift+Right",
                           "Up",       "Shift+PgUp", "Up",        "Up",       "Shift+PgDn", "Up"};
  std::string keys;
  for (int i = 0; i < 300; i++) keys += std::string("key ") + pattern[i % 30] + "\n";
  return keys;
}

class PreviewOnFreedoom : public ::testing::TestWithParam<std::string> {};

TEST_P(PreviewOnFreedoom, OpensAtEveryStartAndWalks) {
  if (!HaveFreedoom()) GTEST_SKIP();
  int episode = GetParam()[1] - '0', mission = GetParam()[3] - '0';
  dialogtest::StartHeadless("", false);
  LoadLevel((int16_t)episode, (int16_t)mission);
  ResetEditorState((int16_t)episode, (int16_t)mission);
  std::vector<Thing> starts;
  for (int16_t i = 0; i < ThingCount; i++)
    if (LevelThings[i].type >= 1 && LevelThings[i].type <= 4) starts.push_back(LevelThings[i]);
  ASSERT_FALSE(starts.empty());
  dialogtest::StopHeadless();
  for (const Thing& start : starts) {
    bool walk = start.type == 1;
    dialogtest::StartHeadless("key Shift+Left\nkey Up\n" + (walk ? WalkKeys() : std::string()) + "key Esc\n", false);
    CentreViewOn(start.x, start.y);
    int16_t originX = ViewOriginX, originY = ViewOriginY;
    float scale = ViewScale;
    RunPreview();
    EXPECT_EQ(ViewScale, scale);
    // Back on the map: the view as it was, or centred on where the viewer stood.
    if (CursorX != ScreenMidX || CursorY != ScreenMidY) {
      EXPECT_EQ(ViewOriginX, originX);
      EXPECT_EQ(ViewOriginY, originY);
    }
    dialogtest::StopHeadless();
  }
  FreeLevel();
}

std::vector<std::string> Levels() {
  std::vector<std::string> names;
  for (int e = 1; e <= 3; e++)
    for (int m = 1; m <= 9; m++) names.push_back("E" + std::to_string(e) + "M" + std::to_string(m));
  return names;
}

INSTANTIATE_TEST_SUITE_P(Levels, PreviewOnFreedoom, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
