/*
 * Gives each picture test a headless screen over a WAD of its own. SetUp chooses the directory and
 * the environment, Load writes and loads the WAD and then opens the screen, and At and the counts
 * read pixels back. TearDown restores the shared settings for the next test. A test may call Load
 * again after CloseGraphics.
 */
#include "pictures_support.h"

#include <cstdlib>

#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/display.h"
#include "platform/script.h"
#include "base/options.h"
#include "support/program.h"
#include "wad/wadfile.h"

void PictureTest::SetUp() {
  dir = MakeTestDir("pictures");
  setenv("QUARV_DISPLAY", "headless", 1);
  setenv("QUARV_MOUSE", "none", 1);
  setenv("QUARV_TONE_LOG", (dir + "/tones").c_str(), 1);
}

void PictureTest::TearDown() {
  CloseGraphics();
  ReleaseAllWads();
  video = 2;
  bgi = (char*)"VESA";
  ForgetGraphicsDriver();
  unsetenv("QUARV_TONE_LOG");
}

void PictureTest::Load(const std::vector<FixtureEntry>& entries, int16_t videoSetting, const std::string& script) {
  std::string wad = dir + "/main.wad";
  WriteWadFile(wad, "IWAD", entries);
  ReleaseAllWads();
  testing::internal::CaptureStdout();
  LoadMainWad(wad.c_str());
  video = videoSetting;
  bgi = (char*)"VESA";
  ForgetGraphicsDriver();
  std::string quiet;
  // A waiting key makes PaintPicture skip its drawing, so the default script holds waits and no
  // keys.
  for (int i = 0; i < 20; i++) quiet += "wait 30000\n";
  ScriptLoadText(script.empty() ? quiet.c_str() : script.c_str());
  OpenGraphics();
  testing::internal::GetCapturedStdout();
  DetectMouse();
}

int PictureTest::At(int x, int y) { return DisplayPixelAt((int16_t)x, (int16_t)y); }

int PictureTest::Count(int x1, int y1, int x2, int y2, int c) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += At(x, y) == c;
  return n;
}

int PictureTest::CountAll(int c) { return Count(0, 0, ScreenRight, ScreenBottom, c); }
