/*
 * Adds, removes, duplicates, moves and turns the records of the open level, keeping the numbers by
 * which they refer to each other in step. Records are named by array position, so a removal first
 * works through the records that refer to the one going and then closes the gap, while an addition
 * goes at the end and disturbs no number. Sectors and linedefs have no position of their own, so
 * moving or turning them becomes work on the vertexes they use. Selection lists are input and
 * output at once: duplicating leaves the copies' numbers in them, and removing empties them.
 */
#include "objects/edit_objects.h"
#include <cstring>
#include "screen/graphics.h"
#include "level/geometry.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/references.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/tones.h"
#include "platform/bytes.h"

// The point the last move ended at. MoveObjectsTo shifts objects by the difference between its new
// point and this one, so it must be set before a drag begins.
int16_t MoveReferenceX = 0, MoveReferenceY = 0;

// Resizes a level array to count records (freeing it at 0). The array is taken out of its
// global while the block moves, so that an eviction during the allocation leaves this block
// alone; the caller sets the count afterwards.
template <typename T>
static void ResizeLevelArray(T*& array, int32_t count) {
  T* block = array;
  array = nullptr;
  // The global is already null here, so an emptied array stays null and the next growth takes the
  // AllocHugeBlock branch below.
  if (count <= 0) {
    ReleaseHugeBlock(block);
    return;
  }
  size_t size = (size_t)count * sizeof(T);
  block = block != nullptr ? (T*)ReallocHugeBlock(block, size) : (T*)AllocHugeBlock(size);
  array = block;
}

// Takes record n out of a level array: the records after it move down and the array shrinks.
template <typename T>
static void RemoveRecord(T*& array, int16_t* count, int16_t n) {
  // The two ranges overlap, hence memmove. With 5 records and n = 1, records 2 to 4 move down (5 -
  // 1 - 1 = 3 of them); for the last record nothing moves. The move has to come before the shrink,
  // which cuts off the end of the block.
  memmove(&array[n], &array[n + 1], (size_t)(*count - n - 1) * sizeof(T));
  ResizeLevelArray(array, *count - 1);
  *count = (int16_t)(*count - 1);
}

// Stores a text in an 8-byte name field, NUL-padded.
static void SetName8(char field[8], const char* text) {
  SetNameField(field, text);
}

// The kinds that have a level array. AddObject and RemoveObjects refuse all others with a tone,
// before they touch anything.
static bool IsLevelKind(ObjectKind kind) {
  return kind == ObjectKind::Thing || kind == ObjectKind::LineDef || kind == ObjectKind::SideDef ||
         kind == ObjectKind::Vertex || kind == ObjectKind::Sector;
}

// The number of objects of a level kind.
static int16_t CountOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Thing: return ThingCount;
    case ObjectKind::LineDef: return LineDefCount;
    case ObjectKind::SideDef: return SideDefCount;
    case ObjectKind::Vertex: return VertexCount;
    case ObjectKind::Sector: return SectorCount;
    default: return 0;
  }
}

