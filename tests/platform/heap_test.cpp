// Heap accounting against the budget.
#include <gtest/gtest.h>
#include <cstring>
#include "platform/heap.h"

namespace {

TEST(Heap, BlocksCountAgainstTheBudgetAndFreeBytesShowTheRest) {
  uint64_t base = HeapUsedBytes();
  SetHeapBudget(base + 10000);
  EXPECT_EQ(HeapFreeBytes(), 10000u);
  void* a = HeapAllocate(6000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapBlockSize(a), 6000u);
  EXPECT_EQ(HeapFreeBytes(), 4000u);
  EXPECT_EQ(HeapAllocate(4001), nullptr);
  void* b = HeapAllocate(4000);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(HeapFreeBytes(), 0u);
  EXPECT_EQ(HeapAllocate(1), nullptr);
  void* zero = HeapAllocate(0);  // an empty block is still a block
  EXPECT_NE(zero, nullptr);
  HeapRelease(zero);
  HeapRelease(b);
  EXPECT_EQ(HeapFreeBytes(), 4000u);

  // Growing past the budget fails and leaves the block as it was.
  memset(a, 0x5A, 6000);
  EXPECT_EQ(HeapResize(a, 10001), nullptr);
  EXPECT_EQ(((uint8_t*)a)[5999], 0x5A);
  EXPECT_EQ(HeapBlockSize(a), 6000u);
  void* grown = HeapResize(a, 10000);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(((uint8_t*)grown)[5999], 0x5A);
  EXPECT_EQ(((uint8_t*)grown)[6000], 0);
  EXPECT_EQ(HeapFreeBytes(), 0u);
  // Shrinking always fits.
  void* small = HeapResize(grown, 10);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(HeapFreeBytes(), 9990u);
  HeapRelease(small);
  HeapRelease(nullptr);
  EXPECT_EQ(HeapUsedBytes(), base);

  // A budget below what is in use leaves nothing free.
  void* c = HeapAllocate(100);
  SetHeapBudget(base + 50);
  EXPECT_EQ(HeapFreeBytes(), 0u);
  EXPECT_EQ(HeapAllocate(1), nullptr);
  HeapRelease(c);
  // A budget beyond 32 bits shows as the largest 32-bit count.
  SetHeapBudget(1ull << 40);
  EXPECT_EQ(HeapFreeBytes(), 0xFFFFFFFFu);
  SetHeapBudget(1ull << 30);
}

}  // namespace
