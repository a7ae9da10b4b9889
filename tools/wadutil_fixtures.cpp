/*
 * Supplies WAD contents for tests and reads finished images back. Reading goes through the
 * directory: a parsed record carries the start and size with which its bytes are later cut from
 * the same image.
 */
#include "wadutil_fixtures.h"
#include <cstring>
#include "platform/bytes.h"

ParsedWad ParseWad(const std::vector<uint8_t>& image) {
  ParsedWad w;
  if (image.size() < 12) return w;
  w.ident.assign((const char*)image.data(), 4);
  w.count = GetLE32(&image[4]);
  w.directoryOffset = GetLE32(&image[8]);
  // The sum is done in 64 bits so that a huge count cannot wrap past the check. On failure the
  // header fields stay filled in, but ok is false and the directory empty.
  if (w.count < 0 || w.directoryOffset < 0 || (uint64_t)w.directoryOffset + 16ull * w.count > image.size()) return w;
  for (int32_t i = 0; i < w.count; i++) {
    const uint8_t* r = &image[w.directoryOffset + 16 * i];
    ParsedEntry e{GetLE32(r), GetLE32(r + 4), std::string((const char*)r + 8, strnlen((const char*)r + 8, 8))};
    w.directory.push_back(e);
  }
  w.ok = true;
  return w;
}

std::vector<uint8_t> EntryBytes(const std::vector<uint8_t>& image, const ParsedEntry& e) {
  if (e.start < 0 || e.size < 0 || (uint64_t)e.start + e.size > image.size()) return {};
  return std::vector<uint8_t>(image.begin() + e.start, image.begin() + e.start + e.size);
}

// Patches the image in place without checks, so the header and index must be valid.
void SetEntryStart(std::vector<uint8_t>& image, int index, int32_t start) {
  int32_t dir = GetLE32(&image[8]);
  PutLE32(&image[dir + 16 * index], start);
}

std::vector<uint8_t> CountingBytes(size_t length, int first) {
  std::vector<uint8_t> v(length);
  for (size_t i = 0; i < length; i++) v[i] = (uint8_t)(first + i);
  return v;
}

std::vector<FixtureEntry> UtilityMainEntries() {
  std::vector<FixtureEntry> e;
  e.push_back({"PLAYPAL", CountingBytes(40)});
  for (const auto& l : LevelEntries("E1M1", SquareRoom())) e.push_back(l);
  for (const auto& l : LevelEntries("E1M2", SquareRoom(512, 512, 128))) e.push_back(l);
  const char text[] = "ABCDEFGHIJKLMNOP\x00\x1fqr";
  // The range is given by pointers because the text contains a zero byte; 20 leaves out the
  // terminator.
  e.push_back({"DATA", std::vector<uint8_t>(text, text + 20)});
  e.push_back({"EMPTY", {}});
  e.push_back({"LONGNAME", CountingBytes(33, 0x30)});
  return e;
}

std::vector<FixtureEntry> UtilityPatchEntries() {
  std::vector<FixtureEntry> e = LevelEntries("E1M1", SquareRoom(1024, 1024, 64));
  e.push_back({"NEWENTRY", CountingBytes(5, 0x61)});
  return e;
}
