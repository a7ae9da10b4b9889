/*
 * Appends printf-style text to the log stream if debug is set and the stream is open, flushing
 * after each call.
 */
#include "base/log.h"
#include <cstdarg>
#include "base/options.h"
#include "platform/clock.h"

const char* const LogFileName = "QUARV.LOG";
FILE* LogStream = nullptr;

void WriteLog(const char* format, ...) {
  if (!debug || !LogStream) return;
  if (format[0] == ':') {
    char when[25];
    LocalTimeText(when);
    fputs(when, LogStream);
  }
  va_list ap;
  va_start(ap, format);
  vfprintf(LogStream, format, ap);
  va_end(ap);
  fflush(LogStream);
}
