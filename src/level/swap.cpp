#include "level/swap.h"
#include <cstdio>
#include <cstring>
#include "level/level.h"
#include "platform/files.h"
#include "platform/temp_files.h"
#include "base/memory.h"
#include "base/fatal.h"

namespace {

// The five swapped arrays, in the order they are read back (the level's array order).
constexpr int SwappedKinds = LevelArrayCount;
constexpr int32_t PieceSize = 32768;
constexpr char EmptySlot[] = "...";

char SwapSlot[SwappedKinds][128] = {"...", "...", "...", "...", "..."};
bool Required[SwappedKinds];
// Arrays kept in memory whatever is required (PinArrays): no eviction writes them out.
bool Pinned[SwappedKinds];
// Which writing out put each array on disk (0: none yet); every writing out has a number of its own.
uint64_t Writing[SwappedKinds];
uint64_t Writings = 0;

// The blocks being resized while memory is made for them, newest last: an eviction that an
// eviction sets off (reading a required array back) keeps them all.
constexpr int MaxKept = 8;
const void* Kept[MaxKept];
int KeptCount = 0;

bool IsKept(const void* array) {
  for (int k = 0; k < KeptCount; k++)
    if (Kept[k] == array) return true;
  return false;
}

// The files of arrays taken out of their slots and not yet read back, newest
// last (reading one back may read back others). A fatal error in between
// leaves them to DiscardSwapFilesBeingRead.
char BeingRead[SwappedKinds][128];
int BeingReadKind[SwappedKinds];  // the slot index of each
int BeingReadCount = 0;

// The slot index of a kind, or -1 for the kinds that are never swapped.
int SlotIndex(ObjectKind kind) { return LevelArrayOfKind(kind); }

void* ArrayOf(int i) { return *LevelArrayPlace(i); }

void SetArrayOf(int i, void* array) { *LevelArrayPlace(i) = array; }

int16_t CountOf(int i) { return *LevelArrayCountPlace(i); }

int32_t ByteSizeOf(int i) { return (int32_t)LevelArrayBytes(i); }

}  // namespace

void ResetSwapSlots() {
  // The swap files of runs that were killed before they could remove them.
  RemoveTempFilesOfEndedRuns("{QUARV}");
  for (int i = 0; i < SwappedKinds; i++) {
    strcpy(SwapSlot[i], EmptySlot);
    Required[i] = false;
    Pinned[i] = false;
  }
}

// Each call replaces the earlier set instead of adding to it. An empty list requires nothing, so a
// later eviction leaves every array it wrote on disk.
void RequireObjects(std::initializer_list<ObjectKind> kinds) {
  for (int i = 0; i < SwappedKinds; i++) Required[i] = false;
  for (ObjectKind kind : kinds) {
    if ((int16_t)kind <= 0) break;
    int i = SlotIndex(kind);
    if (i >= 0) Required[i] = true;
  }
  RestoreRequired();
}

// While TryRequireObjects reads arrays back: a read that finds no memory leaves its array on
// disk instead of ending the program.
bool ReadBackMayFail = false;

void PinArrays(std::initializer_list<ObjectKind> kinds) {
  for (int i = 0; i < SwappedKinds; i++) Pinned[i] = false;
  for (ObjectKind kind : kinds) {
    int i = SlotIndex(kind);
    if (i >= 0) Pinned[i] = true;
  }
}

bool TryRequireObjects(std::initializer_list<ObjectKind> kinds) {
  const bool mayFail = ReadBackMayFail;
  ReadBackMayFail = true;
  RequireObjects(kinds);
  ReadBackMayFail = mayFail;
  bool all = true;
  for (int i = 0; i < SwappedKinds; i++)
    if (Required[i] && CountOf(i) > 0 && ArrayOf(i) == nullptr) all = false;
  // An array required but left on disk would be read back, fatally, by the next eviction.
  if (!all) RequireObjects({});
  return all;
}

void RestoreRequired() {
  for (int i = 0; i < SwappedKinds; i++) {
    if (Required[i] && CountOf(i) > 0 && ArrayOf(i) == nullptr) {
      void* array = ArrayFromDisk(SwapSlot[i], ByteSizeOf(i));
      if (array != nullptr) SetArrayOf(i, array);
    }
  }
}