// Appends one record, so the new object's number is its count minus one, and callers read it that
// way. A source in range is the record to copy; outside the range the defaults apply. There is no
// return value: a full array shows only in a count that has not changed.
void AddObject(ObjectKind kind, int16_t source, int16_t x, int16_t y) {
  // Object numbers are 16-bit: an array that holds 32,767 records takes no more.
  if (!IsLevelKind(kind) || CountOf(kind) == INT16_MAX) {
    ErrorTone();
    return;
  }
  LevelModified = true;
  switch (kind) {
    case ObjectKind::Thing: {
      RequireObjects({ObjectKind::Thing});
      ResizeLevelArray(LevelThings, ThingCount + 1);
      Thing t = {x, y, 0, 1, 7};
      // The source is read after the array has grown, through the global, because growing may have
      // moved the block. The position always comes from the call, not from the source.
      if (source >= 0 && source < ThingCount) {
        t.type = LevelThings[source].type;
        t.angle = LevelThings[source].angle;
        t.appearFlags = LevelThings[source].appearFlags;
      }
      LevelThings[ThingCount] = t;
      ThingCount++;
      break;
    }
    case ObjectKind::LineDef: {
      RequireObjects({ObjectKind::LineDef});
      ResizeLevelArray(LevelLineDefs, LineDefCount + 1);
      // Without a source the linedef runs from vertex 0 to the newest vertex. Either way it starts
      // with no sidedefs: a copy that kept the source's numbers would share its sidedefs, and
      // removing one linedef would take them from the other.
      LineDef l = {0, (int16_t)(VertexCount - 1), 1, 0, 0, -1, -1};
      if (source >= 0 && source < LineDefCount) {
        l = LevelLineDefs[source];
        l.firstSideDef = -1;
        l.secondSideDef = -1;
      }
      LevelLineDefs[LineDefCount] = l;
      LineDefCount++;
      // A new linedef is new geometry, with or without sidedefs: it blocks in the game.
      GeometryModified = true;
      break;
    }
    case ObjectKind::SideDef: {
      RequireObjects({ObjectKind::SideDef});
      ResizeLevelArray(LevelSideDefs, SideDefCount + 1);
      SideDef s;
      if (source >= 0 && source < SideDefCount) {
        s = LevelSideDefs[source];
      } else {
        s.xOffset = 0;
        s.yOffset = 0;
        SetName8(s.upperTexture, "-");
        SetName8(s.lowerTexture, "-");
        SetName8(s.normalTexture, walltexture);
        // A default sidedef faces the newest sector, or -1 when there is none. Callers that want
        // another sector set it afterwards, as NewSideDef does.
        s.sector = (int16_t)(SectorCount - 1);
      }
      LevelSideDefs[SideDefCount] = s;
      SideDefCount++;
      GeometryModified = true;
      break;
    }
    case ObjectKind::Vertex: {
      Vertex v = {x, y};
      // For a vertex, source is a switch and not a record to copy. With -2 the point is kept
      // exactly, and neither the level's bounds nor GeometryModified are touched here. Any other
      // value rounds down to a multiple of 8 (13 becomes 8, -3 becomes -8) and widens the bounds
      // to hold the result.
      if (source != -2) {
        v.x = (int16_t)(x & ~7);
        v.y = (int16_t)(y & ~7);
        if (v.x < LevelMinX) LevelMinX = v.x;
        if (v.x > LevelMaxX) LevelMaxX = v.x;
        if (v.y < LevelMinY) LevelMinY = v.y;
        if (v.y > LevelMaxY) LevelMaxY = v.y;
        GeometryModified = true;
      }
      AppendVertex(v.x, v.y);
      break;
    }
    case ObjectKind::Sector: {
      RequireObjects({ObjectKind::Sector});
      ResizeLevelArray(LevelSectors, SectorCount + 1);
      Sector s;
      if (source >= 0 && source < SectorCount) {
        s = LevelSectors[source];
      } else {
        s.floorHeight = floorheight;
        s.ceilingHeight = ceilheight;
        SetName8(s.floorTexture, floortexture);
        SetName8(s.ceilingTexture, ceiltexture);
        s.lightLevel = 255;
        s.type = 0;
        s.lineDefTag = 0;
      }
      LevelSectors[SectorCount] = s;
      SectorCount++;
      break;
    }
    default:
      break;
  }
}

// AddObject; false when the array was full and took nothing.
static bool AddedObject(ObjectKind kind, int16_t source, int16_t x, int16_t y) {
  // AddObject reports nothing, so success is judged by whether the count changed.
  int16_t before = CountOf(kind);
  AddObject(kind, source, x, y);
  return CountOf(kind) != before;
}

