/*
 * Prepares the program's state directory, replaces files by way of a temporary one, and resolves
 * or deletes single files. OpenReplacement and CommitReplacement belong together: each derives the
 * temporary name from path, so both must be given the same one. CommitReplacement takes over the
 * stream and closes it even when it fails.
 */
#include "platform/state_files.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/files.h"

namespace {

// Makes the directory and those above it that are missing, owner-only.
bool MakeDirectories(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  // Climbs to the nearest directory that exists, then creates the missing ones on the way back
  // down. The slash > 0 test stops the climb below the root.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  // EEXIST means that someone else made it since the stat above.
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string ReplacementName(const char* path) { return std::string(path) + ".new"; }

}  // namespace

bool ProgramStateDirectory(const char* name, char* out, size_t outSize) {
  std::string base;
  const char* state = getenv("XDG_STATE_HOME");
  // Only an absolute path counts, as the convention demands.
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') return false;
    base = std::string(home) + "/.local/state";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/" + name;
  if (dir.size() + 1 > outSize) return false;
  memcpy(out, dir.c_str(), dir.size() + 1);
  return MakeDirectories(dir) && access(dir.c_str(), W_OK | X_OK) == 0;
}

FILE* OpenReplacement(const char* path) {
  std::string temp = ReplacementName(path);
  // O_TRUNC empties a replacement left by a run cut short; O_NOFOLLOW makes the open fail on a
  // symbolic link.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    unlink(temp.c_str());
  }
  return f;
}

bool CommitReplacement(FILE* stream, const char* path) {
  std::string temp = ReplacementName(path);
  bool good = fflush(stream) == 0 && !ferror(stream);
  // Closed before the rename, since the close can still report a failed write.
  if (fclose(stream) != 0) good = false;
  if (good && rename(temp.c_str(), path) != 0) good = false;
  if (!good) unlink(temp.c_str());
  return good;
}

bool AbsoluteFileName(const char* name, char* out, size_t outSize) {
  char found[PATH_MAX];
  if (!FindExistingFile(name, found, sizeof found)) return false;
  char* real = realpath(found, nullptr);
  if (real == nullptr) return false;
  size_t length = strlen(real);
  bool fits = length + 1 <= outSize;
  if (fits) memcpy(out, real, length + 1);
  free(real);
  return fits;
}

bool DeleteExactFile(const char* path) { return unlink(path) == 0 || errno == ENOENT; }
