#include "platform/line_editor.h"
#include <editline/readline.h>
#include <signal.h>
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
volatile sig_atomic_t Interrupted = 0;
int KeysRead = 0;  // the keys read since the prompt was shown

void NoteInterrupt(int) { Interrupted = 1; }

// The editor's keys come through here, so that a Ctrl+C ends the wait for one.
int ReadKeyByte(FILE*) {
  unsigned char c;
  if (read(0, &c, 1) != 1) return EOF;
  KeysRead++;
  return c;
}

void StartLineEditor() {
  if (Started) return;
  Started = true;
  rl_readline_name = "quarv";
  rl_getc_function = ReadKeyByte;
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

EditedLine ReadEditedLine(const char* prompt, char* line, size_t size, size_t* typed) {
  StartLineEditor();
  // While the line is typed, Ctrl+C interrupts the wait for a key (no restart) and the line goes.
  struct sigaction drop = {}, before = {};
  drop.sa_handler = NoteInterrupt;
  sigemptyset(&drop.sa_mask);
  drop.sa_flags = 0;
  sigaction(SIGINT, &drop, &before);
  Interrupted = 0;
  KeysRead = 0;
  char* got = readline(prompt);
  sigaction(SIGINT, &before, nullptr);
  *typed = 0;
  line[0] = '\0';
  if (Interrupted) {
    free(got);
    return KeysRead == 0 ? EditedLine::DroppedEmpty : EditedLine::Dropped;
  }
  if (!got) return EditedLine::End;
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
  return EditedLine::Line;
}
