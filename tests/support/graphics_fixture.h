// A headless screen for the graphics layer's tests.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/display.h"
#include "platform/script.h"
#include "base/options.h"

class GraphicsTest : public ::testing::Test {
 protected:
  // Opens the headless screen in the mode the settings choose.
  void OpenScreen(int16_t videoSetting, const char* driver) {
    setenv("QUARV_DISPLAY", "headless", 1);
    unsetenv("QUARV_MOUSE");
    ScriptLoadText("");
    video = videoSetting;
    bgi = (char*)driver;
    ForgetGraphicsDriver();
    testing::internal::CaptureStdout();
    OpenGraphics();
    opened = testing::internal::GetCapturedStdout();
    ViewScale = 1.0f;
    ViewOriginX = ViewOriginY = 0;
    CursorX = CursorY = 0;
  }
  void SetUp() override { OpenScreen(2, "VESA"); }
  void TearDown() override {
    CloseGraphics();
    video = 2;
    bgi = (char*)"VESA";
    ForgetGraphicsDriver();
  }
  static uint8_t At(int x, int y) { return DisplayPixelAt((int16_t)x, (int16_t)y); }
  static std::vector<uint8_t> Screen() {
    const uint8_t* p = DisplayPixels();
    return std::vector<uint8_t>(p, p + (size_t)(ScreenRight + 1) * (ScreenBottom + 1));
  }
  // The number of pixels that are not colour 0.
  static int InkCount() {
    int n = 0;
    for (uint8_t v : Screen()) n += v != 0;
    return n;
  }
  std::string opened;  // what OpenGraphics printed
};
