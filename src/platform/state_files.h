// Files the program keeps for the user between runs, in its own directory
// under the user's state directory ($XDG_STATE_HOME, by default
// ~/.local/state), readable only by the user. A file there is replaced in one
// step: it is written beside its name and renamed into place, so that a run
// cut short leaves the previous file whole.
#pragma once
#include <cstddef>
#include <cstdio>

// The directory <state directory>/name into out, made owner-only (with the directories above it)
// when missing; false when it cannot be made or written (out still names it, when it fits and
// there is a home directory: else it is left as it was).
bool ProgramStateDirectory(const char* name, char* out, size_t outSize);
// Opens the replacement of the file path for binary writing: a new owner-only file beside it
// (path with ".new" appended; removed like the pending files when the program ends before it is
// committed); null when it cannot be made.
FILE* OpenReplacement(const char* path);
// Closes the replacement and renames it over path; false (the replacement removed, path as it
// was) when a write, the close or the rename failed.
bool CommitReplacement(FILE* stream, const char* path);
// Closes and removes the replacement; path stays as it was.
void DiscardReplacement(FILE* stream, const char* path);
// Takes a lock named by the text for this run, without waiting: the descriptor that holds it,
// or -1 when another run on this machine holds it (or no lock can be made). It leaves no file
// and is given up when the run ends, however it ends.
int TakeRunLock(const char* name);
// Gives up a lock of TakeRunLock (-1 is ignored).
void GiveUpRunLock(int lock);
// The absolute name of an existing file, links resolved, into out; false when there is none.
bool AbsoluteFileName(const char* name, char* out, size_t outSize);
// Deletes the file of that exact name; true when it is gone (also when there was none).
bool DeleteExactFile(const char* path);
