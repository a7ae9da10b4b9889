#include "platform/pending_files.h"
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include "platform/end_signals.h"
#include "platform/files.h"

namespace {

struct PendingFile {
  FILE* stream;     // null when the slot is free
  char* finalName;  // where the file goes when complete
  char* tempName;   // where it is written meanwhile; null when written in place
  char* buffer;     // the stream's buffer
};

// Output goes out in large writes. A quarter of a megabyte measured faster
// than a whole one: the buffer stays in the cache between the writes.
constexpr size_t PendingBufferSize = 256 * 1024;

constexpr int MaxPendingFiles = 8;
PendingFile PendingFiles[MaxPendingFiles];
bool CleanupRegistered = false;

// Other modules' temporary files removed with the pending ones (null: a free place).
constexpr int MaxOtherFiles = 16;
char* OtherFiles[MaxOtherFiles];

// Removes the temporary files still pending when the program ends.
void RemovePendingAtExit() {
  for (PendingFile& p : PendingFiles)
    if (p.stream && p.tempName) unlink(p.tempName);
  for (char* name : OtherFiles)
    if (name) unlink(name);
}

void RegisterCleanup() {
  if (CleanupRegistered) return;
  atexit(RemovePendingAtExit);
  CleanupRegistered = true;
}

// While files are pending, the signals that end the program remove them first.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction SavedActions[std::size(EndingSignals)];
bool HandlersInstalled = false;

void RestoreSignalActions() {
  if (!HandlersInstalled) return;
  for (size_t i = 0; i < std::size(EndingSignals); i++) sigaction(EndingSignals[i], &SavedActions[i], nullptr);
  HandlersInstalled = false;
}

void RemovePendingOnSignal(int sig) {
  // While the program keeps its work on such a signal, it removes these files itself when it ends.
  if (DeferEndingSignal(sig)) return;
  RemovePendingAtExit();
  RestoreSignalActions();
  raise(sig);
}

void InstallSignalActions() {
  if (HandlersInstalled || EndingSignalsWatched()) return;
  struct sigaction sa = {};
  sa.sa_handler = RemovePendingOnSignal;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < std::size(EndingSignals); i++) sigaction(EndingSignals[i], &sa, &SavedActions[i]);
  HandlersInstalled = true;
}

void FreeSlot(PendingFile& p) {
  free(p.finalName);
  free(p.tempName);
  free(p.buffer);
  p = PendingFile{};
  bool anyPending = false;
  for (const PendingFile& q : PendingFiles) anyPending = anyPending || q.stream;
  for (const char* name : OtherFiles) anyPending = anyPending || name;
  if (!anyPending) RestoreSignalActions();
}

}  // namespace

bool OutputFileName(const char* name, char* out, size_t outSize) {
  // A file that exists under a name differing only in letter case is
  // written under its own name.
  if (*name && FindExistingFile(name, out, outSize)) return true;
  const char* slash = strrchr(name, '/');
  size_t nameLength = strlen(name);
  if (slash && slash != name) {
    char directory[PATH_MAX];
    size_t dirLength = (size_t)(slash - name);
    if (dirLength >= sizeof directory) return false;
    memcpy(directory, name, dirLength);
    directory[dirLength] = '\0';
    char found[PATH_MAX];
    if (FindExistingFile(directory, found, sizeof found)) {
      size_t foundLength = strlen(found);
      size_t restLength = nameLength - dirLength;
      if (foundLength + restLength + 1 > outSize) return false;
      memcpy(out, found, foundLength);
      memcpy(out + foundLength, slash, restLength + 1);
      return true;
    }
  }
  if (nameLength + 1 > outSize) return false;
  memcpy(out, name, nameLength + 1);
  return true;
}

bool OutputReplacesOpenFile(const char* name, FILE* stream) {
  char path[PATH_MAX];
  struct stat target, open;
  if (!stream || !OutputFileName(name, path, sizeof path)) return false;
  if (stat(path, &target) != 0 || fstat(fileno(stream), &open) != 0) return false;
  return target.st_dev == open.st_dev && target.st_ino == open.st_ino;
}

