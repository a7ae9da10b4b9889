// Runs a piece of a test in a child process and gives its exit status and
// standard output, for the paths that end the program.
#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct ChildRun {
  int status;       // exit status, or 128 + signal
  std::string out;  // standard output
};

template <class F>
ChildRun RunInChild(F body) {
  char path[] = "/tmp/quarv-child-XXXXXX";
  int fd = mkstemp(path);
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, 1);
    body();
    fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  unlink(path);
  ChildRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = s.str();
  return r;
}
