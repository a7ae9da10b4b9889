// Damaged WADs made by mutation: a fixture level WAD and a slice of the
// Freedoom IWAD, changed by a fixed sequence of pseudo-random edits (lying
// directory records and header fields, cut files, changed record bytes), are
// opened, merged, listed, dumped, built into new WADs, loaded and saved with
// a full rebuild, each in a child process. Every run ends normally or in a
// fatal error (status 0 or 5), never through a signal or a sanitizer report.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "level/level.h"
#include "support/fixture_levels.h"
#include "level/save.h"
#include "level/save_support.h"
#include "level/swap.h"
#include "platform/bytes.h"
#include "base/options.h"
#include "support/program.h"
#include "wad/listing.h"
#include "wad/wadfile.h"
#include "wad/writers.h"

namespace {

// A small deterministic generator (the same numbers on every machine).
struct Rng {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (uint32_t)(state >> 33);
  }
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }
};

const int32_t Interesting32[] = {0, 1, -1, 2, 11, 12, 15, 16, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                                 0x7FFFFFFF, (int32_t)0x80000000, (int32_t)0xFFFFFFF0};
const int16_t Interesting16[] = {0, 1, -1, 2, 0x7FFF, (int16_t)0x8000, 0x7FFE, 255, 256, -2};

// One edit of the image.
void Mutate(std::vector<uint8_t>& w, Rng& r) {
  int32_t count = w.size() >= 12 ? GetLE32(&w[4]) : 0, dir = w.size() >= 12 ? GetLE32(&w[8]) : 0;
  bool dirOk = w.size() >= 12 && count > 0 && dir >= 12 && (int64_t)dir + 16 * (int64_t)count <= (int64_t)w.size();
  auto pick32 = [&]() -> int32_t {
    switch (r.Below(3)) {
      case 0: return Interesting32[r.Below(sizeof Interesting32 / sizeof Interesting32[0])];
      case 1: return (int32_t)w.size() + (int32_t)r.Below(40) - 20;
      default: return (int32_t)r.Next();
    }
  };
  switch (r.Below(9)) {
    case 0:  // the header
      if (w.size() >= 12) PutLE32(&w[4 + 4 * r.Below(2)], pick32());
      break;
    case 1:  // a directory record's start or size
    case 2:
      if (dirOk) PutLE32(&w[dir + 16 * r.Below(count) + 4 * r.Below(2)], pick32());
      break;
    case 3:  // a directory record's name
      if (dirOk) {
        uint8_t* n = &w[dir + 16 * r.Below(count) + 8];
        static const char* names[] = {"E1M1", "E1M2", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SECTORS",
                                      "TEXTURE1", "TEXTURE2", "F_START", "F_END", "SEGS", "NODES", "BLOCKMAP"};
        if (r.Below(2)) {
          memset(n, 0, 8);
          const char* s = names[r.Below(sizeof names / sizeof names[0])];
          memcpy(n, s, strlen(s));
        } else {
          n[r.Below(8)] = (uint8_t)r.Next();
        }
      }
      break;
    case 4:  // a 16-bit field of entry data (record numbers, counts of texture lists)
    case 5:
      if (w.size() > 14) {
        size_t at = 12 + r.Below((uint32_t)(w.size() - 14));
        at &= ~(size_t)1;
        PutLE16(&w[at], Interesting16[r.Below(sizeof Interesting16 / sizeof Interesting16[0])]);
      }
      break;
    case 6:  // random bytes
      for (int k = 0, n = 1 + r.Below(4); k < n && !w.empty(); k++) w[r.Below((uint32_t)w.size())] = (uint8_t)r.Next();
      break;
    case 7:  // the file cut short
      if (!w.empty()) w.resize(r.Below((uint32_t)w.size()));
      break;
    default:  // a 32-bit field of entry data (texture list offsets)
      if (w.size() > 16) PutLE32(&w[12 + r.Below((uint32_t)(w.size() - 16))], pick32());
      break;
  }
}

// The whole path through the program a damaged WAD can take, as the commands would run it.
void ExerciseWad(const std::string& dir, const std::string& path, bool asPatch) {
  if (asPatch) {
    WriteWadFile(dir + "/MAIN.WAD", "IWAD", LevelEntries("E1M1", SquareRoom()));
    LoadMainWad((dir + "/MAIN.WAD").c_str());
    LoadPatchWad(path.c_str());
    ReleaseOrphanWads();
  } else {
    LoadMainWad(path.c_str());
  }
  FILE* sink = fopen("/dev/null", "w");
  PrintMasterListing(sink);
  for (WadFile* w = OpenWadFiles; w; w = w->next) PrintWadListing(sink, w);
  int dumped = 0;
  for (MasterEntry* e = MasterDirectory; e && dumped < 3; e = e->next, dumped++) {
    char name[9];
    EntryNameText(e->entry.name, name);
    if (name[0] != 0) HexDumpEntry(sink, name);
  }
  fclose(sink);
  BuildWadFile((dir + "/BUILT.WAD").c_str(), asPatch);
  LoadWallTextureNames();
  LoadFlatNames();
  for (MasterEntry* e = MasterDirectory; e; e = e->next) {
    const char* n = e->entry.name;
    if (n[0] != 'E' || n[2] != 'M' || n[4] != 0 || n[1] < '1' || n[1] > '9' || n[3] < '1' || n[3] > '9') continue;
    LoadLevel((int16_t)(n[1] - '0'), (int16_t)(n[3] - '0'));
    StartSaveScreen("");
    expert = 1;
    GeometryModified = LevelModified = true;
    SaveLevel((dir + "/SAVED.WAD").c_str());
    StopSaveScreen();
    break;
  }
  FreeLevel();
  FreeWallTextureNames();
  FreeFlatNames();
  LevelEntry = nullptr;
  ReleaseAllWads();
}

