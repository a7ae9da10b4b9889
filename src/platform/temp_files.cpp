#include "platform/temp_files.h"
#include <unistd.h>
#include <cstdlib>
#include <cstring>

FILE* CreateUniqueTempFile(const char* prefix, char* name, size_t nameSize, bool* nameTooLong) {
  *nameTooLong = false;
  const char* dir = getenv("TMP");
  const char* separator = "";
  if (dir == nullptr || dir[0] == '\0') {
    dir = "";
  } else if (dir[strlen(dir) - 1] != '/') {
    separator = "/";
  }
  int length = snprintf(name, nameSize, "%s%s%sXXXXXX", dir, separator, prefix);
  if (length < 0 || (size_t)length >= nameSize) {
    *nameTooLong = true;
    if (nameSize > 0) name[0] = '\0';
    return nullptr;
  }
  // mkstemp makes the name and creates the file exclusively, mode 0600.
  int fd = mkstemp(name);
  if (fd < 0) {
    // mkstemp may have filled in the pattern; report the pattern itself.
    snprintf(name, nameSize, "%s%s%sXXXXXX", dir, separator, prefix);
    return nullptr;
  }
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(name);
    return nullptr;
  }
  return file;
}

bool DeleteTempFile(const char* name) { return remove(name) == 0; }
