// Helpers shared by the wall texture and flat name lists.
#pragma once
#include <cstdint>

// A new name of at most 8 characters from an 8-byte name field.
char* NewName8(const char raw[8]);
// Frees every name of a list and the list itself.
void FreeNameList(char** names, int16_t count);
