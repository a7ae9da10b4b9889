// Running level edits in a heap with little room, so that allocations send
// level arrays to temporary files and back, and comparing the results.
#pragma once
#include <cstdint>
#include <vector>

// The room the heap gets back after a tight run (1 GiB).
constexpr uint64_t RoomyHeapBudget = uint64_t(1) << 30;

// The five level arrays' records one after another (all brought into memory first).
std::vector<uint8_t> LevelBytes();
// How many of the five level arrays are on disk now.
int SwappedArrays();

// The outcome of RunInTightHeap.
struct TightHeapRun {
  bool heapCameBack = false;  // freeing the roomy run's level gave back its heap (else no tight run)
  std::vector<uint8_t> roomy;  // LevelBytes after the edits with room to spare
  std::vector<uint8_t> tight;  // LevelBytes after the edits in the tight heap
  int swapped = 0;             // what edit returned in the tight heap
};
// Opens the Freedoom IWAD as the main WAD with TMP a fresh test directory named tag; loads the
// level, runs edit with room to spare, frees it, loads it again and runs edit in a heap of what
// the level takes as loaded and spare bytes more; then frees the level and the WADs.
TightHeapRun RunInTightHeap(const char* tag, int16_t episode, int16_t mission, uint64_t spare, int (*edit)());
