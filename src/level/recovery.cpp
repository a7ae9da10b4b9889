// The recovery copy's file: a 64-byte header, the names of the WADs, the
// records of THINGS, LINEDEFS, SIDEDEFS, VERTEXES and SECTORS in their WAD
// layout, and an 8-byte checksum of everything before it.
//
//   0  8  "QUARVREC"         28 8  main WAD fingerprint
//   8  2  version (1)        36 8  level fingerprint
//  10  2  flags              44 10 the five record counts
//  12  8  time               54 8  LevelMinX, LevelMaxX, LevelMinY, LevelMaxY
//  20  8  level name         62 2  length of the WAD names that follow
#include "level/recovery.h"
#include <cstdio>
#include <cstring>
#include "level/level.h"
#include "level/level_records.h"
#include "level/swap.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/state_files.h"
#include "base/memory.h"
#include "wad/wadfile.h"

namespace {

constexpr char Magic[8] = {'Q', 'U', 'A', 'R', 'V', 'R', 'E', 'C'};
constexpr uint16_t Version = 1;
constexpr int HeaderSize = 64;
constexpr uint16_t FlagModified = 1, FlagGeometry = 2, FlagRenumbered = 4;
// The largest copy: the header, the names and 32,767 records of each kind.
constexpr int64_t MaxCopySize = HeaderSize + 65535 + 32767LL * LevelRecordBytesTogether + 8;

// An FNV-1a style checksum taken eight bytes (little-endian) at a time, then byte by byte.
// Chained over pieces it gives the same value only when each piece but the last is a multiple of
// eight bytes long, which the writer's pieces are.
constexpr uint64_t HashStart = 14695981039346656037ull;
uint64_t Hash(uint64_t h, const void* data, size_t size) {
  const uint8_t* p = (const uint8_t*)data;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    for (int k = 7; k >= 0; k--) word = (word << 8) | p[i + k];
    h = (h ^ word) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < size; i++) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Writes through a buffer on the stack, keeping the checksum of all that is written.
struct CopyWriter {
  FILE* out;
  uint64_t hash = HashStart;
  uint8_t buffer[32768];
  size_t used = 0;
  bool good = true;
  // Writes the buffer out; but for the last piece, as many bytes as make whole words, the rest
  // (at most seven) moving to the front, so that the checksum is that of the file in one piece.
  void Flush(bool last = false) {
    size_t n = last ? used : used & ~(size_t)7;
    hash = Hash(hash, buffer, n);
    if (n > 0 && fwrite(buffer, 1, n, out) != n) good = false;
    memmove(buffer, buffer + n, used - n);
    used -= n;
  }
  // Room for size bytes (at most the buffer's size), filled by the caller.
  uint8_t* Room(size_t size) {
    if (used + size > sizeof buffer) Flush();
    uint8_t* p = buffer + used;
    used += size;
    return p;
  }
  void Put(const void* data, size_t size) {
    while (size > 0) {
      size_t n = size < sizeof buffer - 8 ? size : sizeof buffer - 8;
      memcpy(Room(n), data, n);
      data = (const uint8_t*)data + n;
      size -= n;
    }
  }
};

// The records of the level array of kind (number index) into the copy: from memory, or from
// the array's swap file when it is on disk, so that nothing is allocated or read back (a copy
// is also written when memory has run out). False when the records cannot be read.
template <typename Record, typename Encode>
bool PutRecords(CopyWriter* w, ObjectKind kind, int index, size_t size, Encode encode) {
  const Record* array = (const Record*)*LevelArrayPlace(index);
  const int16_t count = *LevelArrayCountPlace(index);
  if (count <= 0) return true;
  if (array != nullptr) {
    for (int16_t i = 0; i < count; i++) encode(w->Room(size), &array[i]);
    return true;
  }
  const char* swapped = SwapFileOf(kind);
  FILE* file = swapped != nullptr ? OpenFile(swapped, "rb") : nullptr;
  if (file == nullptr) return false;
  Record piece[512];
  bool good = true;
  for (int16_t done = 0; done < count && good;) {
    size_t n = count - done < 512 ? (size_t)(count - done) : 512;
    good = fread(piece, sizeof(Record), n, file) == n;
    for (size_t i = 0; good && i < n; i++) encode(w->Room(size), &piece[i]);
    done = (int16_t)(done + n);
  }
  fclose(file);
  return good;
}

void PutHeader(uint8_t* h, const RecoveryFacts& facts, uint16_t namesLength) {
  memcpy(h, Magic, 8);
  PutLE16(h + 8, Version);
  uint16_t flags = (uint16_t)(FlagModified | (facts.geometryModified ? FlagGeometry : 0) |
                              (facts.vertexesRenumbered ? FlagRenumbered : 0));
  PutLE16(h + 10, flags);
  PutLE32(h + 12, (int32_t)(uint32_t)((uint64_t)facts.time & 0xFFFFFFFFu));
  PutLE32(h + 16, (int32_t)(uint32_t)((uint64_t)facts.time >> 32));
  memset(h + 20, 0, 8);
  memcpy(h + 20, facts.levelName, strnlen(facts.levelName, 8));
  for (int i = 0; i < 8; i++) h[28 + i] = (uint8_t)(facts.mainWadPrint >> (8 * i));
  for (int i = 0; i < 8; i++) h[36 + i] = (uint8_t)(facts.levelPrint >> (8 * i));
  PutLE16(h + 44, ThingCount);
  PutLE16(h + 46, LineDefCount);
  PutLE16(h + 48, SideDefCount);
  PutLE16(h + 50, VertexCount);
  PutLE16(h + 52, SectorCount);
  PutLE16(h + 54, LevelMinX);
  PutLE16(h + 56, LevelMaxX);
  PutLE16(h + 58, LevelMinY);
  PutLE16(h + 60, LevelMaxY);
  PutLE16(h + 62, namesLength);
}

uint64_t Get64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; i--) v = (v << 8) | p[i];
  return v;
}

