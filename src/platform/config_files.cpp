#include "platform/config_files.h"
#include <cstdio>
#include <cstdlib>
#include <string>

bool UserConfigFileName(const char* program, const char* file, char* out, size_t outSize) {
  std::string base;
  const char* config = getenv("XDG_CONFIG_HOME");
  // Only an absolute path counts, as the convention demands.
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/') return false;
    base = std::string(home) + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string name = base + "/" + program + "/" + file;
  if (name.size() + 1 > outSize) return false;
  snprintf(out, outSize, "%s", name.c_str());
  return true;
}
