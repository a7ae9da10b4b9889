// Output files that appear under their name only when complete: the data go
// to a temporary file in the same directory, which is moved into place when
// the writer has finished. A run that ends early (a fatal error) leaves no
// half-written file under the chosen name; its temporary files are removed
// when the program exits. Only an existing file in a directory where no new
// file can be made is written in place.
#pragma once
#include <cstddef>
#include <cstdio>

// The name under which a file of the name is written: an existing file found
// as for reading (whatever the letter case of each component) keeps its own
// name; a new file gets its directory found the same way and its own name as
// given. False when it does not fit.
bool OutputFileName(const char* name, char* out, size_t outSize);
// Whether an output file of the name would be written over the file open as
// stream (the same file reached through another path or a link).
bool OutputReplacesOpenFile(const char* name, FILE* stream);
// Opens a temporary file beside name for writing (mode "wb" or "w"); null when name cannot be written.
// Without mayWriteInPlace, an existing file is never written in place (it is still being read).
FILE* OpenPendingFile(const char* name, const char* mode, bool mayWriteInPlace = true);
// Closes a stream of OpenPendingFile and moves it to its name; false when a write, the close or the move failed.
bool CommitPendingFile(FILE* stream);
// Closes and removes every pending file not yet committed (also done at exit).
void DiscardPendingFiles();
// Has a temporary file of another module (a swap file) removed as the pending files are: when
// the program exits and when SIGINT, SIGTERM, SIGHUP or SIGQUIT end it. False when the list is full.
bool RemoveWithPendingFiles(const char* name);
// Removes every pending file and every file of that list at once, freeing nothing (for a program
// that ends without running its exit handlers).
void RemovePendingFilesNow();
// Takes a file off that list (it has been removed, or is kept).
void ForgetRemovalOf(const char* name);
