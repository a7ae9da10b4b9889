// The program's tones, silenced by the quiet and quieter settings.
#pragma once

// The error beep: 640 Hz for 100 ms unless quieter.
void ErrorTone();
// A tone of the given frequency (Hz) and length (ms) unless quiet.
void SoundTone(int frequency, int milliseconds);