// Wraps the number in a chain of one entry, which RemoveObjects takes off again as it works. The
// removal helpers below call this for dependent records, so those follow the same path as a
// removal asked for by the user.
void RemoveObject(ObjectKind kind, int16_t number) {
  SelectionChain list = nullptr;
  SelectObject(&list, number);
  RemoveObjects(kind, &list);
}

// Removes sidedef n: references to it become -1 and references to higher sidedefs move down.
static void RemoveSideDef(int16_t n) {
  RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  // Removing sidedef 5 turns a reference 5 into -1 and 8 into 7, and leaves 3 alone. A -1 is never
  // above n, so a missing side stays missing.
  for (int16_t i = 0; i < LineDefCount; i++) {
    LineDef* l = &LevelLineDefs[i];
    if (l->firstSideDef == n)
      l->firstSideDef = -1;
    else if (l->firstSideDef > n)
      l->firstSideDef--;
    if (l->secondSideDef == n)
      l->secondSideDef = -1;
    else if (l->secondSideDef > n)
      l->secondSideDef--;
  }
  RemoveRecord(LevelSideDefs, &SideDefCount, n);
}

// Removes linedef n with its sidedefs.
static void RemoveLineDef(int16_t n) {
  RequireObjects({ObjectKind::LineDef});
  int16_t side = LevelLineDefs[n].firstSideDef;
  if (side >= 0) RemoveObject(ObjectKind::SideDef, side);
  RequireObjects({ObjectKind::LineDef});
  // The second side is read only now, since removing the first may have lowered its number. If
  // both sides named the same sidedef, this is already -1 and nothing is removed twice.
  side = LevelLineDefs[n].secondSideDef;
  if (side >= 0) RemoveObject(ObjectKind::SideDef, side);
  RequireObjects({ObjectKind::LineDef});
  RemoveRecord(LevelLineDefs, &LineDefCount, n);
}

// Removes vertex n with every linedef that starts or ends at it.
static void RemoveVertex(int16_t n) {
  RequireObjects({ObjectKind::LineDef});
  int16_t i = 0;
  // After a removal the next linedef has moved into place i, so i stays put. Each surviving
  // linedef is tested and renumbered once, as i passes it; a second pass would take a vertex n +
  // 1, already lowered to n, for the removed one.
  while (i < LineDefCount) {
    LineDef* l = &LevelLineDefs[i];
    if (l->startVertex == n || l->endVertex == n) {
      RemoveObject(ObjectKind::LineDef, i);
      RequireObjects({ObjectKind::LineDef});
      continue;
    }
    if (l->startVertex > n) l->startVertex--;
    if (l->endVertex > n) l->endVertex--;
    i++;
  }
  RequireObjects({ObjectKind::Vertex});
  RemoveRecord(LevelVertexes, &VertexCount, n);
}

// Removes sector n with every sidedef that faces it.
static void RemoveSector(int16_t n) {
  RequireObjects({ObjectKind::SideDef});
  int16_t i = 0;
  // Walks as RemoveVertex does: i advances only past sidedefs that stay. Removing a sidedef also
  // sets the linedef references to it to -1, so the linedefs remain, without that side.
  while (i < SideDefCount) {
    SideDef* s = &LevelSideDefs[i];
    if (s->sector == n) {
      RemoveObject(ObjectKind::SideDef, i);
      RequireObjects({ObjectKind::SideDef});
      continue;
    }
    if (s->sector > n) s->sector--;
    i++;
  }
  RequireObjects({ObjectKind::Sector});
  RemoveRecord(LevelSectors, &SectorCount, n);
}

