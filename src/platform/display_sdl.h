// The SDL2 window of the display: the framebuffer scaled by a whole number,
// keys turned into key codes, the mouse in framebuffer pixels.
#pragma once
#include <cstddef>
#include <cstdint>

// Opens a window for a width x height screen; false with the reason in error.
bool SdlWindowOpen(int width, int height, char* error, size_t errorSize);
// Closes the window.
void SdlWindowClose();
// Shows a 32-bit picture of the screen.
void SdlWindowShow(const uint32_t* argb, int width, int height);
// Takes the window's events (keys, mouse, closing); waiting: may sleep a little when nothing comes.
void SdlWindowPoll(bool waiting);
// Moves the system pointer to a framebuffer pixel.
void SdlWindowWarp(int x, int y);
// The whole number the screen is scaled by.
int SdlWindowScale();
// Reads back what the window shows, width x height pixels at framebuffer size; false if it cannot.
bool SdlWindowReadBack(uint32_t* argb, int width, int height);
