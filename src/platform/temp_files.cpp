#include "platform/temp_files.h"
#include <unistd.h>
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
  int length = snprintf(name, nameSize, "%s%s%sXXXXXX%s", dir, separator, prefix, suffix);
  if (length < 0 || (size_t)length >= nameSize) {
    *nameTooLong = true;
    if (nameSize > 0) name[0] = '\0';
    return nullptr;
  }
  // mkstemps makes the name and creates the file exclusively, mode 0600.
  int fd = mkstemps(name, (int)strlen(suffix));
  if (fd < 0) {
    // mkstemps may have filled in the pattern; report the pattern itself.
    snprintf(name, nameSize, "%s%s%sXXXXXX%s", dir, separator, prefix, suffix);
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
