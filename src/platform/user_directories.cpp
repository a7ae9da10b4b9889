/*
 * Turns an environment variable or the home directory into a base path, then appends a name, makes
 * the missing directories and checks that the result is writable.
 */
#include "platform/user_directories.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Makes the directory and those above it that are missing, owner-only.
bool MakeDirectories(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  // Parents come first: for /a/b/c this makes /a, then /a/b; a slash at index 0 ends the
  // recursion.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  // EEXIST passes because another process may make the directory after the stat above.
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool UserBaseDirectory(const char* variable, const char* homeDefault, std::string* base) {
  const char* value = getenv(variable);
  // Only an absolute path counts, as the convention demands.
  if (value != nullptr && value[0] == '/') {
    *base = value;
  } else {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') return false;
    *base = std::string(home) + "/" + homeDefault;
  }
  while (base->size() > 1 && base->back() == '/') base->pop_back();
  return true;
}

bool ProgramDirectoryUnder(const char* variable, const char* homeDefault, const char* name, char* out,
                           size_t outSize) {
  std::string base;
  if (!UserBaseDirectory(variable, homeDefault, &base)) return false;
  std::string dir = base + "/" + name;
  if (dir.size() + 1 > outSize) return false;
  // From here on out holds the path, even when the result is false.
  memcpy(out, dir.c_str(), dir.size() + 1);
  // Creating files in a directory needs both write and search permission.
  return MakeDirectories(dir) && access(dir.c_str(), W_OK | X_OK) == 0;
}
