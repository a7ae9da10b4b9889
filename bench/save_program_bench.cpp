// The full-rebuild save measured as a user meets it: whole runs of the
// program, side by side in one run. Each round runs the program once with a
// script that changes the geometry and saves, once with the same script that
// leaves without saving, and Debian's standalone node builder zdbsp
// ("zdbsp -R -t") on a patch WAD holding the same level. The time reported
// is that of the save: the wall-clock time of the first run less that of the
// second, both whole processes. Every run is checked for what it should have
// done (its exit status, no fatal error, the saved file there with its eleven
// entries, or no file where the save is refused or not asked for); a run that
// did not do its work ends the benchmark with an error instead of a figure.
// The counters: the two runs' own times (wall clock and processor time of the
// child, which the CPU column, the benchmark's own, does not hold), zdbsp's
// time and the ratio of the save to it. Without zdbsp installed the comparison
// is skipped and only the save is timed. The levels: E1M5 of the Freedoom
// IWAD, Freedoom 2's MAP12 saved as E1M1, a fuzz-like level of 460 lines
// scrambled over the whole map (its save is refused for passing 32,767
// segs), and the two generated families at four sizes each; and all 59 real
// levels of Freedoom in one benchmark (QUARV_BENCH_EACH=1 prints each
// level's figures). Run under "taskset -c 0" for the figures of one processor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "platform/bytes.h"
#include "level_fixtures.h"

extern char** environ;

