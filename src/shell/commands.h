// The command shell: the text prompt loop.
#pragma once

// Runs the prompt loop until the user quits or standard input ends.
void CommandShell();
