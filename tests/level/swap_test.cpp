// The swapping protocol with real temporary files.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "level_test_support.h"
#include "base/fatal.h"
#include "base/memory.h"
#include "platform/heap.h"

namespace {

// A level with records of every kind, written to the test directory, with
// TMP naming that directory.
class SwapTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The directory is looked up at the time of an eviction, not at loading, so a test may point
    // TMP elsewhere after LoadRoom and the next files follow it.
    setenv("TMP", dir.c_str(), 1);
  }
  void TearDown() override {
    LevelTest::TearDown();
    unsetenv("TMP");
  }
  // Loads the level and keeps a copy of each array as the reference for ExpectContentsKept. The
  // arrays are required together before copying, as loading may have left some of them on disk
  // with a null pointer. On return all five are still required, so an eviction sends nothing out
  // until a test calls RequireObjects with a shorter list.
  void LoadRoom(FixtureLevel level = SquareRoom()) {
    OpenWad(LevelEntries("E1M1", level));
    LoadLevel(1, 1);
    RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
    things.assign(LevelThings, LevelThings + ThingCount);
    lineDefs.assign(LevelLineDefs, LevelLineDefs + LineDefCount);
    // Sidedefs and sectors are kept as raw bytes, the other three as records. The size of these
    // two vectors is therefore already a byte count, and ExpectContentsKept must not multiply it
    // by the record size.
    sideDefs.assign((uint8_t*)LevelSideDefs, (uint8_t*)(LevelSideDefs + SideDefCount));
    vertexes.assign(LevelVertexes, LevelVertexes + VertexCount);
    sectors.assign((uint8_t*)LevelSectors, (uint8_t*)(LevelSectors + SectorCount));
  }
  // The swap files in a directory.
  static std::vector<std::string> SwapFiles(const std::string& where) {
    // Full paths are returned, so that they compare directly with the names held in the slots.
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(where)) {
      std::string name = f.path().filename().string();
      if (name.rfind("{QUARV}", 0) == 0) files.push_back(f.path().string());
    }
    return files;
  }
  // A slot reads "..." while its array has no file. False does not prove that the array is in
  // memory: an empty array has neither a file nor a pointer.
  static bool OnDisk(ObjectKind kind) { return strcmp(SwapSlotOf(kind), "...") != 0; }
  // Whether the array of each kind still holds what was loaded.
  void ExpectContentsKept() {
    // This check changes the state it looks at: it reads every array back, which deletes the
    // files, and leaves all five required. A test that evicts again afterwards must first narrow
    // the list. The lengths come from the saved copies, so for an array that has grown just the
    // original part is compared.
    RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
    EXPECT_EQ(memcmp(LevelThings, things.data(), things.size() * sizeof(Thing)), 0);
    EXPECT_EQ(memcmp(LevelLineDefs, lineDefs.data(), lineDefs.size() * sizeof(LineDef)), 0);
    EXPECT_EQ(memcmp(LevelSideDefs, sideDefs.data(), sideDefs.size()), 0);
    EXPECT_EQ(memcmp(LevelVertexes, vertexes.data(), vertexes.size() * sizeof(Vertex)), 0);
    EXPECT_EQ(memcmp(LevelSectors, sectors.data(), sectors.size()), 0);
  }
  std::vector<Thing> things;
  std::vector<LineDef> lineDefs;
  std::vector<Vertex> vertexes;
  std::vector<uint8_t> sideDefs, sectors;
};

const ObjectKind AllKinds[] = {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex,
                               ObjectKind::Sector};


}  // namespace

