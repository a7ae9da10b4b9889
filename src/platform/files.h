// File access. Names typed by the user arrive in upper case; on a
// case-sensitive file system an existing file is found whatever the case of
// each path component.
#pragma once
#include <cstdio>

// Opens a file like fopen; for reading, finds an existing file of the name in any letter case.
FILE* OpenFile(const char* name, const char* mode);
