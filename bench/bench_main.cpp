// The entry of the benchmark program: the layers are connected as the program
// connects them, then the benchmarks run.
#include <benchmark/benchmark.h>
#include "private_config.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  ConnectLayers();
  UsePrivateConfigHome();
  ::benchmark::Initialize(&argc, argv);
  if (!::benchmark::ReportUnrecognizedArguments(argc, argv)) ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
