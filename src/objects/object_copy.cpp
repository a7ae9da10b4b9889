// Taking a copy of objects out of the level, and the small PWAD a copy is
// kept in between runs.
#include "objects/object_copy.h"
#include <cstdio>
#include <cstring>
#include "base/memory.h"
#include "base/options.h"
#include "level/level_records.h"
#include "level/swap.h"
#include "objects/edit_objects.h"
#include "objects/lookup.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/state_files.h"

namespace {

// A zero-filled block of count int16 numbers (a small one for an empty level).
int16_t* NumberBlock(int32_t count) { return (int16_t*)AllocHugeBlock((size_t)(count > 0 ? count : 1) * 2); }

// Gives null for a count of zero, so an empty record array has a null pointer and callers must go
// by the count. Blocks from here are released with ReleaseHugeBlock.
template <typename T>
T* RecordBlock(int16_t count) {
  return count > 0 ? (T*)AllocHugeBlock((size_t)count * sizeof(T)) : nullptr;
}

// Every number of the block set to value.
void FillNumbers(int16_t* block, int32_t count, int16_t value) {
  for (int32_t i = 0; i < count; i++) block[i] = value;
}

bool ValidSideDef(int16_t n) { return n >= 0 && n < SideDefCount; }
bool ValidSector(int16_t n) { return n >= 0 && n < SectorCount; }
bool ValidVertex(int16_t n) { return n >= 0 && n < VertexCount; }

// The sector a sidedef of the level faces, or -1.
int16_t SectorOfSide(int16_t side) {
  // Two steps can fail: the side may be -1 or out of range, and the sidedef may name a sector the
  // level does not have. Both end as -1, so callers can index their sector marks after testing for
  // >= 0.
  if (!ValidSideDef(side)) return -1;
  int16_t s = LevelSideDefs[side].sector;
  return ValidSector(s) ? s : -1;
}

// Marks (with 1) the linedefs the mode's selection copies, and in vertexMark the vertexes that go
// with them (the selected ones in Vertexes mode).
void MarkCopiedLineDefs(ObjectKind mode, SelectionChain selection, int16_t* lineMark, int16_t* vertexMark,
                        int16_t* sectorMark) {
  // The mark blocks must come in zeroed. Each mode first turns the selection into linedef marks;
  // the loop at the end, shared by the modes, then adds the vertexes. Numbers out of range in the
  // selection are skipped, and a number listed twice just sets the same mark again.
  if (mode == ObjectKind::Vertex) {
    for (SelectionEntry* e = selection; e != nullptr; e = e->next)
      if (ValidVertex(e->number)) vertexMark[e->number] = 1;
    for (int16_t i = 0; i < LineDefCount; i++) {
      const LineDef& l = LevelLineDefs[i];
      if (ValidVertex(l.startVertex) && ValidVertex(l.endVertex) && vertexMark[l.startVertex] &&
          vertexMark[l.endVertex])
        lineMark[i] = 1;
    }
  } else if (mode == ObjectKind::LineDef) {
    for (SelectionEntry* e = selection; e != nullptr; e = e->next)
      if (e->number >= 0 && e->number < LineDefCount) lineMark[e->number] = 1;
  } else if (mode == ObjectKind::Sector) {
    for (SelectionEntry* e = selection; e != nullptr; e = e->next)
      if (ValidSector(e->number)) sectorMark[e->number] = 1;
    // One selected side is enough here, so a wall shared with an unselected sector is copied too.
    // Its far sidedef later gets OutsideSector in CopyObjects.
    for (int16_t i = 0; i < LineDefCount; i++) {
      int16_t a = SectorOfSide(LevelLineDefs[i].firstSideDef), b = SectorOfSide(LevelLineDefs[i].secondSideDef);
      if ((a >= 0 && sectorMark[a]) || (b >= 0 && sectorMark[b])) lineMark[i] = 1;
    }
  }
  for (int16_t i = 0; i < LineDefCount; i++) {
    const LineDef& l = LevelLineDefs[i];
    if (!lineMark[i]) continue;
    // A linedef with a vertex out of range loses its mark. CopyObjects relies on this when it
    // looks up both ends of a marked line in vertexMark without a range check.
    if (!ValidVertex(l.startVertex) || !ValidVertex(l.endVertex)) {
      lineMark[i] = 0;
      continue;
    }
    vertexMark[l.startVertex] = 1;
    vertexMark[l.endVertex] = 1;
  }
}

// In the modes other than Sectors: marks the sectors that the copied linedefs bound wholly (some
// copied sidedef faces them and no sidedef of another linedef does).
void MarkBoundedSectors(const int16_t* lineMark, int16_t* sectorMark) {
  // 1: faced by a copied linedef; 2: also by another one.
  for (int16_t i = 0; i < LineDefCount; i++)
    for (int16_t side : {LevelLineDefs[i].firstSideDef, LevelLineDefs[i].secondSideDef}) {
      int16_t s = SectorOfSide(side);
      if (s < 0) continue;
      // The result does not depend on the order of the linedefs: an uncopied line sets 2 whatever
      // was there, and a copied line writes 1 only over 0. A sector with three copied walls and
      // one uncopied wall therefore ends at 2 and is left out.
      if (!lineMark[i])
        sectorMark[s] = 2;
      else if (sectorMark[s] == 0)
        sectorMark[s] = 1;
    }
  // Brings the marks back to 0 and 1, as the callers test them for nonzero only and would
  // otherwise take the sectors marked 2.
  for (int16_t s = 0; s < SectorCount; s++) sectorMark[s] = sectorMark[s] == 1 ? 1 : 0;
}

// Marks (with 1) what a copy of the selection in the given mode takes: the selected things, or
// the linedefs with their vertexes, the sectors they bound and, when asked, the things in those.
void MarkCopiedObjects(ObjectKind mode, SelectionChain selection, bool withThings, int16_t* thingMark,
                       int16_t* lineMark, int16_t* vertexMark, int16_t* sectorMark) {
  // CopyObjects and RemoveCopiedObjects both mark through here, so what is cut is chosen by the
  // same rules as what is copied. All the mark blocks must be zeroed and sized by the level's
  // current counts.
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
  if (mode == ObjectKind::Thing) {
    for (SelectionEntry* e = selection; e != nullptr; e = e->next)
      if (e->number >= 0 && e->number < ThingCount) thingMark[e->number] = 1;
  } else {
    MarkCopiedLineDefs(mode, selection, lineMark, vertexMark, sectorMark);
    // Sectors mode skips this because its sector marks are the selection itself; the other modes
    // come here with no sector marked yet.
    if (mode != ObjectKind::Sector) MarkBoundedSectors(lineMark, sectorMark);
    if (withThings)
      for (int16_t t = 0; t < ThingCount; t++) {
        int16_t x = LevelThings[t].x, y = LevelThings[t].y;
        // The box is a single point, the thing's position. The sector marks must be final by now,
        // since they decide which things go along.
        int16_t s = FindObjectInBox(ObjectKind::Sector, x, y, x, y);
        if (s >= 0 && sectorMark[s]) thingMark[t] = 1;
      }
  }
}

// Only a lone "-" counts. A longer name that starts with "-" is a real name, and so is the second
// byte's reason for being tested.
bool IsNoTexture(const char field[8]) { return field[0] == '-' && field[1] == 0; }

// Clears pointers and counts without releasing anything, so the blocks must have been released
// first.
void EmptyCopy(ObjectCopy* copy) { memset(copy, 0, sizeof *copy); }

}  // namespace

