/*
 * Runs the editor from an input script in a test directory, gathers what the run leaves there, and
 * splits a saved WAD into raw record arrays. RunEditorScript hands the script and the tone log to
 * the program through environment variables and reads the log once the run is over. ReadSavedLevel
 * needs only a path, such as a WAD in the run's dir, and Field then decodes single numbers from
 * the arrays it filled.
 */
#include "editor_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/bytes.h"

namespace editortest {

int EditorRun::Beeps() const {
  int count = 0;
  // The newline in the pattern keeps a longer tone such as "640 1000" from being counted.
  for (size_t at = tones.find("640 100\n"); at != std::string::npos; at = tones.find("640 100\n", at + 1)) count++;
  return count;
}

EditorRun RunEditorScript(const std::string& tag, const std::string& script, const std::string& shellInput,
                          const std::vector<std::string>& env, const std::vector<std::string>& extraArgs) {
  EditorRun r;
  r.dir = MakeTestDir(tag);
  {
    // The enclosing block closes the stream, so the script is completely written before the
    // program starts.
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
  // The cast makes the value signed: bytes FF FF give -1. n must be below the array's record
  // count.
  return (int16_t)GetLE16(&a[size_t(n) * size + offset]);
}

SavedLevel ReadSavedLevel(const std::string& path, const std::string& marker) {
  SavedLevel level;
  std::string data = ReadText(path);
  if (data.size() < 12) return level;
  const uint8_t* d = (const uint8_t*)data.data();
  int32_t count = GetLE32(d + 4), dir = GetLE32(d + 8);
  if (dir < 0 || size_t(dir) + size_t(count) * 16 > data.size()) return level;
  int at = -1;
  for (int i = 0; i < count; i++) {
    // A WAD name of eight letters, such as SIDEDEFS, has no terminator; the ninth byte supplies
    // it.
    char name[9] = {};
    memcpy(name, d + dir + 16 * i + 8, 8);
    level.entryNames.push_back(name);
    if (at < 0 && marker == name) at = i;
  }
  if (at < 0) return level;
  level.found = true;
  // A level's data entries follow its marker, ten at most. Stopping there keeps the next level's
  // THINGS from replacing this one's.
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

}  // namespace editortest
