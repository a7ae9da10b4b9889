// Files the program keeps for the user as data of their own (the prefabs),
// in its directory under the user's data directory ($XDG_DATA_HOME, by
// default ~/.local/share), readable only by the user.
#pragma once
#include <cstddef>

// The directory <data directory>/name into out, made owner-only (with the directories above it)
// when missing; false when it cannot be made or written.
bool ProgramDataDirectory(const char* name, char* out, size_t outSize);
// Calls visit with the name of every plain file in dir (not those starting with "."), in no
// particular order; false when the directory cannot be read.
bool VisitFilesIn(const char* dir, void (*visit)(const char* name, void* data), void* data);
