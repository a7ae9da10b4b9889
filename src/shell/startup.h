// Start-up and shutdown, the fatal-error routine, the log file and the tones.
#pragma once
#include <cstdio>

// The version text printed by the banner.
extern const char* const ProgramVersion;
// The open log stream, or null.
extern FILE* LogStream;
// The fixed name of the log file, in the current directory.
extern const char* const LogFileName;

// The program entry: runs start-up, the command shell and shutdown; returns the exit status.
int ProgramMain(int argc, char** argv);
// Reports an unrecoverable error in the one prescribed way and exits with status 5.
[[noreturn]] void AbortWithError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends a line to the log file when logging; a format starting with ":" gets the date first.
void WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The error beep: 640 Hz for 100 ms unless quieter.
void ErrorTone();
// A tone of the given frequency (Hz) and length (ms) unless quiet.
void SoundTone(int frequency, int milliseconds);
// Prints the one-line banner to the stream.
void ShowBanner(FILE* out);
// Prints the start-up hint to the stream.
void ShowStartupHint(FILE* out);
