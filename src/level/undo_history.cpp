// The undo history: the copy of the level after the last step, the steps as
// the parts of the arrays they replaced, and the numbers of the states that
// give back the change flags.
#include "level/undo_history.h"
#include <cstdio>
#include <cstring>
#include "base/fatal.h"
#include "base/memory.h"
#include "base/options.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/heap.h"

namespace {

constexpr int Kinds = LevelArrayCount;
constexpr int LineDefIndex = 1, SideDefIndex = 2, VertexIndex = 3;
// A state the history cannot reach any more (or never knew).
constexpr int64_t UnknownState = -1;
constexpr size_t NameSize = 64;
// The copy is only taken when a second one and this much more would still fit, so that a tight
// heap is left to the level.
constexpr uint64_t CopyHeadroom = 256 * 1024;

// One array's part of a step: the bytes from offset on that the step replaced.
struct ArrayChange {
  int16_t oldCount, newCount;
  uint32_t offset;
  uint32_t oldBytes, newBytes;
};

struct Step {
  ArrayChange changes[Kinds];
  int16_t oldBounds[4], newBounds[4];
  bool geometric;  // it changed what the nodes are built from
  uint8_t* data;   // for each changed array, its old part and then its new part
  size_t dataBytes;
  char name[NameSize];
};

bool Active = false;  // between StartUndoHistory and EndUndoHistory
bool Busy = false;    // the history is being changed: memory running short must not free it

// The level as it was after the last step.
bool CopyKept = false;
uint8_t* CopyArrays[Kinds];
uint32_t CopySizes[Kinds];
int16_t CopyBounds[4];

// The steps in a ring, oldest first; step i leads from state FirstState + i to the next.
Step* Ring = nullptr;
int RingCapacity = 0, RingHead = 0, StepCount = 0;
int64_t FirstState = 0;   // the state before the oldest step
int64_t Position = 0;     // the state the level is in
int64_t SavedState = 0;   // the state last loaded or saved
int64_t NodesState = 0;   // the state whose geometry the nodes on disk were built for
size_t HistoryBytes = 0;  // the step data and the ring, as the heap counts them

// The change flags as the last step or undo left them, to see saves.
bool LastModified = false, LastGeometry = false, LastRenumbered = false;
int32_t LastSaves = 0;  // LevelSavesWritten at the last step

// What the steps recorded since the editor last asked met (UndoStepTooLarge, UndoHistoryDropped).
int Outcome = 0;

void** ArrayRef(int k) { return LevelArrayPlace(k); }

int16_t* CountRef(int k) { return LevelArrayCountPlace(k); }

uint32_t LiveSize(int k) { return LevelArrayBytes(k); }

void RequireAllArrays() {
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                  ObjectKind::Sector});
}

bool AnyArrayOnDisk() {
  for (int k = 0; k < Kinds; k++)
    if (*CountRef(k) > 0 && *ArrayRef(k) == nullptr) return true;
  return false;
}

// Brings the arrays on disk back when there is room for them without sending anything to disk
// (memory came back since, or they only went out to test the swapping); false when memory is
// too short for that.
bool AllArraysInMemory() {
  uint64_t out = 0;
  for (int k = 0; k < Kinds; k++)
    if (*CountRef(k) > 0 && *ArrayRef(k) == nullptr) out += RoundedBlockSize(LiveSize(k));
  if (out == 0) return true;
  if (HeapFreeBytes() < out + CopyHeadroom) return false;
  RequireAllArrays();
  return !AnyArrayOnDisk();
}

void ReadBounds(int16_t b[4]) {
  b[0] = LevelMinX;
  b[1] = LevelMaxX;
  b[2] = LevelMinY;
  b[3] = LevelMaxY;
}

void WriteBounds(const int16_t b[4]) {
  LevelMinX = b[0];
  LevelMaxX = b[1];
  LevelMinY = b[2];
  LevelMaxY = b[3];
}

size_t BudgetOverride = 0;  // tests: a budget in bytes instead of the setting's, 0 none

size_t Budget() {
  if (BudgetOverride > 0) return BudgetOverride;
  return undomemory > 0 ? (size_t)undomemory * 1048576u : 0;
}

Step& StepAt(int i) { return Ring[(RingHead + i) % RingCapacity]; }

size_t Charge(size_t bytes) { return bytes > 0 ? RoundedBlockSize(bytes) : 0; }

