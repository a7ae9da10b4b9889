// Placeholder until start-up lands.
#include "shell/startup.h"
#include <cstdarg>
#include <cstdlib>

const char* const ProgramVersion = "1.22";
FILE* LogStream = nullptr;

int ProgramMain(int argc, char** argv) {
  ShowBanner(stdout);
  return 0;
}

void AbortWithError(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  printf("\nProgram Error: *** ");
  vprintf(format, ap);
  printf(" ***\n");
  va_end(ap);
  fflush(stdout);
  exit(5);
}

void WriteLog(const char* format, ...) {}
void ErrorTone() {}
void SoundTone(int frequency, int milliseconds) {}
void ShowBanner(FILE* out) { fprintf(out, "\nQUARV: Quarvel, ver %s.\n", ProgramVersion); }
void ShowStartupHint(FILE* out) {}
