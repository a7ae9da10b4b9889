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
int16_t Episode, Mission;
std::string SavedPath;

void Reload(void*) {
  LoadMainWad(FixtureMainWad().c_str());
  LoadPatchWad(SavedPath.c_str());
  LoadLevel(Episode, Mission);
}

void Body(void* arg) {
  FuzzInput* in = (FuzzInput*)arg;
  uint8_t mode = in->data[0];
  const std::string& path = in->path;
  OpenFuzzWad(mode, path);
  LoadWallTextureNames();
  LoadFlatNames();
  Episode = Mission = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next) {
    if (!LevelMarkerNumbers(e->entry.name, &Episode, &Mission)) continue;
    if (mode & 2) continue;  // the last level instead of the first
    break;
  }
  if (Episode == 0) return;
  LoadLevel(Episode, Mission);
  // Notices (a BLOCKMAP too large for the game, a level too large to save) are answered.
  ScriptLoadText("key Enter\nkey Enter\nkey Enter\nkey Enter\n");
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
  FuzzInput in = FuzzInputOf(data, size);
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
