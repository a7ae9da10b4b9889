// A configuration directory of the test or benchmark program's own.
#include "private_config.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
  ConfigHomeOwner = getpid();
  atexit(RemoveConfigHome);
}