TEST_F(SwapTest, EvictionKeepsOnlyTheRequiredArraysInMemory) {
  LoadRoom();
  // Each call replaces the list of required arrays instead of adding to it. LoadRoom required
  // five; after this call the linedefs, sidedefs and vertexes may go.
  RequireObjects({ObjectKind::Thing, ObjectKind::Sector});
  EvictAllArrays();
  EXPECT_NE(LevelThings, nullptr);
  EXPECT_NE(LevelSectors, nullptr);
  EXPECT_FALSE(OnDisk(ObjectKind::Thing));
  EXPECT_FALSE(OnDisk(ObjectKind::Sector));
  // The table copies the array pointers, so it has to be built after the eviction; built earlier
  // it would hold the old addresses and the null checks would fail. The square room has four
  // records of each of these kinds, and a file holds exactly those bytes with no header.
  const struct {
    ObjectKind kind;
    void* array;
    size_t bytes;
  } swapped[] = {{ObjectKind::LineDef, LevelLineDefs, 4 * sizeof(LineDef)},
                 {ObjectKind::SideDef, LevelSideDefs, 4 * sizeof(SideDef)},
                 {ObjectKind::Vertex, LevelVertexes, 4 * sizeof(Vertex)}};
  for (const auto& s : swapped) {
    EXPECT_EQ(s.array, nullptr);
    std::string slot = SwapSlotOf(s.kind);
    // Searching backwards from position 0 can match at the start of the string and nowhere else,
    // so this asks whether the path begins with the prefix.
    EXPECT_EQ(slot.rfind(dir + "/{QUARV}", 0), 0u) << slot;
    EXPECT_EQ(std::filesystem::file_size(slot), s.bytes);
  }
  EXPECT_EQ(SwapFiles(dir).size(), 3u);

  // Naming an array brings it back and deletes its file; the others stay.
  std::string lineDefFile = SwapSlotOf(ObjectKind::LineDef);
  // The file name was copied beforehand because the slot goes back to "..." as soon as the array
  // is read in.
  RequireObjects({ObjectKind::LineDef});
  EXPECT_NE(LevelLineDefs, nullptr);
  EXPECT_FALSE(OnDisk(ObjectKind::LineDef));
  EXPECT_FALSE(std::filesystem::exists(lineDefFile));
  EXPECT_EQ(LevelSideDefs, nullptr);
  // The things are no longer on the required list, yet they stay: dropping a requirement does not
  // by itself send an array out.
  EXPECT_NE(LevelThings, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 2u);

  ExpectContentsKept();
  EXPECT_TRUE(SwapFiles(dir).empty());
}

TEST_F(SwapTest, RequireObjectsReadsCodesUpToTheFirstZeroOrLessAndIgnoresUnswappedKinds) {
  struct Case {
    const char* what;
    std::initializer_list<ObjectKind> codes;
    // The arrays expected to stay in memory through the eviction. In "stops below 0" the vertexes
    // are read before the -1 and stay, while the sectors come after it and go to disk with the
    // rest.
    std::vector<ObjectKind> resident;
  } cases[] = {
      {"nothing", {}, {}},
      {"0 alone", {ObjectKind::None}, {}},
      {"segs, sub-sectors and nodes", {ObjectKind::Segment, ObjectKind::SSector, ObjectKind::Node}, {}},
      {"reject, blockmap and a larger code", {ObjectKind::Reject, ObjectKind::Blockmap, (ObjectKind)11}, {}},
      {"stops at 0", {ObjectKind::Thing, ObjectKind::None, ObjectKind::LineDef}, {ObjectKind::Thing}},
      {"stops below 0", {ObjectKind::Vertex, (ObjectKind)-1, ObjectKind::Sector}, {ObjectKind::Vertex}},
      {"mixed", {ObjectKind::Node, ObjectKind::SideDef, ObjectKind::Sector}, {ObjectKind::SideDef, ObjectKind::Sector}},
  };
  LoadRoom();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts every array back in memory, so that each case starts from the same state, and checks
    // that the round trip of the case before lost nothing.
    ExpectContentsKept();
    RequireObjects(c.codes);
    EvictAllArrays();
    for (ObjectKind kind : AllKinds) {
      bool resident = std::find(c.resident.begin(), c.resident.end(), kind) != c.resident.end();
      EXPECT_EQ(OnDisk(kind), !resident) << (int)kind;
    }
  }
  ExpectContentsKept();
}

// With no things and no sectors, the linedefs, sidedefs and vertexes account for the three files.
// Requiring the empty kinds leaves their pointers null without an error, so code that uses an
// array must go by its count and not expect a pointer.
TEST_F(SwapTest, AnEmptyArrayIsNeverWrittenOrReadBack) {
  FixtureLevel level = SquareRoom();
  level.things.clear();
  level.sectors.clear();
  LoadRoom(level);
  RequireObjects({});
  EvictAllArrays();
  EXPECT_FALSE(OnDisk(ObjectKind::Thing));
  EXPECT_FALSE(OnDisk(ObjectKind::Sector));
  EXPECT_EQ(SwapFiles(dir).size(), 3u);
  RequireObjects({ObjectKind::Thing, ObjectKind::Sector});
  EXPECT_EQ(LevelThings, nullptr);
  EXPECT_EQ(LevelSectors, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 3u);
}

