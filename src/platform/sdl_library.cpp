// SDL2 is opened with dlopen and its functions found with dlsym.
#include "platform/sdl_library.h"
#include <dlfcn.h>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// The X and SDL libraries keep allocations for the life of the process (SDL
// is never unloaded, so that these names still match at exit).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11\nleak:libSDL2\nleak:libxcb\nleak:libdbus\nleak:libXi\nleak:libXcursor\nleak:libXext\n"
         "leak:libXrandr\nleak:libGLX\nleak:libGL\nleak:libEGL\nleak:libLLVM\nleak:dri\nleak:libgallium\n"
         "leak:libwayland\nleak:libXss\nleak:libedit\n";
}
#endif

SdlFunctions Sdl;

namespace {

const char LibraryName[] = "libSDL2-2.0.so.0";

int LoadState = 0;  // 0 not tried yet, 1 loaded, -1 failed
char LoadError[512];

// Keeps the reason a load failed, with the library's name in it.
void Fail(const char* reason) {
  if (!reason || !*reason) reason = "cannot be loaded";
  if (strstr(reason, LibraryName)) snprintf(LoadError, sizeof LoadError, "%s", reason);
  else snprintf(LoadError, sizeof LoadError, "%s: %s", LibraryName, reason);
  LoadState = -1;
}

bool Load() {
  void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    Fail(dlerror());
    return false;
  }
  SdlFunctions found = {};
#define QUARV_SDL_FIND(name)                                                  \
  found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, "SDL_" #name)); \
  if (!found.name) {                                                          \
    Fail("has no SDL_" #name);                                                \
    return false;                                                             \
  }
  QUARV_SDL_FUNCTIONS(QUARV_SDL_FIND)
#undef QUARV_SDL_FIND
  Sdl = found;
  // The signals that end the program are ours: SDL would turn them into a quit event (an Esc).
  Sdl.SetHint("SDL_NO_SIGNAL_HANDLERS", "1");
  LoadState = 1;
  return true;
}

}  // namespace

bool LoadSdlLibrary(char* error, size_t errorSize) {
  if (LoadState == 0) Load();
  if (LoadState == 1) return true;
  snprintf(error, errorSize, "%s", LoadError);
  return false;
}