// Removes the listed objects one at a time until the list is empty. What depends on them goes too:
// a vertex takes its linedefs, a linedef its sidedefs, a sector the sidedefs facing it.
void RemoveObjects(ObjectKind kind, SelectionChain* list) {
  if (!IsLevelKind(kind)) {
    ErrorTone();
    return;
  }
  // An empty list removes nothing: no change of the level, nor of its geometry.
  if (*list == nullptr) return;
  LevelModified = true;
  while (*list != nullptr) {
    int16_t n = (*list)->number;
    // A number out of range removes nothing, but its entry must still leave the list or the loop
    // would not end.
    bool exists = n >= 0 && n < CountOf(kind);
    if (exists) {
      switch (kind) {
        case ObjectKind::Thing:
          RequireObjects({ObjectKind::Thing});
          RemoveRecord(LevelThings, &ThingCount, n);
          break;
        case ObjectKind::LineDef:
          RemoveLineDef(n);
          break;
        case ObjectKind::SideDef:
          RemoveSideDef(n);
          break;
        case ObjectKind::Vertex:
          RemoveVertex(n);
          break;
        case ObjectKind::Sector:
          RemoveSector(n);
          break;
        default:
          break;
      }
    }
    // The entry leaves before the others are renumbered. With 3 and 4 listed, removing 3 makes the
    // 4 a 3; unselecting 3 after that could drop the entry still to be handled.
    UnSelectObject(list, n);
    if (exists)
      for (SelectionEntry* cur = *list; cur != nullptr; cur = cur->next)
        if (cur->number > n) cur->number--;
  }
  // Removing a linedef, vertex or sector renumbers what the copied SEGS, BLOCKMAP and REJECT
  // entries refer to, so these removals need a rebuild even when no sidedef went with them.
  if (kind != ObjectKind::Thing) GeometryModified = true;
}

// A list of the distinct start and end vertexes of the listed linedefs, or of every linedef
// facing a listed sector. Vertexes that do not exist are left out.
static SelectionChain VertexesOf(ObjectKind kind, SelectionChain list) {
  // Each vertex must appear once: MoveObjectsTo adds the offset for every entry, so a corner
  // shared by two linedefs would otherwise move twice as far. The caller clears the returned list.
  SelectionChain vertexes = nullptr;
  if (VertexCount <= 0 || (kind != ObjectKind::LineDef && kind != ObjectKind::Sector)) return vertexes;
  bool* taken = (bool*)AllocBlock((size_t)VertexCount);
  memset(taken, 0, (size_t)VertexCount);
  bool* listed = nullptr;  // the listed sectors
  if (kind == ObjectKind::Sector && SectorCount > 0) {
    listed = (bool*)AllocBlock((size_t)SectorCount);
    memset(listed, 0, (size_t)SectorCount);
    for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next)
      if (cur->number >= 0 && cur->number < SectorCount) listed[cur->number] = true;
  }
  // Takes a vertex into the list once.
  auto take = [&](int16_t v) {
    if (v < 0 || v >= VertexCount || taken[v]) return;
    taken[v] = true;
    SelectObject(&vertexes, v);
  };
  if (kind == ObjectKind::LineDef) {
    for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
      RequireObjects({ObjectKind::LineDef});
      int16_t n = cur->number;
      if (n < 0 || n >= LineDefCount) continue;
      // Both ends are copied out before take adds to the list, so nothing is read from the level
      // array after the first SelectObject call.
      int16_t start = LevelLineDefs[n].startVertex, end = LevelLineDefs[n].endVertex;
      take(start);
      take(end);
    }
  } else if (listed != nullptr) {
    for (int16_t n = 0; n < LineDefCount; n++) {
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
      int16_t a = SectorOfSideDef(LevelLineDefs[n].firstSideDef);
      int16_t b = SectorOfSideDef(LevelLineDefs[n].secondSideDef);
      // One side facing a listed sector is enough, so a border shared with an unlisted sector
      // gives its vertexes too. The tests for 0 keep a missing side from indexing the table.
      if (!(a >= 0 && listed[a]) && !(b >= 0 && listed[b])) continue;
      int16_t start = LevelLineDefs[n].startVertex, end = LevelLineDefs[n].endVertex;
      take(start);
      take(end);
    }
  }
  ReleaseBlock(listed);
  ReleaseBlock(taken);
  return vertexes;
}

