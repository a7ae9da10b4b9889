/*
 * Runs dialogs against a scripted headless display and checks them by the tones they sounded and
 * the pixels they left. StartHeadless sets the environment before it opens the display and names
 * the tone file that BeepCount reads later. The pixel checks build on PixelIs and need the display
 * open, so they belong before StopHeadless.
 */
#include "support/dialogs_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/display.h"
#include "platform/script.h"
#include "wad/wadfile.h"
#include "support/program.h"

namespace dialogtest {

// The directory is made on the first call and shared by the whole test process.
std::string DialogTestDir() {
  static std::string dir = [] {
    std::string d = MakeTestDir("dialogs");
    RemoveTestDirIfAllPass(d);
    return d;
  }();
  return dir;
}

namespace {
std::string ToneLog;
}

void StartHeadless(const std::string& script, bool mouse) {
  static int serial = 0;
  // A new file for each start keeps tones of earlier runs out of BeepCount.
  ToneLog = DialogTestDir() + "/tones" + std::to_string(++serial);
  setenv("QUARV_TONE_LOG", ToneLog.c_str(), 1);
  setenv("QUARV_DISPLAY", "headless", 1);
  if (mouse)
    unsetenv("QUARV_MOUSE");
  else
    setenv("QUARV_MOUSE", "none", 1);
  ScriptLoadText(script.c_str());
  testing::internal::CaptureStdout();
  // The game palette, so that snapshots show the colours the editor shows.
  static bool paletteRead = false;
  // The WAD is read for its palette at the first start only. What loading and opening print is
  // captured and dropped.
  if (!paletteRead && HaveFreedoom()) LoadMainWad(QUARV_FREEDOOM_WAD);
  paletteRead = true;
  OpenGraphics();
  testing::internal::GetCapturedStdout();
  DetectMouse();
}

int BeepCount() {
  std::string tones = ReadText(ToneLog);
  int count = 0;
  for (size_t at = tones.find("640 100\n"); at != std::string::npos; at = tones.find("640 100\n", at + 1)) count++;
  return count;
}

void StopHeadless() {
  CloseGraphics();
  unsetenv("QUARV_TONE_LOG");
}

int16_t PixelAt(int x, int y) { return DisplayPixelAt(int16_t(x), int16_t(y)); }

bool PixelIs(int x, int y, int16_t n) { return PixelAt(x, y) == GameColourOf(n); }

int CountColour(int x1, int y1, int x2, int y2, int16_t n) {
  int count = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) count += PixelIs(x, y, n);
  return count;
}

bool PatternShownAt(int x, int y, int w, int h, int16_t n, const std::function<void(int, int)>& draw) {
  // The rectangle is read before the scratch patch is painted, so the result holds even where the
  // two overlap.
  std::vector<bool> shown;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) shown.push_back(PixelIs(x + i, y + j, n));
  int sx = 0, sy = ScreenBottom + 1 - h;
  // The background must differ from n, or the whole patch would count as drawn.
  PickColour(n == 0 ? 15 : 0);
  PaintFilledBox(int16_t(sx), int16_t(sy), int16_t(sx + w - 1), int16_t(sy + h - 1));
  PickColour(n);
  draw(sx, sy);
  bool same = true;
  size_t k = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) same = same && shown[k++] == PixelIs(sx + i, sy + j, n);
  return same;
}

bool TextShownAt(int x, int y, const char* text, int16_t n) {
  return PatternShownAt(x, y, 8 * int(strlen(text)), 8, n,
                        [&](int sx, int sy) { PaintText(int16_t(sx), int16_t(sy), "%s", text); });
}

}  // namespace dialogtest
