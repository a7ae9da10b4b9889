// A virtual X server (Xvfb) for the tests that drive the real window, with
// the shell commands (xdotool) that send it keys and look for windows.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>
#include <string>
#include "support/program.h"


struct VirtualDisplay {
  pid_t server = 0;     // the Xvfb process, or 0
  std::string name;     // ":N", or empty when there is no server
};
// Starts Xvfb with one screen of the given size ("1920x1200x24"); the name stays empty
// when Xvfb or xdotool is missing or the server does not come up.
void StartVirtualDisplay(VirtualDisplay* display, const char* screen);
// Stops the server again.
void StopVirtualDisplay(VirtualDisplay* display);

// A test suite that shares one virtual X server: started before its first test, stopped after its
// last; display is its name, empty when there is none.
class VirtualDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartSuiteDisplay("1920x1200x24"); }
  static void TearDownTestSuite();
  // Starts the suite's server with one screen of the given size.
  static void StartSuiteDisplay(const char* screen);
  static VirtualDisplay server;
  static std::string display;
};
