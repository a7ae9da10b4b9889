// F7: the level saved as F2 saves it, then played in the game engine, which
// this program waits for.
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
#include "platform/process.h"
#include "screen/dialogs.h"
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

}  // namespace

void TestInGameCommand() {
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
  args.push_back(RealName(saved));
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
