// The allocation wrappers every other module uses instead of the raw
// allocator. They never return null: on failure they first ask what holds
// memory it can do without (the editor's undo history) to give some back and
// retry, then swap the level arrays out once (through the routine the level
// layer registers) and retry, then end the program. With the heap's swap
// stress on (tests), the level arrays are swapped out before every request.
// One family of sizes serves both the small and the huge blocks; the huge ones
// differ only in their message.
// New blocks and the grown part of a resized block are zero-filled.
#pragma once
#include <cstddef>
#include <cstdint>

// The size actually asked of the system for a request: below 1,024 bytes
// unchanged, from 1,024 on rounded up to the next multiple of 4,096.
size_t RoundedBlockSize(size_t size);
// A new block of at least size bytes (sizes up to 65,535).
void* AllocBlock(size_t size);
// The block resized, contents kept (possibly moved); a null block is allocated.
void* ReallocBlock(void* block, size_t size);
// Frees a block of AllocBlock or ReallocBlock (null is ignored).
void ReleaseBlock(void* block);
// A new block of at least size bytes, for sizes that may pass 64 KB.
void* AllocHugeBlock(size_t size);
// A huge block resized, contents kept; a null block is allocated.
void* ReallocHugeBlock(void* block, size_t size);
// Frees a huge block (null is ignored).
void ReleaseHugeBlock(void* block);
// A copy of a text in a new block.
char* CopyString(const char* text);
// Registers what frees memory when a request fails: keep is the block being resized, or null.
void SetMemoryShortRoutine(void (*routine)(const void* keep));
// Registers what is asked first when a request fails: it frees what it can do without until
// size bytes are free, and tells whether it freed anything.
void SetMemoryReleaseRoutine(bool (*routine)(size_t size));
// AllocBlock, AllocHugeBlock and ReallocHugeBlock for work that can stop and say so: room is made
// as for them (the undo history gives way, the level arrays go to disk), but when there is still
// none they return null (a resized block then stays as it was) instead of ending the program.
void* AllocBlockOrNull(size_t size);
void* AllocHugeBlockOrNull(size_t size);
void* ReallocHugeBlockOrNull(void* block, size_t size);
// Makes room for a block of size bytes as AllocHugeBlock would, and tells whether it found it:
// work that then allocates no more than that through the other wrappers cannot run out.
bool MakeRoomFor(size_t size);
// A new huge block, or null when it does not fit: nothing is freed or swapped to make room.
void* TryAllocHugeBlock(size_t size);
// A huge block resized, or null (the block then stays as it was): nothing is freed or swapped.
void* TryReallocHugeBlock(void* block, size_t size);