TEST_F(SwapTest, ASecondEvictionLeavesArraysOnDiskAlone) {
  LoadRoom();
  RequireObjects({ObjectKind::Vertex});
  EvictAllArrays();
  std::string thingFile = SwapSlotOf(ObjectKind::Thing);
  // The name and the write time are both compared, so writing the array again would show whether
  // it went to the same file or to a new one.
  auto written = std::filesystem::last_write_time(thingFile);
  EvictAllArrays();
  EXPECT_EQ(SwapSlotOf(ObjectKind::Thing), thingFile);
  EXPECT_EQ(std::filesystem::last_write_time(thingFile), written);
  EXPECT_NE(LevelVertexes, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 4u);
  ExpectContentsKept();
}

TEST_F(SwapTest, TheBlockBeingResizedStaysInMemory) {
  LoadRoom();
  RequireObjects({});
  // Nothing is required here, so the pointer passed in is the one thing that keeps the sidedefs;
  // the other four arrays make the four files.
  EvictAllArraysExcept(LevelSideDefs);
  EXPECT_NE(LevelSideDefs, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 4u);
  ExpectContentsKept();
}

TEST_F(SwapTest, RequiredArraysStayWhereTheyAreAndTheStressSwitchSendsTheRestOutAtEveryAllocation) {
  LoadRoom();
  // The switch may already be on for the whole run, so its state is saved here and put back before
  // the last check.
  const bool stress = HeapSwapStress();
  // An eviction leaves the required arrays at their addresses.
  RequireObjects({ObjectKind::LineDef, ObjectKind::Vertex});
  // Addresses are compared, not just tested for null, because an array swapped out and read back
  // would also have a pointer. These locals, and the one for the sectors below, hide the fixture's
  // copies of the same names; the sidedefs compared further down are still the fixture's.
  const void* lineDefs = LevelLineDefs;
  const void* vertexes = LevelVertexes;
  EvictAllArrays();
  EXPECT_EQ(LevelLineDefs, lineDefs);
  EXPECT_EQ(LevelVertexes, vertexes);
  EXPECT_EQ(SwapFiles(dir).size(), 3u);
  // With the switch every allocation, however small and however much room there is, sends the
  // arrays not required to disk first; the required ones stay put.
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  // The call before brought all five arrays in; this one leaves four of them in memory but free to
  // go, which gives the four files once the switch is on.
  RequireObjects({ObjectKind::Sector});
  const void* sectors = LevelSectors;
  SetHeapSwapStress(false);
  ReleaseBlock(AllocBlock(16));
  EXPECT_TRUE(SwapFiles(dir).empty());
  SetHeapSwapStress(true);
  ReleaseBlock(AllocBlock(16));
  EXPECT_EQ(LevelSectors, sectors);
  EXPECT_EQ(SwapFiles(dir).size(), 4u);
  // A level array being resized stays in memory though nothing requires it.
  SetHeapSwapStress(false);
  RequireObjects({ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::SideDef, ObjectKind::Vertex, ObjectKind::Sector});
  RequireObjects({});
  SetHeapSwapStress(true);
  ASSERT_NE(LevelSideDefs, nullptr);
  // The resize is itself an allocation and so sets off an eviction under the switch. The block may
  // move, so the pointer has to be replaced by the result.
  LevelSideDefs = (SideDef*)ReallocHugeBlock(LevelSideDefs, 64 * 1024);
  EXPECT_EQ(memcmp(LevelSideDefs, sideDefs.data(), sideDefs.size()), 0);
  SetHeapSwapStress(stress);
  ExpectContentsKept();
}

TEST_F(SwapTest, StartingUpRemovesTheSwapFilesOfRunsThatEnded) {
  // A process that has ended, this one and its parent (which runs).
  pid_t ended = fork();
  // The child leaves by _exit so that it runs no exit handlers and does not write out a second
  // copy of the parent's buffered output.
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  // Until it is waited for, an ended child still holds its process number and could pass for a
  // running one.
  waitpid(ended, nullptr, 0);
  const std::string gone = dir + "/{QUARV}" + std::to_string(ended) + "-a1b2c3";
  const std::vector<std::string> kept = {dir + "/{QUARV}" + std::to_string(getpid()) + "-d4e5f6",
                                         dir + "/{QUARV}" + std::to_string(getppid()) + "-g7h8i9",
                                         dir + "/{QUARV}notanumber", dir + "/E1M1.WAD"};
  for (const std::string& name : kept) std::ofstream(name) << "kept";
  std::ofstream(gone) << "gone";
  ResetSwapSlots();
  EXPECT_FALSE(std::filesystem::exists(gone));
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(name)) << name;
  // Two of these names carry the swap prefix without this process's number, so left in place they
  // would fail the loop below.
  for (const std::string& name : kept) std::filesystem::remove(name);
  // The files this run makes carry its number.
  LoadRoom();
  RequireObjects({});
  EvictAllArrays();
  // The dash after the number is part of the prefix: without it process 12 would also accept a
  // file of process 123.
  for (const std::string& name : SwapFiles(dir))
    EXPECT_EQ(name.rfind(dir + "/{QUARV}" + std::to_string(getpid()) + "-", 0), 0u) << name;
}

