#include "base/memory.h"
#include <cstring>
#include "platform/heap.h"
#include "base/fatal.h"

// What frees memory when a request fails: the level layer sends its arrays to
// disk (all but the block being resized).
static void (*MemoryShortRoutine)(const void* keep) = nullptr;
// What gives memory back before the level is swapped: the editor's undo history.
static bool (*MemoryReleaseRoutine)(size_t size) = nullptr;

void SetMemoryShortRoutine(void (*routine)(const void* keep)) { MemoryShortRoutine = routine; }
void SetMemoryReleaseRoutine(bool (*routine)(size_t size)) { MemoryReleaseRoutine = routine; }

size_t RoundedBlockSize(size_t size) {
  if (size < 1024) return size;
  if (size > SIZE_MAX - 4095) return SIZE_MAX;  // cannot be met: the allocation fails
  return (size + 4095) / 4096 * 4096;
}

// A block handed back that the wrappers did not give out is a program fault.
static void CheckBlock(const void* block, const char* what) {
  if (block && !HeapOwns(block)) AbortWithError("BUG: %s of a block that was not allocated", what);
}

// Allocates the rounded size; on failure has memory given back and tries again,
// then swaps the level out and tries once more.
static void* AllocateOrRetry(size_t rounded) {
  if (HeapSwapStress() && MemoryShortRoutine) MemoryShortRoutine(nullptr);
  void* p = HeapAllocate(rounded);
  if (!p && MemoryReleaseRoutine && MemoryReleaseRoutine(rounded)) p = HeapAllocate(rounded);
  if (!p) {
    if (MemoryShortRoutine) MemoryShortRoutine(nullptr);
    p = HeapAllocate(rounded);
  }
  return p;
}

// Resizes to the rounded size; on failure swaps the level out and tries once
// more. The block being resized may itself be a level array: it stays where
// it is, since writing it out would free it under the caller.
static void* ResizeOrRetry(void* block, size_t rounded) {
  if (HeapSwapStress() && MemoryShortRoutine) MemoryShortRoutine(block);
  void* p = HeapResize(block, rounded);
  // A failed resize leaves the block as it was: what it lacks is the growth.
  if (!p && MemoryReleaseRoutine) {
    size_t old = HeapBlockSize(block);
    if (rounded > old && MemoryReleaseRoutine(rounded - old)) p = HeapResize(block, rounded);
  }
  if (!p) {
    if (MemoryShortRoutine) MemoryShortRoutine(block);
    p = HeapResize(block, rounded);
  }
  return p;
}

void* AllocBlock(size_t size) {
  size_t rounded = RoundedBlockSize(size);
  void* p = AllocateOrRetry(rounded);
  if (!p) AbortWithError("out of memory (cannot allocate %u bytes)", (unsigned)rounded);
  return p;
}

void* ReallocBlock(void* block, size_t size) {
  CheckBlock(block, "ReallocBlock");
  size_t rounded = RoundedBlockSize(size);
  void* p = ResizeOrRetry(block, rounded);
  if (!p) AbortWithError("out of memory (cannot reallocate %u bytes)", (unsigned)rounded);
  return p;
}

void ReleaseBlock(void* block) {
  CheckBlock(block, "ReleaseBlock");
  HeapRelease(block);
}

void* AllocHugeBlock(size_t size) {
  size_t rounded = RoundedBlockSize(size);
  void* p = AllocateOrRetry(rounded);
  if (!p) AbortWithError("out of memory (cannot allocate %lu far bytes)", (unsigned long)rounded);
  return p;
}

void* ReallocHugeBlock(void* block, size_t size) {
  CheckBlock(block, "ReallocHugeBlock");
  size_t rounded = RoundedBlockSize(size);
  void* p = ResizeOrRetry(block, rounded);
  if (!p) AbortWithError("out of memory (cannot reallocate %lu far bytes)", (unsigned long)rounded);
  return p;
}

void* AllocBlockOrNull(size_t size) { return AllocateOrRetry(RoundedBlockSize(size)); }

void* AllocHugeBlockOrNull(size_t size) { return AllocateOrRetry(RoundedBlockSize(size)); }

void* ReallocHugeBlockOrNull(void* block, size_t size) {
  CheckBlock(block, "ReallocHugeBlockOrNull");
  return ResizeOrRetry(block, RoundedBlockSize(size));
}

bool MakeRoomFor(size_t size) {
  void* block = AllocHugeBlockOrNull(size);
  if (block == nullptr) return false;
  HeapRelease(block);
  return true;
}

void* TryAllocHugeBlock(size_t size) { return HeapAllocate(RoundedBlockSize(size)); }

void* TryReallocHugeBlock(void* block, size_t size) {
  CheckBlock(block, "TryReallocHugeBlock");
  return HeapResize(block, RoundedBlockSize(size));
}

void ReleaseHugeBlock(void* block) {
  CheckBlock(block, "ReleaseHugeBlock");
  HeapRelease(block);
}

char* CopyString(const char* text) {
  size_t n = strlen(text) + 1;
  char* p = (char*)AllocBlock(n);
  memcpy(p, text, n);
  return p;
}