void GiveWallTexture(SideDef* s, const SideDef* gone) {
  // A middle texture that is already there is never replaced.
  if (!IsNoTexture(s->normalTexture)) return;
  const char* candidates[5] = {s->upperTexture, s->lowerTexture, nullptr, nullptr, nullptr};
  if (gone != nullptr) {
    candidates[2] = gone->normalTexture;
    candidates[3] = gone->upperTexture;
    candidates[4] = gone->lowerTexture;
  }
  // The first usable name wins, and the null slots are passed over when there is no gone sidedef.
  // With upper "-", lower "STONE2" and middle "-", the middle becomes "STONE2". All 8 bytes are
  // copied because a full-length name has no terminating zero.
  for (const char* c : candidates)
    if (c != nullptr && !IsNoTexture(c) && c[0] != 0) {
      memcpy(s->normalTexture, c, 8);
      return;
    }
  SetNameField(s->normalTexture, walltexture);
}

// CopyObjects and ReadObjectCopy call this on the copy they are given, so an ObjectCopy must be
// zeroed before its first use; stray pointers in it would be released here. Clearing the struct
// afterwards keeps a second call from releasing the same blocks again.
void FreeObjectCopy(ObjectCopy* copy) {
  ReleaseHugeBlock(copy->things);
  ReleaseHugeBlock(copy->lineDefs);
  ReleaseHugeBlock(copy->sideDefs);
  ReleaseHugeBlock(copy->vertexes);
  ReleaseHugeBlock(copy->sectors);
  EmptyCopy(copy);
}

