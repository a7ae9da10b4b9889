// SaveLevel.
#include "level/save.h"
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/blockmap.h"
#include "level/level.h"
#include "level/level_records.h"
#include "level/nodes.h"
#include "level/reject.h"
#include "level/swap.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/pending_files.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/tones.h"
#include "wad/wadfile.h"

namespace {

constexpr int32_t SavedEntryCount = 11;

// The directory of the file being written and the write position.
struct SaveDirectory {
  WadDirEntry* entries;  // room for the level's entries and those kept from the previous file
  int32_t count;
  int32_t position;
};

void AddDirEntry(SaveDirectory* dir, const char* name, int32_t size) {
  WadDirEntry& e = dir->entries[dir->count++];
  e.start = dir->position;
  e.size = size;
  SetNameField(e.name, name);
  dir->position += size;
}

// The ten entries that follow a level's marker.
const char* const LevelEntryNames[10] = {"THINGS", "SSECTORS", "LINEDEFS", "NODES", "SIDEDEFS",
                                         "SECTORS", "VERTEXES", "REJECT", "SEGS", "BLOCKMAP"};

bool IsLevelEntryName(const char name[8]) {
  for (const char* n : LevelEntryNames)
    if (strncmp(name, n, 8) == 0) return true;
  return false;
}

// Where the level stands in the previous file: from its marker up to the end of the level
// entries that follow it (at most ten); first is the entry count when the file has no such
// marker.
void FindLevelPlace(const WadFile* previous, const char marker[8], int32_t* first, int32_t* end) {
  *first = *end = previous->entryCount;
  for (int32_t i = 0; i < previous->entryCount; i++) {
    if (previous->directory[i].size != 0 || strncmp(previous->directory[i].name, marker, 8) != 0) continue;
    int32_t j = i + 1;
    while (j < previous->entryCount && j - i <= 10 && IsLevelEntryName(previous->directory[j].name)) j++;
    *first = i;
    *end = j;
    return;
  }
}

// Copies the previous file's entries from first up to end into the file.
void CopyPreviousEntries(FILE* out, SaveDirectory* dir, const WadFile* previous, int32_t first, int32_t end) {
  for (int32_t i = first; i < end; i++) {
    const WadDirEntry& e = previous->directory[i];
    if (e.size > 0) {
      SeekWad(const_cast<WadFile*>(previous), e.start);
      CopyBlock(out, previous->handle, e.size);
    }
    WadDirEntry& d = dir->entries[dir->count++];
    d.start = dir->position;
    d.size = e.size > 0 ? e.size : 0;
    memcpy(d.name, e.name, sizeof d.name);
    dir->position += d.size;
  }
}

// The existing entry after the given one (the level's entries follow its marker in order), or null.
MasterEntry* NextExisting(MasterEntry* e) { return e != nullptr ? e->next : nullptr; }

// Copies an existing entry into the file; a missing one gives an empty entry.
int32_t CopyExisting(FILE* out, MasterEntry* e) {
  if (e == nullptr || e->wad == nullptr || e->entry.size <= 0) return 0;
  SeekWad(e->wad, e->entry.start);
  CopyBlock(out, e->wad->handle, e->entry.size);
  return e->entry.size;
}

// Writes a REJECT table of all zeros for the current sector count; returns its size.
int32_t WriteClearReject(FILE* out) {
  const int32_t size = RejectSize();
  static const uint8_t zeros[32768] = {};
  const int32_t piece = (int32_t)sizeof zeros;
  for (int32_t done = 0; done < size; done += piece) WriteBlock(out, zeros, size - done < piece ? size - done : piece);
  return size;
}

// Bytes of records encoded at a time before they are written.
constexpr int32_t WritePiece = 16384;

// Encodes count records of the given size and writes them, a piece at a time (nothing is
// allocated: the array, required, stays where it is); returns the size.
template <typename Record, typename Encode>
int32_t WriteRecords(FILE* out, const Record* records, int16_t count, int32_t recordSize, Encode encode) {
  int32_t size = (int32_t)count * recordSize;
  if (size <= 0) return 0;
  uint8_t piece[WritePiece];
  const int32_t perPiece = WritePiece / recordSize;
  for (int32_t i = 0; i < count; i += perPiece) {
    int32_t n = count - i < perPiece ? count - i : perPiece;
    for (int32_t k = 0; k < n; k++) encode(piece + k * recordSize, &records[i + k]);
    WriteBlock(out, piece, n * recordSize);
  }
  return size;
}

// Writes the records of level array number index (its kind's array): from memory when it is
// there or can come back, else streamed from its swap file, so that a save whose nodes filled
// the memory still writes the level; returns the size.
template <typename Record, typename Encode>
int32_t WriteArray(FILE* out, int index, Encode encode) {
  const ObjectKind kind = LevelArrays[index].kind;
  const int16_t count = *LevelArrayCountPlace(index);
  if (count <= 0) return 0;
  if (TryRequireObjects({kind})) return WriteRecords(out, (const Record*)*LevelArrayPlace(index), count, sizeof(Record), encode);
  const char* swapped = SwapFileOf(kind);
  if (swapped == nullptr) AbortWithError("BUG: a level array is neither in memory nor on disk");
  FILE* file = OpenFile(swapped, "rb");
  if (file == nullptr) AbortWithError("error opening temporary file \"%s\"", swapped);
  constexpr int32_t PerPiece = WritePiece / (int32_t)sizeof(Record);
  Record records[PerPiece];
  for (int32_t done = 0; done < count;) {
    int32_t n = count - done < PerPiece ? count - done : PerPiece;
    if (fread(records, sizeof(Record), (size_t)n, file) != (size_t)n)
      AbortWithError("error reading from temporary file \"%s\"", swapped);
    WriteRecords(out, records, (int16_t)n, sizeof(Record), encode);
    done += n;
  }
  fclose(file);
  return (int32_t)count * (int32_t)sizeof(Record);
}

// Draws a progress panel of the save screen with its title and an empty gauge.
void PaintProgressPanel(int16_t top, const char* title) {
  if (MousePresent) HideMouse();
  PaintRaisedPanel(218, top, ScreenRight, (int16_t)(top + 55));
  PickColour(15);
  PaintText(225, (int16_t)(top + 10), "%s", title);
  PaintSunkenPanel(225, (int16_t)(top + 28), (int16_t)(ScreenRight - 10), (int16_t)(top + 48));
  PaintGauge(225, (int16_t)(top + 28), (int16_t)(ScreenRight - 10), (int16_t)(top + 48), 0.0f);
  if (MousePresent) ShowMouse();
}

void FillGauge(int16_t top) {
  if (MousePresent) HideMouse();
  PaintGauge(225, (int16_t)(top + 28), (int16_t)(ScreenRight - 10), (int16_t)(top + 48), 1.0f);
  if (MousePresent) ShowMouse();
}

// Drops the vertexes the node builder added.
void RemoveAddedVertexes(int16_t savedCount) {
  if (VertexCount == savedCount) return;
  RequireObjects({ObjectKind::Vertex});
  VertexCount = savedCount;
  if (savedCount > 0) {
    LevelVertexes = (Vertex*)ReallocHugeBlock(LevelVertexes, (size_t)savedCount * sizeof(Vertex));
  } else {
    ReleaseHugeBlock(LevelVertexes);
    LevelVertexes = nullptr;
  }
}

void RecomputeBounds() {
  RequireObjects({ObjectKind::Vertex});
  LevelMinX = LevelMinY = 32767;
  LevelMaxX = LevelMaxY = -32767;
  for (int16_t n = 0; n < VertexCount; n++) {
    const Vertex& v = LevelVertexes[n];
    if (v.x < LevelMinX) LevelMinX = v.x;
    if (v.x > LevelMaxX) LevelMaxX = v.x;
    if (v.y < LevelMinY) LevelMinY = v.y;
    if (v.y > LevelMaxY) LevelMaxY = v.y;
  }
}

// Builds the nodes on the save screen; false when the level needs too many segs or vertexes,
// when the user stopped the build (NodeBuilderStopped) or when memory ran short
// (NodeBuilderShortOfMemory).
bool RebuildNodes() {
  if (MousePresent) HideMouse();
  WipeScreen();
  if (MousePresent) ShowMouse();
  PaintProgressPanel(0, "Rebuilding the NODES...");
  Segment* list = MakeInitialSegList();
  if (NodeBuilderShortOfMemory || CountSegs(list) > 32767) {
    FreeSegList(list);
    return false;
  }
  ShowNodeProgress(4);
  ShowNodeProgress(3);
  WriteLog(": Starting Nodes builder...\n");
  WriteLog("\tNumber of Vertices: %d\n", VertexCount);
  WriteLog("\tNumber of Segs:     %d\n", SegCount);
  RequireObjects({ObjectKind::Vertex});
  int16_t rootChild = 0;
  int16_t made = CreateNodes(&NodeTree, &rootChild, list);
  if (NodeBuilderOverflow || NodeBuilderStopped || NodeBuilderShortOfMemory) return false;
  if (made == 0) {
    for (int i = 0; i < 3; i++) ErrorTone();
    WriteLog("\nError: CreateNodes failed!\n\n");
    for (int i = 0; i < 3; i++) ErrorTone();
  }
  WriteLog(": Nodes created OK.\n");
  WriteLog("\tNumber of Vertices: %d\n", VertexCount);
  WriteLog("\tNumber of SideDefs: %d\n", SideDefCount);
  WriteLog("\tNumber of Segs:     %d\n", SegCount);
  WriteLog("\tNumber of SSectors: %d\n", SSectorCount);
  FillGauge(0);
  return true;
}

// Writes SegList, a piece at a time, and frees it; returns the size written.
int32_t WriteSegs(FILE* out) {
  int32_t size = (int32_t)SegCount * SegRecordSize;
  uint8_t piece[WritePiece / SegRecordSize * SegRecordSize];
  int32_t at = 0, used = 0;
  for (Segment* s = SegList; s != nullptr && at < size; s = s->next, at += SegRecordSize) {
    EncodeSegRecord(s, piece + used);
    used += SegRecordSize;
    if (used == (int32_t)sizeof piece) {
      WriteBlock(out, piece, used);
      used = 0;
    }
  }
  if (used > 0) WriteBlock(out, piece, used);
  FreeSegList(SegList);
  SegList = SegListTail = nullptr;
  return size;
}

// Writes SSectorList, a piece at a time, and frees it; returns the size written.
int32_t WriteSSectors(FILE* out) {
  int32_t size = (int32_t)SSectorCount * SSectorRecordSize;
  uint8_t piece[WritePiece];
  int32_t at = 0, used = 0;
  for (SSector* s = SSectorList; s != nullptr && at < size; s = s->next, at += SSectorRecordSize) {
    PutLE16(piece + used, s->segCount);
    PutLE16(piece + used + 2, s->firstSeg);
    used += SSectorRecordSize;
    if (used == (int32_t)sizeof piece) {
      WriteBlock(out, piece, used);
      used = 0;
    }
  }
  if (used > 0) WriteBlock(out, piece, used);
  FreeSSectorList(SSectorList);
  SSectorList = SSectorListTail = nullptr;
  return size;
}

// Writes the node tree (nothing when the whole level is one sub-sector) and frees it.
int32_t WriteNodes(FILE* out) {
  NodeCount = 0;
  if (NodeTree != nullptr) WriteNodeTree(out, NodeTree);
  int32_t size = (int32_t)NodeCount * NodeRecordSize;
  FreeNodeTree(NodeTree);
  NodeTree = nullptr;
  return size;
}

// Calls check for each record of an existing entry (read in pieces), as long as it says yes;
// false when the entry is missing, empty, not made of whole records, or check said no.
template <typename Check>
bool EveryRecord(MasterEntry* e, int32_t recordSize, Check check) {
  if (e == nullptr || e->wad == nullptr || e->entry.size <= 0 || e->entry.size % recordSize != 0) return false;
  uint8_t piece[4096];
  const int32_t perPiece = (int32_t)sizeof piece / recordSize;
  const int32_t records = e->entry.size / recordSize;
  for (int32_t first = 0; first < records; first += perPiece) {
    int32_t n = records - first < perPiece ? records - first : perPiece;
    SeekWad(e->wad, e->entry.start + first * recordSize);
    ReadWadBytes(e->wad, piece, n * recordSize);
    for (int32_t i = 0; i < n; i++)
      if (!check(first + i, piece + i * recordSize)) return false;
  }
  return true;
}

// Whether the level's existing SEGS, SSECTORS, NODES and BLOCKMAP can go with the level as it
// is written now, with vertexes vertexes: every vertex, linedef and sidedef they name is there,
// and they name each other within their own counts. Nodes made for other geometry (another
// level's, or this one's before vertexes or linedefs went) do not.
bool ExistingNodesFit(int16_t vertexes) {
  MasterEntry* e = LevelEntry;
  MasterEntry* entries[11] = {};
  for (int i = 0; i < 11 && e != nullptr; i++, e = e->next) entries[i] = e;
  MasterEntry *segs = entries[5], *ssectors = entries[6], *nodes = entries[7], *blockMap = entries[10];
  if (segs == nullptr || ssectors == nullptr || nodes == nullptr || blockMap == nullptr) return false;
  const int32_t segCount = segs->entry.size / SegRecordSize;
  const int32_t ssectorCount = ssectors->entry.size / SSectorRecordSize;
  const int32_t nodeCount = nodes->entry.size / NodeRecordSize;
  RequireObjects({ObjectKind::LineDef});
  bool fit = EveryRecord(segs, SegRecordSize, [&](int32_t, const uint8_t* r) {
    int16_t v1 = GetLE16(r), v2 = GetLE16(r + 2), line = GetLE16(r + 6), side = GetLE16(r + 8);
    if (v1 < 0 || v1 >= vertexes || v2 < 0 || v2 >= vertexes || line < 0 || line >= LineDefCount) return false;
    if (side != 0 && side != 1) return false;
    int16_t sideDef = side == 0 ? LevelLineDefs[line].firstSideDef : LevelLineDefs[line].secondSideDef;
    return sideDef >= 0 && sideDef < SideDefCount;
  });
  fit = fit && EveryRecord(ssectors, SSectorRecordSize, [&](int32_t, const uint8_t* r) {
    int32_t count = (uint16_t)GetLE16(r), first = (uint16_t)GetLE16(r + 2);
    return count > 0 && first + count <= segCount;
  });
  // A level that is one sub-sector has no nodes.
  if (fit && nodes->entry.size == 0) fit = ssectorCount == 1;
  else
    fit = fit && EveryRecord(nodes, NodeRecordSize, [&](int32_t, const uint8_t* r) {
      for (int c = 0; c < 2; c++) {
        uint16_t child = (uint16_t)GetLE16(r + 24 + 2 * c);
        if (child & 0x8000 ? (child & 0x7FFF) >= ssectorCount : child >= nodeCount) return false;
      }
      return true;
    });
  // The BLOCKMAP's lists, after the header and the offsets: linedef numbers and their ends.
  const int32_t words = blockMap->entry.size / 2;
  int32_t columns = 0, listsFrom = 4;
  fit = fit && EveryRecord(blockMap, 2, [&](int32_t w, const uint8_t* r) {
    int16_t v = GetLE16(r);
    if (w < 2) return true;
    if (w == 2) {
      columns = v;
      return v > 0;
    }
    if (w == 3) {
      listsFrom = 4 + columns * v;
      return v > 0 && listsFrom <= words;
    }
    return w < listsFrom || v == -1 || (v >= 0 && v < LineDefCount);
  });
  RequireObjects({});
  return fit;
}

// Keeps the file the name holds now under the backup name (an older file of that name goes);
// the open patch WAD previous, that file, is read under the backup name from now on. Failures
// end the program.
void KeepBackup(const char* name, const char* backup, WadFile* previous) {
  char existing[1024];
  if (!FindExistingFile(name, existing, sizeof existing)) snprintf(existing, sizeof existing, "%s", name);
  if (!BackUpFile(existing, backup)) {
    if (!RemoveFile(backup)) AbortWithError("could not delete file \"%s\"", backup);
    if (!BackUpFile(existing, backup)) AbortWithError("could not rename \"%s\" to \"%s\"", name, backup);
  }
  if (previous == nullptr) return;
  if (previous->handle != nullptr) fclose(previous->handle);
  previous->handle = nullptr;
  ReleaseBlock(previous->fileName);
  previous->fileName = CopyString(backup);
  previous->handle = OpenFile(backup, "rb");
  if (previous->handle == nullptr) AbortWithError("could not reopen file \"%s\"", backup);
}

// A save that cannot be finished: the file being written goes, and the level is as it was.
void GiveUpSave(SaveDirectory* dir, int16_t savedVertexCount, bool wasModified) {
  ResetNodeBuilder();
  RemoveAddedVertexes(savedVertexCount);
  DiscardPendingFiles();
  ReleaseHugeBlock(dir->entries);
  dir->entries = nullptr;
  LevelModified = wasModified;
  RequireObjects({});
}

}  // namespace

