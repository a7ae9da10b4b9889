// The undo history on Freedoom levels, in process: random runs of edits of
// every kind taken back and made again byte for byte, saves in between, the
// budget over long runs, and memory running short.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/options.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "fixture_wad.h"
#include "level/level.h"
#include "level/save.h"
#include "level/swap.h"
#include "objects/align.h"
#include "objects/doors_lifts.h"
#include "objects/edit_objects.h"
#include "objects/surgery.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/program.h"
#include "support/tight_heap.h"
#include "wad/wadfile.h"

namespace {

// The level as the history sees it: the five arrays' bytes and the map bounds.
struct LevelState {
  // Filled by LevelBytes, then the five record counts at two bytes each.
  std::vector<uint8_t> bytes;
  // In the order least x, greatest x, least y, greatest y; operator== compares them as raw memory,
  // which works because an int16_t array has no padding.
  int16_t bounds[4];
  bool operator==(const LevelState& o) const {
    return bytes == o.bytes && memcmp(bounds, o.bounds, sizeof bounds) == 0;
  }
};

LevelState Snapshot() {
  LevelState s;
  s.bytes = LevelBytes();
  // The counts too, so that records moving between arrays cannot look the same.
  for (int16_t c : {ThingCount, LineDefCount, SideDefCount, VertexCount, SectorCount}) {
    // Low byte first, so a count of 300 (0x012C) adds 0x2C and then 0x01.
    s.bytes.push_back((uint8_t)c);
    s.bytes.push_back((uint8_t)(c >> 8));
  }
  s.bounds[0] = LevelMinX;
  s.bounds[1] = LevelMaxX;
  s.bounds[2] = LevelMinY;
  s.bounds[3] = LevelMaxY;
  return s;
}

// The entries of a level in a WAD file, by name (the marker and the ten after it).
std::map<std::string, std::vector<uint8_t>> LevelEntriesOf(const std::string& path, const char* marker) {
  // A file that can't be opened gives an empty map, so a caller has to check the size or compare
  // against another map to notice it.
  std::map<std::string, std::vector<uint8_t>> entries;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return entries;
  std::vector<uint8_t> wad;
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) wad.insert(wad.end(), buffer, buffer + n);
  fclose(f);
  // The WAD header holds the number of entries at offset 4 and the directory's offset at 8. Each
  // directory entry takes 16 bytes: data offset, data size, then an eight-byte name.
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  for (int i = 0; i < count; i++) {
    if (strncmp((const char*)&wad[dir + 16 * i + 8], marker, 8) != 0) continue;
    // The second condition stops at the directory's end when fewer than ten entries follow the
    // marker; the map then comes out smaller than ten.
    for (int k = 1; k <= 10 && i + k < count; k++) {
      const uint8_t* d = &wad[dir + 16 * (i + k)];
      // Names of eight letters, such as LINEDEFS or VERTEXES, fill the field without a terminating
      // zero, so strnlen has to cap the length at 8.
      std::string name((const char*)d + 8, strnlen((const char*)d + 8, 8));
      entries[name] = std::vector<uint8_t>(wad.begin() + GetLE32(d), wad.begin() + GetLE32(d) + GetLE32(d + 4));
    }
    break;
  }
  return entries;
}

using Random = std::mt19937;

// A random index from 0 to count - 1, or -1 for an empty array. Edits that index an array
// themselves must check for the -1 first.
int Pick(Random& r, int16_t count) { return count > 0 ? (int)(r() % (uint32_t)count) : -1; }

// A selection of up to n distinct random objects of a kind with count objects.
SelectionChain PickSome(Random& r, int16_t count, int n) {
  // A number drawn twice is skipped and not drawn again, so the chain can be shorter than n even
  // when there are enough objects: draws of 5, 9, 5 give two members. With no objects it stays
  // null. The caller has to see that the chain is released.
  SelectionChain list = nullptr;
  for (int i = 0; i < n && count > 0; i++) {
    int16_t k = (int16_t)Pick(r, count);
    if (!SelectionContains(list, k)) SelectObject(&list, k);
  }
  return list;
}

// Both ends are included: lo = -100 and hi = 100 give 201 possible values. hi must not be below
// lo, or the modulus is zero or wraps round.
int16_t Coordinate(Random& r, int16_t lo, int16_t hi) { return (int16_t)(lo + (int)(r() % (uint32_t)(hi - lo + 1))); }

struct EditKind {
  const char* name;
  std::function<void(Random&)> apply;
};

