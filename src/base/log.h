// The log file, written only with the debug setting.
#pragma once
#include <cstdio>

// The open log stream, or null.
extern FILE* LogStream;
// The fixed name of the log file, in the current directory.
extern const char* const LogFileName;

// Appends a line to the log file when logging; a format starting with ":" gets the date first.
void WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
