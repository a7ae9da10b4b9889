// The local time text in the form the log lines use.
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <regex>
#include "platform/clock.h"

namespace {

TEST(Clock, TimeTextHasTheTwentyFourCharacterCtimeForm) {
  const char* saved = getenv("TZ");
  // Copied because setenv may overwrite what getenv's pointer refers to. Later the pointer serves
  // just as a mark of whether TZ was set, so a variable that was unset is unset again.
  std::string old = saved ? saved : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  const std::pair<long long, const char*> cases[] = {
      {0, "Thu Jan  1 00:00:00 1970"},
      {1000000000, "Sun Sep  9 01:46:40 2001"},
      {1798000000, "Wed Dec 23 04:26:40 2026"},
      {951782400, "Tue Feb 29 00:00:00 2000"},
  };
  for (const auto& c : cases) {
    // 24 characters and the closing zero; the ctime comparison below adds the newline that this
    // text lacks.
    char text[25];
    TimeTextOf(c.first, text);
    EXPECT_STREQ(text, c.second) << c.first;
    time_t t = (time_t)c.first;
    EXPECT_EQ(std::string(ctime(&t)), std::string(c.second) + "\n");  // as the C library writes it
  }
  if (saved) setenv("TZ", old.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  char now[25];
  LocalTimeText(now);
  EXPECT_TRUE(std::regex_match(now, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] [0-9:]{8} [0-9]{4}"))) << now;
}

}  // namespace
