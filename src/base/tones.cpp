/*
 * Passes tones to the speaker unless quieter (for errors) or quiet (for others) is set.
 */
#include "base/tones.h"
#include "base/options.h"
#include "platform/speaker.h"

void ErrorTone() {
  if (!quieter) PlaySpeakerTone(640, 100);
}

void SoundTone(int frequency, int milliseconds) {
  if (!quiet) PlaySpeakerTone(frequency, milliseconds);
}