FILE* OpenPendingFile(const char* name, const char* mode, bool mayWriteInPlace) {
  RegisterCleanup();
  PendingFile* slot = nullptr;
  for (PendingFile& p : PendingFiles)
    if (!p.stream) { slot = &p; break; }
  char given[PATH_MAX];
  if (!slot || !*name || !OutputFileName(name, given, sizeof given)) return nullptr;
  name = given;

  // A link is written through, as opening it would; an existing file must be
  // a writable plain file, as opening it for writing would demand.
  char* finalName = nullptr;
  struct stat st;
  if (lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) finalName = realpath(name, nullptr);
  if (!finalName) finalName = strdup(name);
  bool exists = stat(finalName, &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) || access(finalName, W_OK) != 0)) {
    free(finalName);
    return nullptr;
  }
  mode_t mask = umask(0);
  umask(mask);
  mode_t fileMode = exists ? (st.st_mode & 07777) : (0666 & ~mask);

  const char* slash = strrchr(finalName, '/');
  size_t dirLength = slash ? (size_t)(slash - finalName + 1) : 0;
  static const char pattern[] = "QUARV~XXXXXX";
  char* tempName = (char*)malloc(dirLength + sizeof pattern);
  memcpy(tempName, finalName, dirLength);
  memcpy(tempName + dirLength, pattern, sizeof pattern);
  int fd = mkstemp(tempName);
  FILE* stream = nullptr;
  if (fd >= 0) {
    fchmod(fd, fileMode);
    stream = fdopen(fd, mode);
    if (!stream) {
      close(fd);
      unlink(tempName);
    }
  } else if (exists && mayWriteInPlace) {
    // No new file can be made beside it (a directory closed to writing):
    // the existing file is written in place.
    free(tempName);
    tempName = nullptr;
    stream = fopen(finalName, mode);
  }
  if (!stream) {
    free(finalName);
    free(tempName);
    return nullptr;
  }
  char* buffer = (char*)malloc(PendingBufferSize);
  if (buffer) setvbuf(stream, buffer, _IOFBF, PendingBufferSize);
  *slot = PendingFile{stream, finalName, tempName, buffer};
  InstallSignalActions();
  return stream;
}

bool CommitPendingFile(FILE* stream) {
  for (PendingFile& p : PendingFiles) {
    if (p.stream != stream || !stream) continue;
    bool good = fflush(stream) == 0 && !ferror(stream);
    if (fclose(stream) != 0) good = false;
    if (p.tempName) {
      if (good && rename(p.tempName, p.finalName) != 0) good = false;
      if (!good) unlink(p.tempName);
    }
    FreeSlot(p);
    return good;
  }
  return false;
}

void DiscardPendingFiles() {
  for (PendingFile& p : PendingFiles) {
    if (!p.stream) continue;
    fclose(p.stream);
    if (p.tempName) unlink(p.tempName);
    FreeSlot(p);
  }
}

void RemovePendingFilesNow() { RemovePendingAtExit(); }

bool RemoveWithPendingFiles(const char* name) {
  RegisterCleanup();
  for (char*& slot : OtherFiles) {
    if (slot) continue;
    slot = strdup(name);
    if (!slot) return false;
    InstallSignalActions();
    return true;
  }
  return false;
}

void ForgetRemovalOf(const char* name) {
  for (char*& slot : OtherFiles) {
    if (!slot || strcmp(slot, name) != 0) continue;
    free(slot);
    slot = nullptr;
    bool anyPending = false;
    for (const PendingFile& q : PendingFiles) anyPending = anyPending || q.stream;
    for (const char* other : OtherFiles) anyPending = anyPending || other;
    if (!anyPending) RestoreSignalActions();
    return;
  }
}