// What the header of a whole copy tells, its checksum and sizes checked.
struct CopyLayout {
  int16_t counts[LevelArrayCount] = {};
  long records = 0;  // where the THINGS records start; the others follow
  int16_t bounds[4] = {};
};

// Reads exactly n bytes at the file's position.
bool ReadExactly(FILE* f, void* out, size_t n) { return fread(out, 1, n, f) == n; }

// Checks the copy open as f piece by piece (nothing is allocated) and reads its facts; false
// when it is not a whole copy.
bool CheckCopy(FILE* f, CopyLayout* layout, RecoveryFacts* facts) {
  if (fseek(f, 0, SEEK_END) != 0) return false;
  long size = ftell(f);
  uint8_t h[HeaderSize];
  if (size < HeaderSize + 8 || size > MaxCopySize || fseek(f, 0, SEEK_SET) != 0 || !ReadExactly(f, h, HeaderSize))
    return false;
  if (memcmp(h, Magic, 8) != 0 || GetLE16(h + 8) != Version) return false;
  const size_t namesLength = (uint16_t)GetLE16(h + 62);
  int64_t expected = HeaderSize + (int64_t)namesLength + 8;
  for (int k = 0; k < LevelArrayCount; k++) {
    layout->counts[k] = GetLE16(h + 44 + 2 * k);
    if (layout->counts[k] < 0) return false;
    expected += (int64_t)layout->counts[k] * LevelArrays[k].recordSize;
  }
  if (expected != size) return false;
  // The checksum of everything before the last eight bytes, in pieces of whole words.
  uint8_t piece[32768];
  uint64_t hash = HashStart;
  if (fseek(f, 0, SEEK_SET) != 0) return false;
  for (long done = 0; done < size - 8;) {
    size_t n = size - 8 - done < (long)sizeof piece ? (size_t)(size - 8 - done) : sizeof piece;
    if (!ReadExactly(f, piece, n)) return false;
    hash = Hash(hash, piece, n);
    done += (long)n;
  }
  uint8_t tail[8];
  if (!ReadExactly(f, tail, 8) || Get64(tail) != hash) return false;
  layout->records = HeaderSize + (long)namesLength;
  // Every linedef's vertexes must be among the copy's vertexes.
  if (fseek(f, layout->records + (long)sizeof(Thing) * layout->counts[0], SEEK_SET) != 0) return false;
  for (int16_t l = 0; l < layout->counts[1];) {
    int16_t n = (int16_t)(layout->counts[1] - l < 2048 ? layout->counts[1] - l : 2048);
    if (!ReadExactly(f, piece, (size_t)n * sizeof(LineDef))) return false;
    for (int16_t i = 0; i < n; i++) {
      int16_t start = GetLE16(piece + sizeof(LineDef) * i), end = GetLE16(piece + sizeof(LineDef) * i + 2);
      if (start < 0 || end < 0 || start >= layout->counts[3] || end >= layout->counts[3]) return false;
    }
    l = (int16_t)(l + n);
  }
  uint16_t flags = GetLE16(h + 10);
  memset(facts, 0, sizeof *facts);
  memcpy(facts->levelName, h + 20, 8);
  facts->time = (int64_t)(((uint64_t)(uint32_t)GetLE32(h + 16) << 32) | (uint32_t)GetLE32(h + 12));
  facts->geometryModified = (flags & FlagGeometry) != 0;
  facts->vertexesRenumbered = (flags & FlagRenumbered) != 0;
  facts->mainWadPrint = Get64(h + 28);
  facts->levelPrint = Get64(h + 36);
  size_t kept = namesLength < sizeof facts->sources ? namesLength : sizeof facts->sources - 1;
  if (fseek(f, HeaderSize, SEEK_SET) != 0 || !ReadExactly(f, facts->sources, kept)) return false;
  facts->sources[kept] = 0;
  for (int i = 0; i < 4; i++) layout->bounds[i] = GetLE16(h + 54 + 2 * i);
  return true;
}

