#include "platform/key_names.h"
#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include "platform/keyboard.h"

namespace {

// The scan codes of the keys without a character (and of Enter, Esc, Tab, Backspace, Space).
struct ScanName {
  const char* name;
  uint8_t scan;
};
const ScanName ScanNames[] = {
    {"F1", 0x3B},    {"F2", 0x3C},   {"F3", 0x3D},    {"F4", 0x3E},   {"F5", 0x3F},        {"F6", 0x40},
    {"F7", 0x41},    {"F8", 0x42},   {"F9", 0x43},    {"F10", 0x44},  {"Enter", 0x1C},     {"Esc", 0x01},
    {"Tab", 0x0F},   {"Backspace", 0x0E}, {"Space", 0x39}, {"Up", 0x48}, {"Down", 0x50},   {"Left", 0x4B},
    {"Right", 0x4D}, {"PgUp", 0x49}, {"PgDn", 0x51},  {"Home", 0x47}, {"End", 0x4F},       {"Ins", 0x52},
    {"Del", 0x53},
};

// Whether a prefix (ignoring case) starts the name and something follows it; the name moves past it.
bool TakePrefix(const char** name, const char* prefix) {
  size_t n = strlen(prefix);
  if (strlen(*name) <= n || strncasecmp(*name, prefix, n) != 0) return false;
  *name += n;
  return true;
}

// The character (a capital for letters) of the key with a scan code, or 0.
char CharacterOfScan(uint8_t scan) {
  for (int c = 33; c <= 126; c++) {
    if (c >= 'a' && c <= 'z') continue;
    uint16_t code = KeyCodeOfCharacter((char)c, 0);
    if ((code >> 8) != scan) continue;
    // A letter, or the key's own (unshifted) character: "1", not "!".
    if (isalpha(c) || KeyCodeOfCharacter((char)c, ShiftLeft) != code) return (char)c;
  }
  return 0;
}

}  // namespace

bool KeyOfName(const char* name, uint16_t* code, uint16_t* flags) {
  *flags = 0;
  for (;;) {
    if (TakePrefix(&name, "shift+"))
      *flags |= ShiftLeft;
    else if (TakePrefix(&name, "ctrl+"))
      *flags |= ShiftCtrl;
    else if (TakePrefix(&name, "alt+"))
      *flags |= ShiftAlt;
    else
      break;
  }
  if (strlen(name) == 1) {
    *code = KeyCodeOfCharacter(name[0], *flags);
    return *code != 0;
  }
  for (const ScanName& k : ScanNames) {
    if (strcasecmp(k.name, name) == 0) {
      *code = KeyCodeOfScan(k.scan, *flags);
      return true;
    }
  }
  return false;
}

uint32_t ChordOfKey(uint16_t code, uint16_t flags) {
  uint32_t held = ((flags & (ShiftLeft | ShiftRight)) ? ChordShift : 0) | ((flags & ShiftCtrl) ? ChordCtrl : 0) |
                  ((flags & ShiftAlt) ? ChordAlt : 0);
  uint8_t scan = code >> 8, low = code & 0xFF;
  // The function keys and a few others carry their held key in the scan code.
  if (low == 0 && scan >= 0x54 && scan <= 0x5D) return 0x100u + (scan - 0x19u) + (held | ChordShift);
  if (low == 0 && scan >= 0x5E && scan <= 0x67) return 0x100u + (scan - 0x23u) + (held | ChordCtrl);
  if (low == 0 && scan >= 0x68 && scan <= 0x71) return 0x100u + (scan - 0x2Du) + (held | ChordAlt);
  if (low == 0 && scan >= 0x78 && scan <= 0x83) return (uint32_t)(uint8_t)CharacterOfScan((uint8_t)(scan - 0x76)) | held | ChordAlt;
  if (code == 0x9B00) return 0x100u + 0x4B + (held | ChordAlt);
  if (code == 0x9D00) return 0x100u + 0x4D + (held | ChordAlt);
  if (code == KeyShiftTab) return 0x100u + 0x0F + (held | ChordShift);
  if (low == ' ') return 0x100u + 0x39 + held;
  if (low > 32 && low <= 126) {
    if (isalpha(low)) return (uint32_t)toupper(low) | held;
    return (uint32_t)low | (held & ~ChordShift);
  }
  // Ctrl and a letter, Alt and a letter or digit.
  if (low != 0 && low < 27 && isalpha((unsigned char)CharacterOfScan(scan)))
    return (uint32_t)(uint8_t)CharacterOfScan(scan) | held | ChordCtrl;
  if (low == 0 && CharacterOfScan(scan) != 0) return (uint32_t)(uint8_t)CharacterOfScan(scan) | held | ChordAlt;
  return 0x100u + scan + held;
}

void ChordName(uint32_t chord, char* out, size_t size) {
  char key[16];
  uint32_t base = chord & 0x1FF;
  if (base < 0x100) {
    snprintf(key, sizeof key, "%c", (char)base);
  } else {
    snprintf(key, sizeof key, "?");
    for (const ScanName& k : ScanNames)
      if (k.scan == base - 0x100) snprintf(key, sizeof key, "%s", k.name);
  }
  snprintf(out, size, "%s%s%s%s", (chord & ChordCtrl) ? "Ctrl+" : "", (chord & ChordShift) ? "Shift+" : "",
           (chord & ChordAlt) ? "Alt+" : "", key);
}
