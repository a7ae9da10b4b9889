#include "platform/speaker.h"
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/sdl_library.h"

static SDL_AudioDeviceID SpeakerDevice = 0;
static SDL_AudioSpec SpeakerSpec;
static bool SpeakerUnavailable = false;  // opening failed once: stay silent

static void LogTone(int frequency, int milliseconds) {
  const char* path = getenv("QUARV_TONE_LOG");
  if (!path || !*path) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  fprintf(f, "%d %d\n", frequency, milliseconds);
  fclose(f);
}

// The sound libraries complain on standard error when a machine has no sound
// card; a missing device only means silence here, so their talk is dropped
// while the device is looked for.
static int HideStandardError() {
  fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  return saved;
}

static void RestoreStandardError(int saved) {
  if (saved < 0) return;
  dup2(saved, STDERR_FILENO);
  close(saved);
}

static bool OpenSpeakerDevice();

// Opens the sound device when needed; false when there is none.
static bool OpenSpeaker() {
  if (SpeakerUnavailable) return false;
  if (SpeakerDevice != 0 && Sdl.WasInit(SDL_INIT_AUDIO)) return true;
  int saved = HideStandardError();
  bool ok = OpenSpeakerDevice();
  RestoreStandardError(saved);
  return ok;
}

static bool OpenSpeakerDevice() {
  if (SpeakerUnavailable) return false;
  const char* display = getenv("QUARV_DISPLAY");
  if (display && strcmp(display, "headless") == 0) {
    SpeakerUnavailable = true;
    return false;
  }
  char reason[512];
  if (!LoadSdlLibrary(reason, sizeof reason)) {
    SpeakerUnavailable = true;
    return false;
  }
  // Someone may have shut SDL down since the last tone (the display does
  // when it leaves graphics mode): then the old device is gone.
  if (!Sdl.WasInit(SDL_INIT_AUDIO)) {
    SpeakerDevice = 0;
    if (Sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SpeakerUnavailable = true;
      return false;
    }
  }
  if (SpeakerDevice != 0) return true;
  SDL_AudioSpec want = {};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = nullptr;  // samples are queued
  SpeakerDevice = Sdl.OpenAudioDevice(nullptr, 0, &want, &SpeakerSpec, 0);
  if (SpeakerDevice == 0) {
    Sdl.QuitSubSystem(SDL_INIT_AUDIO);
    SpeakerUnavailable = true;
    return false;
  }
  return true;
}

void PlaySpeakerTone(int frequency, int milliseconds) {
  LogTone(frequency, milliseconds);
  if (milliseconds <= 0 || !OpenSpeaker()) return;
  int rate = SpeakerSpec.freq;
  size_t count = (size_t)((long long)rate * milliseconds / 1000);
  std::vector<int16_t> samples(count, 0);
  if (frequency > 0 && frequency < rate / 2) {
    // A square wave: the sign flips every half period.
    for (size_t i = 0; i < count; i++) {
      long long phase = (long long)i * frequency * 2 / rate;
      samples[i] = (phase & 1) ? -4000 : 4000;
    }
  }
  Sdl.ClearQueuedAudio(SpeakerDevice);
  Sdl.QueueAudio(SpeakerDevice, samples.data(), (Uint32)(count * sizeof(int16_t)));
  Sdl.PauseAudioDevice(SpeakerDevice, 0);
  Sdl.Delay((Uint32)milliseconds);
  Sdl.PauseAudioDevice(SpeakerDevice, 1);
  Sdl.ClearQueuedAudio(SpeakerDevice);
}

void CloseSpeaker() {
  if (SpeakerDevice != 0 && Sdl.WasInit(SDL_INIT_AUDIO)) {
    Sdl.CloseAudioDevice(SpeakerDevice);
    Sdl.QuitSubSystem(SDL_INIT_AUDIO);
  }
  SpeakerDevice = 0;
}