// Sectors or sidedefs alone do not count: without vertexes or things there is no position to paste
// them at, and ObjectCopyBox finds no box either.
bool ObjectCopyIsEmpty(const ObjectCopy* copy) { return copy->thingCount == 0 && copy->vertexCount == 0; }

// Works in passes: mark what goes, turn the marks into new numbers, allocate records of exactly
// those counts, then copy each record with its references translated through the number tables.
// All numbering has to be finished before the records are written, since a linedef refers to
// vertexes and sidedefs and a sidedef to a sector.
void CopyObjects(ObjectKind mode, SelectionChain selection, bool withThings, ObjectCopy* copy) {
  FreeObjectCopy(copy);
  // The marks first (no array address is kept across these allocations); each mark becomes the
  // object's number in the copy, or -1.
  int16_t* thingMark = NumberBlock(ThingCount);
  int16_t* lineMark = NumberBlock(LineDefCount);
  int16_t* sideMark = NumberBlock(SideDefCount);
  int16_t* vertexMark = NumberBlock(VertexCount);
  int16_t* sectorMark = NumberBlock(SectorCount);
  MarkCopiedObjects(mode, selection, withThings, thingMark, lineMark, vertexMark, sectorMark);
  // Numbers in the copy, in the level's order.
  int16_t things = 0, lines = 0, sides = 0, vertexes = 0, sectors = 0;
  // Marks 0, 1, 1, 0, 1 become -1, 0, 1, -1, 2, and things ends at 3. From here on the test for a
  // copied object is >= 0, not nonzero, because 0 is now a real number.
  for (int16_t i = 0; i < ThingCount; i++) thingMark[i] = thingMark[i] ? things++ : -1;
  for (int16_t i = 0; i < VertexCount; i++) vertexMark[i] = vertexMark[i] ? vertexes++ : -1;
  for (int16_t i = 0; i < SectorCount; i++) sectorMark[i] = sectorMark[i] ? sectors++ : -1;
  // Sidedefs were never marked, so their block is still all zeros, which would read as number 0.
  // With -1 in place, the loop below can tell a sidedef that has no number yet.
  FillNumbers(sideMark, SideDefCount, -1);
  for (int16_t i = 0; i < LineDefCount; i++) {
    if (!lineMark[i]) {
      lineMark[i] = -1;
      continue;
    }
    // Sidedefs are numbered in the order the copied linedefs first use them, so a sidedef shared
    // by several linedefs gets one number and one record.
    lineMark[i] = lines++;
    for (int16_t side : {LevelLineDefs[i].firstSideDef, LevelLineDefs[i].secondSideDef})
      if (ValidSideDef(side) && sideMark[side] < 0) sideMark[side] = sides++;
  }
  copy->things = RecordBlock<Thing>(things);
  copy->lineDefs = RecordBlock<LineDef>(lines);
  copy->sideDefs = RecordBlock<SideDef>(sides);
  copy->vertexes = RecordBlock<Vertex>(vertexes);
  copy->sectors = RecordBlock<Sector>(sectors);
  copy->thingCount = things;
  copy->lineDefCount = lines;
  copy->sideDefCount = sides;
  copy->vertexCount = vertexes;
  copy->sectorCount = sectors;
  // The arrays are asked for again because the record blocks were allocated since the marking.
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
  for (int16_t i = 0; i < ThingCount; i++)
    if (thingMark[i] >= 0) copy->things[thingMark[i]] = LevelThings[i];
  for (int16_t i = 0; i < VertexCount; i++)
    if (vertexMark[i] >= 0) copy->vertexes[vertexMark[i]] = LevelVertexes[i];
  for (int16_t i = 0; i < SectorCount; i++)
    if (sectorMark[i] >= 0) copy->sectors[sectorMark[i]] = LevelSectors[i];
  for (int16_t i = 0; i < SideDefCount; i++)
    if (sideMark[i] >= 0) {
      SideDef s = LevelSideDefs[i];
      // If level sectors 4 and 9 are copied as 0 and 1, a sidedef facing 9 now faces 1, while one
      // facing 6 gets OutsideSector. A sector number out of range is treated like one left out.
      s.sector = ValidSector(s.sector) && sectorMark[s.sector] >= 0 ? sectorMark[s.sector] : OutsideSector;
      copy->sideDefs[sideMark[i]] = s;
    }
  for (int16_t i = 0; i < LineDefCount; i++)
    if (lineMark[i] >= 0) {
      LineDef l = LevelLineDefs[i];
      // Both lookups give a real number: a marked linedef has valid ends, and marking it marked
      // those ends too.
      l.startVertex = vertexMark[l.startVertex];
      l.endVertex = vertexMark[l.endVertex];
      l.firstSideDef = ValidSideDef(l.firstSideDef) ? sideMark[l.firstSideDef] : -1;
      l.secondSideDef = ValidSideDef(l.secondSideDef) ? sideMark[l.secondSideDef] : -1;
      // A linedef naming one sidedef on both sides keeps it on its first side only.
      if (l.secondSideDef == l.firstSideDef) l.secondSideDef = -1;
      copy->lineDefs[lineMark[i]] = l;
    }
  ReleaseHugeBlock(thingMark);
  ReleaseHugeBlock(lineMark);
  ReleaseHugeBlock(sideMark);
  ReleaseHugeBlock(vertexMark);
  ReleaseHugeBlock(sectorMark);
}