// A new array of count records decoded from the file's position on; null when memory is short
// (*good then stays true) or the file cannot be read (*good false). No records: null.
template <typename Record, typename Decode>
Record* DecodeArray(FILE* f, int16_t count, size_t size, Decode decode, bool* good) {
  if (count == 0 || !*good) return nullptr;
  Record* array = (Record*)AllocHugeBlockOrNull((size_t)count * sizeof(Record));
  if (array == nullptr) return nullptr;
  uint8_t piece[30 * 512];
  for (int16_t done = 0; done < count;) {
    int16_t n = (int16_t)(count - done < 512 ? count - done : 512);
    if (!ReadExactly(f, piece, (size_t)n * size)) {
      *good = false;
      ReleaseHugeBlock(array);
      return nullptr;
    }
    for (int16_t i = 0; i < n; i++) decode(piece + size * i, &array[done + i]);
    done = (int16_t)(done + n);
  }
  return array;
}

}  // namespace

uint64_t RecoveryChecksum(const void* data, size_t size) { return Hash(HashStart, data, size); }

uint64_t MainWadFingerprint() {
  const WadFile* main = OpenWadFiles;
  if (main == nullptr) return 0;
  uint64_t h = Hash(HashStart, main->fileName, strlen(main->fileName));
  h = Hash(h, &main->entryCount, sizeof main->entryCount);
  h = Hash(h, &main->directoryOffset, sizeof main->directoryOffset);
  if (main->directory != nullptr && main->entryCount > 0)
    h = Hash(h, main->directory, (size_t)main->entryCount * sizeof(WadDirEntry));
  return h;
}

uint64_t LevelFingerprint(MasterEntry* marker) {
  uint64_t h = HashStart;
  if (marker == nullptr) return h;
  MasterEntry* e = marker->next;
  uint8_t buffer[32768];
  for (int i = 0; i < 10 && e != nullptr; i++, e = e->next) {
    h = Hash(h, e->entry.name, 8);
    int32_t size = e->entry.size > 0 ? e->entry.size : 0;
    h = Hash(h, &size, sizeof size);
    if (size == 0 || e->wad == nullptr) continue;
    SeekWad(e->wad, e->entry.start);
    for (int32_t done = 0; done < size;) {
      int32_t n = size - done < (int32_t)sizeof buffer ? size - done : (int32_t)sizeof buffer;
      ReadWadBytes(e->wad, buffer, n);
      h = Hash(h, buffer, (size_t)n);
      done += n;
    }
  }
  return h;
}

void DescribeSourceWads(char* out, int outSize) {
  int used = 0;
  out[0] = 0;
  for (const WadFile* w = OpenWadFiles; w != nullptr && used < outSize; w = w->next) {
    int n = snprintf(out + used, (size_t)(outSize - used), "%s\n", w->fileName != nullptr ? w->fileName : "");
    if (n < 0 || used + n >= outSize) {
      out[used] = 0;
      break;
    }
    used += n;
  }
}

bool WriteRecoveryCopy(const char* path, RecoveryFacts* facts) {
  facts->time = CurrentTimeSeconds();
  facts->geometryModified = GeometryModified;
  facts->vertexesRenumbered = LevelVertexesRenumbered;
  FILE* out = OpenReplacement(path);
  if (out == nullptr) return false;
  CopyWriter writer;
  CopyWriter* w = &writer;
  w->out = out;
  size_t namesLength = strnlen(facts->sources, sizeof facts->sources - 1);
  PutHeader(w->Room(HeaderSize), *facts, (uint16_t)namesLength);
  w->Put(facts->sources, namesLength);
  bool good = PutRecords<Thing>(w, ObjectKind::Thing, 0, sizeof(Thing), EncodeThing) &&
              PutRecords<LineDef>(w, ObjectKind::LineDef, 1, sizeof(LineDef), EncodeLineDef) &&
              PutRecords<SideDef>(w, ObjectKind::SideDef, 2, sizeof(SideDef), EncodeSideDef) &&
              PutRecords<Vertex>(w, ObjectKind::Vertex, 3, sizeof(Vertex), EncodeVertex) &&
              PutRecords<Sector>(w, ObjectKind::Sector, 4, sizeof(Sector), EncodeSector);
  w->Flush(true);
  uint64_t hash = w->hash;
  uint8_t tail[8];
  for (int i = 0; i < 8; i++) tail[i] = (uint8_t)(hash >> (8 * i));
  good = good && w->good && fwrite(tail, 1, 8, out) == 8;
  if (!good) {
    DiscardReplacement(out, path);
    return false;
  }
  return CommitReplacement(out, path);
}

