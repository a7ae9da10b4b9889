// Helpers of the start-up tests: a run of build/quarv in a fresh directory
// that holds a small valid main WAD, and the parts of its output.
#pragma once
#include <string>
#include <vector>
#include "support/child_run.h"
#include "support/program.h"

// The banner every run begins with.
extern const std::string BannerText;
// The warning printed when QUARV.INI is missing.
extern const std::string NoConfigText;
// The start-up hint.
std::string StartupHintText();

// A fresh directory with HERETIC.WAD (a small IWAD) and, when ini is not
// empty, QUARV.INI holding it.
std::string StartupDir(const std::string& tag, const std::string& ini = "");
// What the run printed after its banner and before the main WAD is loaded.
std::string StartupText(const ProgramRun& r);
