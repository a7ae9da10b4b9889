// The speaker's record of the tones asked for.
#include <gtest/gtest.h>
#include <cstdlib>
#include "platform/speaker.h"
#include "support/program.h"

namespace {

TEST(Tones, EveryToneAskedForIsRecordedAndHeadlessRunsReturnAtOnce) {
  std::string log = MakeTestDir("tone-log") + "/tones";
  setenv("QUARV_TONE_LOG", log.c_str(), 1);
  setenv("QUARV_DISPLAY", "headless", 1);
  PlaySpeakerTone(640, 100);
  PlaySpeakerTone(1000, 5000);  // would take five seconds with a sound device
  PlaySpeakerTone(50, 0);
  CloseSpeaker();
  unsetenv("QUARV_TONE_LOG");
  PlaySpeakerTone(440, 10);  // not recorded
  EXPECT_EQ(ReadText(log), "640 100\n1000 5000\n50 0\n");
}

}  // namespace