void ReleaseStep(Step& s) {
  HistoryBytes -= Charge(s.dataBytes);
  ReleaseHugeBlock(s.data);
  s.data = nullptr;
  s.dataBytes = 0;
}

// The oldest step goes: its first state can no longer be reached.
void DropOldest() {
  Step& s = StepAt(0);
  if (SavedState == FirstState) SavedState = UnknownState;
  if (NodesState == FirstState) NodesState = s.geometric ? UnknownState : FirstState + 1;
  ReleaseStep(s);
  RingHead = (RingHead + 1) % RingCapacity;
  StepCount--;
  FirstState++;
}

// The newest step goes: the state it leads to can no longer be reached.
void DropNewest() {
  int64_t last = FirstState + StepCount;
  Step& s = StepAt(StepCount - 1);
  if (SavedState == last) SavedState = UnknownState;
  if (NodesState == last) NodesState = s.geometric ? UnknownState : last - 1;
  ReleaseStep(s);
  StepCount--;
}

void ReleaseRing() {
  while (StepCount > 0) DropNewest();
  HistoryBytes -= Charge((size_t)RingCapacity * sizeof(Step));
  ReleaseHugeBlock(Ring);
  Ring = nullptr;
  RingCapacity = RingHead = 0;
}

void ReleaseCopy() {
  for (int k = 0; k < Kinds; k++) {
    ReleaseHugeBlock(CopyArrays[k]);
    CopyArrays[k] = nullptr;
    CopySizes[k] = 0;
  }
  CopyKept = false;
}

// Memory is short or the copy went wrong: no history is kept until the copy can be taken again.
void GiveUpHistory() {
  ReleaseRing();
  ReleaseCopy();
  FirstState = Position;
  Outcome |= UndoHistoryDropped;
}

// Takes the copy of the level as it is, when no array is on disk and memory allows.
bool TakeCopy() {
  if (Budget() == 0 || !AllArraysInMemory()) return false;
  uint64_t total = 0;
  for (int k = 0; k < Kinds; k++) total += LiveSize(k);
  if (HeapFreeBytes() < 2 * total + CopyHeadroom) return false;
  RequireAllArrays();
  for (int k = 0; k < Kinds; k++) {
    uint32_t n = LiveSize(k);
    CopySizes[k] = n;
    if (n == 0) continue;
    CopyArrays[k] = (uint8_t*)TryAllocHugeBlock(n);
    if (CopyArrays[k] == nullptr) {
      ReleaseCopy();
      RequireObjects({});
      return false;
    }
    memcpy(CopyArrays[k], *ArrayRef(k), n);
  }
  ReadBounds(CopyBounds);
  RequireObjects({});
  CopyKept = true;
  return true;
}

// The history starts again from the level as it is: a new state, with the flags telling how it
// stands to the saved level and the nodes.
void RestartHistory() {
  if (!TakeCopy()) return;
  Position++;
  FirstState = Position;
  SavedState = LevelModified ? UnknownState : Position;
  NodesState = GeometryModified ? UnknownState : Position;
}

void NoteFlags() {
  LastSaves = LevelSavesWritten;
  LastModified = LevelModified;
  LastGeometry = GeometryModified;
  LastRenumbered = LevelVertexesRenumbered;
}

// A save since the last step: one that rebuilt the nodes clears the geometry flag, one that
// wrote changed vertexes without rebuilding leaves nodes on disk that fit no state.
void NoteSaves(bool changed) {
  bool rebuilt = (LastGeometry && !GeometryModified) || (LastRenumbered && !LevelVertexesRenumbered);
  if (rebuilt) {
    SavedState = Position;
    NodesState = Position;
  } else if (!LevelModified && (LastModified || changed)) {
    SavedState = Position;
    if (GeometryModified) NodesState = UnknownState;
  }
  NoteFlags();
}

// Whether a step between state p and the nodes' state changed the geometry.
bool GeometryDiffers(int64_t p) {
  if (NodesState == UnknownState || NodesState < FirstState) return true;
  int64_t lo = p < NodesState ? p : NodesState, hi = p < NodesState ? NodesState : p;
  for (int64_t st = lo; st < hi; st++)
    if (StepAt((int)(st - FirstState)).geometric) return true;
  return false;
}

// The first of n bytes where a and b differ, n when none does.
uint32_t FirstDifference(const uint8_t* a, const uint8_t* b, uint32_t n) {
  uint32_t i = 0;
  while (n - i >= 4096 && memcmp(a + i, b + i, 4096) == 0) i += 4096;
  while (n - i >= 64 && memcmp(a + i, b + i, 64) == 0) i += 64;
  while (i < n && a[i] == b[i]) i++;
  return i;
}

