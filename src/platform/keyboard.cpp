// The key buffer, the shift flags and the translation of keys into codes.
#include "platform/keyboard.h"
#include <poll.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include "platform/display.h"
#include "platform/textkeys.h"

namespace {

// Keeps typed keys in a ring buffer and turns characters and scan codes into 16-bit key codes.
// With the display open, polling it brings in keys that join through KeyboardPush, and WaitForKey
// takes them out oldest first; otherwise keys come straight from the terminal and bypass the
// buffer. Each buffered key carries the shift flags it was typed with, which WaitForKey copies to
// LastKeyFlags so that ReadShiftFlags can still report them.
constexpr int BufferSize = 32;
uint16_t Buffer[BufferSize];
uint16_t BufferFlags[BufferSize];
int Head = 0, Count = 0;
uint16_t HeldFlags = 0;     // Shift, Ctrl, Alt held now
uint16_t LastKeyFlags = 0;  // the flags of the key last read, until the next input
bool ScrollLock = false;
bool SpaceHeld = false;

// Characters by scan code: unshifted and shifted (US layout).
struct ScanChars {
  uint8_t scan;
  char normal, shifted;
};
const ScanChars CharTable[] = {
    {0x02, '1', '!'},  {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'}, {0x07, '6', '^'},
    {0x08, '7', '&'},  {0x09, '8', '*'},  {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'},  {0x11, 'w', 'W'},  {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'},
    {0x16, 'u', 'U'},  {0x17, 'i', 'I'},  {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'},  {0x1F, 's', 'S'},  {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'},  {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},  {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},
    {0x31, 'n', 'N'},  {0x32, 'm', 'M'},  {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};

bool Shifted(uint16_t flags) { return (flags & (ShiftLeft | ShiftRight)) != 0; }

// Text mode: one key from the terminal.
uint16_t ReadTerminalKey() {
  fflush(stdout);
  int c = ReadTextKey();
  if (c == '\n' || c == '\r') return KeyEnter;
  if (c == 27) return KeyEsc;
  uint16_t code = KeyCodeOfCharacter((char)c, 0);
  // Control bytes below 32 that are not handled above get 0 from the lookup, so the byte itself
  // becomes the code: Ctrl+A arrives as 0x0001, without a scan code.
  return code ? code : (uint16_t)(c & 0xFF);
}

}  // namespace

// Finds the key that types c, then tries Alt, Ctrl and Shift in that order, so Alt wins when
// several are held. For 'a' (scan code 0x1E) the result is 0x1E61 plain, 0x1E41 with Shift, 0x1E01
// with Ctrl and 0x1E00 with Alt.
uint16_t KeyCodeOfCharacter(char c, uint16_t flags) {
  const ScanChars* found = nullptr;
  bool isShifted = false;
  for (const ScanChars& e : CharTable) {
    if (e.normal == c) {
      found = &e;
      break;
    }
    if (e.shifted == c) {
      found = &e;
      isShifted = true;
      break;
    }
  }
  if (!found) {
    if ((unsigned char)c >= 32) return (uint16_t)(unsigned char)c;
    return 0;
  }
  uint8_t scan = found->scan;
  if (flags & ShiftAlt) {
    if (scan >= 0x02 && scan <= 0x0D) return (uint16_t)((scan + 0x76) << 8);  // Alt+1 is 7800h
    return (uint16_t)(scan << 8);
  }
  char ch = c;
  if (isalpha((unsigned char)c)) {
    if (flags & ShiftCtrl) return (uint16_t)((scan << 8) | (toupper((unsigned char)c) & 0x1F));
    if (Shifted(flags)) ch = (char)toupper((unsigned char)c);
  } else if (Shifted(flags) && !isShifted) {
    ch = found->shifted;
  }
  return (uint16_t)((scan << 8) | (unsigned char)ch);
}

uint16_t KeyCodeOfScan(uint8_t scan, uint16_t flags) {
  // F1 to F10 move to another scan code range for each held key: F1 gives 0x5400 with Shift,
  // 0x5E00 with Ctrl and 0x6800 with Alt.
  if (scan >= 0x3B && scan <= 0x44) {
    if (flags & ShiftAlt) return (uint16_t)((scan + 0x2D) << 8);
    if (flags & ShiftCtrl) return (uint16_t)((scan + 0x23) << 8);
    if (Shifted(flags)) return (uint16_t)((scan + 0x19) << 8);
    return (uint16_t)(scan << 8);
  }
  switch (scan) {
    case 0x01: return KeyEsc;
    case 0x0E: return KeyBackspace;
    case 0x0F: return Shifted(flags) ? KeyShiftTab : KeyTab;
    case 0x1C: return KeyEnter;
    case 0x39: return KeySpace;
    default: return (uint16_t)(scan << 8);
  }
}

uint16_t WaitForKey() {
  if (!DisplayIsOpen()) return ReadTerminalKey();
  while (Count == 0) DisplayPollInput(PollForKey, true);
  uint16_t code = Buffer[Head];
  LastKeyFlags = BufferFlags[Head];
  Head = (Head + 1) % BufferSize;
  Count--;
  return code;
}

bool KeyIsWaiting() {
  if (!DisplayIsOpen()) {
    // The timeout of 0 makes this a look without waiting; input that is not a terminal never
    // counts as a waiting key.
    pollfd p = {0, POLLIN, 0};
    return isatty(0) && poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
  }
  DisplayPollInput(PollForKey, false);
  return Count > 0;
}

bool KeyPressedDuringWork(uint16_t code) {
  if (!DisplayIsOpen()) return false;
  DisplayPollInput(PollDuringWork, false);
  for (int i = 0; i < Count; i++) {
    int at = (Head + i) % BufferSize;
    // Only the oldest match is taken out; a second press of the same key stays in the buffer.
    if (Buffer[at] != code) continue;
    // The keys behind it move up one place.
    for (int k = i; k + 1 < Count; k++) {
      Buffer[(Head + k) % BufferSize] = Buffer[(Head + k + 1) % BufferSize];
      BufferFlags[(Head + k) % BufferSize] = BufferFlags[(Head + k + 1) % BufferSize];
    }
    Count--;
    return true;
  }
  return false;
}

// The flags of the key last read are merged in, so a Ctrl+key read after Ctrl was let go still
// shows Ctrl.
uint16_t ReadShiftFlags() { return (uint16_t)(HeldFlags | LastKeyFlags | (ScrollLock ? ShiftScrollLock : 0)); }

void KeyboardPush(uint16_t code, uint16_t flags) {
  if (Count == BufferSize) return;  // a full buffer drops the key, as the BIOS does
  // With Head at 30 and 3 keys waiting, the new one goes to slot 33 % 32 = 1.
  int tail = (Head + Count) % BufferSize;
  Buffer[tail] = code;
  BufferFlags[tail] = (uint16_t)(flags & (ShiftLeft | ShiftRight | ShiftCtrl | ShiftAlt));
  Count++;
}

bool KeyboardHasKey() { return Count > 0; }
void KeyboardSetHeldFlags(uint16_t flags) { HeldFlags = (uint16_t)(flags & (ShiftLeft | ShiftRight | ShiftCtrl | ShiftAlt)); }
void KeyboardSetScrollLock(bool on) { ScrollLock = on; }
void KeyboardSetSpaceHeld(bool held) { SpaceHeld = held; }
bool KeyboardSpaceHeld() { return SpaceHeld; }
bool KeyboardScrollLock() { return ScrollLock; }
void KeyboardEndKeyFlags() { LastKeyFlags = 0; }
void KeyboardFlush() {
  Head = Count = 0;
  LastKeyFlags = 0;
}
