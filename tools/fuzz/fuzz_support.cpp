#include "fuzz_support.h"
#include <dirent.h>
#include <setjmp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include "screen/graphics.h"
#include "fixture_wad.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/failure.h"
#include "platform/heap.h"
#include "base/options.h"
#include "shell/startup.h"
#include "wad/wadfile.h"

// Points into the stack frame of RunGuarded, so it is set only while a body runs.
static jmp_buf* GuardJump = nullptr;
static std::set<int> StartFds;

// The fuzz targets link with --wrap for AbortWithError: every call of the
// program's fatal-error routine from outside its own file lands here. Inside
// RunGuarded it jumps back; elsewhere it ends the process as the real one does.
extern "C" [[noreturn]] void __wrap__Z14AbortWithErrorPKcz(const char* format, ...) {
  if (getenv("QUARV_FUZZ_SHOW")) {
    va_list ap;
    va_start(ap, format);
    fputs("\nProgram Error: *** ", stderr);
    vfprintf(stderr, format, ap);
    fputs(" ***\n", stderr);
    va_end(ap);
  }
  if (GraphicsState != 0) CloseGraphics();
  if (GuardJump == nullptr) _Exit(5);
  // The functions cut off here never reach their own cleanup, so files and heap blocks can stay
  // behind for ResetProgramState to deal with.
  longjmp(*GuardJump, 1);
}

// The platform layer's own failures (an input script used up, a snapshot that
// cannot be written) reach the fatal-error routine from inside its own file,
// past the wrapper: they are sent to it here instead.
static void FailInGuard(const char* message) { __wrap__Z14AbortWithErrorPKcz("%s", message); }

static std::set<int> OpenFds() {
  std::set<int> fds;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') fds.insert(atoi(e->d_name));
    closedir(d);
  }
  return fds;
}

// The private directory and whatever the targets left in it go when the process ends.
static void RemoveFuzzDir() { std::filesystem::remove_all(FuzzDir()); }

void RemoveFuzzFilesBut(const char* kept) {
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator(FuzzDir(), error))
    if (e.path().filename() != kept) std::filesystem::remove_all(e.path(), error);
}

const std::string& FuzzDir() {
  static std::string dir;
  if (dir.empty()) {
    char tmpl[] = "/tmp/quarv-fuzz-XXXXXX";
    dir = mkdtemp(tmpl);
    atexit(RemoveFuzzDir);
    setenv("TMP", dir.c_str(), 1);
    setenv("QUARV_DISPLAY", "headless", 1);
    setenv("QUARV_MOUSE", "none", 1);
    quiet = quieter = 1;
    ConnectLayers();
    ResetSwapSlots();
    SetPlatformFailureRoutine(FailInGuard);
    StartFds = OpenFds();
  }
  return dir;
}

std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
  std::string path = FuzzDir() + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (f) {
    if (size) fwrite(data, 1, size, f);
    fclose(f);
  }
  return path;
}

void ResetProgramState() {
  if (GraphicsState != 0) CloseGraphics();
  FreeLevel();
  FreeWallTextureNames();
  FreeFlatNames();
  LevelEntry = nullptr;
  ReleaseAllWads();
  // Files opened by code a fatal error cut short are closed by hand.
  for (int fd : OpenFds())
    if (!StartFds.count(fd) && fd > 2) close(fd);
  ResetSwapSlots();
  // Blocks lost to a cut-short run stay counted: each input gets the full budget again.
  SetHeapBudget(HeapUsedBytes() + (uint64_t)256 * 1024 * 1024);
}

bool RunGuarded(void (*body)(void* arg), void* arg) {
  // Must come before the body, or files the body opens could end up in the starting set.
  FuzzDir();
  jmp_buf here;
  bool ranThrough = true;
  // Returns 0 on the direct call and 1 when the fatal-error routine jumps back.
  if (setjmp(here) == 0) {
    GuardJump = &here;
    body(arg);
  } else {
    ranThrough = false;
  }
  // Cleared before the reset, so a fatal error during cleanup exits with status 5 instead of
  // jumping back in here.
  GuardJump = nullptr;
  ResetProgramState();
  return ranThrough;
}

const std::string& FixtureMainWad() {
  static std::string path;
  if (path.empty()) {
    path = FuzzDir() + "/MAIN.WAD";
    // Holds every texture and flat that SquareRoom names, so the room's references resolve within
    // this one file.
    std::vector<FixtureEntry> e = {{"PLAYPAL", std::vector<uint8_t>(768, 7)}};
    for (auto& x : LevelEntries("E1M1", SquareRoom())) e.push_back(x);
    e.push_back({"TEXTURE1", EncodeTextureList({"GRSTNPB", "SANDSQ2"})});
    e.push_back({"F1_START", {}});
    e.push_back({"FLOOR10", std::vector<uint8_t>(4096, 3)});
    e.push_back({"FLOOR12", std::vector<uint8_t>(4096, 4)});
    e.push_back({"F1_END", {}});
    WriteWadFile(path, "IWAD", e);
  }
  return path;
}

FuzzInput FuzzInputOf(const uint8_t* data, size_t size) {
  // The first byte is kept out of the file, so size must be at least 1. Each call overwrites the
  // same FUZZ.WAD.
  return FuzzInput{data, size, WriteFuzzFile("FUZZ.WAD", data + 1, size - 1), ""};
}

void OpenFuzzWad(uint8_t mode, const std::string& path) {
  // Only the lowest bit counts: an odd mode loads the file as a patch over the fixture, an even
  // one as the main WAD.
  if (mode & 1) {
    LoadMainWad(FixtureMainWad().c_str());
    LoadPatchWad(path.c_str());
    ReleaseOrphanWads();
  } else {
    LoadMainWad(path.c_str());
  }
}

bool LevelMarkerNumbers(const char name[8], int16_t* episode, int16_t* mission) {
  // E2M3 with a zero after it gives 2 and 3, while E0M1 is refused. On false the outputs stay
  // untouched.
  if (name[0] != 'E' || name[2] != 'M' || name[4] != 0) return false;
  if (name[1] < '1' || name[1] > '9' || name[3] < '1' || name[3] > '9') return false;
  *episode = (int16_t)(name[1] - '0');
  *mission = (int16_t)(name[3] - '0');
  return true;
}