// The slot must be a buffer of 128 characters, as the size of a swap slot is passed for it.
void ArrayToDisk(void* array, char* slot, int32_t byteSize) {
  bool nameTooLong = false;
  FILE* file = CreateUniqueTempFile("{QUARV}", slot, sizeof SwapSlot[0], &nameTooLong);
  if (nameTooLong) AbortWithError("cannot create a temporary file name (out of memory)");
  if (file == nullptr) AbortWithError("error creating temporary file \"%s\"", slot);
  const uint8_t* bytes = (const uint8_t*)array;
  int32_t left = byteSize;
  while (left > 0) {
    // For example, 70000 bytes go out as pieces of 32768, 32768 and 4464.
    int32_t piece = left > PieceSize ? PieceSize : left;
    if (fwrite(bytes, 1, (size_t)piece, file) != (size_t)piece) {
      AbortWithError("error writing to temporary file \"%s\"", slot);
    }
    bytes += piece;
    left -= piece;
  }
  // Closing flushes buffered bytes and can still fail, so the array is freed only after it
  // succeeds.
  if (fclose(file) != 0) AbortWithError("error writing to temporary file \"%s\"", slot);
  ReleaseHugeBlock(array);
}

void* ArrayFromDisk(char* slot, int32_t byteSize) {
  if (strcmp(slot, EmptySlot) == 0) return nullptr;
  // The slot is emptied before the allocation: an eviction that the
  // allocation sets off leaves this array alone, and the retry allocates it.
  if (BeingReadCount == SwappedKinds) AbortWithError("BUG: more arrays read back at once than there are");
  BeingReadKind[BeingReadCount] = (int)((slot - SwapSlot[0]) / sizeof SwapSlot[0]);
  char* name = BeingRead[BeingReadCount++];
  strcpy(name, slot);
  strcpy(slot, EmptySlot);
  uint8_t* array = (uint8_t*)(ReadBackMayFail ? AllocHugeBlockOrNull((size_t)byteSize) : AllocHugeBlock((size_t)byteSize));
  if (array == nullptr) {
    // No room (TryRequireObjects): the array stays on disk.
    strcpy(slot, name);
    BeingReadCount--;
    return nullptr;
  }
  FILE* file = OpenFile(name, "rb");
  if (file == nullptr) AbortWithError("error opening temporary file \"%s\"", name);
  uint8_t* bytes = array;
  int32_t left = byteSize;
  while (left > 0) {
    int32_t piece = left > PieceSize ? PieceSize : left;
    if (fread(bytes, 1, (size_t)piece, file) != (size_t)piece) {
      AbortWithError("error reading from temporary file \"%s\"", name);
    }
    bytes += piece;
    left -= piece;
  }
  fclose(file);
  DeleteTempFile(name);
  BeingReadCount--;
  return array;
}

void DiscardSwapFilesBeingRead() {
  while (BeingReadCount > 0) DeleteTempFile(BeingRead[--BeingReadCount]);
}

void EvictAllArrays() { EvictAllArraysExcept(nullptr); }

void EvictAllArraysExcept(const void* block) {
  if (KeptCount == MaxKept) AbortWithError("BUG: evictions nested too deep");
  Kept[KeptCount++] = block;
  for (int i = SwappedKinds - 1; i >= 0; i--) {
    void* array = ArrayOf(i);
    // A required array would only come back at once: writing it out frees nothing, and it
    // stays where the code that required it holds it.
    if (CountOf(i) > 0 && array != nullptr && !Required[i] && !Pinned[i] && !IsKept(array)) {
      ArrayToDisk(array, SwapSlot[i], ByteSizeOf(i));
      Writing[i] = ++Writings;
      SetArrayOf(i, nullptr);
    }
  }
  RestoreRequired();
  KeptCount--;
}

// The count and the array pointer are left as they are; a later restore finds the slot empty and
// leaves the pointer null.
void DiscardSwappedArray(ObjectKind kind) {
  int i = SlotIndex(kind);
  if (i < 0 || strcmp(SwapSlot[i], EmptySlot) == 0) return;
  DeleteTempFile(SwapSlot[i]);
  strcpy(SwapSlot[i], EmptySlot);
}

const char* SwapFileOf(ObjectKind kind) {
  int i = SlotIndex(kind);
  if (i < 0 || ArrayOf(i) != nullptr || CountOf(i) <= 0) return nullptr;
  if (strcmp(SwapSlot[i], EmptySlot) != 0) return SwapSlot[i];
  for (int k = BeingReadCount - 1; k >= 0; k--)
    if (BeingReadKind[k] == i) return BeingRead[k];
  return nullptr;
}

uint64_t SwapWritingOf(ObjectKind kind) {
  int i = SlotIndex(kind);
  return i < 0 ? 0 : Writing[i];
}

// The result points into the live slot, so its text changes with the next eviction or read.
const char* SwapSlotOf(ObjectKind kind) {
  int i = SlotIndex(kind);
  return i < 0 ? "" : SwapSlot[i];
}

void ConnectSwapping() { SetMemoryShortRoutine(EvictAllArraysExcept); }