// One edit of every kind the editor makes, on random objects; the property dialogs' edits are
// field changes as the dialogs make them.
const std::vector<EditKind>& EditKinds() {
  // RunEdits picks from this table by a random number modulo its size, so adding, removing or
  // reordering entries changes the run that every seed produces, and with it the conditions some
  // tests assert about their seeds.
  static const std::vector<EditKind> kinds = {
      {"insert thing",
       [](Random& r) {
         AddObject(ObjectKind::Thing, (int16_t)Pick(r, ThingCount), Coordinate(r, LevelMinX, LevelMaxX),
                   Coordinate(r, LevelMinY, LevelMaxY));
       }},
      {"insert vertex outside the bounds",
       [](Random& r) { AddObject(ObjectKind::Vertex, -1, (int16_t)(LevelMaxX + 64 + Pick(r, 100)), LevelMinY); }},
      {"delete things",
       [](Random& r) {
         SelectionChain s = PickSome(r, ThingCount, 3);
         RemoveObjects(ObjectKind::Thing, &s);
       }},
      {"delete a vertex",
       [](Random& r) {
         SelectionChain s = PickSome(r, VertexCount, 1);
         RemoveObjects(ObjectKind::Vertex, &s);
       }},
      {"delete linedefs",
       [](Random& r) {
         SelectionChain s = PickSome(r, LineDefCount, 2);
         RemoveObjects(ObjectKind::LineDef, &s);
       }},
      {"delete a sector",
       [](Random& r) {
         SelectionChain s = PickSome(r, SectorCount, 1);
         RemoveObjects(ObjectKind::Sector, &s);
       }},
      {"drag vertexes and merge",
       [](Random& r) {
         SelectionChain s = PickSome(r, VertexCount, 2);
         if (!s) return;
         // Code here that reads or writes a level array directly first calls RequireObjects for
         // that kind, because arrays can be swapped out of memory. Edits that go through the
         // editor's functions leave this to them.
         RequireObjects({ObjectKind::Vertex});
         int16_t target = (int16_t)Pick(r, VertexCount);
         Vertex from = LevelVertexes[s->number], to = LevelVertexes[target];
         // A drag is two calls: the one without a list sets the starting point, the next moves the
         // list by the distance from there. Starting at the first vertex's position and ending at
         // the target's puts that vertex exactly on the target, which gives CheckMovedVertices a
         // pair to merge.
         MoveObjectsTo(ObjectKind::Vertex, nullptr, from.x, from.y, 0);
         MoveObjectsTo(ObjectKind::Vertex, s, to.x, to.y, 0);
         CheckMovedVertices(&s);
         ClearSelection(&s);
       }},
      {"drag things",
       [](Random& r) {
         SelectionChain s = PickSome(r, ThingCount, 4);
         MoveObjectsTo(ObjectKind::Thing, nullptr, 0, 0, 0);
         // Pick(r, 200) - 100 gives -100 to 99, so the things may go either way on both axes.
         MoveObjectsTo(ObjectKind::Thing, s, (int16_t)(Pick(r, 200) - 100), (int16_t)(Pick(r, 200) - 100), 8);
         ClearSelection(&s);
       }},
      {"copy linedefs",
       [](Random& r) {
         SelectionChain s = PickSome(r, LineDefCount, 3);
         // The same chain is used for the copy and for the move after it, so the order matters:
         // duplicate first, then shift by 64 units on both axes.
         DuplicateObjects(ObjectKind::LineDef, s);
         MoveObjectsTo(ObjectKind::LineDef, nullptr, 0, 0, 0);
         MoveObjectsTo(ObjectKind::LineDef, s, 64, 64, 0);
         ClearSelection(&s);
       }},
      {"rotate and scale sectors",
       [](Random& r) {
         SelectionChain s = PickSome(r, SectorCount, 2);
         // Whole degrees from 0 to 359 are turned into radians (90 gives about 1.5708), and the
         // scale runs from 0.50 to 1.49, so sectors both shrink and grow.
         TurnAndScaleObjects(ObjectKind::Sector, s, Pick(r, 360) * 0.0174533, (50 + Pick(r, 100)) * 0.01);
         ClearSelection(&s);
       }},
      {"sector heights",
       [](Random& r) {
         int n = Pick(r, SectorCount);
         if (n < 0) return;
         RequireObjects({ObjectKind::Sector});
         // A direct field change has to set LevelModified itself, as no editor function does it
         // here.
         LevelSectors[n].floorHeight = (int16_t)(LevelSectors[n].floorHeight + 8);
         LevelModified = true;
       }},
      {"sidedef texture",
       [](Random& r) {
         int n = Pick(r, SideDefCount);
         if (n < 0) return;
         RequireObjects({ObjectKind::SideDef});
         // Texture names fill eight bytes padded with zeros, hence six letters and two zeros. A
         // sidedef that already has this texture stays the same, and RunEdits then expects no
         // step.
         memcpy(LevelSideDefs[n].normalTexture, "SPACE1\0\0", 8);
         LevelModified = true;
       }},
      {"sidedef sector",
       [](Random& r) {
         int n = Pick(r, SideDefCount);
         if (n < 0 || SectorCount == 0) return;
         RequireObjects({ObjectKind::SideDef});
         // The draw can hit the sector the sidedef already has; that too is an edit without a
         // step.
         LevelSideDefs[n].sector = (int16_t)Pick(r, SectorCount);
         LevelModified = true;
       }},
      {"linedef flags",
       [](Random& r) {
         int n = Pick(r, LineDefCount);
         if (n < 0) return;
         RequireObjects({ObjectKind::LineDef});
         // Toggling the bit changes the record whatever it held, so this edit makes a step
         // whenever the level has a linedef.
         LevelLineDefs[n].flags ^= 64;
         LevelModified = true;
       }},
      {"halve linedefs",
       [](Random& r) {
         SelectionChain s = PickSome(r, LineDefCount, 2);
         HalveLineDefs(s);
         ClearSelection(&s);
       }},
      {"flip linedefs",
       [](Random& r) {
         SelectionChain s = PickSome(r, LineDefCount, 3);
         ReverseLineDefs(s, true);
         ClearSelection(&s);
       }},
      {"fuse vertexes",
       [](Random& r) {
         SelectionChain s = PickSome(r, VertexCount, 2);
         FuseVertices(&s);
         ClearSelection(&s);
       }},
      {"join sectors",
       [](Random& r) {
         SelectionChain s = PickSome(r, LineDefCount, 1);
         RemoveLinesJoinSectors(&s);
         ClearSelection(&s);
       }},
      {"divide a sector",
       [](Random& r) {
         int16_t a = (int16_t)Pick(r, VertexCount), b = (int16_t)Pick(r, VertexCount);
         // Both draws use the same count, so a valid a means a valid b. Equal vertexes are
         // skipped, as there is nothing to divide between them.
         if (a >= 0 && a != b) DivideSector(a, b);
       }},
      {"make a door",
       [](Random& r) {
         if (SectorCount > 0) TurnSectorIntoDoor((int16_t)Pick(r, SectorCount));
       }},
      {"make a lift",
       [](Random& r) {
         if (SectorCount > 0) TurnSectorIntoLift((int16_t)Pick(r, SectorCount));
       }},
      {"distribute floor heights",
       [](Random& r) {
         SelectionChain s = PickSome(r, SectorCount, 4);
         DistributeFloorHeights(s);
         ClearSelection(&s);
       }},
      {"align textures (Y offset)",
       [](Random& r) {
         SelectionChain s = PickSome(r, SideDefCount, 3);
         AlignSideDefsY(&s);
         ClearSelection(&s);
       }},
      {"nothing", [](Random&) {}},
  };
  return kinds;
}

