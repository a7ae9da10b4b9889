// The 8x8 character set of the graphics screen: code page 437 glyphs drawn
// for this program (printable ASCII, the diamond 04h, the arrows 18h..1Bh,
// the degree sign F8h and the check mark FBh; other codes are blank).
#pragma once
#include <cstdint>

// The eight rows of a character, top first; bit 7 of a row is its leftmost pixel.
const uint8_t* FontGlyph(uint8_t code);
