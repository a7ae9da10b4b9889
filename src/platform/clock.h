// The local date and time as text, and waits.
#pragma once
#include <cstdint>

// Writes the current local date and time in the 24-character ctime form
// ("Tue Dec 22 11:05:51 2026", no line end) into out (at least 25 bytes).
void LocalTimeText(char* out);
// The 24-character ctime form of a given time (seconds since 1970, local time zone).
void TimeTextOf(long long seconds, char* out);
// Waits the given number of milliseconds.
void WaitMilliseconds(int milliseconds);
// Milliseconds of a steady clock (for measuring how long work has run).
long long SteadyMilliseconds();
// The current time in seconds since 1970.
int64_t CurrentTimeSeconds();
