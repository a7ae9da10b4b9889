// Loading levels: the input as the main WAD (or as a patch WAD over the
// fixture main WAD), the wall texture and flat name lists built, and every
// level marker E?M? of the Master Directory loaded in turn.
#include <cstdint>
#include <cstring>
#include "fuzz_support.h"
#include "level/level.h"
#include "wad/wadfile.h"

namespace {
struct Input {
  const uint8_t* data;
  size_t size;
  std::string path;  // the WAD file of the input (no object with a destructor lives in Body: a fatal error jumps out of it)
};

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
  int loaded = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr && loaded < 8; e = e->next) {
    const char* n = e->entry.name;
    if (n[0] != 'E' || n[2] != 'M' || n[4] != 0) continue;
    if (n[1] < '1' || n[1] > '9' || n[3] < '1' || n[3] > '9') continue;
    LoadLevel((int16_t)(n[1] - '0'), (int16_t)(n[3] - '0'));
    FreeLevel();
    loaded++;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Input in = {data, size, WriteFuzzFile("FUZZ.WAD", data + 1, size - 1)};
  RunGuarded(Body, &in);
  return 0;
}
