// Temporary files: a unique name made and the file created in one step, so
// that no existing file is ever opened or replaced.
#pragma once
#include <cstddef>
#include <cstdio>

// Creates a new file for binary writing whose name is the directory named by
// TMP (else TMPDIR, else /tmp; never the current directory, where the user's
// WADs are), the prefix, the process number, "-", a distinguishing part and the
// suffix. The name goes to name (at most nameSize bytes with the NUL). Returns the open file, or null: then name
// holds the name pattern tried, and nameTooLong tells whether no name could be
// made at all. The file is removed when the program ends, also by a signal,
// unless DeleteTempFile removed it before.
FILE* CreateUniqueTempFile(const char* prefix, char* name, size_t nameSize, bool* nameTooLong,
                           const char* suffix = "");
// Deletes a file; false when it could not be deleted.
bool DeleteTempFile(const char* name);
// Deletes the files of the temporary directory that CreateUniqueTempFile made with the prefix
// for a process that has ended (a run killed before it could remove them).
void RemoveTempFilesOfEndedRuns(const char* prefix);
