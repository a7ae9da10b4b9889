#include <gtest/gtest.h>
#include "support/program.h"

TEST(Banner, ProgramPrintsItsBannerFirst) {
  std::string dir = MakeTestDir("banner");
  ProgramRun r = RunQuarv(dir, {}, "q\n");
  EXPECT_EQ(r.out.rfind("\nQUARV: Quarvel, ver 1.22.\n", 0), 0u) << r.out;
}
