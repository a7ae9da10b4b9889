#include "platform/temp_files.h"
#include <dirent.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "platform/pending_files.h"

// The directory of temporary files.
static const char* TempDirectory() {
  for (const char* variable : {"TMP", "TMPDIR"}) {
    const char* dir = getenv(variable);
    if (dir != nullptr && dir[0] != '\0') return dir;
  }
  return "/tmp";
}

FILE* CreateUniqueTempFile(const char* prefix, char* name, size_t nameSize, bool* nameTooLong, const char* suffix) {
  *nameTooLong = false;
  const char* dir = TempDirectory();
  const char* separator = dir[strlen(dir) - 1] != '/' ? "/" : "";
  // The run's process number is part of the name: a later run removes what a run that could not
  // clean up (SIGKILL) left.
  int length = snprintf(name, nameSize, "%s%s%s%ld-XXXXXX%s", dir, separator, prefix, (long)getpid(), suffix);
  if (length < 0 || (size_t)length >= nameSize) {
    *nameTooLong = true;
    if (nameSize > 0) name[0] = '\0';
    return nullptr;
  }
  // mkstemps makes the name and creates the file exclusively, mode 0600.
  int fd = mkstemps(name, (int)strlen(suffix));
  if (fd < 0) {
    // mkstemps may have filled in the pattern; report the pattern itself.
    snprintf(name, nameSize, "%s%s%s%ld-XXXXXX%s", dir, separator, prefix, (long)getpid(), suffix);
    return nullptr;
  }
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(name);
    return nullptr;
  }
  RemoveWithPendingFiles(name);
  return file;
}

bool DeleteTempFile(const char* name) {
  ForgetRemovalOf(name);
  return remove(name) == 0;
}

void RemoveTempFilesOfEndedRuns(const char* prefix) {
  const char* dir = TempDirectory();
  DIR* d = opendir(dir);
  if (d == nullptr) return;
  const size_t prefixLength = strlen(prefix);
  while (dirent* e = readdir(d)) {
    if (strncmp(e->d_name, prefix, prefixLength) != 0) continue;
    char* end = nullptr;
    long pid = strtol(e->d_name + prefixLength, &end, 10);
    if (end == e->d_name + prefixLength || *end != '-' || pid <= 0 || pid == (long)getpid()) continue;
    // A process of that number that still runs (or belongs to another user) keeps its files.
    if (kill((pid_t)pid, 0) == 0 || errno != ESRCH) continue;
    char path[4096];
    const char* separator = dir[strlen(dir) - 1] != '/' ? "/" : "";
    int length = snprintf(path, sizeof path, "%s%s%s", dir, separator, e->d_name);
    if (length > 0 && (size_t)length < sizeof path) unlink(path);
  }
  closedir(d);
}
