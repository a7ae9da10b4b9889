// Pieces of the saving tests: the headless screen, the entries of a saved
// file, and the structural checks of a rebuilt level.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "fixture_wad.h"

struct SavedEntry {
  std::string name;
  int32_t start, size;
  std::vector<uint8_t> data;
};

// Opens the headless display without a mouse, driven by the script lines.
void StartSaveScreen(const std::string& script);
// Closes it again.
void StopSaveScreen();
// The entries of a WAD file in directory order (empty when it cannot be read); ident gets its type.
std::vector<SavedEntry> ReadSavedWad(const std::string& path, std::string* ident = nullptr);
// The little-endian words of an entry.
std::vector<int> WordsOf(const std::vector<uint8_t>& data);
// Whether the segment from (xs, ys) to (xe, ye) meets the box x0..x1 by y0..y1 (edges included),
// by clipping its parameter range: an exact test, independent of LineDefTouchesBox.
bool SegmentMeetsBox(long xs, long ys, long xe, long ye, long x0, long y0, long x1, long y1);
// Checks a saved level: the eleven entries in order and back to back, every seg, sub-sector
// and node reference in range, every seg in exactly one sub-sector, the root last, REJECT
// at full size and every BLOCKMAP block listing exactly the linedefs that touch it.
void ExpectSoundLevel(const std::vector<SavedEntry>& entries, const std::string& marker);
