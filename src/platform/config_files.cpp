/*
 * Builds the path of a per-user configuration file as base/program/file and refuses one that, with
 * its final NUL, would overflow the caller's buffer.
 */
#include "platform/config_files.h"
#include <cstdio>
#include <string>
#include "platform/user_directories.h"

bool UserConfigFileName(const char* program, const char* file, char* out, size_t outSize) {
  std::string base;
  if (!UserBaseDirectory("XDG_CONFIG_HOME", ".config", &base)) return false;
  std::string name = base + "/" + program + "/" + file;
  if (name.size() + 1 > outSize) return false;
  snprintf(out, outSize, "%s", name.c_str());
  return true;
}