// Duplicates listed linedefs: copies without sidedefs, with copies of their vertexes.
static void DuplicateLineDefs(SelectionChain list) {
  SelectionChain sources = nullptr, copies = nullptr;
  // Tells copies from originals later on: numbers from here up are new.
  const int16_t firstCopy = LineDefCount;
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    RequireObjects({ObjectKind::LineDef});
    if (cur->number < 0 || cur->number >= LineDefCount) continue;
    // When the array is full, this entry and those after it keep their original numbers. Those lie
    // below firstCopy, so the loop that redirects the ends passes them over.
    if (!AddedObject(ObjectKind::LineDef, cur->number, 0, 0)) break;
    cur->number = (int16_t)(LineDefCount - 1);
    RequireObjects({ObjectKind::LineDef});
    int16_t ends[2] = {LevelLineDefs[cur->number].startVertex, LevelLineDefs[cur->number].endVertex};
    for (int16_t v : ends) {
      // A vertex shared by several copied linedefs is taken once, so lines that met in the
      // original also meet in the copy. Both chains grow by the same calls and so pair up entry by
      // entry.
      if (v < 0 || v >= VertexCount || SelectionContains(sources, v)) continue;
      SelectObject(&sources, v);
      SelectObject(&copies, v);
    }
  }
  // Turns the numbers in copies into those of the new vertexes, while sources keeps the old ones.
  // The new vertexes lie on multiples of 8. A vertex that could not be copied keeps its own
  // number, and the linedefs then go on using the original.
  DuplicateObjects(ObjectKind::Vertex, copies);
  RequireObjects({ObjectKind::LineDef});
  for (SelectionEntry *s = sources, *c = copies; s != nullptr && c != nullptr; s = s->next, c = c->next) {
    for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
      if (cur->number < firstCopy || cur->number >= LineDefCount) continue;  // only the new linedefs
      LineDef* l = &LevelLineDefs[cur->number];
      // New vertex numbers lie above every number in sources, so an end already redirected cannot
      // match a later pair.
      if (l->startVertex == s->number) l->startVertex = c->number;
      if (l->endVertex == s->number) l->endVertex = c->number;
    }
  }
  ClearSelection(&sources);
  ClearSelection(&copies);
}

// Duplicates listed sectors with their linedefs, sidedefs and vertexes.
static void DuplicateSectors(SelectionChain list) {
  SelectionChain sources = nullptr, copies = nullptr;
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    for (int16_t i = 0; i < LineDefCount; i++) {
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
      // A linedef between two listed sectors is met twice but copied once.
      if (!LineDefFacesSector(i, cur->number) || SelectionContains(sources, i)) continue;
      SelectObject(&sources, i);
      SelectObject(&copies, i);
    }
  }
  const int16_t firstCopy = LineDefCount;
  // Copies the linedefs with their vertexes but without sidedefs. The entries of copies then name
  // the new linedefs, in the same order as sources names the old ones.
  DuplicateObjects(ObjectKind::LineDef, copies);
  // Each source entry becomes the copy's first new sidedef and each copy entry its second (or -1).
  for (SelectionEntry *o = sources, *c = copies; o != nullptr && c != nullptr; o = o->next, c = c->next) {
    int16_t newSides[2] = {-1, -1};
    // A linedef that could not be copied (the array was full) keeps its own sidedefs.
    for (int k = 0; k < 2 && c->number >= firstCopy; k++) {
      RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
      int16_t side = k == 0 ? LevelLineDefs[o->number].firstSideDef : LevelLineDefs[o->number].secondSideDef;
      if (side < 0 || side >= SideDefCount) continue;
      if (!AddedObject(ObjectKind::SideDef, side, 0, 0)) continue;
      newSides[k] = (int16_t)(SideDefCount - 1);
      RequireObjects({ObjectKind::LineDef});
      if (k == 0)
        LevelLineDefs[c->number].firstSideDef = newSides[k];
      else
        LevelLineDefs[c->number].secondSideDef = newSides[k];
    }
    // From here on the two chains hold numbers of new sidedefs, not linedefs. The sector loop
    // below therefore changes no original sidedef.
    o->number = newSides[0];
    c->number = newSides[1];
  }
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    int16_t s = cur->number;
    if (s < 0 || s >= SectorCount) continue;
    if (!AddedObject(ObjectKind::Sector, s, 0, 0)) break;
    int16_t copy = (int16_t)(SectorCount - 1);
    RequireObjects({ObjectKind::SideDef});
    // Only copied sidedefs that faced s turn to the copy; one that faced an unlisted neighbour
    // goes on facing it. With sectors 2 and 4 listed out of 6, the copies are 6 and 7, numbers
    // that no later listed sector can match.
    for (SelectionChain side : {sources, copies})
      for (SelectionEntry* e = side; e != nullptr; e = e->next)
        if (e->number >= 0 && LevelSideDefs[e->number].sector == s) LevelSideDefs[e->number].sector = copy;
    cur->number = copy;
  }
  ClearSelection(&sources);
  ClearSelection(&copies);
}

