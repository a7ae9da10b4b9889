// SDL2 does the window, the scaling and the events; the library is loaded
// when the first window opens. The window may be given any size: the screen
// is shown in it at the largest whole multiple that fits, centred, or made
// smaller keeping its shape when even the screen's own size does not fit.
#include "platform/display_sdl.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/sdl_library.h"

namespace {

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Texture = nullptr;
int Scale = 1, ScreenWidth = 0, ScreenHeight = 0;
char Title[256] = "QUARV";

void ToggleFullScreen();
int16_t ButtonBits = 0;
uint32_t LastShown = 0;

uint16_t HeldFromSdl(SDL_Keymod m) {
  uint16_t f = 0;
  if (m & KMOD_LSHIFT) f |= ShiftLeft;
  if (m & KMOD_RSHIFT) f |= ShiftRight;
  if (m & KMOD_CTRL) f |= ShiftCtrl;
  if (m & KMOD_ALT) f |= ShiftAlt;
  return f;
}

// The scan codes of the keys that type no character, by SDL scancode.
uint8_t ScanOfKey(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 0x1C;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_F1: return 0x3B;
    case SDL_SCANCODE_F2: return 0x3C;
    case SDL_SCANCODE_F3: return 0x3D;
    case SDL_SCANCODE_F4: return 0x3E;
    case SDL_SCANCODE_F5: return 0x3F;
    case SDL_SCANCODE_F6: return 0x40;
    case SDL_SCANCODE_F7: return 0x41;
    case SDL_SCANCODE_F8: return 0x42;
    case SDL_SCANCODE_F9: return 0x43;
    case SDL_SCANCODE_F10: return 0x44;
    case SDL_SCANCODE_HOME: return 0x47;
    case SDL_SCANCODE_UP: return 0x48;
    case SDL_SCANCODE_PAGEUP: return 0x49;
    case SDL_SCANCODE_LEFT: return 0x4B;
    case SDL_SCANCODE_RIGHT: return 0x4D;
    case SDL_SCANCODE_END: return 0x4F;
    case SDL_SCANCODE_DOWN: return 0x50;
    case SDL_SCANCODE_PAGEDOWN: return 0x51;
    case SDL_SCANCODE_INSERT: return 0x52;
    case SDL_SCANCODE_DELETE: return 0x53;
    default: return 0;
  }
}

// The keypad keys without Num Lock.
uint8_t ScanOfKeypad(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    default: return 0;
  }
}

void HandleKey(const SDL_KeyboardEvent& e) {
  SDL_Keymod mods = (SDL_Keymod)e.keysym.mod;
  uint16_t flags = HeldFromSdl(mods);
  SDL_Scancode s = e.keysym.scancode;
  // F11 and Alt+Enter switch between the window and the full screen; the program never sees them.
  if (s == SDL_SCANCODE_F11 || ((s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER) && (mods & KMOD_ALT))) {
    if (!e.repeat) ToggleFullScreen();
    return;
  }
  if (s == SDL_SCANCODE_SCROLLLOCK) {
    // A lock key toggles when it goes down, not again while it is held.
    if (!e.repeat) KeyboardSetScrollLock(!KeyboardScrollLock());
    return;
  }
  if (s == SDL_SCANCODE_SPACE) {
    // Held down, the space bar moves the map with the mouse: it types one space, not a stream of them.
    KeyboardSetSpaceHeld(true);
    if (e.repeat) return;
  }
  uint8_t scan = ScanOfKey(s);
  if (!scan && !(mods & KMOD_NUM)) scan = ScanOfKeypad(s);
  // Each key keeps the Shift, Ctrl and Alt keys it was typed with, for a program that reads it late.
  if (scan) {
    KeyboardPush(KeyCodeOfScan(scan, flags), flags);
    return;
  }
  SDL_Keycode k = e.keysym.sym;
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_PERIOD) {
    // Num Lock on: the keypad types its digits.
    static const char digits[] = "1234567890.";
    k = digits[s - SDL_SCANCODE_KP_1];
  } else if (s == SDL_SCANCODE_KP_PLUS) {
    k = '+';
  } else if (s == SDL_SCANCODE_KP_MINUS) {
    k = '-';
  } else if (s == SDL_SCANCODE_KP_MULTIPLY) {
    k = '*';
  } else if (s == SDL_SCANCODE_KP_DIVIDE) {
    k = '/';
  }
  if (k < 32 || k > 126) return;
  char c = (char)k;
  uint16_t f = flags;
  if ((mods & KMOD_CAPS) && c >= 'a' && c <= 'z') f ^= ShiftLeft;
  uint16_t code = KeyCodeOfCharacter(c, f);
  if (code) KeyboardPush(code, flags);
}

