#include "platform/line_editor.h"
#include <editline/readline.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/state_files.h"

namespace {

// As many lines as are kept from one run to the next.
constexpr int KeptLines = 500;

char HistoryFile[PATH_MAX];
bool Started = false;
char* LastLine = nullptr;  // the line remembered last

void StartLineEditor() {
  if (Started) return;
  Started = true;
  rl_readline_name = "quarv";
  using_history();
  stifle_history(KeptLines);
  // A history that cannot be kept is no reason to stop: the lines of this run are still recalled.
  char dir[PATH_MAX];
  if (!ProgramStateDirectory("quarv", dir, sizeof dir)) return;
  if (snprintf(HistoryFile, sizeof HistoryFile, "%s/history", dir) >= (int)sizeof HistoryFile) {
    HistoryFile[0] = '\0';
    return;
  }
  read_history(HistoryFile);
}

void SaveHistory() {
  if (!HistoryFile[0]) return;
  mode_t old = umask(077);
  if (write_history(HistoryFile) == 0) chmod(HistoryFile, 0600);
  umask(old);
}

}  // namespace

bool LineEditingAvailable() { return isatty(0) && isatty(1); }

const char* HistoryFileName() {
  StartLineEditor();
  return HistoryFile;
}

bool ReadEditedLine(const char* prompt, char* line, size_t size, size_t* typed) {
  StartLineEditor();
  char* got = readline(prompt);
  if (!got) return false;
  size_t length = strlen(got);
  *typed = length;
  size_t kept = length < size ? length : size - 1;
  memcpy(line, got, kept);
  line[kept] = '\0';
  // Blank lines and a repeat of the line before are not remembered.
  bool blank = strspn(got, " \t") == length;
  if (!blank && !(LastLine && strcmp(LastLine, got) == 0)) {
    add_history(got);
    SaveHistory();
    free(LastLine);
    LastLine = got;
  } else {
    free(got);
  }
  return true;
}
