// Loading levels: the input as the main WAD (or as a patch WAD over the
// fixture main WAD), the wall texture and flat name lists built, and every
// level marker E?M? of the Master Directory loaded in turn.
#include <cstdint>
#include <cstring>
#include "fuzz_support.h"
#include "level/level.h"
#include "wad/wadfile.h"

namespace {
void Body(void* arg) {
  FuzzInput* in = (FuzzInput*)arg;
  uint8_t mode = in->data[0];
  const std::string& path = in->path;
  OpenFuzzWad(mode, path);
  LoadWallTextureNames();
  LoadFlatNames();
  int loaded = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr && loaded < 8; e = e->next) {
    int16_t episode, mission;
    if (!LevelMarkerNumbers(e->entry.name, &episode, &mission)) continue;
    LoadLevel(episode, mission);
    FreeLevel();
    loaded++;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzInput in = FuzzInputOf(data, size);
  RunGuarded(Body, &in);
  return 0;
}
