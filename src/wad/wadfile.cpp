// Placeholder until the WAD layer lands.
#include "wad/wadfile.h"

WadFile* OpenWadFiles = nullptr;
MasterEntry* MasterDirectory = nullptr;

void LoadMainWad(const char* fileName) {}
void LoadPatchWad(const char* fileName) {}
WadFile* AttachWadFile(const char* fileName) { return nullptr; }
void ReleaseOrphanWads() {}
void ReleaseAllWads() {}
MasterEntry* LookUpEntry(MasterEntry* start, const char* name) { return nullptr; }
void SeekWad(WadFile* wad, int32_t offset) {}
void ReadWadBytes(WadFile* wad, void* buffer, int32_t count) {}
bool FileIsPresent(const char* fileName) { return false; }
void WriteBlock(FILE* out, const void* buffer, int32_t count) {}
void CopyBlock(FILE* out, FILE* in, int32_t count) {}
