// Unrecoverable errors found in this layer (a bad input script, a snapshot
// that cannot be written) end the program through the routine the layer
// above registers; this layer names nothing above it.
#pragma once

// Registers the routine that reports an unrecoverable error and ends the program.
void SetPlatformFailureRoutine(void (*routine)(const char* message));
// Ends the program with the message through the registered routine (without one: printed, status 5).
[[noreturn]] void PlatformFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
