// Shared pieces of the fuzz targets: the input written to a WAD file in a
// private directory, the WADs opened from it, fatal errors turned into a
// return, and the state reset between inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The private directory of this fuzzing process (made on first use).
const std::string& FuzzDir();
// Removes everything in the private directory but the file of the name.
void RemoveFuzzFilesBut(const char* kept);
// Writes the bytes to a file of the private directory and returns its path.
std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size);
// Runs body; a fatal error inside it comes back here as false instead of
// ending the process (the level, the name lists and the WADs are freed).
bool RunGuarded(void (*body)(void* arg), void* arg);
// Frees the level, the name lists and every WAD, and closes files left open.
void ResetProgramState();
// The fixture main WAD the patch targets merge into (written once).
const std::string& FixtureMainWad();

// One input of a target: its bytes (the first picks the variant) and the WAD file of the rest.
// No object with a destructor lives in a guarded body: a fatal error jumps out of it.
struct FuzzInput {
  const uint8_t* data;
  size_t size;
  std::string path;    // the WAD file of the input
  std::string second;  // a second WAD file, for the targets that cut the input in two
};
// The input (size at least 1) with its bytes after the first written to FUZZ.WAD.
FuzzInput FuzzInputOf(const uint8_t* data, size_t size);
// Opens the WAD file as the main WAD, or with mode bit 0 as a patch WAD merged into the
// fixture main WAD (orphaned patch WADs released).
void OpenFuzzWad(uint8_t mode, const std::string& path);
// Whether the name is a level marker E?M? (both digits 1..9), and its numbers.
bool LevelMarkerNumbers(const char name[8], int16_t* episode, int16_t* mission);
