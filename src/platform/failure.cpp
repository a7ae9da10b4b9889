/*
 * Formats the message, cut to 4095 characters, and passes it to the registered routine; if none is
 * set or it returns, prints it and exits with 5.
 */
#include "platform/failure.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

static void (*FailureRoutine)(const char* message) = nullptr;

void SetPlatformFailureRoutine(void (*routine)(const char* message)) { FailureRoutine = routine; }

void PlatformFailure(const char* format, ...) {
  char message[4096];
  va_list ap;
  va_start(ap, format);
  vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  if (FailureRoutine) FailureRoutine(message);
  printf("\nProgram Error: *** %s ***\n", message);
  fflush(stdout);
  exit(5);
}
