// The recovery copy end to end on Freedoom: a run cut short by SIGKILL, a signal or a fatal
// error is offered back on the next run, and Y with a save gives the very file the same edits
// saved directly give; saves, clean exits and N leave no copy; a copy that cannot be written
// brings one notice and editing goes on.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editor_support.h"
#include "fixture_wad.h"

namespace {

using namespace editortest;

// Edits of several kinds on E1M1: two things, a linedef deleted, a vertex added.
const char Edits[] =
    "key Ins\nmouse 300 200\nkey Ins\nkey l\nmouse 320 240\nkey Del\nkey v\nmouse 200 300\nkey Ins\n";

struct Started {
  pid_t pid;
  std::string dir;
};

// Starts the program (or a shell line) in dir with the script, the state directory dir/state.
Started Start(const std::string& dir, const std::string& script, const std::string& shellInput,
              const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  {
    std::ofstream f(dir + "/script.txt", std::ios::binary);
    f << script;
    std::ofstream in(dir + "/.stdin", std::ios::binary);
    in << shellInput;
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int in = open(".stdin", O_RDONLY), out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("QUARV_DISPLAY", "headless", 1);
    setenv("QUARV_SCRIPT", (dir + "/script.txt").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    for (const auto& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back((char*)a.c_str());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return {pid, dir};
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Quarv(const std::vector<std::string>& more = {}) {
  std::vector<std::string> argv = {QUARV_PROGRAM, "-e", "-w", QUARV_FREEDOOM_WAD};
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

// Runs the program to its end; its status.
int RunToEnd(const std::string& dir, const std::string& script, const std::string& shellInput = "E 1 1\nQ\n",
        const std::vector<std::string>& more = {}) {
  return Wait(Start(dir, script, shellInput, Quarv(more)).pid);
}

// The recovery copies in the state directory.
std::vector<std::string> Copies(const std::string& dir) {
  std::vector<std::string> names;
  std::string state = dir + "/state/quarv";
  if (!std::filesystem::exists(state)) return names;
  for (const auto& e : std::filesystem::directory_iterator(state)) names.push_back(e.path().string());
  return names;
}

// Waits (at most a minute) until the file exists.
bool AppearedInTime(const std::string& path) {
  for (int i = 0; i < 600; i++) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The file the edits give when saved directly.
std::vector<uint8_t> SavedDirectly() {
  static std::vector<uint8_t> saved = [] {
    std::string dir = MakeTestDir("direct");
    RemoveTestDirIfAllPass(dir);
    EXPECT_EQ(RunToEnd(dir, std::string(Edits) + "key F2\nkey Enter\nkey q\n"), 0);
    std::vector<uint8_t> bytes = ReadBytes(dir + "/E1M1.WAD");
    return bytes;
  }();
  return saved;
}

TEST(Recovery, ARunCutShortIsOfferedBackAndSavesAsTheSameEditsSavedDirectly) {
  if (!HaveFreedoom()) GTEST_SKIP();
  ASSERT_FALSE(SavedDirectly().empty());
  struct Case {
    const char* what;
    int signal;         // 0: the input script ends inside the editor (a fatal error)
    const char* after;  // keys after the edits
  } cases[] = {{"SIGKILL", SIGKILL, ""},
               {"SIGTERM", SIGTERM, ""},
               {"SIGHUP", SIGHUP, ""},
               {"SIGINT", SIGINT, ""},
               {"SIGTERM in a dialog", SIGTERM, "key Esc\n"},  // "Do you really want to quit?" waits
               {"fatal", 0, ""}};
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("cut-short");
    RemoveTestDirIfAllPass(dir);
    int status;
    if (c.signal != 0) {
      // The program sleeps a few seconds after the last edit, then shows it is there.
      Started s = Start(dir, std::string(Edits) + c.after + "sleep 3000\nsnap done.png\nsleep 60000\n", "E 1 1\nQ\n",
                        Quarv());
      bool ready = AppearedInTime(dir + "/done.png");
      kill(s.pid, c.signal);
      status = Wait(s.pid);
      ASSERT_TRUE(ready) << c.what;
      EXPECT_EQ(status, 128 + c.signal) << c.what;
    } else {
      status = RunToEnd(dir, Edits);
      EXPECT_EQ(status, 5) << c.what;
    }
    std::vector<std::string> copies = Copies(dir);
    ASSERT_EQ(copies.size(), 1u) << c.what;
    EXPECT_NE(copies[0].find(".E1M1."), std::string::npos) << copies[0];
    std::string out = ReadText(dir + "/.stdout");
    std::string line = "The unsaved changes to E1M1 are kept in \"" + copies[0] + "\".\n";
    if (c.signal == 0) {
      // The fatal message's last line names the copy.
      EXPECT_NE(out.find(FatalText("input script ended") + line), std::string::npos) << out;
      EXPECT_EQ(out.substr(out.size() - line.size()), line) << out;
    } else if (c.signal != SIGKILL) {
      EXPECT_EQ(out.substr(out.size() - line.size()), line) << c.what << out;
    }
    // The next run offers it: Y, then the save.
    std::filesystem::remove(dir + "/done.png");
    EXPECT_EQ(RunToEnd(dir, "key y\nkey F2\nkey Enter\nkey q\n"), 0) << c.what << ReadText(dir + "/.stdout");
    EXPECT_TRUE(ReadBytes(dir + "/E1M1.WAD") == SavedDirectly()) << c.what;
    EXPECT_TRUE(Copies(dir).empty()) << c.what;  // the save took it away
  }
}

// Edits in the 3D view keep the copy too: two raises of the floor ahead of the start, the
// second less than a second after the first, and the program killed in the view a while later;
// the copy offered holds both.
TEST(Recovery, EditsInThe3DViewAreKeptWhileTheViewIsOpen) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("view-copy");
  RemoveTestDirIfAllPass(dir);
  Started s = Start(dir, "mouse 2 470\nkey W\nmouse 320 440\nkey =\nkey =\nsleep 1500\nsnap done.png\nsleep 60000\n",
                    "E 1 1\nQ\n", Quarv());
  bool ready = AppearedInTime(dir + "/done.png");
  kill(s.pid, SIGKILL);
  Wait(s.pid);
  ASSERT_TRUE(ready);
  ASSERT_EQ(Copies(dir).size(), 1u);
  EXPECT_EQ(RunToEnd(dir, "key y\nkey F2\nkey Enter\nkey q\n"), 0) << ReadText(dir + "/.stdout");
  SavedLevel saved = ReadSavedLevel(dir + "/E1M1.WAD"), original = ReadSavedLevel(QUARV_FREEDOOM_WAD);
  ASSERT_TRUE(saved.found);
  int raised = 0;
  for (int n = 0; n < saved.SectorCount(); n++) {
    int by = SavedLevel::Field(saved.sectors, 26, n, 0) - SavedLevel::Field(original.sectors, 26, n, 0);
    if (by != 0) {
      EXPECT_EQ(by, 16) << n;
      raised++;
    }
  }
  EXPECT_EQ(raised, 1);
}

TEST(Recovery, SavesCleanExitsAndNLeaveNoCopyAndACopyIsOnlyForItsLevel) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("no-copy");
  RemoveTestDirIfAllPass(dir);
  // Edits, a copy written (the second passes), then a save and Q.
  EXPECT_EQ(RunToEnd(dir, std::string(Edits) + "sleep 1500\nkey F2\nkey Enter\nkey q\n"), 0);
  EXPECT_TRUE(Copies(dir).empty());
  // A clean exit from a level without changes.
  EXPECT_EQ(RunToEnd(dir, "key q\n", "E 1 2\nQ\n"), 0);
  EXPECT_TRUE(Copies(dir).empty());
  // A copy of E1M1 (the script ends inside the editor)...
  EXPECT_EQ(RunToEnd(dir, Edits, "E 1 1\nQ\n", {"-file", "E1M1.WAD"}), 5);
  ASSERT_EQ(Copies(dir).size(), 1u);
  // ... is not offered for E1M2 (Q would answer the question and leave the script short) ...
  EXPECT_EQ(RunToEnd(dir, "key q\n", "E 1 2\nQ\n", {"-file", "E1M1.WAD"}), 0) << ReadText(dir + "/.stdout");
  EXPECT_EQ(Copies(dir).size(), 1u);
  // ... and N deletes it: the level comes from the WADs unchanged, so Q leaves at once.
  EXPECT_EQ(RunToEnd(dir, "key n\nkey q\n", "E 1 1\nQ\n", {"-file", "E1M1.WAD"}), 0) << ReadText(dir + "/.stdout");
  EXPECT_TRUE(Copies(dir).empty());
}

TEST(Recovery, ACopyThatCannotBeWrittenBringsOneNoticeAndEditingGoesOn) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* what;
    bool full;
  } cases[] = {{"no state directory", false}, {"a full disk", true}};
  for (const Case& c : cases) {
    std::string dir = MakeTestDir("unwritable-state");
    RemoveTestDirIfAllPass(dir);
    // The notice takes the Enter; a second one would take the Esc, and the Y would then be
    // missing for the question that Esc asks.
    std::string script = "key Ins\nwait 2\nsnap notice.png\nkey Enter\nsleep 1200\nkey Ins\nsleep 1200\nkey Ins\n"
                         "key Esc\nkey y\n";
    Started s;
    if (c.full) {
      // Files beyond 50 KB (100 blocks of 512 bytes) cannot be written: the copy of E1M1 is larger.
      std::string line = "trap '' XFSZ; ulimit -f 100; exec \"$0\" \"$@\"";
      std::vector<std::string> argv = {"/bin/sh", "-c", line};
      for (const std::string& a : Quarv()) argv.push_back(a);
      s = Start(dir, script, "E 1 1\nQ\n", argv);
    } else {
      std::ofstream(dir + "/file") << "a file, not a directory";
      s = Start(dir, script, "E 1 1\nQ\n", Quarv(), {"XDG_STATE_HOME=" + dir + "/file/state"});
    }
    EXPECT_EQ(Wait(s.pid), 0) << c.what << ReadText(dir + "/.stdout");
    EXPECT_TRUE(std::filesystem::exists(dir + "/notice.png")) << c.what;
    for (const std::string& name : Copies(dir)) EXPECT_EQ(name.find(".rec"), std::string::npos) << name;
  }
}

TEST(Recovery, ACopyMadeToAnotherVersionOfTheLevelIsOfferedAndBuildsItsOwnNodes) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("other-version");
  RemoveTestDirIfAllPass(dir);
  // Things only: the copy says the geometry is unchanged.
  EXPECT_EQ(RunToEnd(dir, "key Ins\nmouse 300 200\nkey Ins\n"), 5);
  ASSERT_EQ(Copies(dir).size(), 1u);
  // Now E1M1 comes from a patch WAD: the question says that the level has changed, and Y and a
  // save write the recovered level with nodes of its own, not the patch WAD's.
  WriteWadFile(dir + "/OTHER.WAD", "PWAD", LevelEntries("E1M1", SquareRoom()));
  EXPECT_EQ(RunToEnd(dir, "wait 2\nsnap ask.png\nkey y\nkey F2\ntype OUT.WAD\nkey Enter\nkey q\n", "E 1 1\nQ\n",
                     {"-file", "OTHER.WAD"}),
            0)
      << ReadText(dir + "/.stdout");
  SavedLevel saved = ReadSavedLevel(dir + "/OUT.WAD");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), 238 + 2);
  EXPECT_GT(saved.VertexCount(), 4);  // the recovered vertexes, not the square room's four
  EXPECT_TRUE(Copies(dir).empty());
}

}  // namespace

