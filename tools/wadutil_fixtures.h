// Fixtures and checks for the WAD utilities: a small main WAD with levels,
// data entries and markers, a patch WAD for it, and a reader of WAD images
// that tests use to look at what was written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "fixture_wad.h"

// One directory record of a WAD image.
struct ParsedEntry {
  int32_t start, size;
  std::string name;  // at most 8 characters
};

// A WAD image as read back: ok is false when the header or directory does not fit the image.
struct ParsedWad {
  bool ok = false;
  std::string ident;
  int32_t count = 0, directoryOffset = 0;
  std::vector<ParsedEntry> directory;
};

// Reads the header and directory of a WAD image.
ParsedWad ParseWad(const std::vector<uint8_t>& image);
// The data bytes of one entry of the image (empty when they lie outside it).
std::vector<uint8_t> EntryBytes(const std::vector<uint8_t>& image, const ParsedEntry& e);
// Sets the start field of directory record index of an image.
void SetEntryStart(std::vector<uint8_t>& image, int index, int32_t start);

// The entries of a small main WAD: PLAYPAL, E1M1 and E1M2 with their ten
// entries, DATA (20 bytes of text and control bytes), EMPTY (a marker),
// LONGNAME (8 characters, 33 bytes).
std::vector<FixtureEntry> UtilityMainEntries();
// The entries of a patch WAD that replaces E1M1 and adds NEWENTRY.
std::vector<FixtureEntry> UtilityPatchEntries();
// Bytes 0, 1, 2, ... (modulo 256) of the given length.
std::vector<uint8_t> CountingBytes(size_t length, int first = 0);
