// The command shell: the text prompt loop.
#pragma once

// The longest command line, in characters; a longer line is refused whole.
constexpr int MaxCommandLine = 119;

// Runs the prompt loop until the user quits or standard input ends.
void CommandShell();
