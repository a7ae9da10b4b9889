#include "support/child_run.h"
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "support/program.h"

namespace {

// Forks; the child sends its standard output to outFd and, when dir is given, works in dir with
// inPath as its standard input. The parent waits for it and closes outFd.
ChildRun Run(int outFd, const std::string& outPath, const std::string* dir, const std::string& inPath,
             const std::function<void()>& body) {
  fflush(stdout);
  // The code run keeps its state (recovery copies) in a directory of its own, removed afterwards.
  char state[] = "/tmp/quarv-child-state-XXXXXX";
  bool haveState = mkdtemp(state) != nullptr;
  pid_t pid = fork();
  if (pid == 0) {
    if (haveState) {
      setenv("XDG_STATE_HOME", state, 1);
      setenv("XDG_DATA_HOME", (std::string(state) + "/data").c_str(), 1);
    }
    if (dir != nullptr) {
      int in = open(inPath.c_str(), O_RDONLY);
      if (in < 0 || chdir(dir->c_str()) != 0) _exit(127);
      dup2(in, STDIN_FILENO);
      clearerr(stdin);
    }
    if (outFd < 0) _exit(127);
    dup2(outFd, STDOUT_FILENO);
    body();
    fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (haveState) std::filesystem::remove_all(state);
  if (outFd >= 0) close(outFd);
  ChildRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadText(outPath);
  return r;
}

}  // namespace

ChildRun RunInChild(const std::function<void()>& body) {
  char path[] = "/tmp/quarv-child-XXXXXX";
  int fd = mkstemp(path);
  ChildRun r = Run(fd, path, nullptr, "", body);
  unlink(path);
  return r;
}

ChildRun RunInChild(const std::string& dir, const std::string& input, const std::function<void()>& body) {
  std::string inPath = dir + "/.child-stdin", outPath = dir + "/.child-stdout";
  {
    std::ofstream f(inPath, std::ios::binary);
    f << input;
  }
  int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  return Run(fd, outPath, &dir, inPath, body);
}