// Enough keys for every notice a refused operation shows.
std::string ManyKeys() {
  std::string s;
  for (int i = 0; i < 400; i++) s += "key Esc\n";
  return s;
}

// Each test calls Load, makes edits and ends each one with EndUndoStep, as the editor's event loop
// would; TearDown puts back the global options, budgets and WAD directory that the tests share.
class UndoHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP();
    savedExpert = expert;
    // In expert mode a save rebuilds the nodes without asking, so the tests need no answer in the
    // script for it.
    expert = 1;
    dialogtest::StartHeadless(ManyKeys(), false);
    // TearDown also runs after the skip above, and must not stop a headless screen that was never
    // started.
    started = true;
  }
  void TearDown() override {
    // The history ends before the level it describes is freed further down.
    EndUndoHistory();
    // Zero selects the default budget again.
    SetUndoBudgetBytes(0);
    SetHeapBudget(RoomyHeapBudget);
    expert = savedExpert;
    ClearSelection(&EditorSelection);
    if (started) dialogtest::StopHeadless();
    FreeLevel();
    if (!files.empty()) {
      // Saving merged the files into the Master Directory: back to the IWAD alone.
      LevelEntry = nullptr;
      ReleaseAllWads();
      // Capturing the output keeps the messages of loading the main WAD out of the test log.
      testing::internal::CaptureStdout();
      LoadMainWad(QUARV_FREEDOOM_WAD);
      testing::internal::GetCapturedStdout();
    }
    // Done after ReleaseAllWads, when the directory no longer refers to these files.
    for (const std::string& f : files) remove(f.c_str());
  }
  // Loads ExMy as the editor does and starts its history.
  void Load(int16_t episode, int16_t mission) {
    // The order matters: the history starts last, since the level as it stands at that moment is
    // the state that a full undo returns to.
    FreeLevel();
    LoadLevel(episode, mission);
    ResetEditorState(episode, mission);
    StartUndoHistory();
  }
  // A file name in the test's directory, removed afterwards.
  std::string File(const std::string& name) {
    std::string path = dialogtest::DialogTestDir() + "/" + name;
    // A test may ask for the same name twice, once to save and once to read back. The path is then
    // listed twice, and the second remove fails without consequence.
    files.push_back(path);
    return path;
  }
  // Runs count random edits, each ended as a step; the states from the one before the first on,
  // one for every edit that changed the level.
  std::vector<LevelState> RunEdits(Random& r, int count, std::vector<std::string>* names = nullptr) {
    // states[0] is the level before the first edit, so after three changing edits there are four
    // states and three steps. Both checks below rest on this: the steps behind must equal
    // states.size() - 1 plus those that existed at the start.
    std::vector<LevelState> states = {Snapshot()};
    for (int i = 0; i < count; i++) {
      const EditKind& kind = EditKinds()[r() % EditKinds().size()];
      kind.apply(r);
      EndUndoStep();
      LevelState now = Snapshot();
      // The level is compared as a whole, bounds included. If nothing differs, the step count must
      // not have moved, and no state is added, so that states and steps stay in line.
      if (now == states.back()) {
        EXPECT_EQ(UndoStepsBehind(), (int)states.size() - 1 + behindAtStart) << kind.name << " made a step";
        continue;
      }
      states.push_back(now);
      if (names) names->push_back(kind.name);
      EXPECT_EQ(UndoStepsBehind(), (int)states.size() - 1 + behindAtStart) << kind.name;
    }
    return states;
  }
  // Steps already in the history when RunEdits is called; a test sets it before a second run. With
  // 12 steps behind, the first changing edit must give 2 - 1 + 12 = 13.
  int behindAtStart = 0;
  int16_t savedExpert = 0;
  bool started = false;
  std::vector<std::string> files;
};

