/*
 * Runs the editor as a separate program on a scripted session and examines what it leaves behind.
 * A run gets its own directory, which holds the input script, the tone log and whatever the
 * program writes there. The remaining functions work on those results: they count tones, cut a WAD
 * into raw record arrays, compare snapshot pixels with the font and filter logs. The WAD and
 * snapshot readers report unusable input through their return value, so callers have to check it.
 */
#include "editor_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/bytes.h"
#include "platform/font8x8.h"
#include "platform/png_snapshot.h"

namespace editortest {

int EditorRun::Beeps() const {
  int count = 0;
  for (size_t at = tones.find("640 100\n"); at != std::string::npos; at = tones.find("640 100\n", at + 1)) count++;
  return count;
}

EditorRun RunEditorScript(const std::string& tag, const std::string& script, const std::string& shellInput,
                          const std::vector<std::string>& env, const std::vector<std::string>& extraArgs) {
  EditorRun r;
  r.dir = MakeTestDir(tag);
  {
    // The inner scope closes the stream, so the whole script is on disk before the program starts.
    std::ofstream f(r.dir + "/script.txt", std::ios::binary);
    f << script;
  }
  std::vector<std::string> allEnv = {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + r.dir + "/script.txt",
                                     "QUARV_TONE_LOG=" + r.dir + "/tones.txt"};
  allEnv.insert(allEnv.end(), env.begin(), env.end());
  std::vector<std::string> args = {"-w", QUARV_FREEDOOM_WAD};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  r.run = RunQuarv(r.dir, args, shellInput, allEnv);
  r.tones = ReadText(r.dir + "/tones.txt");
  return r;
}

int16_t SavedLevel::Field(const std::vector<uint8_t>& a, int size, int n, int offset) {
  // Field 6 of thing 3, with 10-byte records, is read at byte 36; the cast turns 0xFFFF into -1.
  return (int16_t)GetLE16(&a[size_t(n) * size + offset]);
}

SavedLevel ReadSavedLevel(const std::string& path, const std::string& marker) {
  SavedLevel level;
  std::string data = ReadText(path);
  if (data.size() < 12) return level;
  const uint8_t* d = (const uint8_t*)data.data();
  int32_t count = GetLE32(d + 4), dir = GetLE32(d + 8);
  // Directory entries take 16 bytes: start, size, then an 8-byte name. With 11 entries at offset
  // 1000 the file needs at least 1176 bytes.
  if (dir < 0 || size_t(dir) + size_t(count) * 16 > data.size()) return level;
  int at = -1;
  for (int i = 0; i < count; i++) {
    char name[9] = {};
    memcpy(name, d + dir + 16 * i + 8, 8);
    level.entryNames.push_back(name);
    if (at < 0 && marker == name) at = i;
  }
  if (at < 0) return level;
  level.found = true;
  // Every name was pushed above, even after the marker was found, so entryNames shares its index
  // with the directory.
  for (int i = at + 1; i < count && i <= at + 10; i++) {
    int32_t start = GetLE32(d + dir + 16 * i), size = GetLE32(d + dir + 16 * i + 4);
    const std::string& name = level.entryNames[i];
    std::vector<uint8_t> bytes(d + start, d + start + size);
    if (name == "THINGS") level.things = bytes;
    if (name == "LINEDEFS") level.lineDefs = bytes;
    if (name == "SIDEDEFS") level.sideDefs = bytes;
    if (name == "VERTEXES") level.vertexes = bytes;
    if (name == "SECTORS") level.sectors = bytes;
  }
  return level;
}

void ExpectRanThrough(const EditorRun& r) {
  EXPECT_EQ(r.run.status, 0) << r.dir << "\n" << r.run.out << r.run.err;
  EXPECT_EQ(r.run.out.find("input script ended"), std::string::npos) << r.dir << "\n" << r.run.out;
}

// The caller gives no colours: the first ink pixel and the first paper pixel set them, and every
// later pixel must match its kind.
bool SnapshotShowsText(const std::string& png, int x, int y, const std::string& text) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!ReadPngFile(png.c_str(), &rgb, &w, &h)) return false;
  auto at = [&](int px, int py) {
    size_t i = ((size_t)py * w + px) * 3;
    return (uint32_t)(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  };
  bool haveInk = false, havePaper = false;
  uint32_t ink = 0, paper = 0;
  for (size_t c = 0; c < text.size(); c++) {
    const uint8_t* glyph = FontGlyph((uint8_t)text[c]);
    for (int row = 0; row < 8; row++)
      for (int col = 0; col < 8; col++) {
        int px = x + 8 * (int)c + col, py = y + row;
        if (px >= w || py >= h) return false;
        // The top bit is the leftmost pixel, so a row of 0x80 inks column 0 only.
        bool isInk = (glyph[row] >> (7 - col)) & 1;
        uint32_t& want = isInk ? ink : paper;
        bool& have = isInk ? haveInk : havePaper;
        if (!have) {
          want = at(px, py);
          have = true;
        } else if (at(px, py) != want) {
          return false;
        }
      }
  }
  // Empty text or only spaces never yields ink, and so counts as not shown.
  return haveInk && havePaper && ink != paper;
}

std::string ReportedFailures(const std::string& log) {
  std::string lines;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    // A last line without a newline ends at the log's end; at then passes the size and the loop
    // stops.
    if (end == std::string::npos) end = log.size();
    if (log[at] == '\t') lines += log.substr(at, end - at + 1);
    at = end + 1;
  }
  return lines;
}

}  // namespace editortest
