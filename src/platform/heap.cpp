/*
 * Hands out zero-filled memory from the system allocator and counts the requested sizes against
 * one budget. A header sits in front of each block; resizing, releasing and size queries step back
 * to it, and its size keeps the shared total in Used exact. The budget and the swap-stress switch
 * come from the environment at first use, unless a setter ran before.
 */
#include "platform/heap.h"
#include <cstdlib>
#include <cstring>

// Every block is preceded by a header that holds its size, so that the
// accounting does not depend on what the system allocator rounds to.
struct alignas(16) BlockHeader {
  uint64_t size;
  uint64_t magic;
};
static_assert(sizeof(BlockHeader) == 16);

static constexpr uint64_t BlockMagic = 0x5155415256484541ull;  // marks a live block
// 256 MiB: ample for any level, and its figure fits the info bar.
static constexpr uint64_t DefaultBudget = 256ull << 20;

static uint64_t Budget = 0;
static bool BudgetKnown = false;
static uint64_t Used = 0;

static uint64_t CurrentBudget() {
  if (!BudgetKnown) {
    Budget = DefaultBudget;
    const char* text = getenv("QUARV_HEAP_BUDGET");
    if (text && *text) {
      uint64_t v = 0;
      bool ok = true;
      for (const char* p = text; *p; p++) {
        // The limit is tested before multiplying, so v * 10 + 9 still fits in 64 bits. One bad
        // character rejects the whole text: "64M" leaves the default.
        if (*p < '0' || *p > '9' || v > (UINT64_MAX - 9) / 10) {
          ok = false;
          break;
        }
        v = v * 10 + (uint64_t)(*p - '0');
      }
      if (ok) Budget = v;
    }
    BudgetKnown = true;
  }
  return Budget;
}

static BlockHeader* HeaderOf(const void* block) {
  BlockHeader* h = (BlockHeader*)((char*)block - sizeof(BlockHeader));
  if (h->magic != BlockMagic) abort();  // not one of ours: a program fault
  return h;
}

static bool Fits(uint64_t more) {
  uint64_t budget = CurrentBudget();
  // SetHeapBudget can put the budget below Used; testing that first keeps the subtraction from
  // wrapping.
  return Used <= budget && more <= budget - Used;
}

void* HeapAllocate(size_t size) {
  if (size > SIZE_MAX - sizeof(BlockHeader) || !Fits(size)) return nullptr;
  BlockHeader* h = (BlockHeader*)calloc(1, sizeof(BlockHeader) + size);
  if (!h) return nullptr;
  h->size = size;
  h->magic = BlockMagic;
  Used += size;
  return h + 1;
}

void* HeapResize(void* block, size_t size) {
  if (!block) return HeapAllocate(size);
  BlockHeader* h = HeaderOf(block);
  uint64_t old = h->size;
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  // Only growth is checked, by the difference: with a budget of 100 and 60 in use, going from 30
  // to 80 needs 50, more than the 40 left, and fails.
  if (size > old && !Fits(size - old)) return nullptr;
  BlockHeader* n = (BlockHeader*)realloc(h, sizeof(BlockHeader) + size);
  if (!n) return nullptr;
  // realloc leaves the added tail undefined and may have freed h, so old was read beforehand.
  if (size > old) memset((char*)(n + 1) + old, 0, size - old);
  n->size = size;
  Used = Used - old + size;
  return n + 1;
}

void HeapRelease(void* block) {
  if (!block) return;
  BlockHeader* h = HeaderOf(block);
  Used -= h->size;
  h->magic = 0;
  free(h);
}

uint32_t HeapFreeBytes() {
  uint64_t budget = CurrentBudget();
  uint64_t free = Used >= budget ? 0 : budget - Used;
  return free > UINT32_MAX ? UINT32_MAX : (uint32_t)free;
}

bool HeapOwns(const void* block) {
  return block && ((const BlockHeader*)((const char*)block - sizeof(BlockHeader)))->magic == BlockMagic;
}

uint64_t HeapUsedBytes() { return Used; }

size_t HeapBlockSize(const void* block) { return block ? (size_t)HeaderOf(block)->size : 0; }

static int SwapStress = -1;  // -1 until the environment is read

bool HeapSwapStress() {
  if (SwapStress < 0) {
    const char* text = getenv("QUARV_SWAP_STRESS");
    SwapStress = text != nullptr && strcmp(text, "1") == 0 ? 1 : 0;
  }
  return SwapStress == 1;
}

void SetHeapSwapStress(bool on) { SwapStress = on ? 1 : 0; }

void SetHeapBudget(uint64_t bytes) {
  Budget = bytes;
  // Keeps a later first use from replacing this budget with the environment's.
  BudgetKnown = true;
}