// One list of states spans the edits before and after a save. Walking it backwards with UndoStep
// and forwards with RedoStep must meet every state exactly, and the level must count as unmodified
// at the saved state alone.
TEST_F(UndoHistory, RandomEditsOfEveryKindAreUndoneAndRedoneByteForByte) {
  struct Case {
    int16_t episode, mission;
    uint32_t seed;
  } cases[] = {{1, 1, 1}, {1, 5, 2}, {2, 3, 3}, {3, 7, 4}};
  for (const Case& c : cases) {
    std::string level = "E" + std::to_string(c.episode) + "M" + std::to_string(c.mission);
    SCOPED_TRACE(level);
    Load(c.episode, c.mission);
    Random r(c.seed);
    // Edits, a save (with a rebuild), more edits.
    behindAtStart = 0;
    std::vector<LevelState> states = RunEdits(r, 30);
    // The index of the saved state in states is also the number of steps behind it, so it serves
    // both as the mark in the loops below and as behindAtStart.
    size_t savedAt = states.size() - 1;
    ASSERT_TRUE(SaveLevel(File(level + ".WAD").c_str()));
    EndUndoStep();
    // The save measured the map bounds again: that state keeps the new ones.
    ASSERT_EQ(Snapshot().bytes, states.back().bytes);
    states.back() = Snapshot();
    behindAtStart = (int)savedAt;
    std::vector<LevelState> more = RunEdits(r, 30);
    // more[0] is the saved state again, already the last one in the list, so it is left out.
    states.insert(states.end(), more.begin() + 1, more.end());
    // Guards against a seed whose edits mostly change nothing, which would leave little to undo.
    // Of 60 edits, at least 30 must have made a step.
    ASSERT_GT(states.size(), 30u);
    for (size_t i = states.size() - 1; i > 0; i--) {
      ASSERT_TRUE(UndoStep());
      ASSERT_TRUE(Snapshot() == states[i - 1]) << "undo to state " << i - 1;
      // With the save at index 25, the undo from 26 to 25 clears the flag and the one to 24 sets
      // it again. State 0, the level as loaded, counts as modified too, because the file now holds
      // state 25.
      EXPECT_EQ(LevelModified, i - 1 != savedAt) << i - 1;
      if (i - 1 == savedAt) {
        EXPECT_FALSE(GeometryModified);
      }
    }
    EXPECT_FALSE(UndoStep());
    for (size_t i = 1; i < states.size(); i++) {
      ASSERT_TRUE(RedoStep());
      ASSERT_TRUE(Snapshot() == states[i]) << "redo to state " << i;
      EXPECT_EQ(LevelModified, i != savedAt) << i;
    }
    EXPECT_FALSE(RedoStep());
    EndUndoHistory();
  }
  behindAtStart = 0;
}

