/*
 * Runs a save on a headless screen fed by a script, then reads the written WAD back and checks
 * that its level holds together. StartSaveScreen comes before the save and StopSaveScreen after
 * it. ReadSavedWad turns the file into entries in directory order, and ExpectSoundLevel judges
 * them without regard to how they were built: it decodes them with WordsOf and works out with
 * SegmentMeetsBox which linedefs a block should list.
 */
#include "level/save_support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "platform/bytes.h"
#include "platform/script.h"

// The environment is set before the screen and mouse are opened, so that they can take their
// settings from it. StopSaveScreen does not unset it.
void StartSaveScreen(const std::string& script) {
  setenv("QUARV_DISPLAY", "headless", 1);
  setenv("QUARV_MOUSE", "none", 1);
  ScriptLoadText(script.c_str());
  OpenGraphics();
  DetectMouse();
}

void StopSaveScreen() { CloseGraphics(); }

// The header is 12 bytes: a 4-byte ident, the entry count and the directory offset. A file too
// short for it, or a directory reaching past the end, gives an empty list.
std::vector<SavedEntry> ReadSavedWad(const std::string& path, std::string* ident) {
  std::vector<SavedEntry> entries;
  std::vector<uint8_t> wad = ReadBytes(path);
  if (wad.size() < 12) return entries;
  if (ident) *ident = std::string((const char*)wad.data(), 4);
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  if (dir < 12 || (size_t)dir + 16 * (size_t)count > wad.size()) return entries;
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* d = &wad[dir + 16 * i];
    SavedEntry e;
    e.start = GetLE32(d);
    e.size = GetLE32(d + 4);
    // A name of 8 characters has no terminator in the file, so the length is bounded.
    e.name = std::string((const char*)d + 8, strnlen((const char*)d + 8, 8));
    // An entry outside the file keeps its recorded size but gets no data; ExpectSoundLevel catches
    // the difference.
    if (e.start >= 0 && e.size >= 0 && (size_t)e.start + e.size <= wad.size())
      e.data.assign(wad.begin() + e.start, wad.begin() + e.start + e.size);
    entries.push_back(e);
  }
  return entries;
}

std::vector<int> WordsOf(const std::vector<uint8_t>& data) {
  std::vector<int> words;
  for (size_t i = 0; i + 1 < data.size(); i += 2) words.push_back(GetLE16(&data[i]));
  return words;
}

