// Building a main WAD from the Freedoom IWAD (27 MB, 3,081 entries) against
// copying the same file with cp, side by side: the whole program run with
// "B OUT.WAD" and "Q" on its standard input, the program's start and quit
// alone, the cp command, and the build alone inside this process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "fixture_wad.h"
#include "wad/wadfile.h"
#include "wad/writers.h"

namespace {

std::string MadeDir;

// The directory goes when the benchmarks end.
void RemoveBenchDir() {
  if (!MadeDir.empty()) std::filesystem::remove_all(MadeDir);
}

// A directory of our own for the files written.
const std::string& BenchDir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/quarv-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) return std::string("/tmp");
    MadeDir = made;
    atexit(RemoveBenchDir);
    return MadeDir;
  }();
  return dir;
}

// Runs a program in the bench directory with standard input from inputPath
// (or /dev/null) and standard output thrown away; returns its exit status.
int RunProgram(const std::vector<std::string>& args, const std::string& inputPath) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(BenchDir().c_str()) != 0) _exit(127);
    int in = open(inputPath.empty() ? "/dev/null" : inputPath.c_str(), O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

bool HaveFreedoom(benchmark::State& state) {
  if (access(QUARV_FREEDOOM_WAD, R_OK) == 0) return true;
  state.SkipWithError("no Freedoom IWAD");
  return false;
}

void RemoveOutput(benchmark::State& state, const char* name) {
  state.PauseTiming();
  unlink((BenchDir() + "/" + name).c_str());
  state.ResumeTiming();
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * (int64_t)ReadBytes(QUARV_FREEDOOM_WAD).size());
}

}  // namespace

// The program started on the Freedoom IWAD, B OUT.WAD, Q.
static void BM_BuildMainWadProgram(benchmark::State& state) {
  if (!HaveFreedoom(state)) return;
  std::string input = BenchDir() + "/build.in";
  WriteBytes(input, {'B', ' ', 'O', 'U', 'T', '.', 'W', 'A', 'D', '\n', 'Q', '\n'});
  for (auto _ : state) {
    if (RunProgram({QUARV_PROGRAM, "-w", QUARV_FREEDOOM_WAD}, input) != 0) state.SkipWithError("quarv failed");
    RemoveOutput(state, "OUT.WAD");
  }
  SetBytes(state);
}
BENCHMARK(BM_BuildMainWadProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The program started on the Freedoom IWAD and quit at once: the part of the
// run above that is not the build.
static void BM_StartAndQuitProgram(benchmark::State& state) {
  if (!HaveFreedoom(state)) return;
  std::string input = BenchDir() + "/quit.in";
  WriteBytes(input, {'Q', '\n'});
  for (auto _ : state)
    if (RunProgram({QUARV_PROGRAM, "-w", QUARV_FREEDOOM_WAD}, input) != 0) state.SkipWithError("quarv failed");
}
BENCHMARK(BM_StartAndQuitProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// cp of the same file.
static void BM_CopyFileWithCp(benchmark::State& state) {
  if (!HaveFreedoom(state)) return;
  for (auto _ : state) {
    if (RunProgram({"cp", QUARV_FREEDOOM_WAD, "COPY.WAD"}, "") != 0) state.SkipWithError("cp failed");
    RemoveOutput(state, "COPY.WAD");
  }
  SetBytes(state);
}
BENCHMARK(BM_CopyFileWithCp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// BuildWadFile alone, the main WAD already open in this process.
static void BM_BuildWadFileInProcess(benchmark::State& state) {
  if (!HaveFreedoom(state)) return;
  LoadMainWad(QUARV_FREEDOOM_WAD);
  std::string out = BenchDir() + "/INPROC.WAD";
  FILE* saved = stdout;
  stdout = fopen("/dev/null", "w");
  for (auto _ : state) {
    BuildWadFile(out.c_str(), false);
    RemoveOutput(state, "INPROC.WAD");
  }
  fclose(stdout);
  stdout = saved;
  ReleaseAllWads();
  SetBytes(state);
}
BENCHMARK(BM_BuildWadFileInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
