// Runs the real program for end-to-end tests.
#pragma once
#include <string>
#include <vector>

struct ProgramRun {
  int status;       // exit status, or 128 + signal
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh empty directory for one test, under one directory of this test program's in the
// temporary directory; they are all removed when the test program ends with every test passed
// (a failing run keeps them for a look).
std::string MakeTestDir(const std::string& tag);
// Has the directory removed when the test program ends with every test passed (a failing run
// keeps it for a look at its files and snapshots).
void RemoveTestDirIfAllPass(const std::string& dir);
// Runs build/quarv in dir with the arguments, the given standard input and extra NAME=VALUE
// environment; TMP is dir and its state directory (XDG_STATE_HOME) dir/.state unless env gives
// others.
ProgramRun RunQuarv(const std::string& dir, const std::vector<std::string>& args, const std::string& input,
                    const std::vector<std::string>& env = {});
// Whether the Freedoom IWAD is installed.
bool HaveFreedoom();
// The whole text of a file (empty when missing).
std::string ReadText(const std::string& path);
// Writes a file holding text (replacing it).
void WriteText(const std::string& path, const std::string& text);
// The framed message of a fatal error, as the program prints it.
std::string FatalText(const std::string& message);
// The output of a program run from the main WAD's loading line on (what follows the start-up
// texts); the whole output when that line is missing.
std::string AfterMainWadLine(const std::string& out, const std::string& mainName);
// Whether a program is on PATH.
bool OnPath(const char* program);
// Runs a shell command; its exit status (-1 when it did not end normally), its output in *out.
int Shell(const std::string& command, std::string* out = nullptr);
// The names of the files in a directory, sorted, leaving out those that start with ".".
std::vector<std::string> FilesIn(const std::string& dir);
