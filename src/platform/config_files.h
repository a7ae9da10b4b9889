// Where the user's own configuration is kept: $XDG_CONFIG_HOME/quarv/
// (default ~/.config/quarv/), as the desktop's convention has it.
#pragma once
#include <cstddef>

// The name of a file in the user's configuration directory of the program (quarv); false when
// no home is known or the name does not fit.
bool UserConfigFileName(const char* program, const char* file, char* out, size_t outSize);
