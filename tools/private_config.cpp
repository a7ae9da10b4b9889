// A configuration directory of the test or benchmark program's own.
#include "private_config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

char ConfigHome[] = "/tmp/quarv-config-XXXXXX";
pid_t ConfigHomeOwner = 0;

void RemoveConfigHome() {
  if (getpid() != ConfigHomeOwner) return;
  std::error_code ignored;
  std::filesystem::remove_all(ConfigHome, ignored);
}

}  // namespace

void UsePrivateConfigHome() {
  if (mkdtemp(ConfigHome) == nullptr) return;
  setenv("XDG_CONFIG_HOME", ConfigHome, 1);
  // The sound system keeps its runtime files there too, not in a directory of its own in /tmp.
  std::string runtime = std::string(ConfigHome) + "/runtime";
  if (mkdir(runtime.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ConfigHomeOwner = getpid();
  atexit(RemoveConfigHome);
}
