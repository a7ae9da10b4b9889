// Reading a recovery copy: the input written as the copy of E1M1 of the
// fixture main WAD, its facts read and its level put in place of the loaded
// one, then the recovered level saved with a full rebuild (as a user would
// save it after taking the copy; levels of up to 600 linedefs) and loaded
// again.
// Most changed bytes would only break the copy's checksum, so the first input
// byte asks the target to mend what a copy must hold: bit 0 makes the file as
// long as its header's counts say (the counts first cut to small numbers),
// bit 1 gives it the right checksum. The seeds are whole copies
// (make_seeds --recovery).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include "fuzz_support.h"
#include "level/level.h"
#include "level/recovery.h"
#include "level/save.h"
#include "platform/bytes.h"
#include "platform/script.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "base/options.h"
#include "wad/wadfile.h"

namespace {

std::string CopyPath, SavedPath;

std::vector<uint8_t> MendedCopy(uint8_t mode, const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  constexpr int RecordSizes[5] = {10, 14, 30, 4, 26};
  if ((mode & 1) && copy.size() >= 64) {
    size_t expected = 64 + (uint16_t)GetLE16(&copy[62]) % 2048 + 8;
    PutLE16(&copy[62], (int16_t)((uint16_t)GetLE16(&copy[62]) % 2048));
    for (int k = 0; k < 5; k++) {
      int16_t count = (int16_t)((uint16_t)GetLE16(&copy[44 + 2 * k]) % 512);
      PutLE16(&copy[44 + 2 * k], count);
      expected += (size_t)count * RecordSizes[k];
    }
    copy.resize(expected);
  }
  if ((mode & 2) && copy.size() >= 8) {
    uint64_t h = RecoveryChecksum(copy.data(), copy.size() - 8);
    for (int i = 0; i < 8; i++) copy[copy.size() - 8 + i] = (uint8_t)(h >> (8 * i));
  }
  return copy;
}

void Reload(void*) {
  LoadMainWad(FixtureMainWad().c_str());
  LoadPatchWad(SavedPath.c_str());
  LoadLevel(1, 1);
}

void Body(void*) {
  LoadMainWad(FixtureMainWad().c_str());
  LoadLevel(1, 1);
  RecoveryFacts facts;
  bool whole = ReadRecoveryFacts(CopyPath.c_str(), &facts);
  RecoveryFacts loadedFacts;
  RecoveryLoad load = LoadRecoveryCopy(CopyPath.c_str(), &loadedFacts);
  if (load == RecoveryLoad::NoMemory) return;  // a whole copy whose arrays find no room
  bool loaded = load == RecoveryLoad::Loaded;
  if (whole != loaded) {
    fprintf(stderr, "the copy's facts and its level disagree on whether it is whole\n");
    abort();
  }
  if (!loaded) return;
  // The save's node build of a large level would take most of the time of every input.
  if (LineDefCount > 600) return;
  ScriptLoadText("key Enter\nkey Enter\nkey Enter\nkey Enter\n");
  OpenGraphics();
  DetectMouse();
  LevelModified = GeometryModified = true;
  SavedPath = FuzzDir() + "/SAVED.WAD";
  SaveLevel(SavedPath.c_str());
  CloseGraphics();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> copy = MendedCopy(data[0], data + 1, size - 1);
  CopyPath = WriteFuzzFile("E1M1.REC", copy.data(), copy.size());
  SavedPath.clear();
  expert = 1;
  bool ok = RunGuarded(Body, nullptr);
  expert = 0;
  FILE* f = ok && !SavedPath.empty() ? fopen(SavedPath.c_str(), "rb") : nullptr;
  if (f) {
    fclose(f);
    if (!RunGuarded(Reload, nullptr)) {
      fprintf(stderr, "a recovered level that was saved did not load again\n");
      abort();
    }
  }
  if (!SavedPath.empty()) remove(SavedPath.c_str());
  return 0;
}