TEST(Recovery, TwoRunsOnOneLevelKeepACopyEachAndBothAreOfferedLater) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("two-runs");
  RemoveTestDirIfAllPass(dir);
  std::string first = dir + "/first", second = dir + "/second";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  const std::vector<std::string> state = {"XDG_STATE_HOME=" + dir + "/state"};
  // The first run inserts a thing; the second, told that the level is being edited already
  // (the notice takes the Enter), inserts one too. Both are killed.
  Started a = Start(first, "key Ins\nsleep 2500\nsnap done.png\nsleep 60000\n", "E 1 1\nQ\n", Quarv(), state);
  bool firstReady = AppearedInTime(first + "/done.png");
  Started b = Start(second, "wait 2\nsnap notice.png\nkey Enter\nkey Ins\nsleep 2500\nsnap done.png\nsleep 60000\n",
                    "E 1 1\nQ\n", Quarv(), state);
  bool secondReady = AppearedInTime(second + "/done.png");
  kill(a.pid, SIGKILL);
  kill(b.pid, SIGKILL);
  Wait(a.pid);
  Wait(b.pid);
  ASSERT_TRUE(firstReady && secondReady);
  std::vector<std::string> copies = Copies(dir);
  std::sort(copies.begin(), copies.end());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0].find(".E1M1.2.rec"), std::string::npos) << copies[0];
  EXPECT_NE(copies[1].find(".E1M1.rec"), std::string::npos) << copies[1];
  // Each later run is offered one of them; Y and a save restore it and take it away.
  for (int run = 0; run < 2; run++) {
    std::string later = dir + "/later" + std::to_string(run);
    std::filesystem::create_directories(later);
    EXPECT_EQ(Wait(Start(later, "wait 2\nkey y\nkey F2\nkey Enter\nkey q\n", "E 1 1\nQ\n", Quarv(), state).pid), 0)
        << ReadText(later + "/.stdout");
    SavedLevel saved = ReadSavedLevel(later + "/E1M1.WAD");
    EXPECT_EQ(saved.ThingCount(), ReadSavedLevel(QUARV_FREEDOOM_WAD).ThingCount() + 1) << run;
    EXPECT_EQ(Copies(dir).size(), size_t(1 - run)) << run;
  }
}

