// The entry of the benchmark program: the layers are connected as the program
// connects them, then the benchmarks run.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include "shell/startup.h"

int main(int argc, char** argv) {
  ConnectLayers();
  // The programs run here never read the user's own configuration (~/.config/quarv/quarv.ini):
  // theirs is an empty directory of their own.
  char configHome[] = "/tmp/quarv-config-XXXXXX";
  if (mkdtemp(configHome) != nullptr) setenv("XDG_CONFIG_HOME", configHome, 1);
  ::benchmark::Initialize(&argc, argv);
  if (!::benchmark::ReportUnrecognizedArguments(argc, argv)) ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  std::filesystem::remove_all(configHome);
  return 0;
}
