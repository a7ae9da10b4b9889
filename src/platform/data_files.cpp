#include "platform/data_files.h"
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Makes the directory and those above it that are missing, owner-only.
bool MakeDirectories(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool ProgramDataDirectory(const char* name, char* out, size_t outSize) {
  std::string base;
  const char* data = getenv("XDG_DATA_HOME");
  // Only an absolute path counts, as the convention demands.
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') return false;
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/" + name;
  if (dir.size() + 1 > outSize) return false;
  memcpy(out, dir.c_str(), dir.size() + 1);
  return MakeDirectories(dir) && access(dir.c_str(), W_OK | X_OK) == 0;
}

bool VisitFilesIn(const char* dir, void (*visit)(const char* name, void* data), void* data) {
  DIR* d = opendir(dir);
  if (d == nullptr) return false;
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::string path = std::string(dir) + "/" + e->d_name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    visit(e->d_name, data);
  }
  closedir(d);
  return true;
}
