// The shell commands that list, dump and write files: M, L, D, B, G, S, X, I.
#pragma once

// Runs the command named by tokens[0] (upper case) if it is one of these; false if it is not.
bool RunFileCommand(char* const* tokens, int count);
