// WAD files, the list of open WAD files and the Master Directory.
//
// A WAD file starts with a 12-byte header (4 identification bytes "IWAD" or
// "PWAD", the entry count and the directory offset, both 32-bit
// little-endian); its directory is entryCount records of 16 bytes. Every
// damaged file (short header, impossible count, directory or data beyond the
// end of the file) ends the program through AbortWithError when it is read.
#pragma once
#include <cstdint>
#include <cstdio>

// One directory record of a WAD file (16 bytes on disk).
struct WadDirEntry {
  int32_t start;  // offset of the entry's data
  int32_t size;   // length of the data; 0 for a marker
  char name[8];   // NUL-padded, no terminator when 8 characters long
};
static_assert(sizeof(WadDirEntry) == 16);

// The sizes of the on-disk records.
constexpr int32_t WadHeaderSize = 12;
constexpr int32_t WadDirEntrySize = 16;

// One open WAD file.
struct WadFile {
  WadFile* next;
  char* fileName;        // the name the file was opened under; owned by the record (a CopyString
                         // block: whoever replaces it frees the old one with ReleaseBlock)
  FILE* handle;          // open for binary reading while in the list
  char ident[4];         // "IWAD" or "PWAD"
  int32_t entryCount;
  int32_t directoryOffset;
  WadDirEntry* directory;  // entryCount records
};

// One entry of the Master Directory. Nodes keep their identity when a patch
// WAD updates them.
struct MasterEntry {
  MasterEntry* next;
  WadFile* wad;       // the file holding the data
  WadDirEntry entry;  // start and size within that file, and the name
};

extern WadFile* OpenWadFiles;       // the main WAD first
extern MasterEntry* MasterDirectory;

// Opens the main WAD and builds the Master Directory from it.
void LoadMainWad(const char* fileName);
// Opens a patch WAD and merges its directory into the Master Directory. A
// level marker new to the Master Directory is appended with the level entries
// that follow it (at most ten), so that they stay with their level.
void LoadPatchWad(const char* fileName);
// Opens a WAD file (reusing a patch WAD's record of the same name) and returns it.
WadFile* AttachWadFile(const char* fileName);
// Closes every open patch WAD file that no Master Directory entry refers to (the main WAD stays).
void ReleaseOrphanWads();
// Closes every WAD file and frees the Master Directory.
void ReleaseAllWads();
// Puts the ten level entries after the level marker in game order (THINGS to BLOCKMAP), adding
// an empty entry for each one the level lacks, so that a saved level's file merges into it.
void ConformLevelEntries(MasterEntry* marker);
// The first entry from start on whose name equals name (strncmp over 8), or null.
MasterEntry* LookUpEntry(MasterEntry* start, const char* name);
// Sets the file's read position.
void SeekWad(WadFile* wad, int32_t offset);
// Reads count bytes at the file's current position (in pieces when large).
void ReadWadBytes(WadFile* wad, void* buffer, int32_t count);
// Whether the file can be opened for reading.
bool FileIsPresent(const char* fileName);
// Writes count bytes to an output file.
void WriteBlock(FILE* out, const void* buffer, int32_t count);
// Copies count bytes from the input file's position to the output file's.
void CopyBlock(FILE* out, FILE* in, int32_t count);
// An 8-byte entry name as a terminated text of at most 8 characters.
void EntryNameText(const char name[8], char out[9]);
// Makes a fatal error close every WAD file after its message.
void ConnectWadsToFatalErrors();