// PasteObjects uses these numbers as array indexes without checking them, so a copy that comes
// from a file has to pass here first. Things refer to no other record and need no check.
bool ObjectCopyIsSound(const ObjectCopy* copy) {
  if (copy->thingCount < 0 || copy->lineDefCount < 0 || copy->sideDefCount < 0 || copy->vertexCount < 0 ||
      copy->sectorCount < 0)
    return false;
  for (int16_t i = 0; i < copy->sideDefCount; i++) {
    int16_t s = copy->sideDefs[i].sector;
    if (s != OutsideSector && (s < 0 || s >= copy->sectorCount)) return false;
  }
  for (int16_t i = 0; i < copy->lineDefCount; i++) {
    const LineDef& l = copy->lineDefs[i];
    if (l.startVertex < 0 || l.startVertex >= copy->vertexCount || l.endVertex < 0 ||
        l.endVertex >= copy->vertexCount)
      return false;
    for (int16_t side : {l.firstSideDef, l.secondSideDef})
      if (side != -1 && (side < 0 || side >= copy->sideDefCount)) return false;
  }
  return true;
}

bool ObjectCopyBox(const ObjectCopy* copy, int16_t* minX, int16_t* minY, int16_t* maxX, int16_t* maxY) {
  bool any = false;
  // The first point sets all four limits whatever the caller left in them; later points only widen
  // the box. Without any point the outputs stay untouched, so callers must look at the return
  // value.
  auto take = [&](int16_t x, int16_t y) {
    if (!any || x < *minX) *minX = x;
    if (!any || x > *maxX) *maxX = x;
    if (!any || y < *minY) *minY = y;
    if (!any || y > *maxY) *maxY = y;
    any = true;
  };
  for (int16_t i = 0; i < copy->vertexCount; i++) take(copy->vertexes[i].x, copy->vertexes[i].y);
  for (int16_t i = 0; i < copy->thingCount; i++) take(copy->things[i].x, copy->things[i].y);
  return any;
}