// Replaces each number in the list by that of its copy, so the caller's selection ends up on the
// duplicates. An entry that is out of range, or that comes after the array has filled up, keeps
// its number. Sidedefs cannot be duplicated on their own here.
void DuplicateObjects(ObjectKind kind, SelectionChain list) {
  if (list == nullptr) return;
  switch (kind) {
    case ObjectKind::Thing:
      for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
        RequireObjects({ObjectKind::Thing});
        if (cur->number < 0 || cur->number >= ThingCount) continue;
        // The position is copied out first because AddObject may move the array. The new thing
        // lies exactly on the old one until it is moved.
        int16_t x = LevelThings[cur->number].x, y = LevelThings[cur->number].y;
        if (!AddedObject(ObjectKind::Thing, cur->number, x, y)) break;
        cur->number = (int16_t)(ThingCount - 1);
      }
      break;
    case ObjectKind::Vertex:
      for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
        RequireObjects({ObjectKind::Vertex});
        if (cur->number < 0 || cur->number >= VertexCount) continue;
        int16_t x = LevelVertexes[cur->number].x, y = LevelVertexes[cur->number].y;
        if (!AddedObject(ObjectKind::Vertex, cur->number, x, y)) break;
        cur->number = (int16_t)(VertexCount - 1);
      }
      break;
    case ObjectKind::LineDef:
      DuplicateLineDefs(list);
      break;
    case ObjectKind::Sector:
      DuplicateSectors(list);
      break;
    default:
      break;
  }
}

// Called first with a null list to set the reference point, then with the list for each step of a
// move. After a reference at x = 64, a call with x = 80 shifts by 16 and makes 80 the new
// reference. Gives 0 when the offset is zero or the kind cannot be moved.
int16_t MoveObjectsTo(ObjectKind kind, SelectionChain list, int16_t x, int16_t y, int16_t grid) {
  if (grid > 0) {
    // Rounds to the nearest grid point; the mask works only for powers of two. With a grid of 8,
    // 13 becomes 16 and 11 becomes 8. The offset is thus a whole number of grid steps once the
    // reference lies on the grid, and objects keep their own distance from it.
    x = (int16_t)((x + grid / 2) & ~(grid - 1));
    y = (int16_t)((y + grid / 2) & ~(grid - 1));
  }
  if (list == nullptr) {
    MoveReferenceX = x;
    MoveReferenceY = y;
    return 1;
  }
  int16_t dx = (int16_t)(x - MoveReferenceX), dy = (int16_t)(y - MoveReferenceY);
  if (dx == 0 && dy == 0) return 0;
  switch (kind) {
    case ObjectKind::Thing:
      RequireObjects({ObjectKind::Thing});
      for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
        if (cur->number < 0 || cur->number >= ThingCount) continue;
        LevelThings[cur->number].x = (int16_t)(LevelThings[cur->number].x + dx);
        LevelThings[cur->number].y = (int16_t)(LevelThings[cur->number].y + dy);
      }
      MoveReferenceX = x;
      MoveReferenceY = y;
      LevelModified = true;
      return 1;
    case ObjectKind::Vertex:
      RequireObjects({ObjectKind::Vertex});
      for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
        if (cur->number < 0 || cur->number >= VertexCount) continue;
        LevelVertexes[cur->number].x = (int16_t)(LevelVertexes[cur->number].x + dx);
        LevelVertexes[cur->number].y = (int16_t)(LevelVertexes[cur->number].y + dy);
      }
      MoveReferenceX = x;
      MoveReferenceY = y;
      LevelModified = true;
      GeometryModified = true;
      return 1;
    case ObjectKind::LineDef:
    case ObjectKind::Sector: {
      SelectionChain vertexes = VertexesOf(kind, list);
      // The inner call works out the same offset, as rounding a grid point again leaves it
      // unchanged. It also updates the reference and the modified flags, so neither may be done
      // here beforehand.
      MoveObjectsTo(ObjectKind::Vertex, vertexes, x, y, grid);
      ClearSelection(&vertexes);
      return 1;
    }
    default:
      return 0;
  }
}

