// The entry of every test program: the layers are connected as the program
// connects them, then the tests run.
#include <gtest/gtest.h>
#include "private_config.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  ConnectLayers();
  UsePrivateConfigHome();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
