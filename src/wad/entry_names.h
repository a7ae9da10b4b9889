// Entry names as the listings, dumps and writers see them: the 8-byte name
// field shown as text, and the look-up that ignores case.
#pragma once
#include "wad/wadfile.h"

// Whether the 8-byte name field equals name, ignoring case, over at most 8 characters.
bool EntryNameMatches(const char field[8], const char* name);
// The first Master Directory entry whose name equals name ignoring case, or null.
MasterEntry* FindEntryIgnoringCase(const char* name);
// The 8-byte name field as text of at most 8 characters.
void EntryNameText(const char field[8], char text[9]);
