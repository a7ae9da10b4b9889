// Running the editor end to end on Freedoom's E1M1 with an input script, and
// reading back the level a run saved.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "support/program.h"

namespace editortest {

struct EditorRun {
  ProgramRun run;
  std::string dir;    // where the program ran (saved files and snapshots are here)
  std::string tones;  // the tones asked of the speaker, "FREQ MS" a line
  // How many error tones sounded.
  int Beeps() const;
};

// Runs build/quarv -w freedoom1.wad in a fresh directory with the shell input (by default
// editing E1M1 and quitting the shell afterwards) and the editor input script.
EditorRun RunEditorScript(const std::string& tag, const std::string& script,
                          const std::string& shellInput = "E 1 1\nQ\n", const std::vector<std::string>& env = {},
                          const std::vector<std::string>& extraArgs = {});

// One record array of a saved level.
struct SavedLevel {
  bool found = false;
  std::vector<uint8_t> things, lineDefs, sideDefs, vertexes, sectors;
  std::vector<std::string> entryNames;
  int16_t ThingCount() const { return int16_t(things.size() / 10); }
  int16_t LineDefCount() const { return int16_t(lineDefs.size() / 14); }
  int16_t SideDefCount() const { return int16_t(sideDefs.size() / 30); }
  int16_t VertexCount() const { return int16_t(vertexes.size() / 4); }
  int16_t SectorCount() const { return int16_t(sectors.size() / 26); }
  // A 16-bit field of record n of an array with the record size.
  static int16_t Field(const std::vector<uint8_t>& a, int size, int n, int offset);
};

// Reads the level entries of a patch WAD (or of level marker of an IWAD).
SavedLevel ReadSavedLevel(const std::string& path, const std::string& marker = "E1M1");

// The run ended normally, having read its whole script.
void ExpectRanThrough(const EditorRun& r);
// Whether a snapshot shows the text at (x, y): the ink of every character in one colour, the
// rest of its cells in another.
bool SnapshotShowsText(const std::string& png, int x, int y, const std::string& text);
// The tab-indented lines of a log: the failures the level checks reported.
std::string ReportedFailures(const std::string& log);

}  // namespace editortest
