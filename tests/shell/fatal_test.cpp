// The fatal-error routine, the log line, the tones and the allocation
// wrappers, run in a child process where they end it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <regex>
#include "screen/graphics.h"
#include "level/level.h"
#include "level/swap.h"
#include "platform/display.h"
#include "platform/heap.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/tones.h"
#include "support/startup_run.h"
#include "shell/startup.h"

namespace {

// Gives a path in a directory of the test's own. The file does not exist until something opens it
// for writing.
std::string TempPath(const std::string& tag) {
  return MakeTestDir(tag) + "/file";
}

TEST(AbortWithError, PrintsTheFramedMessageAndExitsWithStatusFive) {
  ChildRun r = RunInChild([] {
    const char* text = "%s and %d";  // user text is never the format
    // The text with the percent signs goes in as an argument and must come out unchanged, while
    // the 7 is formatted as usual.
    AbortWithError("error reading from \"%s\" (%d)", text, 7);
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nProgram Error: *** error reading from \"%s and %d\" (7) ***\n");
}

TEST(AbortWithError, LogsTheSameMessageOnlyInDebugMode) {
  for (int mode : {0, 1}) {
    std::string log = TempPath("abort-log");
    ChildRun r = RunInChild([&] {
      // The log is open in both rounds, so the debug setting alone decides whether the message is
      // written.
      debug = (int16_t)mode;
      LogStream = fopen(log.c_str(), "a");
      AbortWithError("out of %s", "luck");
    });
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(ReadText(log), mode ? "\nProgram Error: *** out of luck ***\n" : "");
  }
}

TEST(AbortWithError, LeavesGraphicsModeAndPrintsOnTheTextScreen) {
  ChildRun r = RunInChild([] {
    setenv("QUARV_DISPLAY", "headless", 1);
    OpenGraphics();
    // Status 90 says that graphics mode was never reached. Without this check the test could pass
    // with nothing to leave.
    if (GraphicsState == 0 || !DisplayIsOpen()) _exit(90);
    // Runs at the end of the process, after the fatal-error routine.
    atexit([] { printf(DisplayIsOpen() || GraphicsState != 0 ? "[still in graphics]" : "[text mode]"); });
    // The handler registered above runs during exit, so its text comes after the message and
    // reports the state the fatal-error routine left behind.
    AbortWithError("BUG: %s", "drawn");
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "Switching to graphics mode...\n\nProgram Error: *** BUG: drawn ***\n[text mode]");
}

TEST(WriteLog, WritesOnlyInDebugModeWithTheDateBeforeAColon) {
  std::string log = TempPath("writelog");
  ChildRun r = RunInChild([&] {
    LogStream = fopen(log.c_str(), "a");
    debug = 0;
    WriteLog(": hidden\n");
    debug = 1;
    WriteLog(": seen %d\n", 1);
    WriteLog("plain %s\n", "line");
    fclose(LogStream);
    // With no stream set, WriteLog has to do nothing even in debug mode.
    LogStream = nullptr;
    WriteLog(": after close\n");
  });
  EXPECT_EQ(r.status, 0);
  // The layout is that of ctime: weekday, month, day padded with a blank, time, year.
  std::string when = "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                     "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}";
  std::string text = ReadText(log);
  // The match covers the whole file, so a hidden line or one written after closing would fail it.
  // Only the text starting with a colon has a date in front; "plain line" has none.
  EXPECT_TRUE(std::regex_match(text, std::regex(when + ": seen 1\nplain line\n"))) << text;
}

TEST(Tones, QuietSilencesTheEditorToneAndQuieterTheErrorTone) {
  struct Case {
    int quiet, quieter;
    std::string tones;
  };
  // The line "640 100" comes from ErrorTone and "440 25" from SoundTone. Each setting silences one
  // of them, and neither stands in for the other here.
  const Case cases[] = {
      {0, 0, "640 100\n440 25\n"},
      {1, 0, "640 100\n"},
      {0, 1, "440 25\n"},  // start-up turns quiet on with quieter; alone it spares SoundTone
      {1, 1, ""},
  };
  for (const auto& c : cases) {
    std::string log = TempPath("tones");
    ChildRun r = RunInChild([&] {
      setenv("QUARV_TONE_LOG", log.c_str(), 1);
      setenv("QUARV_DISPLAY", "headless", 1);
      quiet = (int16_t)c.quiet;
      quieter = (int16_t)c.quieter;
      ErrorTone();
      SoundTone(440, 25);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadText(log), c.tones) << c.quiet << c.quieter;
  }
}

TEST(Startup, QuieterTurnsQuietOn) {
  std::string dir = StartupDir("quieter");
  std::string wad = dir + "/HERETIC.WAD";
  ChildRun r = RunInChild([&] {
    // With no input to read, the command shell meets the end of input at once and ProgramMain
    // returns.
    if (!freopen("/dev/null", "r", stdin)) _exit(90);
    if (chdir(dir.c_str()) != 0) _exit(91);
    const char* argv[] = {"quarv", "+reminder1", "-qq", "-w", wad.c_str()};
    int status = ProgramMain(5, (char**)argv);
    // ProgramMain ran in this same process, so the setting can be read after it returns. The
    // command line gives only -qq, yet quiet must be 1. The statuses 90, 91 and 92 tell the
    // failures apart.
    _exit(status == 0 && quiet == 1 ? 0 : 92);
  });
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Memory, RoundsSizesFromOneKilobyteUpToFourKilobytes) {
  // Sizes below 1024 stay as they are, larger ones go up to the next multiple of 4096. 61441 is 15
  // * 4096 + 1 and becomes 65536; 100000 becomes 25 * 4096 = 102400.
  const std::pair<size_t, size_t> cases[] = {
      {0, 0}, {1, 1}, {1023, 1023}, {1024, 4096}, {4096, 4096}, {4097, 8192}, {61441, 65536}, {65535, 65536},
      {100000, 102400},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundedBlockSize(c.first), c.second) << c.first;
  // And the rounded size is what the heap is asked for.
  for (const auto& c : cases) {
    uint64_t before = HeapUsedBytes();
    void* p = AllocBlock(c.first);
    EXPECT_EQ(HeapUsedBytes() - before, c.second) << c.first;
    // One byte more can cross a limit: 1023 becomes 1024, which takes 4096 bytes, and 4096 becomes
    // 4097, which takes 8192.
    p = ReallocHugeBlock(p, c.first + 1);
    EXPECT_EQ(HeapUsedBytes() - before, RoundedBlockSize(c.first + 1)) << c.first;
    ReleaseHugeBlock(p);
    EXPECT_EQ(HeapUsedBytes(), before);
  }
}

TEST(Memory, BlocksAreZeroedAndKeepTheirContentsWhenResized) {
  uint8_t* p = (uint8_t*)AllocBlock(100);
  for (int i = 0; i < 100; i++) EXPECT_EQ(p[i], 0);
  memset(p, 0xAB, 100);
  p = (uint8_t*)ReallocBlock(p, 3000);
  for (int i = 0; i < 100; i++) EXPECT_EQ(p[i], 0xAB);
  // The part added by growing must be zero as well, not just a new block.
  for (int i = 100; i < 3000; i++) ASSERT_EQ(p[i], 0) << i;
  ReleaseBlock(p);
  // Releasing a null pointer is allowed and does nothing.
  ReleaseBlock(nullptr);
  ReleaseHugeBlock(nullptr);
  char* s = CopyString("E1M1");
  EXPECT_STREQ(s, "E1M1");
  ReleaseBlock(s);
}

TEST(Memory, FailedAllocationsEndTheProgramWithTheirMessages) {
  struct Case {
    std::function<void()> code;
    std::string message;
  };
  // The messages name the rounded size: 61441 is reported as 65536 and 70000 as 18 * 4096 = 73728,
  // while 1000 and 500 are too small to be rounded. Resizing a null pointer still counts as a
  // reallocation.
  const Case cases[] = {
      {[] { AllocBlock(1000); }, "out of memory (cannot allocate 1000 bytes)"},
      {[] { AllocBlock(61441); }, "out of memory (cannot allocate 65536 bytes)"},
      {[] { ReallocBlock(AllocBlock(10), 2000); }, "out of memory (cannot reallocate 4096 bytes)"},
      {[] { AllocHugeBlock(70000); }, "out of memory (cannot allocate 73728 far bytes)"},
      {[] { ReallocHugeBlock(AllocHugeBlock(10), 500); }, "out of memory (cannot reallocate 500 far bytes)"},
      {[] { ReallocHugeBlock(nullptr, 600); }, "out of memory (cannot reallocate 600 far bytes)"},
  };
  for (const auto& c : cases) {
    ChildRun r = RunInChild([&] {
      // 100 bytes are left, enough for the blocks of 10 that two cases allocate first, so that the
      // resize is what fails.
      SetHeapBudget(HeapUsedBytes() + 100);
      c.code();
    });
    EXPECT_EQ(r.status, 5) << c.message;
    EXPECT_EQ(r.out, "\nProgram Error: *** " + c.message + " ***\n");
  }
}

TEST(Memory, AFailedAllocationSwapsTheLevelOutAndTriesOnceMore) {
  std::string dir = MakeTestDir("retry");
  ChildRun r = RunInChild([&] {
    setenv("TMP", dir.c_str(), 1);
    ResetSwapSlots();
    VertexCount = 2000;  // 8,000 bytes, asked for as 8,192
    LevelVertexes = (Vertex*)AllocHugeBlock(VertexCount * sizeof(Vertex));
    LevelVertexes[1999].x = 77;
    // Says that no level array is needed at the moment, which lets the vertexes be swapped out.
    RequireObjects({ObjectKind::None});
    SetHeapBudget(HeapUsedBytes() + 4096);
    void* p = AllocBlock(5000);  // 8,192 bytes: fits only once the vertexes are out
    // A slot name of "..." stands for nothing swapped out, so any other text shows that the
    // vertexes went to a file.
    if (!p || LevelVertexes != nullptr || strcmp(SwapSlotOf(ObjectKind::Vertex), "...") == 0) _exit(90);
    // The block has to go first. The budget is 8,192 + 4,096 bytes above the start, too little for
    // the block and the vertexes together.
    ReleaseBlock(p);
    RequireObjects({ObjectKind::Vertex, ObjectKind::None});
    if (!LevelVertexes || LevelVertexes[1999].x != 77) _exit(91);
    _exit(0);
  });
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Memory, AFailedResizeOfALevelArrayKeepsThatArrayAndSwapsTheOthers) {
  std::string dir = MakeTestDir("retry-resize");
  ChildRun r = RunInChild([&] {
    setenv("TMP", dir.c_str(), 1);
    ResetSwapSlots();
    ThingCount = 1000;  // 10,000 bytes, asked for as 12,288
    LevelThings = (Thing*)AllocHugeBlock(ThingCount * sizeof(Thing));
    VertexCount = 1000;
    LevelVertexes = (Vertex*)AllocHugeBlock(VertexCount * sizeof(Vertex));
    LevelVertexes[999].y = -5;
    // Marks the vertexes as needed, so the things are the only array that may be swapped out to
    // make room.
    RequireObjects({ObjectKind::Vertex, ObjectKind::None});
    SetHeapBudget(HeapUsedBytes() + 8192);
    // Growing the vertexes by 12,288 bytes fits only once the things are out.
    Vertex* grown = (Vertex*)ReallocHugeBlock(LevelVertexes, 4096 + 12288);
    // The marker sits in the last of the old vertexes, so it shows that their contents came
    // through the failed first attempt and the retry.
    if (LevelThings != nullptr || grown == nullptr || grown[999].y != -5) _exit(90);
    _exit(0);
  });
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace

namespace {

TEST(Memory, ReleasingWhatIsNoBlockIsAProgramFault) {
  // Each call is paired with the name its message must give.
  const std::pair<std::function<void(uint8_t*)>, std::string> cases[] = {
      {[](uint8_t* p) { ReleaseBlock(p); }, "ReleaseBlock"},
      {[](uint8_t* p) { ReleaseHugeBlock(p); }, "ReleaseHugeBlock"},
      {[](uint8_t* p) { ReallocBlock(p, 10); }, "ReallocBlock"},
      {[](uint8_t* p) { ReallocHugeBlock(p, 10); }, "ReallocHugeBlock"},
  };
  for (const auto& c : cases) {
    ChildRun r = RunInChild([&] {
      // An address inside a block (zero-filled) is no block of its own.
      uint8_t* outer = (uint8_t*)AllocBlock(64);
      // The address lies 32 bytes into a valid block, so it is readable memory but not the start
      // of an allocation.
      c.first(outer + 32);
    });
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.out, "\nProgram Error: *** BUG: " + c.second + " of a block that was not allocated ***\n");
  }
}

TEST(Settings, ATextSettingCanBeReplacedAgainAndAgain) {
  ChildRun r = RunInChild([] {
    const char* before = walltexture;  // the default, a constant text
    // The default is a constant and not a heap block, so the first replacement must not try to
    // free it.
    ReplaceTextSetting(&walltexture, "STARTAN3");
    if (strcmp(walltexture, "STARTAN3") != 0 || walltexture == before) _exit(90);
    uint64_t used = HeapUsedBytes();
    ReplaceTextSetting(&walltexture, "BRICK1");  // the first copy is freed
    // The count includes the closing zero bytes: "STARTAN3" took 9 and "BRICK1" takes 7, so the
    // use must fall by 2.
    if (strcmp(walltexture, "BRICK1") != 0 || HeapUsedBytes() != used - 9 + 7) _exit(91);
    char* notASetting = nullptr;
    // The pointer is a local variable and not one of the program's settings, so the call must end
    // the process. Status 5 also shows that the checks before it passed.
    ReplaceTextSetting(&notASetting, "X");
  });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out, "\nProgram Error: *** BUG: ReplaceTextSetting on a text that is no setting ***\n");
}

}  // namespace
