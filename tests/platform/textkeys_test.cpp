// Single keys in text mode, from a terminal and from redirected input.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "platform/textkeys.h"
#include "support/program.h"

namespace {

// Waits until the terminal's line mode is as wanted (the child sets it).
bool WaitForLineMode(int master, bool canonical) {
  for (int i = 0; i < 500; i++) {
    struct termios t;
    if (tcgetattr(master, &t) == 0 && ((t.c_lflag & ICANON) != 0) == canonical) return true;
    usleep(10000);
  }
  return false;
}

TEST(TextKeys, RedirectedInputGivesItsBytesInTurnThenQ) {
  std::string path = MakeTestDir("keys") + "/input";
  FILE* f = fopen(path.c_str(), "wb");
  fputs("s \nline\n", f);
  fclose(f);
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(path.c_str(), "rb", stdin)) _exit(90);
    std::string got;
    got += (char)ReadTextKey();
    got += (char)ReadTextKey();
    got += (char)ReadTextKey();
    char line[20];
    // The bytes after a key are still there for the next line read.
    if (!fgets(line, sizeof line, stdin) || std::string(line) != "line\n") _exit(91);
    got += (char)ReadTextKey();
    got += (char)ReadTextKey();
    _exit(got == "s \nqq" ? 0 : 92);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TextKeys, TerminalKeyComesWithoutLineEndAndWithoutEcho) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int c = ReadTextKey();
    // The terminal is back in line mode: this line is read whole.
    char line[20];
    bool lineOk = fgets(line, sizeof line, stdin) && std::string(line) == "ab\n";
    printf("[%c%s]", c, lineOk ? "ok" : "bad");
    fflush(stdout);
    _exit(0);
  }
  // One key without a line end must be enough.
  ASSERT_TRUE(WaitForLineMode(master, false));
  ASSERT_EQ(write(master, "k", 1), 1);
  ASSERT_TRUE(WaitForLineMode(master, true));
  ASSERT_EQ(write(master, "ab\n", 3), 3);
  std::string seen;
  char buf[256];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, (size_t)n);
    if (seen.find(']') != std::string::npos) break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  // "ab" is echoed in line mode; the key "k" was not.
  EXPECT_NE(seen.find("[kok]"), std::string::npos) << seen;
  EXPECT_EQ(seen.find('k'), seen.find("[kok]") + 1) << seen;
}

// A key that sends several bytes at once counts as one key: the bytes after
// its first do not reach the next line read.
TEST(TextKeys, ATerminalKeyOfSeveralBytesIsOneKey) {
  const struct {
    const char* what;
    std::string bytes;
    int first;
  } cases[] = {
      {"cursor up", "\x1b[A", 27},
      {"F1", "\x1bOP", 27},
      {"a letter outside ASCII", "\xc3\xa9", 0xc3},
      {"Esc alone", "\x1b", 27},
  };
  for (const auto& c : cases) {
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int key = ReadTextKey();
      char line[20];
      bool lineOk = fgets(line, sizeof line, stdin) && std::string(line) == "ab\n";
      printf("[%d%s]", key, lineOk ? "ok" : "bad");
      fflush(stdout);
      _exit(0);
    }
    ASSERT_TRUE(WaitForLineMode(master, false)) << c.what;
    ASSERT_EQ(write(master, c.bytes.data(), c.bytes.size()), (ssize_t)c.bytes.size()) << c.what;
    ASSERT_TRUE(WaitForLineMode(master, true)) << c.what;
    ASSERT_EQ(write(master, "ab\n", 3), 3);
    std::string seen;
    char buf[256];
    for (;;) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, (size_t)n);
      if (seen.find(']') != std::string::npos) break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    EXPECT_NE(seen.find("[" + std::to_string(c.first) + "ok]"), std::string::npos) << c.what << ": " << seen;
  }
}

}  // namespace
