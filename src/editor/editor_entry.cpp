// Entering the editor from the shell and choosing the level.
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/recovery_watch.h"
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "screen/mouse.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "base/memory.h"
#include "base/log.h"
#include "wad/wadfile.h"

// Runs an editing session on one level from start to clean-up, and lets the user pick the level
// from the markers in the master directory. The name lists and the graphics screen come first,
// since the level chooser needs the screen. Zeros from AskLevelName mean no level, and then just
// the screen and the name lists are released. The bounds and StartGeometryModified must be set
// before RunEditor, which reads them when it resets its state.
void EnterLevelEditor(int16_t episode, int16_t mission, bool newLevel) {
  LoadWallTextureNames();
  LoadFlatNames();
  OpenGraphics();
  DetectMouse();
  if (episode < 1 || mission < 1) AskLevelName(&episode, &mission);
  if (episode > 0 && mission > 0) {
    WipeScreen();
    LoadLevel(episode, mission);
    if (newLevel) {
      FreeLevel();
      // The empty level gets a square of 8000 units, so the view starts at (0, 0) and scrolling
      // has limits.
      LevelMinX = LevelMinY = -4000;
      LevelMaxX = LevelMaxY = 4000;
      // Its first save must build its own nodes, not copy those of the level it replaces.
      StartGeometryModified = true;
    }
    LevelIsNew = newLevel;
    BeginRecoveryWatch(episode, mission);
    char level[16];
    LevelNameOf(episode, mission, level);
    WriteLog(": Editing %s...\n", level);
    RunEditor(episode, mission);
    WriteLog(": Finished editing %s...\n", level);
    LevelIsNew = false;
    EndRecoveryWatch();
    CloseGraphics();
    FreeLevel();
    LevelEntry = nullptr;
  } else {
    CloseGraphics();
  }
  FreeWallTextureNames();
  FreeFlatNames();
}

// A level marker: an empty entry named E?M? (MAPxx for the games that number their maps) and
// nothing more.
static bool IsLevelMarkerEntry(const MasterEntry* e) {
  if (e->entry.size != 0) return false;
  if (LevelsNamedByMap()) {
    char name[9];
    int16_t episode, mission;
    EntryNameText(e->entry.name, name);
    return ReadLevelName(name, &episode, &mission);
  }
  // The zero in the fifth place refuses longer names such as E1M10. The digits are not checked
  // here.
  return e->entry.name[0] == 'E' && e->entry.name[2] == 'M' && e->entry.name[4] == 0;
}

void AskLevelName(int16_t* episode, int16_t* mission) {
  int16_t count = 0;
  // The cap keeps count within int16_t; the second pass stops at the same count, so each slot gets
  // a name.
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next)
    if (IsLevelMarkerEntry(e) && count < 32767) count++;
  char** names = (char**)AllocHugeBlock(sizeof(char*) * (count > 0 ? count : 1));
  int16_t n = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr && n < count; e = e->next) {
    if (!IsLevelMarkerEntry(e)) continue;
    names[n] = (char*)AllocBlock(9);
    EntryNameText(e->entry.name, names[n]);
    n++;
  }
  // The chooser starts from a valid name: 3 and 0 become E3M1.
  if (*episode < 1) *episode = 1;
  if (*mission < 1) *mission = 1;
  // The chooser keeps at most 8 characters and the terminator.
  char name[16];
  LevelNameOf(*episode, *mission, name);
  ChooseName(-1, -1, LevelsNamedByMap() ? "Select a map number:" : "Select an episode and a mission number:", count,
             names, name);
  int e = 0, m = 0;
  if (LevelsNamedByMap()) {
    int16_t e16, m16;
    if (ReadLevelName(name, &e16, &m16)) {
      e = e16;
      m = m16;
    }
  } else if (name[0] == 0 || sscanf(name, "E%dM%d", &e, &m) != 2 || e < 1 || m < 1 || e > 9 || m > 9) {
    // Both are cleared because sscanf may have stored one number before failing: "E3" leaves e at
    // 3.
    e = m = 0;
  }
  *episode = (int16_t)e;
  *mission = (int16_t)m;
  // The names go first, as the array holds the only pointers to them.
  for (int16_t i = 0; i < count; i++) ReleaseBlock(names[i]);
  ReleaseHugeBlock(names);
}
