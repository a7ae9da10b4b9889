// The allocation wrappers every other module uses instead of the raw
// allocator. They never return null: on failure they swap the level out once
// and retry, then end the program.
#pragma once
#include <cstddef>
#include <cstdint>

// The size actually asked of the system for a request (sizes of 1,024 and more rounded up to 4 KB).
size_t RoundedBlockSize(size_t size);
// A new block of at least size bytes (sizes up to 65,535).
void* AllocBlock(size_t size);
// The block resized, contents kept (possibly moved).
void* ReallocBlock(void* block, size_t size);
// Frees a block of AllocBlock or ReallocBlock (null is ignored).
void ReleaseBlock(void* block);
// A new block of at least size bytes, for sizes that may pass 64 KB.
void* AllocHugeBlock(size_t size);
// A huge block resized, contents kept.
void* ReallocHugeBlock(void* block, size_t size);
// Frees a huge block (null is ignored).
void ReleaseHugeBlock(void* block);
// A copy of a text in a new block.
char* CopyString(const char* text);