// Where the screen goes in a drawing area of w x h pixels.
SDL_Rect ScreenPlace(int w, int h) {
  SDL_Rect r = {0, 0, ScreenWidth, ScreenHeight};
  if (ScreenWidth <= 0 || ScreenHeight <= 0 || w <= 0 || h <= 0) return r;
  int whole = w / ScreenWidth < h / ScreenHeight ? w / ScreenWidth : h / ScreenHeight;
  if (whole >= 1) {
    r.w = ScreenWidth * whole;
    r.h = ScreenHeight * whole;
  } else if ((long)w * ScreenHeight <= (long)h * ScreenWidth) {
    r.w = w;
    r.h = (int)((long)w * ScreenHeight / ScreenWidth);
  } else {
    r.h = h;
    r.w = (int)((long)h * ScreenWidth / ScreenHeight);
  }
  if (r.w < 1) r.w = 1;
  if (r.h < 1) r.h = 1;
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// The drawing area's size and the window's (they differ on a display that scales windows).
void Sizes(int* outW, int* outH, int* winW, int* winH) {
  *outW = *winW = ScreenWidth * Scale;
  *outH = *winH = ScreenHeight * Scale;
  if (Renderer) Sdl.GetRendererOutputSize(Renderer, outW, outH);
  if (Window) Sdl.GetWindowSize(Window, winW, winH);
  if (*winW <= 0) *winW = *outW;
  if (*winH <= 0) *winH = *outH;
}

// A window position (the system's pointer) in screen pixels; outside the screen's place it
// lies beyond the screen's edges, where the mouse limits hold it.
void MouseAt(int wx, int wy) {
  int outW, outH, winW, winH;
  Sizes(&outW, &outH, &winW, &winH);
  SDL_Rect r = ScreenPlace(outW, outH);
  long ox = (long)wx * outW / winW - r.x, oy = (long)wy * outH / winH - r.y;
  // Rounded toward minus infinity, so that the pixel left of the screen is -1.
  long sx = ox * ScreenWidth, sy = oy * ScreenHeight;
  sx = sx >= 0 ? sx / r.w : -((-sx + r.w - 1) / r.w);
  sy = sy >= 0 ? sy / r.h : -((-sy + r.h - 1) / r.h);
  MouseDriverMoved((int)sx, (int)sy);
}

void ToggleFullScreen() {
  if (!Window) return;
  bool full = (Sdl.GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
  Sdl.SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  DisplayMarkDirty();
}

}  // namespace

// Starts SDL's video with a driver that shows a window: the ones that draw
// nowhere (offscreen, dummy) only when SDL_VIDEODRIVER asks for them. The
// reason given is the first driver's.
bool StartVideo(char* error, size_t errorSize) {
  if (Sdl.WasInit(SDL_INIT_VIDEO)) return true;
  const char* asked = getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    if (Sdl.InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    snprintf(error, errorSize, "%s", Sdl.GetError());
    return false;
  }
  error[0] = 0;
  for (int i = 0; i < Sdl.GetNumVideoDrivers(); i++) {
    const char* name = Sdl.GetVideoDriver(i);
    if (!name || strcmp(name, "offscreen") == 0 || strcmp(name, "dummy") == 0 || strcmp(name, "evdev") == 0) continue;
    Sdl.SetHint(SDL_HINT_VIDEODRIVER, name);
    if (Sdl.InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (!error[0]) snprintf(error, errorSize, "%s", Sdl.GetError());
  }
  if (!error[0]) snprintf(error, errorSize, "no video driver");
  return false;
}

bool SdlWindowOpen(int width, int height, const char* title, char* error, size_t errorSize) {
  if (!LoadSdlLibrary(error, errorSize) || !StartVideo(error, errorSize)) return false;
  Scale = 1;
  snprintf(Title, sizeof Title, "%s", title);
  Window = Sdl.CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!Window) {
    snprintf(error, errorSize, "%s", Sdl.GetError());
    Sdl.QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // The largest whole scale whose window, with the frame the window manager gives it (known once
  // the window is shown; none without a window manager), fits the desktop's free part.
  SDL_Rect usable;
  if (Sdl.GetDisplayUsableBounds(0, &usable) == 0) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (Sdl.GetWindowBordersSize(Window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int sx = (usable.w - left - right) / width, sy = (usable.h - top - bottom) / height;
    Scale = sx < sy ? sx : sy;
    if (Scale < 1) Scale = 1;
    if (Scale > 1) {
      Sdl.SetWindowSize(Window, width * Scale, height * Scale);
      Sdl.SetWindowPosition(Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  Renderer = Sdl.CreateRenderer(Window, -1, 0);
  if (!Renderer) Renderer = Sdl.CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
  if (Renderer) Texture = Sdl.CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!Renderer || !Texture) {
    snprintf(error, errorSize, "%s", Sdl.GetError());
    SdlWindowClose();
    return false;
  }
  Sdl.ShowCursor(SDL_DISABLE);
  ScreenWidth = width;
  ScreenHeight = height;
  ButtonBits = 0;
  KeyboardFlush();
  KeyboardSetHeldFlags(HeldFromSdl(Sdl.GetModState()));
  Sdl.RaiseWindow(Window);
  return true;
}

void SdlWindowClose() {
  if (Texture) Sdl.DestroyTexture(Texture);
  if (Renderer) Sdl.DestroyRenderer(Renderer);
  if (Window) Sdl.DestroyWindow(Window);
  Texture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
  // The video subsystem stays up: its libraries stay loaded for the next window.
  KeyboardFlush();
  KeyboardSetHeldFlags(0);
}

// The screen drawn into the window at its place, the rest black.
static SDL_Rect DrawScreen() {
  int outW, outH, winW, winH;
  Sizes(&outW, &outH, &winW, &winH);
  SDL_Rect r = ScreenPlace(outW, outH);
  Sdl.SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  Sdl.RenderClear(Renderer);
  Sdl.RenderCopy(Renderer, Texture, nullptr, &r);
  return r;
}

void SdlWindowShow(const uint32_t* argb, int width, int height) {
  if (!Texture) return;
  Sdl.UpdateTexture(Texture, nullptr, argb, width * 4);
  DrawScreen();
  Sdl.RenderPresent(Renderer);
  LastShown = Sdl.GetTicks();
  Sdl.PumpEvents();  // the window keeps answering while the program works
}

// A window close was turned into Esc and its quit event has not come yet.
static bool CloseJustSeen = false;

void SdlWindowPoll(bool waiting) {
  if (!Window) return;
  SDL_Event e;
  bool any = false;
  while (Sdl.PollEvent(&e)) {
    any = true;
    // New input after the last key was read: the shift flags are those held now.
    if (!KeyboardHasKey()) KeyboardEndKeyFlags();
    switch (e.type) {
      case SDL_QUIT:
        // Closing the last window sends its close event and then a quit: one
        // close is one Esc, so that the question it brings up stays open.
        if (!CloseJustSeen) KeyboardPush(KeyEsc, 0);
        CloseJustSeen = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          KeyboardPush(KeyEsc, 0);
          CloseJustSeen = true;
        }
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          DisplayMarkDirty();
        break;
      case SDL_KEYDOWN:
        HandleKey(e.key);
        KeyboardSetHeldFlags(HeldFromSdl((SDL_Keymod)e.key.keysym.mod));
        break;
      case SDL_KEYUP:
        if (e.key.keysym.scancode == SDL_SCANCODE_SPACE) KeyboardSetSpaceHeld(false);
        KeyboardSetHeldFlags(HeldFromSdl(Sdl.GetModState()));
        break;
      case SDL_MOUSEMOTION:
        MouseAt(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int16_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4 : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) ButtonBits |= bit;
        else ButtonBits &= (int16_t)~bit;
        MouseDriverSetButtons(ButtonBits);
        MouseAt(e.button.x, e.button.y);
        break;
      }
      case SDL_MOUSEWHEEL:
        MouseDriverWheelTurned(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
      default:
        break;
    }
  }
  // A changed screen is shown at most 60 times a second: the program's
  // loops that redraw in every pass run at the pace of the display.
  if (DisplayIsDirty()) {
    uint32_t since = Sdl.GetTicks() - LastShown;
    if (since < 16) Sdl.Delay(16 - since);
    DisplayPresent();
  } else if (!any && (waiting || !KeyboardHasKey())) {
    Sdl.Delay(waiting ? 5 : 1);
  }
}

void SdlWindowWarp(int x, int y) {
  if (!Window) return;
  int outW, outH, winW, winH;
  Sizes(&outW, &outH, &winW, &winH);
  SDL_Rect r = ScreenPlace(outW, outH);
  // The middle of the pixel, in the window's own units.
  long ox = r.x + ((2L * x + 1) * r.w) / (2L * ScreenWidth), oy = r.y + ((2L * y + 1) * r.h) / (2L * ScreenHeight);
  Sdl.WarpMouseInWindow(Window, (int)(ox * winW / outW), (int)(oy * winH / outH));
}

void SdlWindowSetTitle(const char* title) {
  if (strcmp(title, Title) == 0) return;
  snprintf(Title, sizeof Title, "%s", title);
  if (Window) Sdl.SetWindowTitle(Window, Title);
}

void SdlWindowSetHidden(bool hidden) {
  if (!Window) return;
  if (hidden) {
    Sdl.HideWindow(Window);
  } else {
    Sdl.ShowWindow(Window);
    Sdl.RaiseWindow(Window);
    DisplayMarkDirty();
  }
  Sdl.PumpEvents();
}

void SdlWindowToggleFullScreen() { ToggleFullScreen(); }

bool SdlWindowIsFullScreen() { return Window && (Sdl.GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0; }

int SdlWindowScale() { return Scale; }

bool SdlWindowReadBack(uint32_t* argb, int width, int height) {
  if (!Renderer) return false;
  int outW, outH, winW, winH;
  Sizes(&outW, &outH, &winW, &winH);
  std::vector<uint32_t> full((size_t)outW * outH);
  // The picture last shown, drawn again the way it was presented.
  SDL_Rect r = DrawScreen();
  if (Sdl.RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, full.data(), outW * 4) != 0) return false;
  // Each screen pixel where its top-left corner is shown.
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      long ox = r.x + (long)x * r.w / width, oy = r.y + (long)y * r.h / height;
      argb[(size_t)y * width + x] = ox < outW && oy < outH ? full[(size_t)oy * outW + ox] : 0;
    }
  return true;
}

bool SdlWindowShownPlace(int* x, int* y, int* w, int* h) {
  if (!Renderer) return false;
  int outW, outH, winW, winH;
  Sizes(&outW, &outH, &winW, &winH);
  SDL_Rect r = ScreenPlace(outW, outH);
  *x = r.x;
  *y = r.y;
  *w = r.w;
  *h = r.h;
  return true;
}