// Turns and scales listed things or vertexes about their centre.
template <typename T>
static void TurnAndScaleRecords(T*& array, int16_t count, SelectionChain list, double angle, double scale,
                                bool snap) {
  int32_t sumX = 0, sumY = 0, n = 0;
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    if (cur->number < 0 || cur->number >= count) continue;
    sumX += array[cur->number].x;
    sumY += array[cur->number].y;
    n++;
  }
  if (n == 0) return;
  // The centre is the mean of the listed positions, not the middle of their bounding box. Half of
  // n is added to round: 10 and 15 give (25 + 1) / 2 = 13. The sums are 32-bit because a few
  // 16-bit coordinates can exceed 16 bits.
  int16_t cx = (int16_t)((sumX + n / 2) / n), cy = (int16_t)((sumY + n / 2) / n);
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next) {
    if (cur->number < 0 || cur->number >= count) continue;
    T* r = &array[cur->number];
    int16_t dx = (int16_t)(r->x - cx), dy = (int16_t)(r->y - cy);
    TurnAndScalePoint(&dx, &dy, angle, scale);
    if (snap) {
      // Rounds to the nearest multiple of 8: a centre of 100 with an offset of 1 gives 105 & ~7 =
      // 104.
      r->x = (int16_t)((cx + dx + 4) & ~7);
      r->y = (int16_t)((cy + dy + 4) & ~7);
    } else {
      r->x = (int16_t)(cx + dx);
      r->y = (int16_t)(cy + dy);
    }
  }
  LevelModified = true;
}

// Things keep the exact result, while vertexes snap to the grid of 8. A thing's position turns
// about the common centre, but its own angle is left as it was. Linedefs and sectors turn about
// the mean of their distinct vertexes, so a shared corner counts once.
void TurnAndScaleObjects(ObjectKind kind, SelectionChain list, double angle, double scale) {
  if (list == nullptr) return;
  switch (kind) {
    case ObjectKind::Thing:
      RequireObjects({ObjectKind::Thing});
      TurnAndScaleRecords(LevelThings, ThingCount, list, angle, scale, false);
      break;
    case ObjectKind::Vertex:
      RequireObjects({ObjectKind::Vertex});
      TurnAndScaleRecords(LevelVertexes, VertexCount, list, angle, scale, true);
      GeometryModified = true;
      break;
    case ObjectKind::LineDef:
    case ObjectKind::Sector: {
      SelectionChain vertexes = VertexesOf(kind, list);
      TurnAndScaleObjects(ObjectKind::Vertex, vertexes, angle, scale);
      ClearSelection(&vertexes);
      break;
    }
    default:
      break;
  }
}
