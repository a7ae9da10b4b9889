// The prompt on a terminal (driven through tmux): the line can be edited, the
// lines typed before come back with the Up key, also in the next run, from a
// history file that only its owner may read. Piped input is read as typed and
// leaves no history.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "support/program.h"
#include "support/startup_run.h"

namespace {

// A tmux server of the test's own, with one session running the program in a terminal.
class Terminal {
 public:
  // Each terminal has a server of its own: a new session on the socket of a server that was
  // just told to end can meet that server still ending, and fail.
  Terminal(const std::string& dir, const std::string& command)
      : socket_(dir + "/tmux" + std::to_string(++Made) + ".sock") {
    ok_ = Shell(Tmux() + " new-session -d -x 100 -y 40 " + Quote(command)) == 0;
  }
  ~Terminal() { Shell(Tmux() + " kill-server 2>/dev/null"); }
  bool ok() const { return ok_; }
  // Sends tmux key names (Enter, Up, Left, C-r) or text.
  void Keys(const std::string& keys) { Shell(Tmux() + " send-keys " + keys); }
  // Waits for the prompt to be shown for the nth time in the run. Keys are sent only once it is
  // there: the line editor sets the terminal up before it shows the prompt, and setting it up
  // throws away what was typed before.
  bool Prompt(int n) { return Shows("[? for help]>", n); }
  // The screen's text.
  std::string Screen() {
    std::string text;
    Shell(Tmux() + " capture-pane -p -S -200", &text);
    return text;
  }
  // Waits until the screen shows the text, as many times as given (at most half a minute: a
  // sanitizer build on a busy machine starts slowly).
  bool Shows(const std::string& text, int times = 1) {
    for (int i = 0; i < 1500; i++) {
      std::string screen = Screen();
      int found = 0;
      for (size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) found++;
      if (found >= times) return true;
      usleep(20000);
    }
    return false;
  }

