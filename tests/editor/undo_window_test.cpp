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
#include "support/virtual_display.h"

namespace {

class UndoWindow : public VirtualDisplayTest {
 protected:
  static void SetUpTestSuite() { StartSuiteDisplay("1280x1024x24"); }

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
