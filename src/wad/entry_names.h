// Entry names compared as the dumps and writers compare them: ignoring case.
#pragma once
#include "wad/wadfile.h"

// Whether the 8-byte name field equals name, ignoring case, over at most 8 characters.
bool EntryNameMatches(const char field[8], const char* name);
// The first Master Directory entry whose name equals name ignoring case, or null.
MasterEntry* FindEntryIgnoringCase(const char* name);