// Clips the segment to the box one axis at a time, keeping the range t0 to t1 of its length that
// is still inside. From (0,0) to (256,128) against x 128 to 255 and y 0 to 127, x leaves 0.5 to
// 0.996 and y cuts the end to 0.992, so they meet.
bool SegmentMeetsBox(long xs, long ys, long xe, long ye, long x0, long y0, long x1, long y1) {
  double t0 = 0, t1 = 1;
  long d[2] = {xe - xs, ye - ys}, p[2] = {xs, ys}, lo[2] = {x0, y0}, hi[2] = {x1, y1};
  for (int a = 0; a < 2; a++) {
    // A segment parallel to this axis would divide by zero; it is either inside for its whole
    // length or outside.
    if (d[a] == 0) {
      if (p[a] < lo[a] || p[a] > hi[a]) return false;
      continue;
    }
    double ta = (double)(lo[a] - p[a]) / d[a], tb = (double)(hi[a] - p[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  return t0 <= t1;
}

void ExpectSoundLevel(const std::vector<SavedEntry>& entries, const std::string& marker) {
  const char* names[11] = {"",     "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                           "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries[0].name, marker);
  EXPECT_EQ(entries[0].size, 0);
  // The entries must follow the 12-byte header in order and without gaps.
  int32_t at = 12;
  for (int i = 1; i < 11; i++) {
    EXPECT_EQ(entries[i].name, names[i]);
    EXPECT_EQ(entries[i].start, at) << names[i];
    ASSERT_EQ((int32_t)entries[i].data.size(), entries[i].size) << names[i];
    at += entries[i].size;
  }
  std::vector<int> lineDefs = WordsOf(entries[2].data), vertexes = WordsOf(entries[4].data);
  std::vector<int> segs = WordsOf(entries[5].data), ssectors = WordsOf(entries[6].data);
  std::vector<int> nodes = WordsOf(entries[7].data);
  int lineDefCount = (int)lineDefs.size() / 7, vertexCount = (int)vertexes.size() / 2;
  int segCount = (int)segs.size() / 6, ssectorCount = (int)ssectors.size() / 2, nodeCount = (int)nodes.size() / 14;
  int sectorCount = entries[8].size / 26, sideDefCount = entries[3].size / 30;
  for (int s = 0; s < segCount; s++) {
    // Words 0 and 1 are the vertexes, 3 the linedef and 4 its side; words 5 and 6 of a linedef are
    // its sidedefs, negative for none.
    const int* g = &segs[6 * s];
    ASSERT_TRUE(g[0] >= 0 && g[0] < vertexCount && g[1] >= 0 && g[1] < vertexCount) << "seg " << s;
    ASSERT_TRUE(g[3] >= 0 && g[3] < lineDefCount) << "seg " << s;
    ASSERT_TRUE(g[4] == 0 || g[4] == 1) << "seg " << s;
    ASSERT_GE(lineDefs[7 * g[3] + 5 + g[4]], 0) << "seg " << s << " runs along a side without a sidedef";
  }
  // Sub-sectors take the segs in order, each seg exactly once.
  int next = 0;
  for (int i = 0; i < ssectorCount; i++) {
    ASSERT_GT(ssectors[2 * i], 0) << "sub-sector " << i;
    ASSERT_EQ(ssectors[2 * i + 1], next) << "sub-sector " << i;
    next += ssectors[2 * i];
  }
  EXPECT_EQ(next, segCount);
  // Children are numbered before their parents; every node and sub-sector is reached once.
  std::vector<int> reached(nodeCount, 0), ssReached(ssectorCount, 0);
  for (int n = 0; n < nodeCount; n++) {
    for (int c = 12; c < 14; c++) {
      // The mask undoes the sign of the word. The top bit marks a sub-sector: 0x8003 is sub-sector
      // 3, while 0x0003 is node 3.
      int child = nodes[14 * n + c] & 0xFFFF;
      if (child & 0x8000) {
        ASSERT_LT(child & 0x7FFF, ssectorCount) << "node " << n;
        ssReached[child & 0x7FFF]++;
      } else {
        ASSERT_LT(child, n) << "node " << n;
        reached[child]++;
      }
    }
  }
  for (int n = 0; n + 1 < nodeCount; n++) EXPECT_EQ(reached[n], 1) << "node " << n;
  if (nodeCount > 0) {
    EXPECT_EQ(reached[nodeCount - 1], 0) << "the root is the last node";
    for (int i = 0; i < ssectorCount; i++) EXPECT_EQ(ssReached[i], 1) << "sub-sector " << i;
  } else {
    EXPECT_EQ(ssectorCount, 1);
  }
  (void)sideDefCount;
  // One bit for each pair of sectors, rounded up to bytes: 3 sectors make 9 bits and so 2 bytes.
  EXPECT_EQ(entries[9].size, (int32_t)(((int64_t)sectorCount * sectorCount + 7) / 8));
  for (uint8_t b : entries[9].data) ASSERT_EQ(b, 0);
  // Every block lists every linedef that touches it, and no linedef that stays more than a unit
  // away (the test of the linedefs takes crossing points truncated to whole units).
  std::vector<int> bm = WordsOf(entries[10].data);
  ASSERT_GE(bm.size(), 4u);
  int ox = bm[0], oy = bm[1], columns = bm[2], rows = bm[3];
  std::vector<std::vector<int>> touching((size_t)columns * rows), near((size_t)columns * rows);
  for (int k = 0; k < lineDefCount; k++) {
    int s = lineDefs[7 * k], e = lineDefs[7 * k + 1];
    long xs = vertexes[2 * s], ys = vertexes[2 * s + 1], xe = vertexes[2 * e], ye = vertexes[2 * e + 1];
    int j0 = std::max(0L, (std::min(xs, xe) - ox - 1) / 128), j1 = std::min((long)columns - 1, (std::max(xs, xe) - ox + 1) / 128);
    int i0 = std::max(0L, (std::min(ys, ye) - oy - 1) / 128), i1 = std::min((long)rows - 1, (std::max(ys, ye) - oy + 1) / 128);
    for (int i = i0; i <= i1; i++)
      for (int j = j0; j <= j1; j++) {
        long x0 = ox + 128 * j, y0 = oy + 128 * i;
        // The exact block must be listed; the one widened by a unit on each side below only may
        // be.
        if (SegmentMeetsBox(xs, ys, xe, ye, x0, y0, x0 + 127, y0 + 127)) touching[(size_t)i * columns + j].push_back(k);
        if (SegmentMeetsBox(xs, ys, xe, ye, x0 - 1, y0 - 1, x0 + 128, y0 + 128)) near[(size_t)i * columns + j].push_back(k);
      }
  }
  int wrong = 0;
  for (int b = 0; b < columns * rows; b++) {
    // Offsets count words from the start of BLOCKMAP. A list opens with 0 and ends at -1.
    int pos = bm[4 + b] & 0xFFFF;
    ASSERT_LT(pos, (int)bm.size());
    ASSERT_EQ(bm[pos], 0);
    std::vector<int> listed;
    for (pos++; pos < (int)bm.size() && bm[pos] != -1; pos++) listed.push_back(bm[pos]);
    // std::includes needs sorted ranges; touching and near are sorted because k only rises.
    bool ok = std::is_sorted(listed.begin(), listed.end()) &&
              std::includes(listed.begin(), listed.end(), touching[b].begin(), touching[b].end()) &&
              std::includes(near[b].begin(), near[b].end(), listed.begin(), listed.end());
    // Only the first three wrong blocks are named, while the total is reported at the end.
    if (!ok && wrong < 3) ADD_FAILURE() << "block " << b % columns << "," << b / columns;
    wrong += !ok;
  }
  EXPECT_EQ(wrong, 0) << "blocks with a wrong list";
}
