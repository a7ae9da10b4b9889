#include "platform/files.h"
#include "platform/pending_files.h"
#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <string>

// Whether two directory entry names are equal ignoring ASCII letter case.
static bool SameNameIgnoringCase(const char* a, const char* b) {
  for (;; a++, b++) {
    unsigned char ca = (unsigned char)*a, cb = (unsigned char)*b;
    if (ca >= 'A' && ca <= 'Z') ca = (unsigned char)(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = (unsigned char)(cb - 'A' + 'a');
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

static bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of directory dir ("" for the current one) whose name equals
// component ignoring case; the smallest such name in byte order, so the
// choice does not depend on the order the system lists the directory in.
static bool MatchInDirectory(const std::string& dir, const std::string& component, std::string* found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (struct dirent* e = readdir(d)) {
    if (!SameNameIgnoringCase(e->d_name, component.c_str())) continue;
    if (!any || strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
    any = true;
  }
  closedir(d);
  return any;
}

bool FindExistingFile(const char* name, char* out, size_t outSize) {
  if (!name || !*name) return false;
  std::string path;
  if (Exists(name)) {
    path = name;
  } else {
    // Walk the components; each one is kept as written when it exists and
    // replaced by its match in another letter case when it does not.
    const char* p = name;
    if (*p == '/') {
      path = "/";
      while (*p == '/') p++;
    }
    while (*p) {
      const char* end = strchr(p, '/');
      size_t len = end ? (size_t)(end - p) : strlen(p);
      std::string component(p, len);
      std::string candidate = path + component;
      if (component != "." && component != ".." && !Exists(candidate)) {
        std::string match;
        if (!MatchInDirectory(path, component, &match)) return false;
        candidate = path + match;
      }
      path = candidate;
      p += len;
      if (*p == '/') {
        path += "/";
        while (*p == '/') p++;
      }
    }
    if (!Exists(path)) return false;
  }
  if (path.size() + 1 > outSize) return false;
  memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

// The existing file that name means, or name itself when there is none.
static std::string ExistingOrGiven(const char* name) {
  std::string found(4096, '\0');
  if (FindExistingFile(name, found.data(), found.size())) return std::string(found.c_str());
  return name;
}

// A directory opens for reading on this system but yields no bytes: it is
// refused as a file that cannot be opened.
static FILE* UnlessDirectory(FILE* f) {
  struct stat st;
  if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

// A named pipe or a socket would make the open wait for a peer that never
// comes: such a name is refused for reading as a file that cannot be opened.
static bool IsPipe(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

FILE* OpenFile(const char* name, const char* mode) {
  if (mode[0] == 'r' && IsPipe(ExistingOrGiven(name).c_str())) {
    errno = ENXIO;
    return nullptr;
  }
  FILE* f = fopen(name, mode);
  if (f || mode[0] != 'r' || errno != ENOENT) return UnlessDirectory(f);
  std::string found = ExistingOrGiven(name);
  if (found == name) {
    errno = ENOENT;
    return nullptr;
  }
  return UnlessDirectory(fopen(found.c_str(), mode));
}

bool RemoveFile(const char* name) { return remove(ExistingOrGiven(name).c_str()) == 0; }

// The name a file of the name is written under: an existing file in another letter case
// keeps its own name.
static std::string OutputOrGiven(const char* name) {
  std::string out(4096, '\0');
  if (OutputFileName(name, out.data(), out.size())) return std::string(out.c_str());
  return name;
}

bool RenameFile(const char* oldName, const char* newName) {
  return rename(ExistingOrGiven(oldName).c_str(), OutputOrGiven(newName).c_str()) == 0;
}

bool BackUpFile(const char* name, const char* backupName) {
  std::string from = ExistingOrGiven(name), to = OutputOrGiven(backupName);
  if (from == to) return true;
  if (link(from.c_str(), to.c_str()) == 0) return true;
  if (errno == EEXIST && unlink(to.c_str()) == 0 && link(from.c_str(), to.c_str()) == 0) return true;
  return rename(from.c_str(), to.c_str()) == 0;
}