TEST(Recovery, TheCopyIsWrittenAgainOnlyWhenTheLevelChanged) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string dir = MakeTestDir("unchanged");
  RemoveTestDirIfAllPass(dir);
  // One insert, then the view moved seven times over about four seconds, then one more insert.
  std::string script = "key Ins\n";
  for (int i = 0; i < 7; i++) script += "key Right\nsleep 550\n";
  script += "key Ins\nsleep 2500\nsnap done.png\nsleep 60000\n";
  Started s = Start(dir, script, "E 1 1\nQ\n", Quarv());
  // Each writing renames a new file into place: the copy's inode changes with every one.
  std::vector<ino_t> seen;
  bool ready = false;
  for (int i = 0; i < 3000 && !ready; i++) {
    ready = std::filesystem::exists(dir + "/done.png");
    for (const std::string& copy : Copies(dir)) {
      struct stat st;
      if (copy.size() > 4 && copy.substr(copy.size() - 4) == ".rec" && stat(copy.c_str(), &st) == 0 &&
          (seen.empty() || seen.back() != st.st_ino))
        seen.push_back(st.st_ino);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(s.pid, SIGKILL);
  Wait(s.pid);
  ASSERT_TRUE(ready);
  EXPECT_EQ(seen.size(), 2u);  // after each insert, none for the moves
}