TEST_F(SwapTest, PinnedArraysStayThroughEvictionsUntilLetGo) {
  LoadRoom();
  // Pins are kept apart from the required list: the empty RequireObjects that follows does not
  // lift them, and it takes PinArrays with an empty list to let go.
  PinArrays({ObjectKind::LineDef, ObjectKind::Sector});
  RequireObjects({});
  EvictAllArrays();
  EXPECT_NE(LevelLineDefs, nullptr);
  EXPECT_NE(LevelSectors, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 3u);
  PinArrays({});
  EvictAllArrays();
  EXPECT_EQ(LevelLineDefs, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 5u);
  ExpectContentsKept();
}

TEST_F(SwapTest, TryRequireObjectsLeavesAnArrayOnDiskWhenItCannotComeBack) {
  LoadRoom();
  RequireObjects({});
  EvictAllArrays();
  ASSERT_EQ(SwapFiles(dir).size(), 5u);
  // No room at all: nothing comes back, the files stay, and nothing is required.
  SetHeapBudget(HeapUsedBytes());
  // Where RequireObjects would end the program for lack of memory, this returns false and the
  // caller carries on with the array still on disk.
  EXPECT_FALSE(TryRequireObjects({ObjectKind::LineDef, ObjectKind::Vertex}));
  EXPECT_EQ(LevelLineDefs, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 5u);
  ReleaseBlock(AllocBlockOrNull(16));  // an eviction now reads nothing back
  SetHeapBudget(uint64_t(1) << 30);
  EXPECT_TRUE(TryRequireObjects({ObjectKind::LineDef, ObjectKind::Vertex}));
  EXPECT_NE(LevelLineDefs, nullptr);
  EXPECT_EQ(SwapFiles(dir).size(), 3u);
  ExpectContentsKept();
}

TEST_F(SwapTest, FreeingTheLevelDeletesItsSwapFiles) {
  LoadRoom();
  // One array in memory and four on disk, so that freeing has to deal with both kinds.
  RequireObjects({ObjectKind::Thing});
  EvictAllArrays();
  ASSERT_EQ(SwapFiles(dir).size(), 4u);
  FreeLevel();
  EXPECT_TRUE(SwapFiles(dir).empty());
  for (ObjectKind kind : AllKinds) EXPECT_FALSE(OnDisk(kind));
  EXPECT_EQ(LevelThings, nullptr);
  EXPECT_EQ(ThingCount, 0);
}

// Never into the current directory, where the user's WADs are: TMP, else TMPDIR, else /tmp.
TEST_F(SwapTest, WithoutTmpTheFilesGoToTmpdirElseTmp) {
  LoadRoom();
  std::string here = std::filesystem::current_path().string();
  std::string work = dir + "/work", other = dir + "/other";
  std::filesystem::create_directory(work);
  std::filesystem::create_directory(other);
  // The current directory belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  std::filesystem::current_path(work);
  struct Case {
    const char *tmp, *tmpdir;  // null: unset
    std::string where;
  } cases[] = {
      {nullptr, other.c_str(), other}, {"", other.c_str(), other}, {nullptr, nullptr, "/tmp"}, {"", "", "/tmp"}};
  for (const Case& c : cases) {
    if (c.tmp == nullptr) unsetenv("TMP");
    else setenv("TMP", c.tmp, 1);
    if (c.tmpdir == nullptr) unsetenv("TMPDIR");
    else setenv("TMPDIR", c.tmpdir, 1);
    RequireObjects({});
    EvictAllArrays();
    for (ObjectKind kind : AllKinds) EXPECT_EQ(std::string(SwapSlotOf(kind)).rfind(c.where + "/{QUARV}", 0), 0u) << SwapSlotOf(kind);
    EXPECT_TRUE(SwapFiles(work).empty());
    std::vector<std::string> slots;
    // The names are taken before the arrays come back, as the slots are cleared then. Each file is
    // looked for by name because /tmp is shared with other programs.
    for (ObjectKind kind : AllKinds) slots.push_back(SwapSlotOf(kind));
    ExpectContentsKept();
    for (const std::string& s : slots) EXPECT_FALSE(std::filesystem::exists(s)) << s;
  }
  // TearDown unsets TMP but not TMPDIR.
  unsetenv("TMPDIR");
  std::filesystem::current_path(here);
}