namespace {

const char* const Zdbsp = "/usr/bin/zdbsp";

// How one run of a program went.
struct RunResult {
  bool started = false;
  int status = -1;      // its exit status; -1 when it was ended by a signal
  double seconds = 0;   // wall clock, from the start to its end
  double cpuSeconds = 0;  // its processor time, user and system
};

// Runs a program with its standard input from a file and its output into a file (or thrown
// away when none is named).
RunResult RunTimed(const std::vector<std::string>& args, const std::string& input, const std::vector<std::string>& env,
                   const std::string& dir, const std::string& output = "/dev/null") {
  RunResult result;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; e++) envText.push_back(*e);
  for (const std::string& e : env) envText.push_back(e);
  std::vector<char*> envp;
  for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return result;
  int status = 0;
  rusage usage = {};
  wait4(pid, &status, 0, &usage);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.started = true;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.cpuSeconds = (double)usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + (double)usage.ru_stime.tv_sec +
                      usage.ru_stime.tv_usec / 1e6;
  return result;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A level for the comparison: the patch WAD the program loads it from (none: the IWAD) and the
// one zdbsp builds.
struct BenchLevel {
  std::string dir;
  std::string patchWad;  // empty: the level is the IWAD's own
  std::string zdbspWad;
  std::string command;   // the shell command that opens the editor on it
  bool saved = true;     // whether the save script's save is written (not refused)
};

// The levels by number: 0 E1M5, 1 Freedoom 2's MAP12 as E1M1, 2 the scrambled 460 lines, 3 to 6
// the star pillars and 7 to 10 the grid of rooms at 1,000, 4,000, 16,000 and 30,000 linedefs.
constexpr int BenchLevelCount = 11;
const int FamilySizes[4] = {1000, 4000, 16000, 30000};

// The entries of level `which`, or of a Freedoom level by name ("E1M1", "MAP07"), and the
// marker it is edited under.
std::vector<FixtureEntry> LevelOf(int which, const std::string& name, std::string* marker) {
  *marker = "E1M1";
  if (!name.empty()) {
    bool second = name.rfind("MAP", 0) == 0;
    if (!second) *marker = name;
    return LevelRenamed(ReadBytes(second ? QUARV_FREEDOOM2_WAD : QUARV_FREEDOOM_WAD), name.c_str(), marker->c_str());
  }
  if (which == 0) return LevelOf(0, "E1M5", marker);
  if (which == 1) return LevelOf(0, "MAP12", marker);
  if (which == 2) return LevelEntries("E1M1", ScrambledLevel(460, 32767, 1));
  if (which < 7) return LevelEntries("E1M1", StarPillarLevel(FamilySizes[which - 3], 1));
  return LevelEntries("E1M1", RoomGridLevel(FamilySizes[which - 7]));
}

// Makes the directory and the WADs of a level; false when Freedoom is missing.
bool PrepareLevel(int which, const std::string& name, BenchLevel* level) {
  if (ReadBytes(QUARV_FREEDOOM_WAD).empty()) return false;
  std::string marker;
  std::vector<FixtureEntry> entries = LevelOf(which, name, &marker);
  if (entries.empty()) return false;
  char pattern[] = "/tmp/quarv-program-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  level->dir = pattern;
  level->command = std::string("E ") + marker[1] + " " + marker[3] + "\nQ\n";
  level->zdbspWad = level->dir + "/LEVEL.WAD";
  WriteWadFile(level->zdbspWad, "PWAD", entries);
  // A level of the IWAD itself is edited there.
  if (which != 0 && (name.empty() || name.rfind("MAP", 0) == 0)) level->patchWad = level->zdbspWad;
  level->saved = which != 2;
  // A vertex put in and deleted again: the geometry counts as changed, the level is the same
  // (so the saved bytes are those the save tests record). Del takes the vertex under the
  // pointer, so the pointer goes to the screen's corner, where no level has a vertex near. (An
  // edit that changes nothing, such as a vertex given its own X again, changes no flag: the
  // save would copy the old nodes.)
  const std::string change = "wait 3\nkey V\nmouse 5 470\nwait 3\nkey Ins\nwait 3\nkey Del\nwait 3\n";
  // After the save a notice (a BLOCKMAP too large, a refused save) may want a key; Esc
  // closes it and Esc leaves, confirmed by y when the level was not saved.
  WriteText(level->dir + "/save.script", change + "key F2\ntype OUT.WAD\nkey Enter\nwait 2\nkey Esc\nkey Esc\nkey y\n");
  WriteText(level->dir + "/leave.script", change + "key Esc\nkey y\n");
  WriteText(level->dir + "/commands", level->command);
  return true;
}

// What is wrong with a run of the program, or empty when it did its work: it ended by itself
// with status 0, without a fatal error, built the nodes when it was to save (its log says so,
// a refused save too), and left OUT.WAD, a patch WAD of the level's eleven entries, exactly
// when it was to save and the save was not refused.
std::string RunFault(const BenchLevel& level, const RunResult& run, bool toSave, bool saves) {
  if (!run.started) return "the program could not be started";
  std::vector<uint8_t> output = ReadBytes(level.dir + "/output");
  std::string text(output.begin(), output.end());
  if (run.status != 0 || text.find("Program Error") != std::string::npos)
    return "the program ended with status " + std::to_string(run.status) + ": " +
           text.substr(text.size() > 300 ? text.size() - 300 : 0);
  std::vector<uint8_t> log = ReadBytes(level.dir + "/QUARV.LOG");
  bool built = std::string(log.begin(), log.end()).find(": Starting Nodes builder...") != std::string::npos;
  if (built != toSave) return toSave ? "the save built no nodes" : "nodes were built where no save should be";
  std::vector<uint8_t> wad = ReadBytes(level.dir + "/OUT.WAD");
  if (!saves) return wad.empty() ? "" : "a file was saved where none should be";
  if (wad.size() < 12 || memcmp(wad.data(), "PWAD", 4) != 0 || GetLE32(&wad[4]) != 11)
    return "the save did not write the level";
  return "";
}

RunResult RunProgram(const BenchLevel& level, const char* script) {
  // The log (-debug) tells whether the nodes were built.
  std::vector<std::string> args = {QUARV_PROGRAM, "-w", QUARV_FREEDOOM_WAD, "-e", "-debug"};
  if (!level.patchWad.empty()) {
    args.push_back("-file");
    args.push_back(level.patchWad);
  }
  remove((level.dir + "/OUT.WAD").c_str());
  remove((level.dir + "/QUARV.LOG").c_str());
  std::filesystem::remove_all(level.dir + "/state");
  return RunTimed(args, level.dir + "/commands",
                  {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + level.dir + "/" + script,
                   // Leaving without saving keeps a recovery copy: it stays in the benchmark's directory.
                   "XDG_STATE_HOME=" + level.dir + "/state"},
                  level.dir, level.dir + "/output");
}

void BM_ProgramSave(benchmark::State& state) {
  BenchLevel level;
  if (!PrepareLevel((int)state.range(0), "", &level)) {
    state.SkipWithError("Freedoom is not installed");
    return;
  }
  bool haveZdbsp = access(Zdbsp, X_OK) == 0;
  double saves = 0, zdbsps = 0, saveRuns = 0, leaveRuns = 0, saveCpu = 0, leaveCpu = 0;
  int rounds = 0;
  std::string fault;
  for (auto _ : state) {
    RunResult save = RunProgram(level, "save.script");
    fault = RunFault(level, save, true, level.saved);
    RunResult leave = {};
    if (fault.empty()) {
      leave = RunProgram(level, "leave.script");
      fault = RunFault(level, leave, false, false);
    }
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      break;
    }
    double zdbsp = 0;
    if (haveZdbsp) {
      RunResult z = RunTimed({Zdbsp, "-R", "-t", "-o", level.dir + "/ZDBSP.WAD", level.zdbspWad}, "/dev/null", {},
                             level.dir);
      zdbsp = z.seconds;
    }
    state.SetIterationTime(save.seconds - leave.seconds > 0 ? save.seconds - leave.seconds : 0);
    saves += save.seconds - leave.seconds;
    saveRuns += save.seconds;
    leaveRuns += leave.seconds;
    saveCpu += save.cpuSeconds;
    leaveCpu += leave.cpuSeconds;
    zdbsps += zdbsp;
    rounds++;
  }
  if (rounds > 0 && fault.empty()) {
    state.counters["save_run_ms"] = 1000 * saveRuns / rounds;
    state.counters["leave_run_ms"] = 1000 * leaveRuns / rounds;
    state.counters["save_cpu_ms"] = 1000 * (saveCpu - leaveCpu) / rounds;
    if (haveZdbsp) {
      state.counters["zdbsp_ms"] = 1000 * zdbsps / rounds;
      state.counters["save_per_zdbsp"] = zdbsps > 0 ? saves / zdbsps : 0;
    }
    if (!haveZdbsp) state.SetLabel("zdbsp is not installed: no comparison");
  }
  std::filesystem::remove_all(level.dir);
}
BENCHMARK(BM_ProgramSave)
    ->ArgName("level")  // as LevelOf numbers them
    ->DenseRange(0, BenchLevelCount - 1)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The 59 real levels of Freedoom: the first three episodes of the IWAD and the 32 maps of
