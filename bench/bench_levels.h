// The real levels the benchmarks run on: a level of a Freedoom WAD put in the
// level globals, the benchmark skipped when the WAD is not installed.
#pragma once
#include <benchmark/benchmark.h>

// Puts the level of that marker of the WAD at wadPath (read once) in the level globals; false,
// with the benchmark skipped, when the WAD or the level is not there.
bool StartOnRealLevel(benchmark::State& state, const char* wadPath, const char* marker);
// Opens the headless framebuffer with the whole of the current level in view at scale 1/8.
void OpenHeadlessOnWholeLevel();
