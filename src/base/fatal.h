// The one way the program ends on an unrecoverable error. Layers above this
// one register what must be closed or freed first when they start, so that
// this layer names nothing above it.
#pragma once

// Reports an unrecoverable error in the one prescribed way and exits with status 5.
[[noreturn]] void AbortWithError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Lines (each ended by "\n") printed after the framed message of the next fatal error, that
// tell the user what to do; a copy is kept. Null forgets them.
void SetFatalAdvice(const char* lines);
// Registers a call made before the message is printed (the screen goes back to text); each call once.
void CallBeforeFatalMessage(void (*call)());
// Registers a call made after the message is printed (open data is freed); calls run in the order registered, each once.
void CallAfterFatalMessage(void (*call)());
// Registers a call that may end the message with a line of its own: it returns the text (no
// line end), or null for none. These calls run after the framed message, before the calls made
// after it.
void CallForFatalMessageLine(const char* (*call)());
// Makes the platform layer's own unrecoverable errors end the program through AbortWithError.
void ConnectPlatformFailures();
