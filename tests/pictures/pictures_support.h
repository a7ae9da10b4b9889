// A headless 256-colour screen and a fixture main WAD for the picture tests.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "picture_fixtures.h"

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes the entries the main WAD and opens the screen (video setting: 2 for 256 colours, 0 for 16),
  // with the input script given (none: long enough quiet for drawing without input).
  void Load(const std::vector<FixtureEntry>& entries, int16_t videoSetting = 2, const std::string& script = "");
  static int At(int x, int y);
  // How many pixels of the rectangle (corners included) hold palette index c.
  static int Count(int x1, int y1, int x2, int y2, int c);
  // How many pixels of the whole screen hold palette index c.
  static int CountAll(int c);
  std::string dir;
};