// Starts ExerciseWad on the image in a child process in its own directory, with a time limit.
pid_t StartOnImage(const std::string& dir, const std::vector<uint8_t>& image, bool asPatch) {
  std::string path = dir + "/DAMAGED.WAD", errPath = dir + "/.stderr";
  WriteBytes(path, image);
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int out = open("/dev/null", O_WRONLY);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    alarm(20);
    quiet = quieter = 1;
    ResetSwapSlots();
    ExerciseWad(dir, path, asPatch);
    fflush(stdout);
    _exit(0);
  }
  return pid;
}

struct Mutant {
  std::vector<uint8_t> image;
  bool asPatch;
  std::string dir;
  pid_t pid;
};

// Makes the mutants of the base image and runs them, a few at a time; the first
// one that does not end with status 0 or 5 or that leaves a sanitizer report fails.
void RunMutants(const std::vector<uint8_t>& base, uint64_t seed, int runs) {
  Rng r{seed};
  std::vector<Mutant> mutants(runs);
  for (Mutant& m : mutants) {
    m.image = base;
    for (int k = 0, n = 1 + r.Below(4); k < n; k++) Mutate(m.image, r);
    m.asPatch = r.Below(4) == 0;
    if (m.asPatch && m.image.size() >= 4) memcpy(m.image.data(), "PWAD", 4);
  }
  const int parallel = 6;
  int statusCount[2] = {0, 0};
  for (int from = 0; from < runs; from += parallel) {
    int to = std::min(runs, from + parallel);
    for (int i = from; i < to; i++) {
      mutants[i].dir = MakeTestDir("mutant");
      mutants[i].pid = StartOnImage(mutants[i].dir, mutants[i].image, mutants[i].asPatch);
    }
    for (int i = from; i < to; i++) {
      int status = 0;
      waitpid(mutants[i].pid, &status, 0);
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::string err = ReadText(mutants[i].dir + "/.stderr");
      bool reported = err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos;
      if (code == 0 || code == 5) statusCount[code == 5]++;
      if ((code == 0 || code == 5) && !reported) {
        std::filesystem::remove_all(mutants[i].dir);
        continue;
      }
      WriteBytes(mutants[i].dir + "/FAILED.WAD", mutants[i].image);
      ADD_FAILURE() << "mutant " << i << " of seed " << seed << (mutants[i].asPatch ? " (as a patch WAD)" : "")
                    << " ended with status " << code << "; the image is kept in " << mutants[i].dir
                    << "/FAILED.WAD\n" << err.substr(0, 4000);
    }
    if (::testing::Test::HasFailure()) return;
  }
  // The mutants reach past the first checks: some run through, some end in a fatal error.
  EXPECT_GT(statusCount[0], 0);
  EXPECT_GT(statusCount[1], 0);
  printf("%d mutants ran through, %d ended in a fatal error\n", statusCount[0], statusCount[1]);
}

std::vector<uint8_t> FixtureImage() {
  std::vector<FixtureEntry> e = LevelEntries("E1M1", TwoRoomsLevel());
  for (auto& x : LevelEntries("E1M2", PillarRoomLevel())) e.push_back(x);
  e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB", "SANDSQ2"})});
  e.push_back({"F1_START", {}});
  e.push_back({"FLOOR10", std::vector<uint8_t>(64, 1)});
  e.push_back({"FLOOR12", std::vector<uint8_t>(64, 2)});
  e.push_back({"F1_END", {}});
  return BuildWadImage("IWAD", e);
}

// The smallest Freedoom level's marker and entries with the texture list, as a WAD image.
std::vector<uint8_t> FreedoomSlice() {
  std::vector<uint8_t> wad = ReadBytes(QUARV_FREEDOOM_WAD);
  std::vector<FixtureEntry> slice;
  if (wad.size() < 12) return {};
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  auto entryAt = [&](int i) {
    const uint8_t* d = &wad[dir + 16 * i];
    FixtureEntry e;
    e.name = std::string((const char*)d + 8, strnlen((const char*)d + 8, 8));
    e.data.assign(wad.begin() + GetLE32(d), wad.begin() + GetLE32(d) + GetLE32(d + 4));
    return e;
  };
  int best = -1;
  size_t bestSize = 0;
  for (int i = 0; i + 10 < count; i++) {
    FixtureEntry e = entryAt(i);
    if (e.name.size() != 4 || e.name[0] != 'E' || e.name[2] != 'M') continue;
    size_t total = 0;
    for (int k = 1; k <= 10; k++) total += entryAt(i + k).data.size();
    if (best < 0 || total < bestSize) best = i, bestSize = total;
  }
  for (int k = 0; k <= 10; k++) slice.push_back(entryAt(best + k));
  for (int i = 0; i < count; i++)
    if (entryAt(i).name == "TEXTURE1") slice.push_back(entryAt(i));
  return BuildWadImage("IWAD", slice);
}

TEST(DamagedWadMutation, MutatedFixtureWadsEndNormallyOrInAFatalError) {
  RunMutants(FixtureImage(), 20261222, 300);
}

TEST(DamagedWadMutation, MutatedFreedoomLevelsEndNormallyOrInAFatalError) {
  if (!HaveFreedoom()) GTEST_SKIP() << "freedoom1.wad is not installed";
  RunMutants(FreedoomSlice(), 7, 60);
}

}  // namespace