// The file: "PWAD", a level marker and the five record entries, then the directory.
namespace {

// The position in this table is the entry index n used throughout the file code. RecordSizes,
// CountOfEntry, EncodeRecord, DecodeRecord and the allocations in ReadObjectCopy must keep the
// same order.
const char* const EntryNames[5] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SECTORS"};
// Bytes per record in the file. Offsets and counts are worked out from these and not from sizeof,
// which may differ for the structs in memory.
const int RecordSizes[5] = {10, 14, 30, 4, 26};
// Every copy is written under this level's marker, so that other tools open it as a level.
const char CopyMarker[] = "E1M1";
// A copy file bigger than five arrays of 32,767 of the largest records is no copy.
constexpr int32_t LargestCopyFile = 5 * 32767 * 30 + 4096;

int16_t CountOfEntry(const ObjectCopy* copy, int n) {
  const int16_t counts[5] = {copy->thingCount, copy->lineDefCount, copy->sideDefCount, copy->vertexCount,
                             copy->sectorCount};
  return counts[n];
}

void EncodeRecord(const ObjectCopy* copy, int n, int16_t i, uint8_t* p) {
  switch (n) {
    case 0: EncodeThing(p, &copy->things[i]); break;
    case 1: EncodeLineDef(p, &copy->lineDefs[i]); break;
    case 2: EncodeSideDef(p, &copy->sideDefs[i]); break;
    case 3: EncodeVertex(p, &copy->vertexes[i]); break;
    default: EncodeSector(p, &copy->sectors[i]); break;
  }
}

void DecodeRecord(ObjectCopy* copy, int n, int16_t i, const uint8_t* p) {
  switch (n) {
    case 0: DecodeThing(p, &copy->things[i]); break;
    case 1: DecodeLineDef(p, &copy->lineDefs[i]); break;
    case 2: DecodeSideDef(p, &copy->sideDefs[i]); break;
    case 3: DecodeVertex(p, &copy->vertexes[i]); break;
    default: DecodeSector(p, &copy->sectors[i]); break;
  }
}

// A WAD directory entry takes 16 bytes: start and size as little-endian 32-bit numbers, then the
// name in 8 bytes.
void PutDirectoryEntry(uint8_t* p, int32_t start, int32_t size, const char* name) {
  PutLE32(p, start);
  PutLE32(p + 4, size);
  char field[8];
  SetNameField(field, name);
  PutName8(p + 8, field);
}

}  // namespace

// The whole file is built in memory and written with one call. For a square room of 4 linedefs, 4
// sidedefs, 4 vertexes and 1 sector the records take 56 + 120 + 16 + 26 = 218 bytes, the directory
// starts at 12 + 218 = 230, and the file is 230 + 96 = 326 bytes long.
bool WriteObjectCopy(const char* path, const ObjectCopy* copy) {
  int32_t dataSize = 0;
  for (int n = 0; n < 5; n++) dataSize += (int32_t)CountOfEntry(copy, n) * RecordSizes[n];
  // 12 bytes of header, and six directory entries: the marker and the five record arrays.
  int32_t total = 12 + dataSize + 6 * 16;
  uint8_t* image = (uint8_t*)AllocHugeBlock((size_t)total);
  memcpy(image, "PWAD", 4);
  PutLE32(image + 4, 6);
  PutLE32(image + 8, 12 + dataSize);
  uint8_t* directory = image + 12 + dataSize;
  PutDirectoryEntry(directory, 12, 0, CopyMarker);
  int32_t at = 12;
  for (int n = 0; n < 5; n++) {
    int16_t count = CountOfEntry(copy, n);
    // The entry is written before the records, while at still holds their start; the inner loop
    // then moves at on to the start of the next array. An empty array gets an entry of size 0.
    PutDirectoryEntry(directory + 16 * (n + 1), at, (int32_t)count * RecordSizes[n], EntryNames[n]);
    for (int16_t i = 0; i < count; i++, at += RecordSizes[n]) EncodeRecord(copy, n, i, image + at);
  }
  FILE* out = OpenReplacement(path);
  bool good = out != nullptr;
  if (good) {
    good = fwrite(image, 1, (size_t)total, out) == (size_t)total;
    // The commit stands first in the && so that it is also called after a short write, which still
    // makes the result false.
    good = CommitReplacement(out, path) && good;
  }
  ReleaseHugeBlock(image);
  return good;
}

