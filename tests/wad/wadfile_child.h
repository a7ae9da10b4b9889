// Runs a piece of the program in a child process, in a given directory, with
// the given standard input, and gives its exit status and standard output.
// Fatal errors end only the child.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include "support/program.h"

struct ChildRun {
  int status;       // exit status, or 128 + signal
  std::string out;  // standard output
};

inline ChildRun RunInChild(const std::string& dir, const std::string& input, const std::function<void()>& body) {
  std::string inPath = dir + "/.child-stdin", outPath = dir + "/.child-stdout";
  {
    std::ofstream f(inPath, std::ios::binary);
    f << input;
  }
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    clearerr(stdin);
    body();
    fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadText(outPath);
  return r;
}

// The framed message of a fatal error.
inline std::string FatalText(const std::string& message) { return "\nProgram Error: *** " + message + " ***\n"; }

// The output of a program run from the main WAD's loading line on (what
// follows the start-up texts); the whole output when that line is missing.
inline std::string AfterMainWadLine(const std::string& out, const std::string& mainName) {
  std::string line = "\nLoading main WAD file: " + mainName + "...\n";
  size_t at = out.find(line);
  return at == std::string::npos ? out : out.substr(at + line.size());
}