// How many of the last n bytes before aEnd and bEnd are equal.
uint32_t CommonTail(const uint8_t* aEnd, const uint8_t* bEnd, uint32_t n) {
  uint32_t i = 0;
  while (n - i >= 4096 && memcmp(aEnd - i - 4096, bEnd - i - 4096, 4096) == 0) i += 4096;
  while (n - i >= 64 && memcmp(aEnd - i - 64, bEnd - i - 64, 64) == 0) i += 64;
  while (i < n && aEnd[-(int64_t)i - 1] == bEnd[-(int64_t)i - 1]) i++;
  return i;
}

// The change of array k since the copy; false when there is none.
bool FindChange(int k, ArrayChange* c) {
  const uint8_t* a = CopyArrays[k];
  const uint8_t* b = (const uint8_t*)*ArrayRef(k);
  uint32_t la = CopySizes[k], lb = LiveSize(k);
  uint32_t common = la < lb ? la : lb;
  uint32_t p = common > 0 ? FirstDifference(a, b, common) : 0;
  if (p == common && la == lb) return false;
  uint32_t s = common - p > 0 ? CommonTail(a + la, b + lb, common - p) : 0;
  c->oldCount = (int16_t)(la / LevelArrays[k].recordSize);
  c->newCount = *CountRef(k);
  c->offset = p;
  c->oldBytes = la - p - s;
  c->newBytes = lb - p - s;
  return true;
}

// Whether any record of the changed part of array k (same count) differs in the bytes
// [from, from + n) of the record.
bool FieldChanged(int k, const ArrayChange& c, uint32_t from, uint32_t n) {
  const uint8_t* a = CopyArrays[k];
  const uint8_t* b = (const uint8_t*)*ArrayRef(k);
  uint32_t size = LevelArrays[k].recordSize;
  for (uint32_t r = c.offset / size; r * size < c.offset + c.oldBytes; r++)
    if (memcmp(a + r * size + from, b + r * size + from, n) != 0) return true;
  return false;
}

// The records of the changed part of array k (same count) that differ.
int ChangedRecords(int k, const ArrayChange& c, int16_t* first) {
  const uint8_t* a = CopyArrays[k];
  const uint8_t* b = (const uint8_t*)*ArrayRef(k);
  uint32_t size = LevelArrays[k].recordSize;
  int n = 0;
  for (uint32_t r = c.offset / size; r * size < c.offset + c.oldBytes; r++) {
    if (memcmp(a + r * size, b + r * size, size) == 0) continue;
    if (n++ == 0) *first = (int16_t)r;
  }
  return n;
}

// Whether a change of the arrays is one of geometry whatever the edit noted: of the vertexes,
// of the linedefs there are or their vertexes and sides, of the number of sidedefs.
bool ChangesGeometry(const ArrayChange* c, const bool* changed) {
  if (changed[VertexIndex]) return true;
  if (changed[LineDefIndex]) {
    const ArrayChange& l = c[LineDefIndex];
    if (l.oldCount != l.newCount || FieldChanged(LineDefIndex, l, 0, 4) || FieldChanged(LineDefIndex, l, 10, 4))
      return true;
  }
  return changed[SideDefIndex] && c[SideDefIndex].oldCount != c[SideDefIndex].newCount;
}

// Whether a step changed what the nodes, REJECT and BLOCKMAP are built from: the geometry above;
// and the sectors the sidedefs face when the edit itself took that as a change of geometry.
bool IsGeometric(const ArrayChange* c, const bool* changed) {
  if (ChangesGeometry(c, changed)) return true;
  bool sectorsOfSides = changed[SideDefIndex] && FieldChanged(SideDefIndex, c[SideDefIndex], 28, 2);
  return GeometryModified && (!LastGeometry || sectorsOfSides);
}

// The change flags after a step, whatever the edits set: a step that changed the arrays
// changed the level, and its geometry when ChangesGeometry says so; one that changed nothing
// changed nothing. A save since the last step has set the flags itself.
void SetFlagsOfStep(bool any, const ArrayChange* c, const bool* changed) {
  if (LevelSavesWritten != LastSaves) return;
  if (any) {
    LevelModified = true;
    if (ChangesGeometry(c, changed)) GeometryModified = true;
  } else {
    LevelModified = LastModified;
    GeometryModified = LastGeometry;
  }
}