// Nothing in the file is taken on its word: the size, header, directory and each entry's range are
// checked before they are used, and the references after decoding. Entries are found by name
// anywhere in the directory, and the marker is not looked for.
CopyFileResult ReadObjectCopy(const char* path, ObjectCopy* copy) {
  FreeObjectCopy(copy);
  FILE* f = OpenFile(path, "rb");
  if (f == nullptr) return CopyFileResult::Missing;
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  // A failed seek or ftell leaves size at -1 and ends here too. At least 12 bytes are needed for
  // the header fields read below.
  if (size < 12 || size > LargestCopyFile || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    return CopyFileResult::Damaged;
  }
  uint8_t* image = (uint8_t*)AllocHugeBlock((size_t)size);
  bool good = fread(image, 1, (size_t)size, f) == (size_t)size;
  fclose(f);
  int32_t entries = good ? GetLE32(image + 4) : 0, directory = good ? GetLE32(image + 8) : 0;
  // Dividing the space after the directory's start keeps the test from overflowing, which 16 *
  // entries could do. In a file of 326 bytes with the directory at 230, (326 - 230) / 16 allows 6
  // entries.
  good = good && (memcmp(image, "PWAD", 4) == 0 || memcmp(image, "IWAD", 4) == 0) && entries >= 0 &&
         directory >= 12 && directory <= size && entries <= (size - directory) / 16;
  // The first entry of each name counts; an entry that is missing holds no records.
  int32_t starts[5] = {0, 0, 0, 0, 0}, sizes[5] = {0, 0, 0, 0, 0};
  bool found[5] = {false, false, false, false, false};
  for (int32_t e = 0; good && e < entries; e++) {
    const uint8_t* d = image + directory + 16 * e;
    int32_t start = GetLE32(d), length = GetLE32(d + 4);
    char name[9] = {0};
    // The ninth byte stays zero and ends names that fill the field, such as LINEDEFS, so that
    // strcmp can be used.
    memcpy(name, d + 8, 8);
    for (int n = 0; n < 5; n++) {
      if (found[n] || strcmp(name, EntryNames[n]) != 0) continue;
      // The length is compared with size - start, as start + length could overflow. The limit of
      // 32767 records makes the cast to int16_t further down exact. One bad entry spoils the whole
      // file: good ends the outer loop as well.
      if (start < 0 || length < 0 || start > size || length > size - start || length % RecordSizes[n] != 0 ||
          length / RecordSizes[n] > 32767) {
        good = false;
        break;
      }
      found[n] = true;
      starts[n] = start;
      sizes[n] = length;
    }
  }
  if (good) {
    int16_t counts[5];
    for (int n = 0; n < 5; n++) counts[n] = (int16_t)(sizes[n] / RecordSizes[n]);
    copy->things = RecordBlock<Thing>(counts[0]);
    copy->lineDefs = RecordBlock<LineDef>(counts[1]);
    copy->sideDefs = RecordBlock<SideDef>(counts[2]);
    copy->vertexes = RecordBlock<Vertex>(counts[3]);
    copy->sectors = RecordBlock<Sector>(counts[4]);
    copy->thingCount = counts[0];
    copy->lineDefCount = counts[1];
    copy->sideDefCount = counts[2];
    copy->vertexCount = counts[3];
    copy->sectorCount = counts[4];
    for (int n = 0; n < 5; n++)
      for (int16_t i = 0; i < counts[n]; i++) DecodeRecord(copy, n, i, image + starts[n] + i * RecordSizes[n]);
    // Only possible once everything is decoded, as a linedef may name any sidedef or vertex of the
    // copy.
    good = ObjectCopyIsSound(copy);
  }
  ReleaseHugeBlock(image);
  if (!good) {
    FreeObjectCopy(copy);
    return CopyFileResult::Damaged;
  }
  return CopyFileResult::Read;
}

