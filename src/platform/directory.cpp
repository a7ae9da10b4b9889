/*
 * Collects a directory's regular files by suffix and sorts them, since readdir promises no order.
 */
#include "platform/directory.h"
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

std::vector<std::string> ListFilesEndingWith(const char* dir, const char* suffix) {
  std::vector<std::string> names;
  DIR* d = opendir(dir);
  if (d == nullptr) return names;
  size_t suffixLength = strlen(suffix);
  while (const dirent* e = readdir(d)) {
    size_t n = strlen(e->d_name);
    // A name must be longer than the suffix: for ".wad", "a.WAD" is kept and a file called just
    // ".wad" is not.
    if (n <= suffixLength || strcasecmp(e->d_name + n - suffixLength, suffix) != 0) continue;
    std::string path = std::string(dir) + "/" + e->d_name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}
