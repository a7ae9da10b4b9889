// SDL2, loaded from Debian's libSDL2-2.0.so.0 the first time the window or
// the sound device needs it: the text shell, the WAD commands and the
// headless display never load it, and start the faster for it. SDL's
// headers still give the types and constants; its functions are called
// through the pointers in Sdl, named as in SDL without the "SDL_".
#pragma once
#include <SDL.h>
#include <cstddef>

// The SDL functions the program calls.
#define QUARV_SDL_FUNCTIONS(X)                                                                                    \
  X(WasInit) X(InitSubSystem) X(QuitSubSystem) X(GetError) X(GetNumVideoDrivers) X(GetVideoDriver) X(SetHint)    \
  X(GetDisplayUsableBounds) X(CreateWindow) X(DestroyWindow) X(RaiseWindow) X(CreateRenderer) X(DestroyRenderer) \
  X(CreateTexture) X(DestroyTexture) X(UpdateTexture) X(RenderClear) X(RenderCopy) X(RenderPresent)             \
  X(RenderReadPixels) X(ShowCursor) X(GetModState) X(PumpEvents) X(PollEvent) X(WarpMouseInWindow) X(GetTicks)  \
  X(Delay) X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice) X(QueueAudio) X(ClearQueuedAudio)        \
  X(SetWindowTitle) X(SetWindowFullscreen) X(GetWindowFlags) X(GetWindowSize) X(GetRendererOutputSize)          \
  X(SetWindowMinimumSize) X(HideWindow) X(ShowWindow) X(SetRenderDrawColor) X(GetWindowBordersSize)          \
  X(SetWindowSize) X(SetWindowPosition)

struct SdlFunctions {
#define QUARV_SDL_POINTER(name) decltype(&SDL_##name) name;
  QUARV_SDL_FUNCTIONS(QUARV_SDL_POINTER)
#undef QUARV_SDL_POINTER
};

// SDL's functions: set once LoadSdlLibrary has given true.
extern SdlFunctions Sdl;

// Loads SDL2 the first time (it stays loaded); false with the reason, naming the library, in error (every time).
bool LoadSdlLibrary(char* error, size_t errorSize);