// The order of the steps matters. Marks are taken while all numbers are still the level's own;
// things and sectors go first; the linedefs are then judged by the sidedefs they have left; and
// the vertexes come last, once it is known which linedefs stay.
void RemoveCopiedObjects(ObjectKind mode, SelectionChain selection, bool withThings) {
  int16_t* thingMark = NumberBlock(ThingCount);
  int16_t* lineMark = NumberBlock(LineDefCount);
  int16_t* vertexMark = NumberBlock(VertexCount);
  int16_t* sectorMark = NumberBlock(SectorCount);
  MarkCopiedObjects(mode, selection, withThings, thingMark, lineMark, vertexMark, sectorMark);
  // The lists are made from the highest number down, so that each removal leaves the numbers
  // still to come as they are.
  SelectionChain things = nullptr, sectors = nullptr;
  for (int16_t i = 0; i < ThingCount; i++)
    if (thingMark[i]) SelectObject(&things, i);
  for (int16_t i = 0; i < SectorCount; i++)
    if (sectorMark[i]) SelectObject(&sectors, i);
  RemoveObjects(ObjectKind::Thing, &things);
  RemoveObjects(ObjectKind::Sector, &sectors);
  // The sector removals took the sidedefs facing them; linedef numbers are as they were.
  SelectionChain lines = nullptr;
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  for (int16_t i = 0; i < LineDefCount; i++) {
    if (!lineMark[i]) continue;
    LineDef& l = LevelLineDefs[i];
    // Only Sectors mode keeps a marked linedef, and only if a sidedef is left on it. In the other
    // modes every marked linedef goes, even if it still has one.
    bool keep = mode == ObjectKind::Sector && (l.firstSideDef >= 0 || l.secondSideDef >= 0);
    if (!keep) {
      SelectObject(&lines, i);
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
      continue;
    }
    if (l.firstSideDef < 0) {
      int16_t t = l.startVertex;
      l.startVertex = l.endVertex;
      l.endVertex = t;
      l.firstSideDef = l.secondSideDef;
      l.secondSideDef = -1;
    }
    // Flags of 12 become (12 & ~4) | 1 = 9. A linedef without bit 4 keeps its flags and its
    // textures as they are.
    if (l.secondSideDef < 0 && (l.flags & 4)) {
      l.flags = (int16_t)((l.flags & ~4) | 1);
      if (ValidSideDef(l.firstSideDef)) GiveWallTexture(&LevelSideDefs[l.firstSideDef]);
    }
    // Unmarked, the linedef counts as one that stays in the vertex loops below, which protects its
    // ends.
    lineMark[i] = 0;
    LevelModified = true;
  }
  // The vertexes of the linedefs that go, unless a linedef that stays uses them.
  RequireObjects({ObjectKind::LineDef});
  // In Vertexes mode the selected vertexes stay marked, so one without any linedef is removed too.
  // Other modes start from nothing, since a linedef marked earlier may have turned out to stay.
  for (int16_t v = 0; v < VertexCount; v++) vertexMark[v] = mode == ObjectKind::Vertex ? vertexMark[v] : 0;
  for (int16_t i = 0; i < LineDefCount; i++)
    if (lineMark[i]) {
      int16_t a = LevelLineDefs[i].startVertex, b = LevelLineDefs[i].endVertex;
      if (ValidVertex(a)) vertexMark[a] = 1;
      if (ValidVertex(b)) vertexMark[b] = 1;
    }
  // Has to run after the loop above: a vertex shared by a linedef that goes and one that stays is
  // first marked and then cleared, so staying wins.
  for (int16_t i = 0; i < LineDefCount; i++)
    if (!lineMark[i]) {
      int16_t a = LevelLineDefs[i].startVertex, b = LevelLineDefs[i].endVertex;
      if (ValidVertex(a)) vertexMark[a] = 0;
      if (ValidVertex(b)) vertexMark[b] = 0;
    }
  SelectionChain vertexes = nullptr;
  for (int16_t v = 0; v < VertexCount; v++)
    if (vertexMark[v]) SelectObject(&vertexes, v);
  ReleaseHugeBlock(thingMark);
  ReleaseHugeBlock(lineMark);
  ReleaseHugeBlock(vertexMark);
  ReleaseHugeBlock(sectorMark);
  // The vertex numbers were gathered before this call and are used after it, so removing linedefs
  // must leave the vertex numbers alone.
  RemoveObjects(ObjectKind::LineDef, &lines);
  RemoveObjects(ObjectKind::Vertex, &vertexes);
}