bool SaveLevel(const char* name, WadFile* previous, const char* backup) {
  // Vertexes renumbered on loading make the old SEGS and VERTEXES useless with the new LINEDEFS.
  const bool geometryChanged = GeometryModified || LevelVertexesRenumbered;
  // A changed geometry is rebuilt unless the user says N; any other key than Y or N cancels.
  bool rebuild = geometryChanged;
  if (geometryChanged && !expert) {
    uint8_t answer = AskQuestion(-1, -1, "Do you want to rebuild the NODES, SEGS, SSECTORS, REJECT and BLOCKMAP?",
                                 "WARNING: You won't be able to use your level if you don't do this...",
                                 "Press Y to rebuild, N to save without, or any other key to cancel") &
                     0xFF;
    if (answer == 'N' || answer == 'n')
      rebuild = false;
    else if (answer != 'Y' && answer != 'y')
      return false;
  }
  ShowBusyNotice(-1, -1, "Saving data to \"%s\"...", name);
  WriteLog(": Saving data to \"%s\"...\n", name);
  const int16_t savedVertexCount = VertexCount;
  const bool wasModified = LevelModified;
  // The old entries are copied by their place after the marker, and the
  // written file merges back into the level place by place: a level whose
  // WAD lacks some entries or holds them in another order is put in game
  // order first.
  ConformLevelEntries(LevelEntry);

  FILE* out = OpenPendingFile(name, "wb");
  if (out == nullptr) AbortWithError("Unable to open file \"%s\"", name);
  uint8_t header[12];
  memcpy(header, "PWAD", 4);
  PutLE32(header + 4, SavedEntryCount);
  PutLE32(header + 8, SavedEntryCount);
  WriteBlock(out, header, 12);

  SaveDirectory dir = {};
  dir.position = 12;
  char marker[9] = {};
  if (LevelEntry != nullptr) memcpy(marker, LevelEntry->entry.name, 8);
  // Saved into a patch WAD that was open, the file keeps that file's other entries where they stood.
  int32_t levelFirst = 0, levelEnd = 0;
  if (previous != nullptr) FindLevelPlace(previous, marker, &levelFirst, &levelEnd);
  const int32_t room = SavedEntryCount + (previous != nullptr ? previous->entryCount : 0);
  dir.entries = (WadDirEntry*)AllocHugeBlock((size_t)room * sizeof(WadDirEntry));
  if (previous != nullptr) CopyPreviousEntries(out, &dir, previous, 0, levelFirst);
  AddDirEntry(&dir, marker, 0);
  MasterEntry* existing = NextExisting(LevelEntry);

  AddDirEntry(&dir, "THINGS", WriteArray<Thing>(out, 0, EncodeThing));
  existing = NextExisting(existing);

  RecomputeBounds();

  bool rebuilt = false;
  if (rebuild) {
    if (!RebuildNodes()) {
      const bool stopped = NodeBuilderStopped, memoryShort = NodeBuilderShortOfMemory;
      GiveUpSave(&dir, savedVertexCount, wasModified);
      // A build the user stopped goes back to the editor without a notice.
      if (memoryShort)
        ShowNotice(-1, -1, "Not enough memory to build the nodes:", "the level is not saved; your changes are kept");
      else if (!stopped)
        ShowNotice(-1, -1, "This level needs more than 32767 Segs or Vertices:",
                   "it cannot be saved. Simplify it and save again.");
      return false;
    }
    rebuilt = true;
  }
  // Declined: the old nodes go with the level only when they fit it; else it is saved without
  // them (and says so), never with nodes made for other geometry. Vertexes renumbered on loading
  // never fit the old SEGS, whatever their numbers.
  const bool withoutNodes =
      geometryChanged && !rebuilt && (LevelVertexesRenumbered || !ExistingNodesFit(VertexCount));

  AddDirEntry(&dir, "LINEDEFS", WriteArray<LineDef>(out, 1, EncodeLineDef));
  existing = NextExisting(existing);

  AddDirEntry(&dir, "SIDEDEFS", WriteArray<SideDef>(out, 2, EncodeSideDef));
  existing = NextExisting(existing);

  if (geometryChanged) {
    AddDirEntry(&dir, "VERTEXES", WriteArray<Vertex>(out, 3, EncodeVertex));
  } else {
    AddDirEntry(&dir, "VERTEXES", CopyExisting(out, existing));
  }
  existing = NextExisting(existing);

  if (rebuilt) {
    AddDirEntry(&dir, "SEGS", WriteSegs(out));
    existing = NextExisting(existing);
    AddDirEntry(&dir, "SSECTORS", WriteSSectors(out));
    existing = NextExisting(existing);
    AddDirEntry(&dir, "NODES", WriteNodes(out));
    existing = NextExisting(existing);
  } else if (withoutNodes) {
    const char* names[3] = {"SEGS", "SSECTORS", "NODES"};
    for (const char* n : names) {
      AddDirEntry(&dir, n, 0);
      existing = NextExisting(existing);
    }
  } else {
    const char* names[3] = {"SEGS", "SSECTORS", "NODES"};
    for (const char* n : names) {
      AddDirEntry(&dir, n, CopyExisting(out, existing));
      existing = NextExisting(existing);
    }
  }

  AddDirEntry(&dir, "SECTORS", WriteArray<Sector>(out, 4, EncodeSector));
  existing = NextExisting(existing);

  if (rebuilt) {
    PaintProgressPanel(80, "Rebuilding the REJECT data...");
    WriteReject(out);
    FillGauge(80);
    AddDirEntry(&dir, "REJECT", RejectSize());
  } else if (withoutNodes || (existing != nullptr && existing->entry.size < RejectSize())) {
    // Sectors were added without a rebuild: the old table is too short to
    // cover every pair, so a clear table of the right size is written instead.
    AddDirEntry(&dir, "REJECT", WriteClearReject(out));
  } else {
    AddDirEntry(&dir, "REJECT", CopyExisting(out, existing));
  }
  existing = NextExisting(existing);

  bool blockMapTooLarge = false;
  if (rebuilt) {
    RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
    PaintProgressPanel(160, "Rebuilding the BLOCKMAP...");
    BlockMapData blockMap = BuildBlockMap();
    if (blockMap.shortOfMemory) {
      GiveUpSave(&dir, savedVertexCount, wasModified);
      ShowNotice(-1, -1, "Not enough memory to build the BLOCKMAP:", "the level is not saved; your changes are kept");
      return false;
    }
    FillGauge(160);
    WriteBlock(out, blockMap.bytes, blockMap.size);
    AddDirEntry(&dir, "BLOCKMAP", blockMap.size);
    blockMapTooLarge = blockMap.tooLarge;
    FreeBlockMap(&blockMap);
  } else if (withoutNodes) {
    AddDirEntry(&dir, "BLOCKMAP", 0);
  } else {
    AddDirEntry(&dir, "BLOCKMAP", CopyExisting(out, existing));
  }

  if (previous != nullptr) CopyPreviousEntries(out, &dir, previous, levelEnd, previous->entryCount);

  const int32_t directoryOffset = dir.position;
  uint8_t* records = (uint8_t*)AllocHugeBlock((size_t)dir.count * 16);
  for (int32_t i = 0; i < dir.count; i++) {
    PutLE32(records + 16 * i, dir.entries[i].start);
    PutLE32(records + 16 * i + 4, dir.entries[i].size);
    memcpy(records + 16 * i + 8, dir.entries[i].name, 8);
  }
  WriteBlock(out, records, dir.count * 16);
  ReleaseHugeBlock(records);
  if (fseek(out, 4, SEEK_SET) != 0) AbortWithError("error writing to file");
  uint8_t counts[8];
  PutLE32(counts, dir.count);
  PutLE32(counts + 4, directoryOffset);
  WriteBlock(out, counts, 8);
  ReleaseHugeBlock(dir.entries);
  // The backup is made only once the new file is whole on disk but for its name.
  if (fflush(out) != 0 || ferror(out)) AbortWithError("error writing to file");
  if (backup != nullptr) KeepBackup(name, backup, previous);
  if (!CommitPendingFile(out)) AbortWithError("error writing to file");

  ResetNodeBuilder();
  RemoveAddedVertexes(savedVertexCount);
  LevelModified = false;
  LevelSavesWritten++;
  if (rebuilt) {
    GeometryModified = false;
    LevelVertexesRenumbered = false;
  }
  // Saved without nodes, the level still needs them built.
  if (withoutNodes) GeometryModified = true;
  RequireObjects({});

  LoadPatchWad(name);
  ReleaseOrphanWads();
  if (blockMapTooLarge)
    ShowNotice(-1, -1, "The BLOCKMAP is too large for the game:", "some of its blocks cannot be reached.");
  if (withoutNodes) {
    WriteLog(": Saved without NODES, SEGS, SSECTORS and BLOCKMAP.\n");
    ShowNotice(-1, -1, "Saved without NODES, SEGS, SSECTORS and BLOCKMAP:",
               "the level will not play until it is saved with a rebuild.");
  }
  return true;
}
