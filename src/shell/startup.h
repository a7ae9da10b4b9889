// Start-up and shutdown: the banner, the start-up hint and the program entry.
#pragma once
#include <cstdio>

// Registers the calls by which the lower layers reach the higher ones (memory running short,
// the fatal error's hooks), in one fixed order; the program entry and the test programs call it
// once before anything else.
void ConnectLayers();
// The program entry: runs start-up, the command shell and shutdown; returns the exit status.
int ProgramMain(int argc, char** argv);
// Prints the one-line banner to the stream.
void ShowBanner(FILE* out);
// Prints the start-up hint to the stream.
void ShowStartupHint(FILE* out);
// Prints the usage, the further options, the environment variables and the configuration file (--help).
void ShowLongHelp(FILE* out);
// Prints the program's name and version (--version).
void ShowVersion(FILE* out);
