// Shared pieces of the fuzz targets: the input written to a WAD file in a
// private directory, fatal errors turned into a return, and the state reset
// between inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The private directory of this fuzzing process (made on first use).
const std::string& FuzzDir();
// Writes the bytes to a file of the private directory and returns its path.
std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size);
// Runs body; a fatal error inside it comes back here as false instead of
// ending the process (the level, the name lists and the WADs are freed).
bool RunGuarded(void (*body)(void* arg), void* arg);
// Frees the level, the name lists and every WAD, and closes files left open.
void ResetProgramState();
// The fixture main WAD the patch targets merge into (written once).
const std::string& FixtureMainWad();
