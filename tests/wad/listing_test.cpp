#include <gtest/gtest.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <string>
#include "wad/listing.h"
#include "wadutil_support.h"

namespace {

// Each test works in a fresh directory of its own, with short file names.
class Listing : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("listing");
    ASSERT_NE(getcwd(savedDir_, sizeof savedDir_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ReleaseAllWads();
    chdir(savedDir_);
  }
  // Opens a main WAD of count one-byte entries named E000, E001, ...
  void OpenManyEntries(int count, const char* name = "MANY.WAD") {
    std::vector<FixtureEntry> e;
    for (int i = 0; i < count; i++) {
      char n[16];
      snprintf(n, sizeof n, "E%03d", i);
      e.push_back({n, {(uint8_t)i}});
    }
    WriteWadFile(name, "IWAD", e);
    StdoutCatcher quiet(dir_);
    LoadMainWad(name);
  }
  std::string dir_;
  char savedDir_[PATH_MAX];
};

const char* const ListingPrompt = "[Q to abort, any other key to continue]";
const std::string ListingErase = "\r" + std::string(39, ' ') + "\r";

// The output of a listing on standard output as a trace: "L" and the count
// of entry lines for each run of them, "P" for each pause prompt with its
// erase sequence. Heading lines are not counted.
std::string ListingTrace(const std::string& out, int headingLines) {
  std::string trace, rest = out;
  size_t pos = 0;
  for (int i = 0; i < headingLines; i++) pos = rest.find('\n', pos) + 1;
  rest = rest.substr(pos);
  int lines = 0;
  auto flush = [&] {
    if (lines) trace += "L" + std::to_string(lines) + " ";
    lines = 0;
  };
  while (!rest.empty()) {
    if (rest.rfind(ListingPrompt + ListingErase, 0) == 0) {
      flush();
      trace += "P ";
      rest = rest.substr(strlen(ListingPrompt) + ListingErase.size());
    } else {
      size_t nl = rest.find('\n');
      if (nl == std::string::npos) return trace + "?" + rest;
      lines++;
      rest = rest.substr(nl + 1);
    }
  }
  flush();
  return trace;
}

}  // namespace

TEST_F(Listing, MasterListingShowsEveryEntryWithItsFile) {
  OpenUtilityWads(true);
  FILE* f = tmpfile();
  PrintMasterListing(f);
  std::string text = StreamText(f);
  fclose(f);
  EXPECT_EQ(text.rfind("The Master Directory\n====================\n\n"
                       "NAME____  FILE________________  SIZE__  START____\n"
                       "PLAYPAL   MAIN.WAD                  40  x0000000c\n"
                       "E1M1      PATCH.WAD                  0  x00000000\n"
                       "THINGS    PATCH.WAD                 10  x0000000c\n",
                       0),
            0u)
      << text;
  // The level of the main WAD that was not replaced, and the new entry last.
  EXPECT_NE(text.find("\nE1M2      MAIN.WAD                   0  x00000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nLONGNAME  MAIN.WAD                  33  x00000210\n"
                      "NEWENTRY  PATCH.WAD                  5  x000000f0\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(Listing, WadListingShowsTheFilesOwnDirectory) {
  OpenUtilityWads(true);
  FILE* f = tmpfile();
  PrintWadListing(f, OpenWadFiles);  // the main WAD, whose E1M1 the patch replaced
  std::string text = StreamText(f);
  fclose(f);
  EXPECT_EQ(text.rfind("WAD File Directory\n==================\n\nWad File: MAIN.WAD\n\n"
                       "NAME____  SIZE__  START____  END______\n"
                       "PLAYPAL       40  x0000000c  x00000033\n"
                       "E1M1           0  x00000000  xffffffff\n"
                       "THINGS        10  x00000034  x0000003d\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\nLONGNAME      33  x00000210  x00000230\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("NEWENTRY"), std::string::npos);
}

TEST_F(Listing, ZeroSizeEntryEndsOneBeforeItsStart) {
  std::vector<uint8_t> image = BuildWadImage("IWAD", {{"A", {1, 2, 3}}, {"MARK", {}}});
  SetEntryStart(image, 1, 15);
  WriteBytes("Z.WAD", image);
  StdoutCatcher quiet(dir_);
  LoadMainWad("Z.WAD");
  quiet.Finish();
  FILE* f = tmpfile();
  PrintWadListing(f, OpenWadFiles);
  std::string text = StreamText(f);
  fclose(f);
  EXPECT_NE(text.find("\nMARK           0  x0000000f  x0000000e\n"), std::string::npos) << text;
}

// Control bytes in a damaged name (an escape sequence here) are shown as
// blanks in every report; the name still ends at its first NUL.
TEST_F(Listing, ControlBytesInNamesAreShownAsBlanks) {
  WriteWadFile("C.WAD", "IWAD", {{"A\x1b]0;X\x07", {0x41}}, {std::string("B\tC\0\x1b", 5), {}}});
  StdoutCatcher quiet(dir_);
  LoadMainWad("C.WAD");
  quiet.Finish();
  FILE* f = tmpfile();
  PrintMasterListing(f);
  PrintWadListing(f, OpenWadFiles);
  HexDumpEntry(f, "A\x1b]0;X\x07");
  std::string text = StreamText(f);
  fclose(f);
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_NE(text.find("\nA ]0;X    C.WAD                      1  x0000000c\n"
                      "B C       C.WAD                      0  x00000000\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nA ]0;X         1  x0000000c  x0000000c\n"
                      "B C            0  x00000000  xffffffff\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nContents of entry A ]0;X  (size = 1 bytes):\n0000:  41"), std::string::npos) << text;
}

TEST_F(Listing, PausesOnStandardOutput) {
  struct Case {
    bool master;
    int entries;
    const char* keys;
    const char* trace;
  } cases[] = {
      {true, 60, "q", "L20 P "},
      {true, 60, "Q", "L20 P "},
      {true, 60, "xq", "L20 P L23 P "},
      {true, 60, " \n", "L20 P L23 P L17 "},
      {true, 19, "", "L19 "},
      {true, 20, "", "L20 P "},  // a pause follows the 20th line even when it is the last
      {true, 21, "", "L20 P "},  // the end of the keys stops like q
      {false, 60, "aq", "L18 P L23 P "},
      {false, 40, "ab", "L18 P L22 "},
      {false, 41, "ab", "L18 P L23 P "},
      {false, 17, "", "L17 "},
      {false, 18, "", "L18 P "},
  };
  for (const Case& c : cases) {
    OpenManyEntries(c.entries);
    FeedKeys(dir_, c.keys);
    StdoutCatcher out(dir_);
    if (c.master)
      PrintMasterListing(stdout);
    else
      PrintWadListing(stdout, OpenWadFiles);
    std::string text = out.Finish();
    EXPECT_EQ(ListingTrace(text, c.master ? 4 : 6), c.trace)
        << (c.master ? "master " : "wad ") << c.entries << " keys \"" << c.keys << "\"\n" << text;
    ReleaseAllWads();
  }
}

TEST_F(Listing, FilesNeverPauseNorReadKeys) {
  OpenManyEntries(60);
  FeedKeys(dir_, "q");
  FILE* f = tmpfile();
  PrintMasterListing(f);
  PrintWadListing(f, OpenWadFiles);
  std::string text = StreamText(f);
  fclose(f);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find("[Q to abort"), std::string::npos);
  EXPECT_EQ(ListingTrace(text, 0), "L130 ");
  EXPECT_EQ(getchar(), 'q');  // the key is still waiting
}
