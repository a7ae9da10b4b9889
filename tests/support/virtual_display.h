// A virtual X server (Xvfb) for the tests that drive the real window, with
// the shell commands (xdotool) that send it keys and look for windows.
#pragma once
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
