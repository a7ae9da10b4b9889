// The entry of the benchmark program: the layers are connected as the program
// connects them, then the benchmarks run.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "shell/startup.h"

int main(int argc, char** argv) {
  ConnectLayers();
  // The programs run here never read the user's own configuration (~/.config/quarv/quarv.ini).
  setenv("XDG_CONFIG_HOME", "/nonexistent/quarv-config", 1);
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
