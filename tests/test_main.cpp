// The entry of every test program: the layers are connected as the program
// connects them, then the tests run.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "shell/startup.h"

int main(int argc, char** argv) {
  ConnectLayers();
  // The programs run here never read the user's own configuration (~/.config/quarv/quarv.ini):
  // theirs is an empty directory of their own.
  char configHome[] = "/tmp/quarv-config-XXXXXX";
  if (mkdtemp(configHome) != nullptr) setenv("XDG_CONFIG_HOME", configHome, 1);
  ::testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  std::filesystem::remove_all(configHome);
  return status;
}
