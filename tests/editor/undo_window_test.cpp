// Undo and redo in the real program's window: the keys and the Edit menu
// reach the editor through SDL from an X server (Xvfb, keys sent with
// xdotool), on Freedoom's E1M1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "editor_support.h"
#include "support/program.h"

namespace {

bool OnPath(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return system(cmd.c_str()) == 0;
}

int Shell(const std::string& cmd, std::string* out = nullptr) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[256];
  std::string text;
  while (fgets(buf, sizeof buf, p)) text += buf;
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class UndoWindow : public ::testing::Test {
 protected:
  static pid_t server;
  static std::string display;

  static void SetUpTestSuite() {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    server = fork();
    if (server == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    pollfd p = {fds[0], POLLIN, 0};
    std::string number;
    while (poll(&p, 1, 10000) == 1) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }

  static void TearDownTestSuite() {
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
      server = 0;
    }
  }

  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP();
    if (display.empty()) GTEST_SKIP() << "no Xvfb or xdotool";
  }

  // Runs the editor on E1M1 in a window and types each group of keys once the window is there
  // (a pause between the groups); the program's run when it has ended.
  ProgramRun RunInWindow(const std::string& dir, const std::vector<std::string>& keyGroups) {
    ProgramRun run;
    std::thread program([&] {
      run = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "E 1 1\nQ\n",
                     {"QUARV_DISPLAY=window", "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                      "QUARV_TONE_LOG=" + dir + "/tones.txt"});
    });
    std::string window;
    bool found = Shell("timeout 30 xdotool search --sync --name '^QUARV' | head -1", &window) == 0;
    while (!window.empty() && window.back() == '\n') window.pop_back();
    if (found && !window.empty()) {
      Shell("DISPLAY=" + display + " xdotool windowfocus " + window);
      for (const std::string& keys : keyGroups) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Shell("DISPLAY=" + display + " xdotool key --delay 150 " + keys);
      }
    }
    program.join();
    EXPECT_TRUE(found && !window.empty()) << "no window";
    return run;
  }
};

pid_t UndoWindow::server = 0;
std::string UndoWindow::display;

TEST_F(UndoWindow, CtrlKeysAndTheEditMenuUndoAndRedoInTheWindow) {
  setenv("DISPLAY", display.c_str(), 1);
  std::string dir = MakeTestDir("undo-window");
  RemoveTestDirIfAllPass(dir);
  // Two things; Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z (nothing to redo: a beep), Ctrl+Z; the Edit menu's
  // Undo and Redo; then F2 saves one thing more than E1M1 has, and Esc leaves without a question.
  ProgramRun run = RunInWindow(dir, {"Insert Insert", "ctrl+z ctrl+y ctrl+shift+z ctrl+z", "alt+e u", "alt+e r",
                                     "F2", "Return", "Escape"});
  unsetenv("DISPLAY");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  editortest::EditorRun tones;
  tones.tones = ReadText(dir + "/tones.txt");
  EXPECT_EQ(tones.Beeps(), 1);
  editortest::SavedLevel saved = editortest::ReadSavedLevel(dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD).ThingCount() + 1);
}

}  // namespace
