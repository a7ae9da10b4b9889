// The speaker: square-wave tones through the sound device.
//
// Every tone asked for is first appended as "FREQ MS\n" to the file named by
// the environment variable QUARV_TONE_LOG, when it is set (this is how tests
// see which tones were played). The tone then sounds through SDL audio and
// the call returns after its length; when SDL2 cannot be loaded or no audio
// device can be opened, and always with QUARV_DISPLAY=headless, it returns at
// once without a sound.
#pragma once

// Plays a square wave of frequency Hz for milliseconds ms, then silences it.
void PlaySpeakerTone(int frequency, int milliseconds);
// Closes the sound device (it opens again at the next tone).
void CloseSpeaker();
