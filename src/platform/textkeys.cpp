#include "platform/textkeys.h"
#include <signal.h>
#include <termios.h>
#include <unistd.h>
#include <cstdio>

static struct termios SavedTerminal;
static struct sigaction SavedInt, SavedTerm, SavedQuit;

// Puts the terminal back as it was and lets the signal end the program.
static void RestoreTerminalAndRaise(int sig) {
  tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
  sigaction(SIGINT, &SavedInt, nullptr);
  sigaction(SIGTERM, &SavedTerm, nullptr);
  sigaction(SIGQUIT, &SavedQuit, nullptr);
  raise(sig);
}

int ReadTextKey() {
  fflush(stdout);
  bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &SavedTerminal) == 0;
  if (terminal) {
    struct sigaction sa{};
    sa.sa_handler = RestoreTerminalAndRaise;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &SavedInt);
    sigaction(SIGTERM, &sa, &SavedTerm);
    sigaction(SIGQUIT, &sa, &SavedQuit);
    struct termios t = SavedTerminal;
    t.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  // Standard input is read through its stream, so that a key and the
  // command lines read around it come in the order they were typed.
  int c = getc(stdin);
  if (terminal && c != EOF && (c == 27 || c >= 0x80)) {
    // Cursor and function keys send an escape sequence, letters outside
    // ASCII several bytes: what comes with the first byte belongs to the same
    // key and must not reach the next command line.
    struct termios drain = SavedTerminal;
    drain.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    drain.c_cc[VMIN] = 0;
    drain.c_cc[VTIME] = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &drain);
    while (getc(stdin) != EOF) {
    }
    clearerr(stdin);
  }
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
    sigaction(SIGINT, &SavedInt, nullptr);
    sigaction(SIGTERM, &SavedTerm, nullptr);
    sigaction(SIGQUIT, &SavedQuit, nullptr);
  }
  return c == EOF ? 'q' : c;
}
