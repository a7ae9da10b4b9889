// Runs a piece of a test in a forked child process and gives its exit status
// and standard output, for the paths that end the program: fatal errors end
// only the child.
#pragma once
#include <functional>
#include <string>

struct ChildRun {
  int status;       // exit status, or 128 + signal; 0 when the code returned
  std::string out;  // what it printed on standard output
};

// The child's state directory (XDG_STATE_HOME) is a temporary one, removed afterwards.
// Runs body in a child with standard output going to a temporary file (removed afterwards).
ChildRun RunInChild(const std::function<void()>& body);
// Runs body in a child working in dir with input as its standard input; the two files are
// kept in dir as .child-stdin and .child-stdout.
ChildRun RunInChild(const std::string& dir, const std::string& input, const std::function<void()>& body);