// Freedoom 2 (saved as E1M1), each round every level once in turn (saved, left without a
// save, built by zdbsp). The time reported is the sum of the levels' median saves; the
// counters give the median and the largest of the levels' ratios of the median save to the
// median zdbsp run, and the level of the largest.
void BM_ProgramSaveFreedoom(benchmark::State& state) {
  if (access(Zdbsp, X_OK) != 0) {
    state.SkipWithError("zdbsp is not installed");
    return;
  }
  std::vector<std::string> names;
  for (int e = 1; e <= 3; e++)
    for (int m = 1; m <= 9; m++) names.push_back("E" + std::to_string(e) + "M" + std::to_string(m));
  for (int m = 1; m <= 32; m++) names.push_back((m < 10 ? "MAP0" : "MAP") + std::to_string(m));
  std::vector<BenchLevel> levels(names.size());
  for (size_t i = 0; i < names.size(); i++) {
    if (!PrepareLevel(-1, names[i], &levels[i])) {
      state.SkipWithError("Freedoom is not installed");
      for (size_t k = 0; k < i; k++) std::filesystem::remove_all(levels[k].dir);
      return;
    }
  }
  std::vector<std::vector<double>> saves(names.size()), zdbsps(names.size());
  std::string fault;
  for (auto _ : state) {
    double total = 0;
    for (size_t i = 0; i < names.size() && fault.empty(); i++) {
      RunResult save = RunProgram(levels[i], "save.script");
      fault = RunFault(levels[i], save, true, true);
      RunResult leave = {};
      if (fault.empty()) {
        leave = RunProgram(levels[i], "leave.script");
        fault = RunFault(levels[i], leave, false, false);
      }
      if (!fault.empty()) fault = names[i] + ": " + fault;
      double zdbsp = RunTimed({Zdbsp, "-R", "-t", "-o", levels[i].dir + "/ZDBSP.WAD", levels[i].zdbspWad}, "/dev/null", {},
                              levels[i].dir)
                         .seconds;
      saves[i].push_back(save.seconds - leave.seconds > 0 ? save.seconds - leave.seconds : 0);
      zdbsps[i].push_back(zdbsp);
      total += save.seconds - leave.seconds;
    }
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      break;
    }
    state.SetIterationTime(total > 0 ? total : 0);
  }
  if (!fault.empty()) {
    for (const BenchLevel& l : levels) std::filesystem::remove_all(l.dir);
    return;
  }
  std::vector<double> ratios;
  double largest = 0, total = 0;
  size_t largestAt = 0;
  for (size_t i = 0; i < names.size(); i++) {
    double ratio = Median(saves[i]) / Median(zdbsps[i]);
    total += Median(saves[i]);
    ratios.push_back(ratio);
    if (ratio > largest) largest = ratio, largestAt = i;
    std::filesystem::remove_all(levels[i].dir);
  }
  state.counters["median_ratio"] = Median(ratios);
  state.counters["largest_ratio"] = largest;
  state.counters["sum_of_medians_ms"] = 1000 * total;
  state.SetLabel("largest: " + names[largestAt]);
  if (getenv("QUARV_BENCH_EACH") != nullptr)
    for (size_t i = 0; i < names.size(); i++)
      fprintf(stderr, "%s save %.1f ms zdbsp %.1f ms ratio %.3f\n", names[i].c_str(), 1000 * Median(saves[i]),
              1000 * Median(zdbsps[i]), ratios[i]);
}
BENCHMARK(BM_ProgramSaveFreedoom)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
