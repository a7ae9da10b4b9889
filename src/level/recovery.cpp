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

template <typename Record, typename Encode>
void PutRecords(CopyWriter* w, ObjectKind kind, Record* const& array, const int16_t& count, size_t size,
                Encode encode) {
  RequireObjects({kind});
  for (int16_t i = 0; i < count; i++) encode(w->Room(size), &array[i]);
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

// A whole copy read into memory, its header checked; null when there is none.
struct CopyImage {
  uint8_t* bytes = nullptr;
  int64_t size = 0;
  int16_t counts[LevelArrayCount] = {};
  const uint8_t* records = nullptr;  // the THINGS records; the others follow
  ~CopyImage() {
    if (bytes != nullptr) ReleaseHugeBlock(bytes);
  }
};

bool ReadImage(const char* path, CopyImage* image, RecoveryFacts* facts) {
  FILE* f = OpenFile(path, "rb");
  if (f == nullptr) return false;
  bool good = fseek(f, 0, SEEK_END) == 0;
  long size = good ? ftell(f) : -1;
  if (size < HeaderSize + 8 || size > MaxCopySize || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return false;
  }
  image->bytes = (uint8_t*)AllocHugeBlock((size_t)size);
  image->size = size;
  good = fread(image->bytes, 1, (size_t)size, f) == (size_t)size;
  fclose(f);
  const uint8_t* h = image->bytes;
  if (!good || memcmp(h, Magic, 8) != 0 || GetLE16(h + 8) != Version) return false;
  if (Get64(h + size - 8) != Hash(HashStart, h, (size_t)size - 8)) return false;
  int64_t expected = HeaderSize + (uint16_t)GetLE16(h + 62) + 8;
  for (int k = 0; k < LevelArrayCount; k++) {
    image->counts[k] = GetLE16(h + 44 + 2 * k);
    if (image->counts[k] < 0) return false;
    expected += (int64_t)image->counts[k] * LevelArrays[k].recordSize;
  }
  if (expected != size) return false;
  image->records = h + HeaderSize + (uint16_t)GetLE16(h + 62);
  // Every linedef's vertexes must be among the copy's vertexes.
  const uint8_t* lines = image->records + image->counts[0] * sizeof(Thing);
  for (int16_t l = 0; l < image->counts[1]; l++) {
    int16_t start = GetLE16(lines + sizeof(LineDef) * l), end = GetLE16(lines + sizeof(LineDef) * l + 2);
    if (start < 0 || end < 0 || start >= image->counts[3] || end >= image->counts[3]) return false;
  }
  uint16_t flags = GetLE16(h + 10);
  memset(facts, 0, sizeof *facts);
  memcpy(facts->levelName, h + 20, 8);
  facts->time = (int64_t)(((uint64_t)(uint32_t)GetLE32(h + 16) << 32) | (uint32_t)GetLE32(h + 12));
  facts->geometryModified = (flags & FlagGeometry) != 0;
  facts->vertexesRenumbered = (flags & FlagRenumbered) != 0;
  facts->mainWadPrint = Get64(h + 28);
  facts->levelPrint = Get64(h + 36);
  size_t namesLength = (uint16_t)GetLE16(h + 62);
  if (namesLength >= sizeof facts->sources) namesLength = sizeof facts->sources - 1;
  memcpy(facts->sources, h + HeaderSize, namesLength);
  facts->sources[namesLength] = 0;
  return true;
}

// A new level array decoded from count records.
template <typename Record, typename Decode>
Record* DecodeArray(const uint8_t* p, int16_t count, size_t size, Decode decode) {
  if (count == 0) return nullptr;
  Record* array = (Record*)AllocHugeBlock((size_t)count * sizeof(Record));
  for (int16_t i = 0; i < count; i++) decode(p + size * i, &array[i]);
  return array;
}

}  // namespace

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
  PutRecords(w, ObjectKind::Thing, LevelThings, ThingCount, sizeof(Thing), EncodeThing);
  PutRecords(w, ObjectKind::LineDef, LevelLineDefs, LineDefCount, sizeof(LineDef), EncodeLineDef);
  PutRecords(w, ObjectKind::SideDef, LevelSideDefs, SideDefCount, sizeof(SideDef), EncodeSideDef);
  PutRecords(w, ObjectKind::Vertex, LevelVertexes, VertexCount, sizeof(Vertex), EncodeVertex);
  PutRecords(w, ObjectKind::Sector, LevelSectors, SectorCount, sizeof(Sector), EncodeSector);
  RequireObjects({});
  w->Flush(true);
  uint64_t hash = w->hash;
  uint8_t tail[8];
  for (int i = 0; i < 8; i++) tail[i] = (uint8_t)(hash >> (8 * i));
  bool good = w->good && fwrite(tail, 1, 8, out) == 8;
  return CommitReplacement(out, path) && good;
}

bool ReadRecoveryFacts(const char* path, RecoveryFacts* facts) {
  CopyImage image;
  return ReadImage(path, &image, facts);
}

bool LoadRecoveryCopy(const char* path, RecoveryFacts* facts) {
  CopyImage image;
  if (!ReadImage(path, &image, facts)) return false;
  FreeLevel();
  const uint8_t* p = image.records;
  LevelThings = DecodeArray<Thing>(p, image.counts[0], sizeof(Thing), DecodeThing);
  ThingCount = image.counts[0];
  p += LevelArrays[0].recordSize * image.counts[0];
  LevelLineDefs = DecodeArray<LineDef>(p, image.counts[1], sizeof(LineDef), DecodeLineDef);
  LineDefCount = image.counts[1];
  p += LevelArrays[1].recordSize * image.counts[1];
  LevelSideDefs = DecodeArray<SideDef>(p, image.counts[2], sizeof(SideDef), DecodeSideDef);
  SideDefCount = image.counts[2];
  p += LevelArrays[2].recordSize * image.counts[2];
  LevelVertexes = DecodeArray<Vertex>(p, image.counts[3], sizeof(Vertex), DecodeVertex);
  VertexCount = image.counts[3];
  p += LevelArrays[3].recordSize * image.counts[3];
  LevelSectors = DecodeArray<Sector>(p, image.counts[4], sizeof(Sector), DecodeSector);
  SectorCount = image.counts[4];
  const uint8_t* h = image.bytes;
  LevelMinX = GetLE16(h + 54);
  LevelMaxX = GetLE16(h + 56);
  LevelMinY = GetLE16(h + 58);
  LevelMaxY = GetLE16(h + 60);
  LevelVertexesRenumbered = facts->vertexesRenumbered;
  RequireObjects({});
  return true;
}
