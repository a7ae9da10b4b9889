/*
 * Replaces files in one step, holds a per-run lock and resolves or deletes files by name. A
 * replacement is opened, written by the caller, then either committed or discarded, and either way
 * its stream is closed. Until then its temporary name stays registered for removal at the
 * program's end.
 */
#include "platform/state_files.h"
#include <fcntl.h>
#include <sys/socket.h>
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
#include "platform/user_directories.h"

namespace {

// Opening, committing and discarding each rebuild this name, so they must be given the same path.
// Being in the same directory lets rename replace the target in one step.
std::string ReplacementName(const char* path) { return std::string(path) + ".new"; }

}  // namespace

bool ProgramStateDirectory(const char* name, char* out, size_t outSize) {
  return ProgramDirectoryUnder("XDG_STATE_HOME", ".local/state", name, out, outSize);
}

FILE* OpenReplacement(const char* path) {
  std::string temp = ReplacementName(path);
  // O_TRUNC empties a leftover of an earlier run, and O_NOFOLLOW refuses a symbolic link at that
  // name.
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
  // Flushing first brings out errors of data still buffered.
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
  // The first byte of sun_path stays zero, which marks an abstract name. Hashing gives 22
  // characters however long the text is.
  int length = snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "quarv-%016llx", (unsigned long long)h);
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The length covers only the bytes used, since trailing zeros would count as part of an abstract
  // name. bind fails while another socket holds the name, and that is the lock.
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
  // The terminator needs room too: 9 characters take an outSize of 10.
  bool fits = length + 1 <= outSize;
  if (fits) memcpy(out, real, length + 1);
  free(real);
  return fits;
}

bool DeleteExactFile(const char* path) { return unlink(path) == 0 || errno == ENOENT; }