bool ReadRecoveryFacts(const char* path, RecoveryFacts* facts) {
  FILE* f = OpenFile(path, "rb");
  if (f == nullptr) return false;
  CopyLayout layout;
  bool whole = CheckCopy(f, &layout, facts);
  fclose(f);
  return whole;
}

RecoveryLoad LoadRecoveryCopy(const char* path, RecoveryFacts* facts) {
  FILE* f = OpenFile(path, "rb");
  if (f == nullptr) return RecoveryLoad::NoCopy;
  CopyLayout layout;
  if (!CheckCopy(f, &layout, facts) || fseek(f, layout.records, SEEK_SET) != 0) {
    fclose(f);
    return RecoveryLoad::NoCopy;
  }
  // The new arrays are made while the level is still there: making room for them may send its
  // arrays to disk, and when there is no room the level stays as it was.
  RequireObjects({});
  bool good = true;
  const int16_t* n = layout.counts;
  Thing* things = DecodeArray<Thing>(f, n[0], sizeof(Thing), DecodeThing, &good);
  LineDef* lineDefs = (good && (n[0] == 0 || things)) ? DecodeArray<LineDef>(f, n[1], sizeof(LineDef), DecodeLineDef, &good) : nullptr;
  SideDef* sideDefs = (good && (n[1] == 0 || lineDefs)) ? DecodeArray<SideDef>(f, n[2], sizeof(SideDef), DecodeSideDef, &good) : nullptr;
  Vertex* vertexes = (good && (n[2] == 0 || sideDefs)) ? DecodeArray<Vertex>(f, n[3], sizeof(Vertex), DecodeVertex, &good) : nullptr;
  Sector* sectors = (good && (n[3] == 0 || vertexes)) ? DecodeArray<Sector>(f, n[4], sizeof(Sector), DecodeSector, &good) : nullptr;
  fclose(f);
  void* made[LevelArrayCount] = {things, lineDefs, sideDefs, vertexes, sectors};
  bool all = good;
  for (int k = 0; k < LevelArrayCount; k++) all = all && (n[k] == 0 || made[k] != nullptr);
  if (!all) {
    for (void* array : made) ReleaseHugeBlock(array);
    return good ? RecoveryLoad::NoMemory : RecoveryLoad::NoCopy;
  }
  FreeLevel();
  LevelThings = things;
  ThingCount = n[0];
  LevelLineDefs = lineDefs;
  LineDefCount = n[1];
  LevelSideDefs = sideDefs;
  SideDefCount = n[2];
  LevelVertexes = vertexes;
  VertexCount = n[3];
  LevelSectors = sectors;
  SectorCount = n[4];
  LevelMinX = layout.bounds[0];
  LevelMaxX = layout.bounds[1];
  LevelMinY = layout.bounds[2];
  LevelMaxY = layout.bounds[3];
  LevelVertexesRenumbered = facts->vertexesRenumbered;
  return RecoveryLoad::Loaded;
}

uint64_t LevelStateFingerprint() {
  uint64_t h = HashStart;
  const bool flags[3] = {LevelModified, GeometryModified, LevelVertexesRenumbered};
  h = Hash(h, flags, sizeof flags);
  const int16_t bounds[4] = {LevelMinX, LevelMaxX, LevelMinY, LevelMaxY};
  h = Hash(h, bounds, sizeof bounds);
  for (int k = 0; k < LevelArrayCount; k++) {
    const int16_t count = *LevelArrayCountPlace(k);
    const void* array = *LevelArrayPlace(k);
    h = Hash(h, &count, sizeof count);
    // An array on disk is what it was when it was written out: its writing stands for it.
    const uint64_t written = array == nullptr ? SwapWritingOf(LevelArrays[k].kind) : 0;
    h = Hash(h, &written, sizeof written);
    if (array != nullptr && count > 0) h = Hash(h, array, (size_t)count * LevelArrays[k].recordSize);
  }
  return h;
}
