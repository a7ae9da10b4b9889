// Placeholder until the shell lands.
#include "shell/commands.h"

void CommandShell() {}
