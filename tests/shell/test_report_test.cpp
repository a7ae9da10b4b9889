// The filter ./test sends CTest's report through: report lines fit the
// width, everything else (a failing test's output) passes unchanged.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/program.h"

namespace {

// The filter's output for the lines at the width.
std::string Filtered(const std::string& dir, const std::string& lines, int width) {
  std::string input = dir + "/report.txt";
  FILE* f = fopen(input.c_str(), "w");
  fputs(lines.c_str(), f);
  // Closing writes out the buffered text, so awk finds the whole report when Shell starts it.
  fclose(f);
  std::string out;
  int status = Shell("awk -v width=" + std::to_string(width) + " -f " + QUARV_SOURCE_DIR +
                         "/.ci/short_test_lines.awk " + input,
                     &out);
  EXPECT_EQ(status, 0);
  return out;
}

// One run of the filter covers five kinds of line, and the checks read its output in input order,
// so a line added to the input needs its own getline.
TEST(TestReport, ReportLinesFitTheWidthAndFailureOutputIsKept) {
  std::string dir = MakeTestDir("report");
  std::string longName(300, 'A');
  // At 35 + 120 = 155 characters this is far over the width, so any shortening of test output
  // would show.
  std::string failure = "Expected equality of these values: " + std::string(120, 'x');
  std::string input = "    Start 14: " + longName + ".Z\n" +                                  //
                      "1/2 Test #1: Clock.Short ......................   Passed    0.06 sec\n" +  //
                      "2/2 Test #14: " + longName + ".Z " + std::string(40, '.') + "***Failed    0.50 sec\n" +
                      failure + "\n" +
                      "3/3 Test #7: Freedoom.Walks/E3M1  # GetParam() = \"E3M1\" " + std::string(200, '.') +
                      "   Passed    2.97 sec\n";
  std::istringstream out(Filtered(dir, input, 80));
  std::string line;
  std::getline(out, line);
  EXPECT_LE(line.size(), 80u);
  // The prefix takes 14 characters and the dots 3; the name loses its front and keeps its end.
  EXPECT_EQ(line.substr(0, 17), "    Start 14: ...");
  EXPECT_EQ(line.substr(line.size() - 4), "AA.Z");
  std::getline(out, line);
  EXPECT_EQ(line, "1/2 Test #1: Clock.Short Passed    0.06 sec");
  std::getline(out, line);
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(0, 16), "2/2 Test #14: ..");
  EXPECT_EQ(line.substr(line.size() - 26), "AA.Z ***Failed    0.50 sec") << line;
  std::getline(out, line);
  EXPECT_EQ(line, failure);
  std::getline(out, line);
  // Without its dots the line has 74 characters, which fits in 80, so the name stays whole, double
  // space included.
  EXPECT_EQ(line, "3/3 Test #7: Freedoom.Walks/E3M1  # GetParam() = \"E3M1\" Passed    2.97 sec");
}

}  // namespace
