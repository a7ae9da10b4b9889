/*
 * Looks up files and runs a child process to its end. A program search puts each candidate through
 * one test for a regular, executable file and stops at the first that passes; a companion file is
 * sought relative to the running executable. A path too long for the caller's buffer is passed
 * over.
 */
#include "platform/process.h"
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

bool IsProgram(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

// Looks for the program in one directory (the current one when empty).
bool FoundIn(const char* dir, size_t dirLength, const char* name, char* out, size_t outSize) {
  if (dirLength == 0) {
    dir = ".";
    dirLength = 1;
  }
  int n = snprintf(out, outSize, "%.*s/%s", (int)dirLength, dir, name);
  // snprintf returns the length it wanted, so a cut path is refused before it can name some other
  // file.
  return n > 0 && (size_t)n < outSize && IsProgram(out);
}

}  // namespace

bool FindProgram(const char* name, char* out, size_t outSize) {
  if (!name || !*name) return false;
  if (strchr(name, '/')) {
    if (strlen(name) >= outSize || !IsProgram(name)) return false;
    strcpy(out, name);
    return true;
  }
  const char* path = getenv("PATH");
  if (path) {
    // "/bin::/opt" gives pieces of length 4, 0 and 4; a trailing colon still yields a last, empty
    // piece.
    for (const char* p = path;;) {
      const char* end = strchr(p, ':');
      size_t length = end ? (size_t)(end - p) : strlen(p);
      if (FoundIn(p, length, name, out, outSize)) return true;
      if (!end) break;
      p = end + 1;
    }
  }
  return FoundIn("/usr/games", strlen("/usr/games"), name, out, outSize);
}

int RunProgramAndWait(const char* const* argv) {
  // Text still buffered here must come out before the program's own output.
  fflush(stdout);
  fflush(stderr);
  // As system() does: the keys that end programs end the one started, not this one.
  struct sigaction ignore = {}, savedInt, savedQuit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &savedInt);
  sigaction(SIGQUIT, &ignore, &savedQuit);
  pid_t pid = fork();
  if (pid == 0) {
    // An ignored signal stays ignored across execv, so the defaults have to be put back first.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    // Our open files (the WADs) are not the program's business.
    for (int fd = 3; fd < 1024; fd++) close(fd);
    execv(argv[0], (char* const*)argv);
    // Reached only when execv fails; _exit keeps the child from flushing or running exit handlers
    // copied from the parent.
    _exit(127);
  }
  int result = -1;
  if (pid > 0) {
    int status = 0;
    pid_t got;
    do got = waitpid(pid, &status, 0);
    while (got < 0 && errno == EINTR);
    // A program ended by signal 9 gives 137.
    if (got == pid) result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGQUIT, &savedQuit, nullptr);
  return result;
}

bool FindBesideProgram(const char* name, char* out, size_t outSize) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  // readlink writes no terminator; the byte held back above leaves room for it.
  self[n] = '\0';
  char* slash = strrchr(self, '/');
  if (!slash) return false;
  *slash = '\0';
  for (const char* up : {"", "/..", "/../share/doc/quarv"}) {
    char path[PATH_MAX];
    if (snprintf(path, sizeof path, "%s%s/%s", self, up, name) >= (int)sizeof path) continue;
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    char* real = realpath(path, nullptr);
    if (!real) continue;
    bool fits = strlen(real) < outSize;
    if (fits) strcpy(out, real);
    free(real);
    if (fits) return true;
  }
  return false;
}
