// Text reports about the WAD data: the Master Directory, the own directory
// of one open WAD file, and hex dumps of entries. On standard output they
// pause every screenful and let the user stop them; into a file they run
// through without pausing.
#pragma once
#include <cstdio>
#include "wad/wadfile.h"

// Lists the Master Directory: name, file, size and start of every entry.
void PrintMasterListing(FILE* out);
// Lists the file's own directory as read from the file: name, size, start and end of every entry.
void PrintWadListing(FILE* out, WadFile* wad);
// Dumps in hex every Master Directory entry whose name equals name ignoring case.
void HexDumpEntry(FILE* out, const char* name);