// Replaces remove bytes at offset of a copied array by insert bytes; false when memory is short.
bool ReplaceInCopy(int k, uint32_t offset, uint32_t remove, const uint8_t* insert, uint32_t insertBytes) {
  uint32_t oldSize = CopySizes[k], newSize = oldSize - remove + insertBytes;
  uint32_t tail = oldSize - offset - remove;
  uint8_t* a = CopyArrays[k];
  if (newSize == 0) {
    ReleaseHugeBlock(a);
    CopyArrays[k] = nullptr;
    CopySizes[k] = 0;
    return true;
  }
  if (newSize > oldSize) {
    uint8_t* grown = (uint8_t*)(a ? TryReallocHugeBlock(a, newSize) : TryAllocHugeBlock(newSize));
    if (grown == nullptr) return false;
    a = grown;
    memmove(a + offset + insertBytes, a + offset + remove, tail);
  } else {
    memmove(a + offset + insertBytes, a + offset + remove, tail);
    if (newSize < oldSize) {
      uint8_t* shrunk = (uint8_t*)TryReallocHugeBlock(a, newSize);
      if (shrunk != nullptr) a = shrunk;
    }
  }
  if (insertBytes > 0) memcpy(a + offset, insert, insertBytes);
  CopyArrays[k] = a;
  CopySizes[k] = newSize;
  return true;
}

// The same on the level's own array k, which ends with count records.
void ReplaceInLevel(int k, uint32_t offset, uint32_t remove, const uint8_t* insert, uint32_t insertBytes,
                    int16_t count) {
  RequireObjects({LevelArrays[k].kind});
  uint32_t oldSize = LiveSize(k), newSize = oldSize - remove + insertBytes;
  uint32_t tail = oldSize - offset - remove;
  uint8_t* a = (uint8_t*)*ArrayRef(k);
  if (newSize == 0) {
    ReleaseHugeBlock(a);
    *ArrayRef(k) = nullptr;
    *CountRef(k) = 0;
    return;
  }
  if (newSize > oldSize) {
    // Growing may send the other arrays to disk; this one stays where it is.
    a = (uint8_t*)ReallocHugeBlock(a, newSize);
    *ArrayRef(k) = a;
    memmove(a + offset + insertBytes, a + offset + remove, tail);
  } else {
    memmove(a + offset + insertBytes, a + offset + remove, tail);
    if (newSize < oldSize) {
      a = (uint8_t*)ReallocHugeBlock(a, newSize);
      *ArrayRef(k) = a;
    }
  }
  if (insertBytes > 0) memcpy(a + offset, insert, insertBytes);
  *CountRef(k) = count;
}

// Makes the ring hold one more step; false when memory is short.
bool RoomForStep() {
  if (StepCount < RingCapacity) return true;
  int capacity = RingCapacity > 0 ? RingCapacity * 2 : 64;
  Step* ring = (Step*)TryAllocHugeBlock((size_t)capacity * sizeof(Step));
  if (ring == nullptr) return false;
  for (int i = 0; i < StepCount; i++) ring[i] = StepAt(i);
  HistoryBytes -= Charge((size_t)RingCapacity * sizeof(Step));
  ReleaseHugeBlock(Ring);
  Ring = ring;
  RingHead = 0;
  RingCapacity = capacity;
  HistoryBytes += Charge((size_t)capacity * sizeof(Step));
  return true;
}

// The bytes a new step needs beyond what the history holds: its data, and a larger ring when
// the ring is full.
size_t GrowthFor(size_t dataBytes) {
  size_t growth = Charge(dataBytes);
  if (StepCount == RingCapacity) {
    int capacity = RingCapacity > 0 ? RingCapacity * 2 : 64;
    growth += Charge((size_t)capacity * sizeof(Step));
  }
  return growth;
}