TEST_F(UndoHistory, EditsUndoneToTheLoadedLevelClearTheChangeFlags) {
  Load(1, 5);
  Random r(21);
  std::vector<LevelState> states = RunEdits(r, 40);
  // A condition on the seed: without a geometry change, the checks on GeometryModified below would
  // prove nothing.
  ASSERT_TRUE(GeometryModified);
  // The work is in the condition: UndoStep returns false once there is nothing left to take back.
  while (UndoStep()) {
  }
  EXPECT_TRUE(Snapshot() == states[0]);
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  while (RedoStep()) {
  }
  EXPECT_TRUE(Snapshot() == states.back());
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

// Two steps are undone and a new one is made in their place; undoing that one must lead to the
// state the two undos had reached.
TEST_F(UndoHistory, ANewStepAfterAnUndoDropsTheStepsThatCouldBeRedone) {
  Load(1, 1);
  Random r(7);
  std::vector<LevelState> states = RunEdits(r, 12);
  ASSERT_GE(states.size(), 4u);
  ASSERT_TRUE(UndoStep());
  ASSERT_TRUE(UndoStep());
  EXPECT_EQ(UndoStepsAhead(), 2);
  AddObject(ObjectKind::Thing, -1, 0, 0);
  EndUndoStep();
  EXPECT_EQ(UndoStepsAhead(), 0);
  EXPECT_FALSE(CanRedo());
  // A new thing goes to the end of the array, so its number is the count after the insertion less
  // one.
  EXPECT_STREQ(UndoStepName(), ("Insert Thing #" + std::to_string(ThingCount - 1)).c_str());
  ASSERT_TRUE(UndoStep());
  // With 13 states the last is number 12; two undos lead to number 10, which is size - 3.
  EXPECT_TRUE(Snapshot() == states[states.size() - 3]);
}

// Follows the two change flags through a save in the middle of the history, on both sides of it,
// and then through a second save made at the loaded level, which moves the unmodified state there.
TEST_F(UndoHistory, SavingAndUndoingPastTheSaveKeepTheChangeFlagsTrue) {
  Load(1, 1);
  // LINEDEFS records hold vertex numbers, so they can match the IWAD's at the end only if loading
  // did not renumber the vertexes.
  ASSERT_FALSE(LevelVertexesRenumbered);
  std::map<std::string, std::vector<uint8_t>> iwad = LevelEntriesOf(QUARV_FREEDOOM_WAD, "E1M1");
  Random r(11);
  std::vector<LevelState> before = RunEdits(r, 8);
  // The geometry changes for certain.
  AddObject(ObjectKind::Vertex, -1, 0, 0);
  EndUndoStep();
  before.push_back(Snapshot());
  // Counted after the vertex insertion, so the step just before the save is known to change
  // geometry. The single undo past the save relies on that.
  int saveAt = UndoStepsBehind();
  ASSERT_TRUE(SaveLevel(File("SAVED.WAD").c_str()));
  EndUndoStep();
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  LevelState saved = Snapshot();
  // The history goes on through the save, so the second run starts with saveAt steps behind it.
  behindAtStart = saveAt;
  std::vector<LevelState> after = RunEdits(r, 8);
  int total = UndoStepsBehind();
  ASSERT_GT(total, saveAt);

  // Back to the saved state: nothing to save; one more step: changed again, geometry too.
  while (UndoStepsBehind() > saveAt) ASSERT_TRUE(UndoStep());
  EXPECT_TRUE(Snapshot() == saved);
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  ASSERT_TRUE(UndoStep());
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);  // the vertex inserted last before the save is gone
  while (UndoStep()) {
  }
  EXPECT_TRUE(Snapshot() == before[0]);
  EXPECT_TRUE(LevelModified);     // the saved file holds another level
  EXPECT_TRUE(GeometryModified);  // its nodes were built for the saved geometry
  while (UndoStepsBehind() < saveAt) ASSERT_TRUE(RedoStep());
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  while (RedoStep()) {
  }
  EXPECT_TRUE(Snapshot() == after.back());

  // Saving the loaded level again rebuilds the nodes (which now fit it) and writes its records
  // as the IWAD holds them (the new nodes add vertexes of their own).
  while (UndoStep()) {
  }
  // Made with no steps behind and all of them still ahead; the redo below shows that saving does
  // not drop them.
  ASSERT_TRUE(SaveLevel(File("AGAIN.WAD").c_str()));
  EndUndoStep();
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  std::map<std::string, std::vector<uint8_t>> again = LevelEntriesOf(File("AGAIN.WAD"), "E1M1");
  for (const char* name : {"THINGS", "LINEDEFS", "SIDEDEFS", "SECTORS"})
    EXPECT_EQ(again[name], iwad[name]) << name;
  // Redone to the first save's state: its geometry is no longer the one the nodes on disk fit.
  while (UndoStepsBehind() < saveAt) ASSERT_TRUE(RedoStep());
  // This state was unmodified after the first save. The second save moved that mark to the loaded
  // level, so the same records now count as a change.
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

// A level whose vertexes loading renumbered (an unused one in the middle of VERTEXES) is saved
// with a rebuild although its geometry did not change: the saved state is the one the nodes on
// disk fit, and undo and redo around it give the flags of a rebuilt save.
TEST_F(UndoHistory, ASaveThatRebuiltRenumberedVertexesIsTheStateTheNodesFit) {
  FixtureLevel room = SquareRoom();
  room.vertexes.insert(room.vertexes.begin() + 2, Vertex{4000, 4000});
  for (LineDef& l : room.lineDefs) {
    if (l.startVertex >= 2) l.startVertex++;
    if (l.endVertex >= 2) l.endVertex++;
  }
  const std::string patch = File("RENUMBERED.WAD");
  WriteWadFile(patch, "PWAD", LevelEntries("E1M1", room));
  testing::internal::CaptureStdout();
  LoadPatchWad(patch.c_str());
  testing::internal::GetCapturedStdout();
  Load(1, 1);
  ASSERT_TRUE(LevelVertexesRenumbered);
  ASSERT_FALSE(GeometryModified);
  AddObject(ObjectKind::Thing, -1, 64, 64);
  EndUndoStep();
  AddObject(ObjectKind::Thing, -1, 96, 64);
  EndUndoStep();
  ASSERT_TRUE(UndoStep());
  ASSERT_TRUE(SaveLevel(File("SAVED.WAD").c_str()));
  EndUndoStep();
  EXPECT_FALSE(LevelVertexesRenumbered);
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  struct Case {
    const char* what;
    bool (*move)();
    bool modified;
  } cases[] = {{"back to the loaded level", UndoStep, true},
               {"forward to the saved state", RedoStep, false},
               {"forward past it", RedoStep, true},
               {"back to it", UndoStep, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.move()) << c.what;
    EXPECT_EQ(LevelModified, c.modified) << c.what;
    EXPECT_FALSE(GeometryModified) << c.what;
  }
}

// With every edit taken back GeometryModified is false, so the save has no reason to rebuild and
// all ten entries must equal the IWAD's, nodes included.
TEST_F(UndoHistory, EditsUndoneToTheLoadedLevelSaveTheSixNodeAndMapEntriesAsTheyWere) {
  Load(1, 1);
  ASSERT_FALSE(LevelVertexesRenumbered);
  Random r(5);
  RunEdits(r, 20);
  // Makes sure of a geometry change whatever the random edits did.
  AddObject(ObjectKind::Vertex, -1, 0, 0);
  EndUndoStep();
  EXPECT_TRUE(GeometryModified);
  while (UndoStep()) {
  }
  EXPECT_FALSE(LevelModified);
  EXPECT_FALSE(GeometryModified);
  ASSERT_TRUE(SaveLevel(File("E1M1.WAD").c_str()));
  std::map<std::string, std::vector<uint8_t>> saved = LevelEntriesOf(File("E1M1.WAD"), "E1M1");
  std::map<std::string, std::vector<uint8_t>> iwad = LevelEntriesOf(QUARV_FREEDOOM_WAD, "E1M1");
  ASSERT_EQ(saved.size(), 10u);
  for (const auto& [name, bytes] : iwad) EXPECT_EQ(saved[name], bytes) << name;
}

TEST_F(UndoHistory, ASaveWithoutRebuildingLeavesTheGeometryChangedInEveryState) {
  expert = 0;  // the rebuild question is answered no; the old SEGS name vertexes only they used,
               // which loading left out, so the notice that the level is saved without them takes a key
  dialogtest::StopHeadless();
  dialogtest::StartHeadless("key n\nkey Enter\n", false);
  Load(1, 1);
  AddObject(ObjectKind::Vertex, -1, 0, 0);
  EndUndoStep();
  ASSERT_TRUE(SaveLevel(File("NOBUILD.WAD").c_str()));
  EndUndoStep();
  EXPECT_FALSE(LevelModified);
  EXPECT_TRUE(GeometryModified);
  ASSERT_TRUE(UndoStep());
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);  // the saved VERTEXES no longer fit the old SEGS
  ASSERT_TRUE(RedoStep());
  EXPECT_FALSE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

// A step marks the geometry changed when the edits did, or when it changed the vertexes or the
// linedefs' ends and sides whatever the edits said; else the flag stays as the edits left it.
TEST_F(UndoHistory, TheGeometryFlagFollowsTheEditsAndWhatTheStepChanged) {
  Load(1, 1);
  struct Case {
    const char* name;
    std::function<void()> edit;
    bool geometry;
  } cases[] = {
      {"thing moved",
       [] {
         RequireObjects({ObjectKind::Thing});
         LevelThings[0].x = (int16_t)(LevelThings[0].x + 8);
         LevelModified = true;
       },
       false},
      {"texture",
       [] {
         RequireObjects({ObjectKind::SideDef});
         memcpy(LevelSideDefs[3].upperTexture, "SPACE1\0\0", 8);
         LevelModified = true;
       },
       false},
      {"vertex moved",
       [] {
         RequireObjects({ObjectKind::Vertex});
         LevelVertexes[2].y = (int16_t)(LevelVertexes[2].y + 8);
         LevelModified = GeometryModified = true;
       },
       true},
      {"linedef end",
       [] {
         RequireObjects({ObjectKind::LineDef});
         LevelLineDefs[5].endVertex = LevelLineDefs[6].endVertex;
         LevelModified = GeometryModified = true;
       },
       true},
      // Edits that do not say so themselves: the step sees what changed.
      {"a linedef's second sidedef taken away",
       [] {
         RequireObjects({ObjectKind::LineDef});
         int16_t l = 0;
         while (LevelLineDefs[l].secondSideDef < 0) l++;
         LevelLineDefs[l].secondSideDef = -1;
         LevelModified = true;
       },
       true},
      {"a linedef's first sidedef changed",
       [] {
         RequireObjects({ObjectKind::LineDef});
         LevelLineDefs[7].firstSideDef = LevelLineDefs[8].firstSideDef;
         LevelModified = true;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit();
    EndUndoStep();
    EXPECT_EQ(GeometryModified, c.geometry);
    ASSERT_TRUE(UndoStep());
    EXPECT_FALSE(LevelModified);
    EXPECT_FALSE(GeometryModified);
    ASSERT_TRUE(RedoStep());
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(GeometryModified, c.geometry);
    ASSERT_TRUE(UndoStep());
  }
}

TEST_F(UndoHistory, StepsAreNamedByTheirCommandOrByWhatChanged) {
  Load(1, 1);
  struct Case {
    std::function<void()> edit;
    std::string name;
  } cases[] = {
      {[] { AddObject(ObjectKind::Thing, -1, 0, 0); }, "Insert Thing #" + std::to_string(ThingCount)},
      {[] {
         SelectionChain s = nullptr;
         SelectObject(&s, 4);
         SelectObject(&s, 9);
         RemoveObjects(ObjectKind::Thing, &s);
       },
       "Delete 2 Things"},
      {[] {
         RequireObjects({ObjectKind::Sector});
         LevelSectors[3].lightLevel = 7;
         LevelModified = true;
       },
       "Change Sector #3"},
      {[] {
         // The name given here must win over the one the history would make from the changed
         // record, "Change Sector #12".
         NameUndoStep("Make door from Sector #%d", 12);
         RequireObjects({ObjectKind::Sector});
         LevelSectors[12].ceilingHeight = LevelSectors[12].floorHeight;
         LevelModified = true;
       },
       "Make door from Sector #12"},
      {[] {
         SelectionChain s = nullptr;
         SelectObject(&s, 1);
         SelectObject(&s, 2);
         SelectObject(&s, 3);
         // The list decides the wording: three members give the count and the plural, and the -1
         // stands for no current object.
         NameUndoStepFor("Move", ObjectKind::Vertex, s, -1);
         MoveObjectsTo(ObjectKind::Vertex, nullptr, 0, 0, 0);
         MoveObjectsTo(ObjectKind::Vertex, s, 16, 16, 0);
         ClearSelection(&s);
       },
       "Move 3 Vertices"},
  };
  for (const Case& c : cases) {
    c.edit();
    EndUndoStep();
    EXPECT_STREQ(UndoStepName(), c.name.c_str());
  }
  // A name given for a command that changed nothing is forgotten.
  NameUndoStep("Nothing");
  EndUndoStep();
  AddObject(ObjectKind::Vertex, -1, 0, 0);
  EndUndoStep();
  EXPECT_STREQ(UndoStepName(), ("Insert Vertex #" + std::to_string(VertexCount - 1)).c_str());
}

TEST_F(UndoHistory, ALongRunStaysWithinTheBudgetAndKeepsTheLatestSteps) {
  Load(1, 5);
  // 1,048,576 bytes, small enough that 4000 steps on this level can't all be kept.
  const size_t budget = 1u << 20;
  SetUndoBudgetBytes(budget);
  Random r(3);
  const int keep = 40;
  std::vector<LevelState> recent;
  // Taken after Load, so it already includes what the history needed to start; the check below
  // limits the growth from then on to twice the budget.
  uint64_t heapAfterLoad = HeapUsedBytes();
  size_t most = 0;
  for (int i = 0; i < 4000; i++) {
    // About half the steps move a thing, a quarter add one and a quarter move a vertex, all small,
    // so many fit and the oldest must go one after another.
    if (r() % 2) {
      int n = Pick(r, ThingCount);
      RequireObjects({ObjectKind::Thing});
      LevelThings[n].x = (int16_t)(LevelThings[n].x + 8);
      LevelModified = true;
    } else if (r() % 2) {
      AddObject(ObjectKind::Thing, -1, (int16_t)Pick(r, 500), 0);
    } else {
      SelectionChain s = PickSome(r, VertexCount, 1);
      MoveObjectsTo(ObjectKind::Vertex, nullptr, 0, 0, 0);
      MoveObjectsTo(ObjectKind::Vertex, s, 8, 0, 0);
      ClearSelection(&s);
    }
    EndUndoStep();
    if (UndoHistoryBytes() > most) most = UndoHistoryBytes();
    recent.push_back(Snapshot());
    // Holds the present state and the 40 before it, 41 in all, which is what 40 undos need.
    if (recent.size() > (size_t)keep + 1) recent.erase(recent.begin());
  }
  EXPECT_LE(most, budget);
  // Also ensures that the 40 undos below do not run out of steps.
  EXPECT_GT(UndoStepsBehind(), keep);
  EXPECT_LT(UndoStepsBehind(), 4000);  // the oldest went
  EXPECT_LT(HeapUsedBytes(), heapAfterLoad + 2 * budget);
  for (int i = keep; i > 0; i--) {
    ASSERT_TRUE(UndoStep());
    ASSERT_TRUE(Snapshot() == recent[i - 1]);
  }
  // The default budget holds thousands of such steps.
  SetUndoBudgetBytes(0);
  EXPECT_EQ(UndoBudgetBytes(), 64u << 20);
  for (int i = 0; i < 3000; i++) {
    AddObject(ObjectKind::Thing, -1, (int16_t)(i % 700), 0);
    EndUndoStep();
  }
  EXPECT_GE(UndoStepsBehind(), 3000);
  EXPECT_LE(UndoHistoryBytes(), UndoBudgetBytes());
}

// The edit itself must survive: what is lost is the way back, including the earlier step that
// would have fitted.
TEST_F(UndoHistory, AStepTooLargeForTheBudgetClearsTheHistoryWithANoticeAndStays) {
  Load(1, 5);
  SetUndoBudgetBytes(100000);
  AddObject(ObjectKind::Thing, -1, 0, 0);
  EndUndoStep();
  ASSERT_TRUE(CanUndo());
  // Deleting vertex 0 renumbers every linedef: far more than 100,000 bytes before and after.
  SelectionChain s = nullptr;
  SelectObject(&s, 0);
  RemoveObjects(ObjectKind::Vertex, &s);
  // Taken before EndUndoStep, to show that dropping the step does not alter the level.
  LevelState after = Snapshot();
  int beeps = dialogtest::BeepCount();
  EndUndoStep();
  EXPECT_EQ(dialogtest::BeepCount(), beeps);
  // The notice, centred: 45 characters wide, two lines.
  int x = (ScreenRight - 8 * 45 - 22) / 2, y = (ScreenBottom - 53) / 2;
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 8, "This change is too large for the undo memory:", 15));
  EXPECT_TRUE(dialogtest::TextShownAt(x + 10, y + 18, "the undo history has been cleared.", 15));
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(CanRedo());
  EXPECT_TRUE(Snapshot() == after);
  // The loaded level can no longer be reached by undo, but the flags must still say that the level
  // differs from it.
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
  EXPECT_TRUE(UndoHistoryKept());
  // Later steps are kept again.
  AddObject(ObjectKind::Thing, -1, 0, 0);
  EndUndoStep();
  ASSERT_TRUE(UndoStep());
  EXPECT_TRUE(Snapshot() == after);
  EXPECT_TRUE(LevelModified);
  EXPECT_TRUE(GeometryModified);
}

TEST_F(UndoHistory, UnderATightHeapTheHistoryGivesWayBeforeTheLevelIsSwapped) {
  Load(1, 5);
  Random r(9);
  RunEdits(r, 30);
  ASSERT_TRUE(UndoHistoryKept());
  ASSERT_GT(UndoHistoryBytes(), 0u);
  // A block a little larger than the whole history: the copy of the level goes too.
  SetHeapBudget(HeapUsedBytes() + 1000);
  void* block = AllocHugeBlock(UndoHistoryBytes() + 2000);
  // No level array may have been swapped out: the history's memory is to be used up first.
  EXPECT_EQ(SwappedArrays(), 0);
  EXPECT_FALSE(UndoHistoryKept());
  EXPECT_FALSE(CanUndo());
  ReleaseHugeBlock(block);
  // The next step says so in the info bar; with room again the history starts afresh.
  SetHeapBudget(RoomyHeapBudget);
  EndUndoStep();
  EXPECT_STREQ(UndoInfoText(), "Memory is short: the undo history is dropped");
  EXPECT_TRUE(UndoHistoryKept());
  LevelState now = Snapshot();
  AddObject(ObjectKind::Thing, -1, 0, 0);
  EndUndoStep();
  ASSERT_TRUE(UndoStep());
  EXPECT_TRUE(Snapshot() == now);
  // The new history begins at the level as it was when it restarted, so the 30 edits from before
  // can't be undone.
  EXPECT_FALSE(UndoStep());
}

// Memory a little short: the steps farthest from the level's state give way first (the oldest
// undo steps while there are any, else the last redo steps); the level stays as it is, and the
// nearest steps still lead where they did.
TEST_F(UndoHistory, TheStepsFarthestAwayGiveWayFirstWhenLittleIsMissing) {
  struct Case {
    const char* what;
    int undone;  // of the 50 steps
  } cases[] = {{"undo steps only", 0}, {"undo and redo steps", 25}, {"redo steps only", 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(1, 5);
    const int16_t things = ThingCount;
    for (int i = 0; i < 50; i++) {
      AddObject(ObjectKind::Thing, -1, (int16_t)(8 * i), 0);
      EndUndoStep();
    }
    for (int i = 0; i < c.undone; i++) ASSERT_TRUE(UndoStep());
    const int behind = UndoStepsBehind(), ahead = UndoStepsAhead();
    const LevelState now = Snapshot();
    SetHeapBudget(HeapUsedBytes() + 100);
    void* block = AllocHugeBlock(300);
    ReleaseHugeBlock(block);
    SetHeapBudget(RoomyHeapBudget);
    EXPECT_TRUE(UndoHistoryKept());
    EXPECT_TRUE(Snapshot() == now);
    if (behind > 0) {
      EXPECT_LT(UndoStepsBehind(), behind);
      EXPECT_GT(UndoStepsBehind(), 0);
      EXPECT_EQ(UndoStepsAhead(), ahead);
    } else {
      EXPECT_EQ(UndoStepsBehind(), 0);
      EXPECT_LT(UndoStepsAhead(), ahead);
      EXPECT_GT(UndoStepsAhead(), 0);
    }
    // One step back takes out the thing put in last; one forward puts in the next one.
    const int16_t shown = (int16_t)(50 - c.undone);
    if (UndoStepsBehind() > 0) {
      ASSERT_TRUE(UndoStep());
      EXPECT_EQ(ThingCount, things + shown - 1);
      ASSERT_TRUE(RedoStep());
    }
    if (UndoStepsAhead() > 0) {
      ASSERT_TRUE(RedoStep());
      ASSERT_EQ(ThingCount, things + shown + 1);
      RequireObjects({ObjectKind::Thing});
      EXPECT_EQ(LevelThings[ThingCount - 1].x, 8 * shown);
    }
  }
}

TEST_F(UndoHistory, WithoutUndoMemoryNothingIsKept) {
  int16_t saved = undomemory;
  // Set before Load, because the history is started there.
  undomemory = 0;
  Load(1, 1);
  AddObject(ObjectKind::Thing, -1, 0, 0);
  EndUndoStep();
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(UndoHistoryKept());
  EXPECT_FALSE(UndoStep());
  // The checks above are EXPECTs, which go on after a failure. An ASSERT would return from the
  // test early and leave the option at 0 for the tests after it.
  undomemory = saved;
}

}  // namespace
