// Helpers of the start-up tests: a run of build/quarv in a fresh directory
// that holds a small valid main WAD, and the parts of its output.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "support/program.h"

// The banner every run begins with.
extern const std::string BannerText;
// The warning printed when QUARV.INI is missing.
extern const std::string NoConfigText;
// The start-up hint.
std::string StartupHintText();
// The framed message of a fatal error.
std::string FatalText(const std::string& message);

// A fresh directory with HERETIC.WAD (a small IWAD) and, when ini is not
// empty, QUARV.INI holding it.
std::string StartupDir(const std::string& tag, const std::string& ini = "");
// What the run printed after its banner and before the main WAD is loaded.
std::string StartupText(const ProgramRun& r);

// The result of running a piece of code in a child process.
struct ChildRun {
  int status;       // exit status, or 128 + signal; 0 when the code returned
  std::string out;  // what it printed on standard output
};
// Runs code in a forked child with standard output going to a file.
ChildRun RunInChild(const std::function<void()>& code);
