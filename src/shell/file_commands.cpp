// Placeholder until the WAD utilities land: no command is known yet.
#include "shell/file_commands.h"

bool RunFileCommand(char* const* tokens, int count) { return false; }