 private:
  static std::string Quote(const std::string& s) { return "'" + s + "'"; }
  std::string Tmux() const { return "tmux -S " + socket_; }
  static inline int Made = 0;
  std::string socket_;
  bool ok_ = false;
};

TEST(LineEditing, EditsTheLineAndRemembersItAcrossRuns) {
  if (Shell("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
  std::string dir = StartupDir("line-editing", "reminder1 = no\n");
  std::string command = "cd " + dir + " && env HOME=" + dir + " XDG_STATE_HOME=" + dir +
                        "/state TERM=xterm QUARV_DISPLAY=headless " QUARV_PROGRAM "; echo ENDED; sleep 30";
  {
    Terminal t(dir, command);
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.Prompt(1)) << t.Screen();
    // Typed, then mended in the middle of the line.
    t.Keys("w Enter");
    ASSERT_TRUE(t.Shows("IWAD  (Main wad file)"));
    ASSERT_TRUE(t.Prompt(2)) << t.Screen();
    t.Keys("xyz Left Left a Enter");
    ASSERT_TRUE(t.Shows("[Unknown command \"XAYZ\"!]")) << t.Screen();
    ASSERT_TRUE(t.Prompt(3)) << t.Screen();
    // Up twice brings back the first line.
    t.Keys("Up Up Enter");
    ASSERT_TRUE(t.Shows("[? for help]> w\n\nHERETIC.WAD", 2)) << t.Screen();
    ASSERT_TRUE(t.Prompt(4)) << t.Screen();
    t.Keys("q Enter");
    ASSERT_TRUE(t.Shows("Goodbye...")) << t.Screen();
    ASSERT_TRUE(t.Shows("ENDED"));
  }
  // Kept owner-only, without blank lines, each line once in a row.
  std::string history = dir + "/state/quarv/history";
  struct stat st;
  ASSERT_EQ(stat((dir + "/state/quarv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(history.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text = ReadText(history);
  EXPECT_NE(text.find("w\nxayz\nw\nq\n"), std::string::npos) << text;

  // The next run recalls them; Ctrl+R finds one by a piece of it.
  Terminal t(dir, command);
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(t.Prompt(1)) << t.Screen();
  t.Keys("C-r ay");
  // The search has found the line when it shows it.
  ASSERT_TRUE(t.Shows("xayz")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.Shows("[Unknown command \"XAYZ\"!]")) << t.Screen();
  ASSERT_TRUE(t.Prompt(2)) << t.Screen();
  t.Keys("Up Up Up Enter");
  EXPECT_TRUE(t.Shows("[? for help]> w\n\nHERETIC.WAD")) << t.Screen();
  ASSERT_TRUE(t.Prompt(3)) << t.Screen();
  t.Keys("C-d");
  EXPECT_TRUE(t.Shows("Goodbye...")) << t.Screen();
}

// Input that is no terminal is read exactly as before: no line editing, no history.
TEST(LineEditing, PipedInputIsReadAsTypedWithoutHistory) {
  std::string dir = StartupDir("line-piped", "reminder1 = no\n");
  ProgramRun r = RunQuarv(dir, {}, "xyz\x1b[D\n", {"HOME=" + dir, "XDG_STATE_HOME=" + dir + "/state"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\n[? for help]> \n[Unknown command \"XYZ\x1b[D\"!]\n"), std::string::npos) << r.out;
  struct stat st;
  EXPECT_NE(stat((dir + "/state").c_str(), &st), 0);
  EXPECT_NE(stat((dir + "/.local").c_str(), &st), 0);
}

// Ctrl+C drops the line being typed and gives a new prompt, as shells do; on an empty line it says
// how to end, and a second one there ends the program as Q does.
TEST(LineEditing, CtrlCDropsTheLineAndASecondOnAnEmptyLineEnds) {
  if (Shell("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
  std::string dir = StartupDir("line-ctrl-c", "reminder1 = no\n");
  std::string command = "cd " + dir + " && env HOME=" + dir + " XDG_STATE_HOME=" + dir +
                        "/state TERM=xterm QUARV_DISPLAY=headless " QUARV_PROGRAM "; echo ENDED $?; sleep 30";
  Terminal t(dir, command);
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(t.Shows("[? for help]>")) << t.Screen();
  t.Keys("xyz");
  ASSERT_TRUE(t.Shows("> xyz"));
  t.Keys("C-c");
  ASSERT_TRUE(t.Shows("> xyz^C")) << t.Screen();
  // Every key goes once the next prompt is shown (see Prompt).
  // The dropped line is gone: the next one is read alone, and the program goes on.
  ASSERT_TRUE(t.Prompt(2)) << t.Screen();
  t.Keys("w Enter");
  ASSERT_TRUE(t.Shows("IWAD  (Main wad file)")) << t.Screen();
  EXPECT_EQ(t.Screen().find("XYZ"), std::string::npos) << t.Screen();
  // On an empty line: a word on how to end; a line typed in between starts the count again.
  ASSERT_TRUE(t.Prompt(3)) << t.Screen();
  t.Keys("C-c");
  ASSERT_TRUE(t.Shows("[Ctrl+C again, Ctrl+D or Q ends QUARV.]")) << t.Screen();
  ASSERT_TRUE(t.Prompt(4)) << t.Screen();
  t.Keys("w Enter");
  ASSERT_TRUE(t.Shows("IWAD  (Main wad file)", 2)) << t.Screen();
  ASSERT_TRUE(t.Prompt(5)) << t.Screen();
  t.Keys("C-c");
  ASSERT_TRUE(t.Shows("[Ctrl+C again, Ctrl+D or Q ends QUARV.]", 2)) << t.Screen();
  EXPECT_EQ(t.Screen().find("Goodbye..."), std::string::npos) << t.Screen();
  ASSERT_TRUE(t.Prompt(6)) << t.Screen();
  t.Keys("C-c");
  ASSERT_TRUE(t.Shows("Goodbye...")) << t.Screen();
  EXPECT_TRUE(t.Shows("ENDED 0")) << t.Screen();
}

}  // namespace
