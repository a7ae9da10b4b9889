// The recovery copy of the level being edited: one file that holds the five
// level arrays, the change flags, the level's name, the WADs it came from and
// the time it was written, so that unsaved work outlives the program. It is
// written without nodes, in one pass, to a file beside its name that is then
// renamed into place, and it ends with a checksum: a copy cut short or damaged
// is never taken for a whole one.
#pragma once
#include <cstddef>
#include <cstdint>

struct MasterEntry;

// What a recovery copy says about itself.
struct RecoveryFacts {
  char levelName[9];          // E1M1
  int64_t time;               // when it was written, seconds since 1970
  bool geometryModified;      // the change flags of the level (it always has unsaved changes)
  bool vertexesRenumbered;
  uint64_t mainWadPrint;      // MainWadFingerprint when it was written
  uint64_t levelPrint;        // LevelFingerprint of the level it was made from
  char sources[1024];         // the main WAD and the patch WADs open, one name a line
};

// A fingerprint of the main WAD: its name, size and directory.
uint64_t MainWadFingerprint();
// A fingerprint of a level's ten entries as the Master Directory holds them now (their names and bytes).
uint64_t LevelFingerprint(MasterEntry* marker);
// The names of the main WAD and the open patch WADs, one a line, into out.
void DescribeSourceWads(char* out, int outSize);
// Writes the level state with the facts (levelName, prints, sources; the time and flags are
// taken now) to path; false when the file could not be written (the previous copy then stays,
// and no replacement is left beside it). Arrays on disk are read from their swap files:
// nothing is allocated and nothing is read back, so that a copy is also written when memory has
// run out.
bool WriteRecoveryCopy(const char* path, RecoveryFacts* facts);
// The checksum that ends a recovery copy, of the size bytes before it at data.
uint64_t RecoveryChecksum(const void* data, size_t size);
// Reads the facts of the copy at path; false when there is no whole copy there.
bool ReadRecoveryFacts(const char* path, RecoveryFacts* facts);
// What LoadRecoveryCopy did.
enum class RecoveryLoad { Loaded, NoCopy, NoMemory };
// Puts the level of the copy in place of the level arrays (the map bounds and
// LevelVertexesRenumbered with them); NoCopy when there is no whole copy and NoMemory when its
// arrays find no room: the level is then unchanged.
RecoveryLoad LoadRecoveryCopy(const char* path, RecoveryFacts* facts);
// A fingerprint of the level as it is now (arrays, counts, bounds and change flags) that tells
// whether it changed since an earlier look; arrays on disk count by their writing out, nothing
// is read back.
uint64_t LevelStateFingerprint();
