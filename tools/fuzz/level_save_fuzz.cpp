// Saving a loaded level with a full rebuild (nodes, REJECT, BLOCKMAP): the
// input opened as the main WAD (or as a patch WAD over the fixture main
// WAD), its first level loaded and saved with the headless display and the
// expert setting on, then the saved file opened and its level loaded again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "fuzz_support.h"
#include "level/level.h"
#include "level/save.h"
#include "platform/script.h"
#include "base/options.h"
#include "wad/wadfile.h"

namespace {
struct Input {
  const uint8_t* data;
  size_t size;
  std::string path;  // the WAD file of the input (no object with a destructor lives in Body: a fatal error jumps out of it)
};

int16_t Episode, Mission;
std::string SavedPath;

void Reload(void*) {
  LoadMainWad(FixtureMainWad().c_str());
  LoadPatchWad(SavedPath.c_str());
  LoadLevel(Episode, Mission);
}

void Body(void* arg) {
  Input* in = (Input*)arg;
  uint8_t mode = in->data[0];
  const std::string& path = in->path;
  if (mode & 1) {
    LoadMainWad(FixtureMainWad().c_str());
    LoadPatchWad(path.c_str());
    ReleaseOrphanWads();
  } else {
    LoadMainWad(path.c_str());
  }
  LoadWallTextureNames();
  LoadFlatNames();
  Episode = Mission = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) {
    const char* n = e->entry.name;
    if (n[0] != 'E' || n[2] != 'M' || n[4] != 0) continue;
    if (n[1] < '1' || n[1] > '9' || n[3] < '1' || n[3] > '9') continue;
    Episode = (int16_t)(n[1] - '0');
    Mission = (int16_t)(n[3] - '0');
    if (mode & 2) continue;  // the last level instead of the first
    break;
  }
  if (Episode == 0) return;
  LoadLevel(Episode, Mission);
  ScriptLoadText("");
  OpenGraphics();
  DetectMouse();
  expert = 1;
  GeometryModified = true;
  LevelModified = true;
  SavedPath = FuzzDir() + "/SAVED.WAD";
  bool saved = SaveLevel(SavedPath.c_str());
  CloseGraphics();
  expert = 0;
  (void)saved;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Input in = {data, size, WriteFuzzFile("FUZZ.WAD", data + 1, size - 1)};
  SavedPath.clear();
  expert = 1;
  bool ok = RunGuarded(Body, &in);
  expert = 0;
  // A level that was saved must load again.
  FILE* f = ok && !SavedPath.empty() ? fopen(SavedPath.c_str(), "rb") : nullptr;
  if (f) {
    fclose(f);
    if (!RunGuarded(Reload, nullptr)) {
      fprintf(stderr, "a saved level did not load again\n");
      abort();
    }
  }
  // QUARV_FUZZ_KEEP=FILE keeps the saved level (to compare builds).
  if (!SavedPath.empty() && getenv("QUARV_FUZZ_KEEP")) rename(SavedPath.c_str(), getenv("QUARV_FUZZ_KEEP"));
  if (!SavedPath.empty()) remove(SavedPath.c_str());
  return 0;
}
