#include <gtest/gtest.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <regex>
#include <string>
#include "wad/listing.h"
#include "wadutil_support.h"

namespace {

class Dump : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("dump");
    ASSERT_NE(getcwd(savedDir_, sizeof savedDir_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ReleaseAllWads();
    chdir(savedDir_);
  }
  std::string DumpToFile(const char* name) {
    FILE* f = tmpfile();
    HexDumpEntry(f, name);
    std::string text = StreamText(f);
    fclose(f);
    return text;
  }
  std::string dir_;
  char savedDir_[PATH_MAX];
};

// A dump on standard output as a trace: "H" and the size for each heading,
// "L" and the count for each run of data lines, "P" and the percentage for
// each pause prompt with its erase sequence.
std::string DumpTrace(const std::string& out) {
  static const std::regex heading(R"(Contents of entry \S+ \(size = (-?\d+) bytes\):\n)");
  static const std::regex prompt(
      R"(\[(\d+)% - Q to abort, S to skip this entry, any other key to continue\]\r {68}\r)");
  static const std::regex line(R"([0-9A-F]{4,}: ( [0-9A-F]{2})+ *   [^\n]*\n)");
  std::string trace;
  int lines = 0;
  auto flush = [&] {
    if (lines) trace += "L" + std::to_string(lines) + " ";
    lines = 0;
  };
  std::smatch m;
  const auto flags = std::regex_constants::match_continuous;
  for (auto at = out.cbegin(); at != out.cend(); at = m.suffix().first) {
    if (std::regex_search(at, out.cend(), m, heading, flags)) {
      flush();
      trace += "H" + m[1].str() + " ";
    } else if (std::regex_search(at, out.cend(), m, prompt, flags)) {
      flush();
      trace += "P" + m[1].str() + " ";
    } else if (std::regex_search(at, out.cend(), m, line, flags)) {
      lines++;
    } else {
      flush();
      return trace + "?" + std::string(at, at + std::min<ptrdiff_t>(80, out.cend() - at));
    }
  }
  flush();
  return trace;
}

}  // namespace

TEST_F(Dump, LinesShowHexAndCharactersAndTheLastLineLinesUp) {
  OpenUtilityWads(false);
  std::string text = DumpToFile("DATA");
  std::string expected =
      "Contents of entry DATA (size = 20 bytes):\n"
      "0000:  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP\n"
      "0010:  00 1F 71 72" + std::string(12 * 3, ' ') + "     qr\n";
  EXPECT_EQ(text, expected);
  // The characters of the short last line start in the same column as those of a full line.
  size_t first = text.find("ABCD") - text.find("0000:");
  size_t last = text.find("  qr") - text.find("0010:");
  EXPECT_EQ(first, last);
}

TEST_F(Dump, BytesFromThirtyTwoUpAreShownAsThemselves) {
  std::vector<uint8_t> data = {0x00, 0x09, 0x0A, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF};
  WriteWadFile("B.WAD", "IWAD", {{"BYTES", data}});
  StdoutCatcher quiet(".");
  LoadMainWad("B.WAD");
  quiet.Finish();
  std::string text = DumpToFile("BYTES");
  std::string line = text.substr(text.find('\n') + 1);
  std::string chars = line.substr(6 + 16 * 3 + 3);  // "0000: ", the padded hex part, three blanks
  EXPECT_EQ(chars, std::string("     ~\x7F\x80\xFF\n"));
}

TEST_F(Dump, EveryEntryOfTheNameIgnoringCase) {
  OpenUtilityWads(true);
  struct Case {
    const char* name;
    const char* trace;
  } cases[] = {
      {"things", "H10 L1 H10 L1 "},  // the THINGS of E1M1 (from the patch) and E1M2
      {"E1m1", "H0 "},               // a marker: its heading only
      {"NEWENTRY", "H5 L1 "},
      {"LONGNAME", "H33 L3 "},
      {"LONGNAMEX", "H33 L3 "},      // compared over 8 characters
      {"LONGNAM", ""},
      {"NOPE", ""},
  };
  for (const Case& c : cases) {
    std::string text = DumpToFile(c.name);
    if (!*c.trace) {
      EXPECT_EQ(text, "[Entry not in master directory]\n") << c.name;
    } else {
      EXPECT_EQ(DumpTrace(text), c.trace) << c.name << "\n" << text;
    }
  }
  std::string text = DumpToFile("things");
  EXPECT_EQ(text.rfind("Contents of entry THINGS (size = 10 bytes):\n", 0), 0u) << text;
}

TEST_F(Dump, LineOffsetsGrowPastFourDigits) {
  WriteWadFile("B.WAD", "IWAD", {{"BIG", CountingBytes(70000)}});
  StdoutCatcher quiet(".");
  LoadMainWad("B.WAD");
  quiet.Finish();
  std::string text = DumpToFile("BIG");
  EXPECT_NE(text.find("\nFFF0:  F0 F1"), std::string::npos);
  EXPECT_NE(text.find("\n10000:  00 01"), std::string::npos);
  EXPECT_NE(text.find("\n11160:  60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F   "), std::string::npos);
  EXPECT_EQ(DumpTrace(text), "H70000 L4375 ");
}

TEST_F(Dump, PausesOnStandardOutput) {
  // Two entries of the same name, 40 lines each.
  WriteWadFile("B.WAD", "IWAD", {{"BIG", CountingBytes(640)}, {"OTHER", {1}}, {"BIG", CountingBytes(640, 7)}});
  {
    StdoutCatcher quiet(".");
    LoadMainWad("B.WAD");
  }
  struct Case {
    const char* keys;
    const char* trace;
  } cases[] = {
      {"q", "H640 L18 P45 "},
      {"Q", "H640 L18 P45 "},
      {"sq", "H640 L18 P45 H640 L23 P57 "},  // the page count goes on across entries
      {"S ", "H640 L18 P45 H640 L23 P57 L17 "},
      {"xq", "H640 L18 P45 L22 H640 L1 P2 "},
      {"", "H640 L18 P45 "},  // the end of the keys stops like q
  };
  for (const Case& c : cases) {
    FeedKeys(dir_, c.keys);
    StdoutCatcher out(".");
    HexDumpEntry(stdout, "big");
    std::string text = out.Finish();
    EXPECT_EQ(DumpTrace(text), c.trace) << "keys \"" << c.keys << "\"";
  }
}
