#include "base/fatal.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include "base/log.h"
#include "base/options.h"
#include "base/tones.h"
#include "platform/failure.h"
#include "platform/pending_files.h"


// The calls the layers above registered, in the order they came.
static const int MaxFatalCalls = 16;
static void (*BeforeMessage[MaxFatalCalls])();
static int BeforeMessageCount = 0;
static void (*AfterMessage[MaxFatalCalls])();
static int AfterMessageCount = 0;
static const char* (*LineCalls[MaxFatalCalls])();
static int LineCallCount = 0;

// Adds a call to a list unless it is there already.
static void AddCall(void (**list)(), int* count, void (*call)()) {
  for (int i = 0; i < *count; i++)
    if (list[i] == call) return;
  if (*count < MaxFatalCalls) list[(*count)++] = call;
}

// What to do about the next fatal error, printed after its message.
static char Advice[512];

void SetFatalAdvice(const char* lines) { snprintf(Advice, sizeof Advice, "%s", lines ? lines : ""); }

void CallBeforeFatalMessage(void (*call)()) { AddCall(BeforeMessage, &BeforeMessageCount, call); }

void CallAfterFatalMessage(void (*call)()) { AddCall(AfterMessage, &AfterMessageCount, call); }

void CallForFatalMessageLine(const char* (*call)()) {
  for (int i = 0; i < LineCallCount; i++)
    if (LineCalls[i] == call) return;
  if (LineCallCount < MaxFatalCalls) LineCalls[LineCallCount++] = call;
}

void AbortWithError(const char* format, ...) {
  // A fatal error raised while cleaning up after another one only ends the
  // program: the first message has been shown already. The files of the run
  // (half-written output, swap files, a recovery copy being replaced) go
  // with it.
  static bool aborting = false;
  if (aborting) {
    RemovePendingFilesNow();
    fflush(stdout);
    _Exit(5);
  }
  aborting = true;
  ErrorTone();
  ErrorTone();
  for (int i = 0; i < BeforeMessageCount; i++) BeforeMessage[i]();
  va_list ap;
  va_start(ap, format);
  va_list again;
  va_copy(again, ap);
  fputs("\nProgram Error: *** ", stdout);
  vprintf(format, ap);
  fputs(" ***\n", stdout);
  fputs(Advice, stdout);
  fflush(stdout);
  if (debug && LogStream) {
    fputs("\nProgram Error: *** ", LogStream);
    vfprintf(LogStream, format, again);
    fputs(" ***\n", LogStream);
    fputs(Advice, LogStream);
    fflush(LogStream);
  }
  va_end(again);
  va_end(ap);
  for (int i = 0; i < LineCallCount; i++) {
    const char* line = LineCalls[i]();
    if (line == nullptr) continue;
    printf("%s\n", line);
    fflush(stdout);
    if (debug && LogStream) {
      fprintf(LogStream, "%s\n", line);
      fflush(LogStream);
    }
  }
  for (int i = 0; i < AfterMessageCount; i++) AfterMessage[i]();
  fflush(stdout);
  exit(5);
}

// The platform layer's own unrecoverable errors end the program here.
static void FailFromPlatform(const char* message) { AbortWithError("%s", message); }

void ConnectPlatformFailures() { SetPlatformFailureRoutine(FailFromPlatform); }
