// The user's base directories as the desktop's convention names them (XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_STATE_HOME, each with its default under the home directory).
#pragma once
#include <cstddef>
#include <string>

// The base directory named by the variable when it holds an absolute path, else the home
// directory followed by homeDefault (".config", ".local/share"...), without a trailing slash;
// false when neither is known.
bool UserBaseDirectory(const char* variable, const char* homeDefault, std::string* base);
// The directory <base directory>/name into out, made owner-only (with the directories above it)
// when missing; false when it does not fit, cannot be made or cannot be written.
bool ProgramDirectoryUnder(const char* variable, const char* homeDefault, const char* name, char* out,
                           size_t outSize);