// Records the change found as a new step and brings the copy up to the level; the history is
// cleared when the step alone passes the budget, and given up when memory is short.
void RecordStep(const ArrayChange* c, const bool* changed, const int16_t* bounds, const char* name,
                UndoStepNamer namer) {
  Step s = {};
  size_t dataBytes = 0;
  for (int k = 0; k < Kinds; k++) {
    if (changed[k]) {
      s.changes[k] = c[k];
      dataBytes += (size_t)c[k].oldBytes + c[k].newBytes;
    } else {
      s.changes[k].oldCount = s.changes[k].newCount = *CountRef(k);
    }
  }
  memcpy(s.oldBounds, CopyBounds, sizeof s.oldBounds);
  memcpy(s.newBounds, bounds, sizeof s.newBounds);
  s.geometric = IsGeometric(c, changed);
  if (name != nullptr && name[0]) {
    snprintf(s.name, NameSize, "%s", name);
  } else {
    UndoArrayChange summary[Kinds] = {};
    for (int k = 0; k < Kinds; k++) {
      if (!changed[k]) continue;
      summary[k].changed = true;
      summary[k].oldCount = c[k].oldCount;
      summary[k].newCount = c[k].newCount;
      summary[k].firstRecord = (int16_t)(c[k].offset / LevelArrays[k].recordSize);
      if (c[k].oldCount == c[k].newCount) summary[k].changedRecords = ChangedRecords(k, c[k], &summary[k].firstRecord);
    }
    if (namer != nullptr) namer(s.name, NameSize, summary);
  }
  s.dataBytes = dataBytes;

  // A new step drops the steps that could have been redone.
  while (FirstState + StepCount > Position) DropNewest();

  bool tooLarge = Charge(dataBytes) + Charge(64 * sizeof(Step)) > Budget();
  bool stored = false;
  if (!tooLarge) {
    while (StepCount > 0 && HistoryBytes + GrowthFor(dataBytes) > Budget()) DropOldest();
    for (;;) {
      s.data = dataBytes > 0 ? (uint8_t*)TryAllocHugeBlock(dataBytes) : nullptr;
      if ((dataBytes == 0 || s.data != nullptr) && RoomForStep()) break;
      ReleaseHugeBlock(s.data);
      s.data = nullptr;
      if (StepCount == 0) break;
      DropOldest();
    }
    stored = StepCount < RingCapacity && (dataBytes == 0 || s.data != nullptr);
    if (!stored) {
      ReleaseHugeBlock(s.data);
      s.data = nullptr;
    }
  }

  if (stored) {
    uint8_t* part = s.data;
    for (int k = 0; k < Kinds; k++) {
      if (!changed[k]) continue;
      // An array that was or became empty has no block at all.
      if (c[k].oldBytes > 0) memcpy(part, CopyArrays[k] + c[k].offset, c[k].oldBytes);
      part += c[k].oldBytes;
      if (c[k].newBytes > 0) memcpy(part, (const uint8_t*)*ArrayRef(k) + c[k].offset, c[k].newBytes);
      part += c[k].newBytes;
    }
    StepAt(StepCount) = s;
    StepCount++;
    HistoryBytes += Charge(dataBytes);
  } else {
    // The step cannot be kept, and with it goes every step before it.
    while (StepCount > 0) DropOldest();
    if (SavedState == Position) SavedState = UnknownState;
    if (NodesState == Position) NodesState = s.geometric ? UnknownState : Position + 1;
    FirstState = Position + 1;
  }
  Position++;

  bool copyFailed = false;
  for (int k = 0; k < Kinds && !copyFailed; k++) {
    if (!changed[k]) continue;
    const uint8_t* live = (const uint8_t*)*ArrayRef(k);
    const uint8_t* now = live != nullptr ? live + c[k].offset : nullptr;
    if (!ReplaceInCopy(k, c[k].offset, c[k].oldBytes, now, c[k].newBytes)) copyFailed = true;
  }
  memcpy(CopyBounds, bounds, sizeof CopyBounds);
  if (copyFailed) {
    GiveUpHistory();
  } else if (tooLarge) {
    Outcome |= UndoStepTooLarge;
  } else if (!stored) {
    Outcome |= UndoHistoryDropped;
  }
}

// Puts the level into the state before (back) or after a step.
void ApplyStep(const Step& s, bool back) {
  Busy = true;
  const uint8_t* part = s.data;
  bool copyFailed = false;
  for (int k = 0; k < Kinds; k++) {
    const ArrayChange& c = s.changes[k];
    if (c.oldBytes + c.newBytes == 0) continue;
    const uint8_t* oldPart = part;
    const uint8_t* newPart = part + c.oldBytes;
    part += c.oldBytes + c.newBytes;
    const uint8_t* insert = back ? oldPart : newPart;
    uint32_t insertBytes = back ? c.oldBytes : c.newBytes, remove = back ? c.newBytes : c.oldBytes;
    ReplaceInLevel(k, c.offset, remove, insert, insertBytes, back ? c.oldCount : c.newCount);
    if (!copyFailed && !ReplaceInCopy(k, c.offset, remove, insert, insertBytes)) copyFailed = true;
  }
  WriteBounds(back ? s.oldBounds : s.newBounds);
  ReadBounds(CopyBounds);
  RequireObjects({});
  Busy = false;
  if (copyFailed) GiveUpHistory();
}

