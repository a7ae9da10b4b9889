#include "platform/file_identity.h"
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstring>
#include "platform/files.h"
#include "platform/pending_files.h"

// The device and file number of the file a name finds; false when there is none.
static bool IdentityOf(const char* name, dev_t* device, ino_t* number) {
  char found[PATH_MAX];
  if (!FindExistingFile(name, found, sizeof found)) return false;
  struct stat st;
  if (stat(found, &st) != 0) return false;
  *device = st.st_dev;
  *number = st.st_ino;
  return true;
}

bool NamesSameFile(const char* a, const char* b) {
  dev_t da, db;
  ino_t na, nb;
  if (!IdentityOf(a, &da, &na) || !IdentityOf(b, &db, &nb)) return false;
  return da == db && na == nb;
}

bool FileCanBeWritten(const char* name) {
  char path[PATH_MAX];
  if (*name == 0 || !OutputFileName(name, path, sizeof path)) return false;
  struct stat st;
  if (stat(path, &st) == 0) return S_ISREG(st.st_mode) && access(path, W_OK) == 0;
  // A new file: its directory must exist and take new files.
  char* slash = strrchr(path, '/');
  if (slash == nullptr) return access(".", W_OK | X_OK) == 0;
  if (slash == path) return access("/", W_OK | X_OK) == 0;
  *slash = 0;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode) && access(path, W_OK | X_OK) == 0;
}
