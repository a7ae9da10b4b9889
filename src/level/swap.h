// Swapping the level arrays to temporary files when memory runs out. Code
// names the arrays it is about to touch with RequireObjects: an allocation
// that fails writes every level array out that is not required (nor being
// resized) and frees it. A required array stays where it is, so its address
// holds until the next RequireObjects; any other array may be gone after an
// allocation.
#pragma once
#include <cstdint>
#include <initializer_list>
#include "level/objectkind.h"

// Marks all five swap slots empty.
void ResetSwapSlots();
// Makes the named kinds' arrays resident; the list is read up to the first code of 0 or less.
void RequireObjects(std::initializer_list<ObjectKind> kinds);
// Reads back every required array that is on disk.
void RestoreRequired();
// RequireObjects for work that can stop and say so: false when memory for an array to come back
// cannot be found (that array stays on disk, and no array is required then).
bool TryRequireObjects(std::initializer_list<ObjectKind> kinds);
// Keeps the arrays of the kinds in memory from now on, whatever is required, until the next
// call (an empty list keeps none): for work that reads them everywhere and cannot have them
// read back (the 3D preview). They must be in memory when it is called.
void PinArrays(std::initializer_list<ObjectKind> kinds);
// Writes byteSize bytes of array to a new temporary file named in slot, then frees the array.
void ArrayToDisk(void* array, char* slot, int32_t byteSize);
// Reads the array named in slot back into a new block and deletes its file; null when the slot is empty.
void* ArrayFromDisk(char* slot, int32_t byteSize);
// Writes every resident array that is not required to disk (the required ones stay where they
// are), then brings back any required one still on disk.
void EvictAllArrays();
// EvictAllArrays, but the level array that is the block (one being resized) stays where it is,
// also through the evictions the reading back sets off.
void EvictAllArraysExcept(const void* block);
// Deletes the temporary file of a kind's array that is on disk and empties its slot (the array is then gone).
void DiscardSwappedArray(ObjectKind kind);
// Deletes the files of arrays whose reading back a fatal error interrupted.
void DiscardSwapFilesBeingRead();
// The file that holds a kind's records while its array is not in memory (on disk, or being read
// back); null when there is none.
const char* SwapFileOf(ObjectKind kind);
// The number of the writing out that put a kind's array on disk last (0: never); each writing
// out has a new one.
uint64_t SwapWritingOf(ObjectKind kind);
// The slot text of a kind's array: "..." when it is not on disk, else its file name ("" for unswapped kinds).
const char* SwapSlotOf(ObjectKind kind);
// Makes a failing allocation send the level arrays to disk (EvictAllArraysExcept).
void ConnectSwapping();