// The change flags of the state the level is now in.
void SetFlagsOfState() {
  LevelModified = Position != SavedState;
  GeometryModified = GeometryDiffers(Position);
  NoteFlags();
}

// Memory is short: the oldest steps go first, then the rest, then the copy, until size bytes are free.
bool ReleaseForMemory(size_t size) {
  if (!Active || Busy) return false;
  bool freed = false;
  while (HeapFreeBytes() < size && StepCount > 0) {
    if (Position > FirstState)
      DropOldest();
    else
      DropNewest();
    freed = true;
  }
  if (HeapFreeBytes() < size && (CopyKept || Ring != nullptr)) {
    GiveUpHistory();
    freed = true;
  }
  return freed;
}

void FreeEverything() {
  ReleaseRing();
  ReleaseCopy();
  HistoryBytes = 0;
}

}  // namespace

void StartLevelHistory() {
  FreeEverything();
  Active = true;
  Busy = false;
  Outcome = 0;
  Position = FirstState = 0;
  SavedState = LevelModified ? UnknownState : 0;
  NodesState = GeometryModified ? UnknownState : 0;
  NoteFlags();
  TakeCopy();
}

void EndLevelHistory() {
  FreeEverything();
  Active = false;
  Outcome = 0;
}

int RecordLevelChange(const char* name, UndoStepNamer namer) {
  if (!Active) return 0;
  if (!CopyKept) {
    RestartHistory();
    NoteFlags();
  } else if (!AllArraysInMemory()) {
    // The level did not fit in memory with the copy beside it.
    GiveUpHistory();
  } else {
    Busy = true;
    RequireAllArrays();
    ArrayChange c[Kinds] = {};
    bool changed[Kinds], any = false;
    for (int k = 0; k < Kinds; k++) {
      changed[k] = FindChange(k, &c[k]);
      any = any || changed[k];
    }
    int16_t bounds[4];
    ReadBounds(bounds);
    SetFlagsOfStep(any, c, changed);
    if (any) {
      RecordStep(c, changed, bounds, name, namer);
    } else if (memcmp(bounds, CopyBounds, sizeof bounds) != 0) {
      // A save measured the bounds again: the state keeps them, whichever way it is reached.
      memcpy(CopyBounds, bounds, sizeof CopyBounds);
      int behind = (int)(Position - FirstState);
      if (behind > 0) memcpy(StepAt(behind - 1).newBounds, bounds, sizeof bounds);
      if (behind < StepCount) memcpy(StepAt(behind).oldBounds, bounds, sizeof bounds);
    }
    RequireObjects({});
    Busy = false;
    NoteSaves(any);
  }
  if (!CopyKept) NoteFlags();
  int outcome = Outcome;
  Outcome = 0;
  return outcome;
}

bool UndoStep() {
  if (!Active || !CopyKept || Position == FirstState) return false;
  ApplyStep(StepAt((int)(Position - FirstState - 1)), true);
  Position--;
  SetFlagsOfState();
  return true;
}

bool RedoStep() {
  if (!Active || !CopyKept || Position == FirstState + StepCount) return false;
  ApplyStep(StepAt((int)(Position - FirstState)), false);
  Position++;
  SetFlagsOfState();
  return true;
}

bool CanUndo() { return Active && CopyKept && Position > FirstState; }
bool CanRedo() { return Active && CopyKept && Position < FirstState + StepCount; }

const char* UndoStepName() { return CanUndo() ? StepAt((int)(Position - FirstState - 1)).name : ""; }
const char* RedoStepName() { return CanRedo() ? StepAt((int)(Position - FirstState)).name : ""; }

int UndoStepsBehind() { return CopyKept ? (int)(Position - FirstState) : 0; }
int UndoStepsAhead() { return CopyKept ? (int)(FirstState + StepCount - Position) : 0; }
size_t UndoHistoryBytes() { return HistoryBytes; }
size_t UndoBudgetBytes() { return Budget(); }
void SetUndoBudgetBytes(size_t bytes) { BudgetOverride = bytes; }
bool UndoHistoryKept() { return Active && CopyKept; }

void ConnectUndoHistory() {
  SetMemoryReleaseRoutine(ReleaseForMemory);
  CallAfterFatalMessage(EndLevelHistory);
}
