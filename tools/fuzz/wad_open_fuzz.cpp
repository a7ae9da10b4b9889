// Opening a WAD: the input as the main WAD with a fixture patch merged into
// it, or as a patch WAD (twice, the second time reusing its record) merged
// into the fixture main WAD, or cut in two halves merged into each other; orphaned patch WADs are released.
#include <cstdint>
#include <cstring>
#include "fuzz_support.h"
#include "wad/wadfile.h"

namespace {
void Body(void* arg) {
  FuzzInput* in = (FuzzInput*)arg;
  uint8_t mode = in->data[0];
  const std::string& path = in->path;
  if (mode & 4) {
    // The input cut in two: a main WAD and a patch WAD merged into it.
    LoadMainWad(in->second.c_str());
    LoadPatchWad(path.c_str());
  } else if (mode & 1) {
    LoadMainWad(path.c_str());
    for (MasterEntry* e = MasterDirectory; e; e = e->next) LookUpEntry(e, "E1M1");
    LoadPatchWad(FixtureMainWad().c_str());
  } else {
    LoadMainWad(FixtureMainWad().c_str());
    LoadPatchWad(path.c_str());
    if (mode & 2) LoadPatchWad(path.c_str());
  }
  ReleaseOrphanWads();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t half = (size - 1) / 2;
  FuzzInput in = FuzzInputOf(data, size);
  if (data[0] & 4) {
    in.second = WriteFuzzFile("FIRST.WAD", data + 1, half);
    in.path = WriteFuzzFile("FUZZ.WAD", data + 1 + half, size - 1 - half);
  }
  RunGuarded(Body, &in);
  return 0;
}
