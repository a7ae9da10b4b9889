// The SDL2 window of the display: the framebuffer scaled to fit the window
// (by a whole number when it fits), keys turned into key codes, the mouse in
// framebuffer pixels.
#pragma once
#include <cstddef>
#include <cstdint>

// Opens a window for a width x height screen with the title; false with the reason in error.
bool SdlWindowOpen(int width, int height, const char* title, char* error, size_t errorSize);
// Closes the window.
void SdlWindowClose();
// Shows a 32-bit picture of the screen.
void SdlWindowShow(const uint32_t* argb, int width, int height);
// Takes the window's events (keys, mouse, closing); waiting: may sleep a little when nothing comes.
void SdlWindowPoll(bool waiting);
// Moves the system pointer to a framebuffer pixel.
void SdlWindowWarp(int x, int y);
// The whole number the window was opened at (the largest that fits the desktop).
int SdlWindowScale();
// Gives the window a title.
void SdlWindowSetTitle(const char* title);
// Hides the window, or shows and raises it again.
void SdlWindowSetHidden(bool hidden);
// Switches between the window and the full screen (as F11 and Alt+Enter do).
void SdlWindowToggleFullScreen();
// Whether the window fills the screen.
bool SdlWindowIsFullScreen();
// Where the screen is shown in the window's drawing area, in its pixels; false without a window.
bool SdlWindowShownPlace(int* x, int* y, int* w, int* h);
// Reads back what the window shows, width x height pixels at framebuffer size; false if it cannot.
bool SdlWindowReadBack(uint32_t* argb, int width, int height);
