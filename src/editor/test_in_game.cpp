// F7: the level saved as F2 saves it, then played in the game engine, which
// this program waits for. From the 3D view the game gets a copy of the saved
// file whose player 1 start stands where the viewer stood; the copy is a
// temporary file, removed when the game ends.
#include "editor/editor_commands.h"
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "editor/editor_state.h"
#include "base/memory.h"
#include "base/options.h"
#include "gamedata/game_definition.h"
#include "wad/level_names.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/bytes.h"
#include "platform/process.h"
#include "platform/temp_files.h"
#include "screen/dialogs.h"
#include "wad/entry_names.h"
#include "wad/wadfile.h"

namespace {

// The name of an open file as the file system has it (names typed at the prompt arrive in capitals).
std::string RealName(const char* name) {
  char found[PATH_MAX];
  if (FindExistingFile(name, found, sizeof found)) return found;
  return name;
}

// The words of a setting, cut at blanks.
void AddWords(std::vector<std::string>& args, const char* text) {
  if (text == nullptr) return;
  for (const char* p = text;;) {
    while (*p == ' ' || *p == '\t') p++;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t') p++;
    args.emplace_back(start, (size_t)(p - start));
  }
}

// Where the player 1 start of the copy stands.
struct StartPlace {
  int16_t x, y, angle;
};

constexpr int32_t ThingSize = 10;

// The entry's data, in a block the caller releases.
uint8_t* ReadEntry(WadFile* wad, const WadDirEntry& e) {
  uint8_t* data = (uint8_t*)AllocHugeBlock((size_t)e.size + ThingSize);
  SeekWad(wad, e.start);
  ReadWadBytes(wad, data, e.size);
  return data;
}

// Writes a copy of the open WAD file saved whose THINGS give the first player 1 start (one is
// added when there is none) the place, into a new temporary file; its name goes to copy. False
// when no temporary file could be made.
bool WriteCopyWithStart(const char* saved, const StartPlace& place, char* copy, size_t copySize) {
  WadFile* wad = OpenWadFiles;
  while (wad != nullptr && strcmp(wad->fileName, saved) != 0) wad = wad->next;
  if (wad == nullptr) return false;
  bool tooLong = false;
  FILE* out = CreateUniqueTempFile("QUARV-PLAY-", copy, copySize, &tooLong, ".wad");
  if (out == nullptr) return false;
  uint8_t header[WadHeaderSize] = {'P', 'W', 'A', 'D'};
  WriteBlock(out, header, WadHeaderSize);
  WadDirEntry* directory = (WadDirEntry*)AllocHugeBlock(sizeof(WadDirEntry) * (size_t)(wad->entryCount + 1));
  int32_t at = WadHeaderSize;
  bool placed = false;
  for (int32_t i = 0; i < wad->entryCount; i++) {
    WadDirEntry e = wad->directory[i];
    uint8_t* data = ReadEntry(wad, e);
    if (!placed && EntryNameMatches(e.name, "THINGS")) {
      int32_t record = 0;
      while (record + ThingSize <= e.size && GetLE16(data + record + 6) != 1) record += ThingSize;
      if (record + ThingSize > e.size) {
        // No player 1 start: one is added, seen in every skill.
        record = e.size - e.size % ThingSize;
        PutLE16(data + record + 6, 1);
        PutLE16(data + record + 8, 7);
        e.size = record + ThingSize;
      }
      PutLE16(data + record, place.x);
      PutLE16(data + record + 2, place.y);
      PutLE16(data + record + 4, place.angle);
      placed = true;
    }
    WriteBlock(out, data, e.size);
    ReleaseHugeBlock(data);
    directory[i] = {at, e.size, {}};
    memcpy(directory[i].name, e.name, 8);
    at += e.size;
  }
  for (int32_t i = 0; i < wad->entryCount; i++) {
    uint8_t record[WadDirEntrySize];
    PutLE32(record, directory[i].start);
    PutLE32(record + 4, directory[i].size);
    PutName8(record + 8, directory[i].name);
    WriteBlock(out, record, WadDirEntrySize);
  }
  ReleaseHugeBlock(directory);
  PutLE32(header + 4, wad->entryCount);
  PutLE32(header + 8, at);
  fseek(out, 0, SEEK_SET);
  WriteBlock(out, header, WadHeaderSize);
  bool written = fclose(out) == 0;
  if (!written) DeleteTempFile(copy);
  return written;
}

// Saves the level and plays it; with a place, from a copy whose player 1 start stands there.
void PlayInGame(const StartPlace* place) {
  RedrawMap = true;
  char* saved = SaveForTestInGame();
  if (saved == nullptr) return;
  const char* wanted = engine != nullptr && engine[0] != '\0' ? engine : CurrentGame().engine.c_str();
  char program[PATH_MAX];
  if (!FindProgram(wanted, program, sizeof program)) {
    char line[160];
    snprintf(line, sizeof line, "The game engine \"%.100s\" was not found.", wanted);
    ShowNotice(-1, -1, line, "Name it with the setting \"engine\" (QUARV.INI or -engine).");
    ReleaseBlock(saved);
    return;
  }
  std::vector<std::string> args = {program, "-iwad", RealName(OpenWadFiles->fileName), "-file"};
  for (const WadFile* wad = OpenWadFiles->next; wad != nullptr; wad = wad->next)
    if (strcmp(wad->fileName, saved) != 0) args.push_back(RealName(wad->fileName));
  char copy[PATH_MAX] = "";
  if (place != nullptr && !WriteCopyWithStart(saved, *place, copy, sizeof copy)) {
    ShowNotice(-1, -1, "The copy of the level for the game could not be written:",
               "there is no room for temporary files (the setting TMP names their place).");
    ReleaseBlock(saved);
    return;
  }
  args.push_back(copy[0] != 0 ? std::string(copy) : RealName(saved));
  args.push_back("-warp");
  // A level named MAPxx is warped to by its map number alone.
  if (!LevelsNamedByMap()) args.push_back(std::to_string(EditorEpisode));
  args.push_back(std::to_string(EditorMission));
  AddWords(args, engineargs);
  ReleaseBlock(saved);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  DisplaySetHidden(true);
  int status = RunProgramAndWait(argv.data());
  DisplaySetHidden(false);
  if (copy[0] != 0) DeleteTempFile(copy);
  // What was typed at the game is not for the editor.
  KeyboardFlush();
  if (status != 0) {
    char line[160];
    if (status < 0 || status == 127)
      snprintf(line, sizeof line, "The game engine \"%.100s\" could not be started.", program);
    else
      snprintf(line, sizeof line, "The game ended with exit status %d.", status);
    ShowNotice(-1, -1, line, "Its messages are on the terminal QUARV runs in.");
  }
}

}  // namespace

void TestInGameCommand() { PlayInGame(nullptr); }

void TestInGameFromPoint(int16_t x, int16_t y, int16_t angle) {
  int turned = ((angle % 360) + 360) % 360;
  StartPlace place = {x, y, (int16_t)((turned + 22) / 45 % 8 * 45)};
  PlayInGame(&place);
}
