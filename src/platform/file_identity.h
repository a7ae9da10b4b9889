// Whether two names lead to the same file, however they are spelt.
#pragma once

// True when both names find an existing file (as for reading: letter case ignored where the
// exact name does not exist) and it is one and the same file.
bool NamesSameFile(const char* a, const char* b);
// Whether a file of the name can be written as an output file: an existing plain file open to
// writing, or a new file in an existing directory open to writing.
bool FileCanBeWritten(const char* name);
