/*
 * Checks the start-up banner as the first output of a whole program run and, followed by the hint,
 * as the exact contents of a given stream.
 */
#include <gtest/gtest.h>
#include "support/startup_run.h"
#include "support/program.h"
#include "shell/startup.h"

TEST(Banner, ProgramPrintsItsBannerFirst) {
  std::string dir = MakeTestDir("banner");
  ProgramRun r = RunQuarv(dir, {}, "q\n");
  // Searching back from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(r.out.rfind("\nQUARV: Quarvel, ver 1.22.\n", 0), 0u) << r.out;
}

TEST(Banner, BannerAndHintGoToTheStreamGiven) {
  std::string path = MakeTestDir("banner-stream") + "/listing";
  FILE* f = fopen(path.c_str(), "w");
  ShowBanner(f);
  ShowStartupHint(f);
  fclose(f);
  EXPECT_EQ(ReadText(path), BannerText + StartupHintText());
}
