// The keyboard as the editor sees it: 16-bit key codes (scan code in the
// high byte, character in the low byte) and the shift flags word. In graphics
// mode the keys come from the window or the input script; in text mode from
// the terminal.
#pragma once
#include <cstdint>

// Shift flag bits.
constexpr uint16_t ShiftRight = 0x0001, ShiftLeft = 0x0002, ShiftCtrl = 0x0004, ShiftAlt = 0x0008,
                   ShiftScrollLock = 0x0010;

// Key codes of the keys without a character.
constexpr uint16_t KeyF1 = 0x3B00, KeyF2 = 0x3C00, KeyF3 = 0x3D00, KeyF4 = 0x3E00, KeyF5 = 0x3F00,
                   KeyF6 = 0x4000, KeyF7 = 0x4100, KeyF8 = 0x4200, KeyF9 = 0x4300, KeyF10 = 0x4400,
                   KeyHome = 0x4700, KeyUp = 0x4800, KeyPgUp = 0x4900, KeyLeft = 0x4B00, KeyRight = 0x4D00,
                   KeyEnd = 0x4F00, KeyDown = 0x5000, KeyPgDn = 0x5100, KeyIns = 0x5200, KeyDel = 0x5300,
                   KeyShiftTab = 0x0F00;
// Keys with a character (the low byte is what counts for these).
constexpr uint16_t KeyEnter = 0x1C0D, KeyEsc = 0x011B, KeyTab = 0x0F09, KeyBackspace = 0x0E08, KeySpace = 0x3920;

// Waits for a key and returns its code (graphics mode).
uint16_t WaitForKey();
// Whether a key is waiting (graphics mode).
bool KeyIsWaiting();
// For long work that can be stopped: brings in the input and takes the key code out of the
// buffer when it was pressed (the other keys stay waiting); false in text mode.
bool KeyPressedDuringWork(uint16_t code);
// The shift flags word.
uint16_t ReadShiftFlags();

// The code of a key that types a character, with the Shift, Ctrl and Alt bits of flags applied (US layout); 0 if none.
uint16_t KeyCodeOfCharacter(char c, uint16_t flags);
// The code of a key given by its scan code (function, cursor and editing keys, Enter, Esc, Tab, Backspace, Space) with flags applied.
uint16_t KeyCodeOfScan(uint8_t scan, uint16_t flags);

// For the backends: a key press joins the buffer, with the shift flags it was typed with.
void KeyboardPush(uint16_t code, uint16_t flags);
// For the backends: whether a key is in the buffer, without polling.
bool KeyboardHasKey();
// For the backends: the Shift, Ctrl and Alt bits held now.
void KeyboardSetHeldFlags(uint16_t flags);
// For the backends: Scroll Lock on or off.
void KeyboardSetScrollLock(bool on);
// For the backends: whether the space bar is held down.
void KeyboardSetSpaceHeld(bool held);
// Whether the space bar is held down now.
bool KeyboardSpaceHeld();
// Whether Scroll Lock is on.
bool KeyboardScrollLock();
// For the backends: forgets the flags of the key last read (the next input has come).
void KeyboardEndKeyFlags();
// Empties the buffer.
void KeyboardFlush();
