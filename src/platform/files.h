// File access. Names typed by the user arrive in upper case; on a
// case-sensitive file system an existing file is found whatever the case of
// each path component, while a new file is created under the name as given.
#pragma once
#include <cstddef>
#include <cstdio>

// Opens a file like fopen. Opening for reading ("r..." modes) finds an
// existing file whatever the letter case of each path component when the
// exact name does not exist; every other mode uses the name as given. A
// directory is never opened (null, errno EISDIR).
FILE* OpenFile(const char* name, const char* mode);
// The name of the existing file that name means (the exact name when it
// exists, else the first match ignoring case in each component, in name
// order) into out; false when there is none or it does not fit.
bool FindExistingFile(const char* name, char* out, size_t outSize);
// Deletes a file (found as for reading); true on success.
bool RemoveFile(const char* name);
// Renames a file (the old name found as for reading, the new one as for writing: an existing
// file of that name in another letter case is replaced under its own name); true on success.
bool RenameFile(const char* oldName, const char* newName);
// Keeps a file also under the backup name (an existing file there is replaced, under its own
// name when it differs only in case): a second link when the file system allows it, so that the
// file stays in place until its replacement is complete, else a rename. True on success.
bool BackUpFile(const char* name, const char* backupName);
