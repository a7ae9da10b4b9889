// The entry of every test program: the layers are connected as the program
// connects them, then the tests run.
#include <gtest/gtest.h>
#include <cstdlib>
#include "shell/startup.h"

int main(int argc, char** argv) {
  ConnectLayers();
  // The programs run here never read the user's own configuration (~/.config/quarv/quarv.ini).
  setenv("XDG_CONFIG_HOME", "/nonexistent/quarv-config", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
