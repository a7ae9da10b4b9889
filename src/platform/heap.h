// Heap accounting. Blocks are counted against a budget: the environment
// variable QUARV_HEAP_BUDGET gives it in bytes (decimal); without it the
// budget is 256 MiB. A block counts with the size it was asked for. A request
// that would pass the budget fails as the system allocator would. With
// QUARV_SWAP_STRESS=1 the allocation wrappers swap out all they may before
// every request, so that tests meet every array moved that can be.
#pragma once
#include <cstddef>
#include <cstdint>

// A new zero-filled block of size bytes, or null when it does not fit the budget.
void* HeapAllocate(size_t size);
// The block resized to size bytes (new bytes zeroed), or null (the block then stays as it was).
void* HeapResize(void* block, size_t size);
// Frees a block of HeapAllocate or HeapResize (null is ignored).
void HeapRelease(void* block);
// The bytes still free for allocation (the budget less the bytes in use), at most 4,294,967,295.
uint32_t HeapFreeBytes();
// The bytes in use.
uint64_t HeapUsedBytes();
// The size a block was asked with.
size_t HeapBlockSize(const void* block);
// Whether block is a live block of HeapAllocate or HeapResize (a check against program faults).
bool HeapOwns(const void* block);
// Replaces the budget (tests).
void SetHeapBudget(uint64_t bytes);
// Whether every allocation is to send the level arrays it may to disk first (a test of the
// swapping: QUARV_SWAP_STRESS=1 in the environment).
bool HeapSwapStress();
// Turns that on or off (tests of the swapping itself, which count what goes to disk).
void SetHeapSwapStress(bool on);
