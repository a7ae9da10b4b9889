// Other programs: finding one and running it while this program waits.
#pragma once
#include <cstddef>

// The program of the name: the name itself when it holds a "/", else the first executable file
// of that name in the directories of PATH and then in /usr/games. False when there is none.
bool FindProgram(const char* name, char* out, size_t outSize);
// Runs the program (argv[0], a path) with the arguments, argv ended by a null, and waits for it
// to end. Its output goes where ours goes; meanwhile Ctrl+C and Ctrl+\ reach it alone. Returns
// its exit status, 128 + the signal that ended it, or -1 when it could not be started.
int RunProgramAndWait(const char* const* argv);
// A file that comes with this program (its manual): in the directory of the program's file, in
// the one above it (the program built in a folder of its sources) or in ../share/doc/quarv (the
// program installed in PREFIX/bin). False when in none.
bool FindBesideProgram(const char* name, char* out, size_t outSize);
