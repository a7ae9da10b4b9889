/*
 * Resolves the program's data directory through the shared user-directory helper, and walks a
 * directory, handing a callback the bare name of each regular file.
 */
#include "platform/data_files.h"
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include "platform/user_directories.h"

bool ProgramDataDirectory(const char* name, char* out, size_t outSize) {
  return ProgramDirectoryUnder("XDG_DATA_HOME", ".local/share", name, out, outSize);
}

bool VisitFilesIn(const char* dir, void (*visit)(const char* name, void* data), void* data) {
  DIR* d = opendir(dir);
  if (d == nullptr) return false;
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::string path = std::string(dir) + "/" + e->d_name;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is visited too.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    visit(e->d_name, data);
  }
  closedir(d);
  return true;
}
