#include "platform/state_files.h"
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/files.h"
#include "platform/pending_files.h"

namespace {

// Makes the directory and those above it that are missing, owner-only.
bool MakeDirectories(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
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
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return nullptr;
  }
  // A run that ends before the replacement is whole leaves none behind.
  RemoveWithPendingFiles(temp.c_str());
  return f;
}

bool CommitReplacement(FILE* stream, const char* path) {
  std::string temp = ReplacementName(path);
  bool good = fflush(stream) == 0 && !ferror(stream);
  if (fclose(stream) != 0) good = false;
  if (good && rename(temp.c_str(), path) != 0) good = false;
  if (!good) unlink(temp.c_str());
  ForgetRemovalOf(temp.c_str());
  return good;
}

void DiscardReplacement(FILE* stream, const char* path) {
  std::string temp = ReplacementName(path);
  fclose(stream);
  unlink(temp.c_str());
  ForgetRemovalOf(temp.c_str());
}

int TakeRunLock(const char* name) {
  // A name in the abstract socket space: held by the socket alone, it leaves no file behind and
  // goes with the process however that ends.
  uint64_t h = 14695981039346656037ull;
  for (const char* p = name; *p; p++) h = (h ^ (uint8_t)*p) * 1099511628211ull;
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  int length = snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "quarv-%016llx", (unsigned long long)h);
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, (const sockaddr*)&address, (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + length)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void GiveUpRunLock(int lock) {
  if (lock >= 0) close(lock);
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
