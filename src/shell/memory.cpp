// Placeholder until the allocation wrappers land.
#include "shell/memory.h"
#include <cstdlib>
#include <cstring>
#include "shell/startup.h"

// Requests below 1,024 pass unchanged; 1,024 to 4,096 give 4,096, and 4,097 gives 8,192.
size_t RoundedBlockSize(size_t size) { return size < 1024 ? size : (size + 4095) / 4096 * 4096; }
// The added byte keeps a request for 0 bytes from reaching calloc as size zero, where null need
// not mean failure. The block starts zero-filled.
void* AllocBlock(size_t size) { void* p = calloc(1, RoundedBlockSize(size) + 1); if (!p) AbortWithError("out of memory"); return p; }
// Bytes gained by growing are not cleared, unlike those of a new block.
void* ReallocBlock(void* block, size_t size) { void* p = realloc(block, RoundedBlockSize(size) + 1); if (!p) AbortWithError("out of memory"); return p; }
void ReleaseBlock(void* block) { free(block); }
void* AllocHugeBlock(size_t size) { return AllocBlock(size); }
void* ReallocHugeBlock(void* block, size_t size) { return ReallocBlock(block, size); }
void ReleaseHugeBlock(void* block) { free(block); }
char* CopyString(const char* text) { size_t n = strlen(text) + 1; char* p = (char*)AllocBlock(n); memcpy(p, text, n); return p; }