TEST_F(SwapTest, SwapFilesAreNewPrivateFiles) {
  LoadRoom();
  RequireObjects({});
  EvictAllArrays();
  std::vector<std::string> files = SwapFiles(dir);
  ASSERT_EQ(files.size(), 5u);
  for (const std::string& f : files) {
    auto perms = std::filesystem::status(f).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none) << f;
  }
}

using SwapDeathTest = SwapTest;

// Each failure happens in a child process, so its settings and evictions do not reach this one.
// The children point standard output at standard error, which is the stream the expected message
// is matched against, and flush first so that text already buffered does not end up there.
TEST_F(SwapDeathTest, TemporaryFileFailuresAreFatal) {
  LoadRoom();
  RequireObjects({});
  std::string missing = dir + "/missing";
  // The name tried carries the number of the process (the death test's own).
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        setenv("TMP", missing.c_str(), 1);
        EvictAllArrays();
      },
      ::testing::ExitedWithCode(5),
      FatalRegex(RegexEscaped("error creating temporary file \"" + missing + "/{QUARV}") + "[0-9]+-XXXXXX\""));
  std::string longName(200, 'd');
  EXPECT_FATAL(
      {
        setenv("TMP", longName.c_str(), 1);
        EvictAllArrays();
      },
      "cannot create a temporary file name (out of memory)");

  // A swap file lost or cut short while its array is on disk. Each child
  // process swaps the level out itself.
  const std::string swapFile = RegexEscaped(dir + "/{QUARV}") + "[0-9]+-[A-Za-z0-9]{6}";
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        EvictAllArrays();
        std::filesystem::remove(SwapSlotOf(ObjectKind::Thing));
        RequireObjects({ObjectKind::Thing});
      },
      ::testing::ExitedWithCode(5), FatalRegex("error opening temporary file \"" + swapFile + "\""));
  // Cut to 13 bytes, the file still opens but is shorter than the four linedefs, so the failure
  // comes from the read and not from the open.
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        EvictAllArrays();
        std::filesystem::resize_file(SwapSlotOf(ObjectKind::LineDef), 13);
        RequireObjects({ObjectKind::LineDef});
      },
      ::testing::ExitedWithCode(5), FatalRegex("error reading from temporary file \"" + swapFile + "\""));
  ExpectContentsKept();
}

TEST_F(SwapDeathTest, AWriteThatFailsIsFatal) {
  FixtureLevel level = SquareRoom();
  level.things.assign(1000, MakeThing(64, 64, 0, 1));
  LoadRoom(level);
  // The child ignores SIGXFSZ because passing the file size limit would otherwise kill it by that
  // signal; ignored, the write returns an error that the program can report.
  RequireObjects({});
  const std::string swapFile = RegexEscaped(dir + "/{QUARV}") + "[0-9]+-[A-Za-z0-9]{6}";
  // A disk that takes no more than 4 KB of a file: the things (10,000 bytes) do not fit.
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        EvictAllArrays();
      },
      ::testing::ExitedWithCode(5), FatalRegex("error writing to temporary file \"" + swapFile + "\""));
}

// A program that ends with its level on disk, by a fatal error or by a signal, takes the swap
// files with it.
TEST_F(SwapDeathTest, SwapFilesGoWhenTheProgramEnds) {
  LoadRoom();
  RequireObjects({});
  EXPECT_EXIT(
      {
        fflush(stdout);
        dup2(2, 1);
        EvictAllArrays();
        AbortWithError("stop");
      },
      ::testing::ExitedWithCode(5), "stop");
  EXPECT_TRUE(SwapFiles(dir).empty());
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    // The signal is raised only if five files exist; otherwise the child exits normally and the
    // expectation fails, so the empty directory checked afterwards means that files were really
    // removed. The child must also die by the signal itself: cleaning up and then exiting with a
    // code would not pass.
    EXPECT_EXIT(
        {
          EvictAllArrays();
          if (SwapFiles(dir).size() == 5) raise(sig);
          _exit(0);
        },
        ::testing::KilledBySignal(sig), "")
        << sig;
    EXPECT_TRUE(SwapFiles(dir).empty()) << sig;
  }
  ExpectContentsKept();
}
