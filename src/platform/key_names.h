// Keys by name ("Ctrl+Z", "Shift+F1", "PgUp", "G", "+") and key chords: a key
// with the Ctrl, Shift and Alt keys held, as one number that does not depend on
// how the key's code was made (the window, the input script, a menu).
#pragma once
#include <cstddef>
#include <cstdint>

// A key chord: bits 0 to 8 the key (a character 32..126, letters in capitals,
// or 0x100 plus the scan code of a key without one), then the held keys.
constexpr uint32_t ChordShift = 0x200, ChordCtrl = 0x400, ChordAlt = 0x800;

// Reads a key name with any of the prefixes Shift+, Ctrl+ and Alt+ into its code and shift
// flags (as the window would give them); false when it names no key.
bool KeyOfName(const char* name, uint16_t* code, uint16_t* flags);
// The chord of a key code typed with the shift flags. Shift counts for letters and for the keys
// without a character; for the other characters it is part of the character ("+", "#").
uint32_t ChordOfKey(uint16_t code, uint16_t flags);
// The name of a chord ("Ctrl+Shift+Z", "F1", "Space"), cut to size - 1 characters.
void ChordName(uint32_t chord, char* out, size_t size);
