/*
 * Runs an Xvfb process for tests that need a display. The child reports its display number through
 * a pipe, and the parent turns it into a name such as ":1". An empty name tells the tests that
 * there is no server.
 */
#include "support/virtual_display.h"
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

void StartVirtualDisplay(VirtualDisplay* display, const char* screen) {
  display->name.clear();
  if (!OnPath("Xvfb") || !OnPath("xdotool")) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  display->server = fork();
  if (display->server == 0) {
    close(fds[0]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", (char*)nullptr);
    _exit(127);
  }
  // If the parent kept its write end open, a server that dies early would give no end of file and
  // the loop below would wait its full 10 seconds.
  close(fds[1]);
  // Xvfb writes the number of the display it chose once it is ready.
  pollfd p = {fds[0], POLLIN, 0};
  std::string number;
  while (poll(&p, 1, 10000) == 1) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display->name = ":" + number;
}

void StopVirtualDisplay(VirtualDisplay* display) {
  // A failed fork leaves -1 here, which kill would take as every process it may signal.
  if (display->server > 0) {
    kill(display->server, SIGTERM);
    waitpid(display->server, nullptr, 0);
    display->server = 0;
  }
  display->name.clear();
}

VirtualDisplay VirtualDisplayTest::server;
std::string VirtualDisplayTest::display;

void VirtualDisplayTest::StartSuiteDisplay(const char* screen) {
  StartVirtualDisplay(&server, screen);
  display = server.name;
}

void VirtualDisplayTest::TearDownTestSuite() {
  StopVirtualDisplay(&server);
  display.clear();
}
