// Swapping the level arrays to temporary files when memory runs out. Code
// names the arrays it is about to touch with RequireObjects and keeps no
// array address across an allocation: an allocation that fails writes every
// level array out, frees it and brings back only the required ones.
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
// Writes byteSize bytes of array to a new temporary file named in slot, then frees the array.
void ArrayToDisk(void* array, char* slot, int32_t byteSize);
// Reads the array named in slot back into a new block and deletes its file; null when the slot is empty.
void* ArrayFromDisk(char* slot, int32_t byteSize);
// Writes every resident array to disk, then brings the required ones back.
void EvictAllArrays();
// EvictAllArrays, but the level array that is the block (one being resized) stays where it is.
void EvictAllArraysExcept(const void* block);
// Deletes the temporary file of a kind's array that is on disk and empties its slot (the array is then gone).
void DiscardSwappedArray(ObjectKind kind);
// Deletes the files of arrays whose reading back a fatal error interrupted.
void DiscardSwapFilesBeingRead();
// The slot text of a kind's array: "..." when it is not on disk, else its file name ("" for unswapped kinds).
const char* SwapSlotOf(ObjectKind kind);
// Makes a failing allocation send the level arrays to disk (EvictAllArraysExcept).
void ConnectSwapping();
