// Leaving the editor and saving the level: Q, Esc, F2 and F3.
#include <cstdio>
#include "screen/dialogs.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/player_starts.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "level/save.h"
#include "base/memory.h"
#include "wad/wadfile.h"

// Asks for the file name (unless askAgain is false and the level was saved in this run) and
// saves; true when the level was saved. With savedName, the name saved under goes there (a
// block the caller releases).
static bool SaveUnderChosenName(char** savedName = nullptr, bool askAgain = true) {
  WadFile* previous = nullptr;
  char* backup = nullptr;
  char* name = AskSaveFileName(EditorEpisode, EditorMission, &previous, &backup, askAgain);
  if (name == nullptr) return false;
  bool saved = SaveLevel(name, previous, backup);
  if (saved) LevelIsNew = false;
  if (saved) RememberSaveFileName(EditorEpisode, EditorMission, name);
  if (saved && backup != nullptr) NoteBackupMade(backup, name);
  if (backup != nullptr) ReleaseBlock(backup);
  if (saved && savedName != nullptr) *savedName = name;
  else ReleaseBlock(name);
  return saved;
}

void QuitCommand() {
  ClearSelection(&EditorSelection);
  if (CheckPlayerStarts()) {
    // A level whose save failed stays open, so that nothing is lost.
    if (!LevelModified || SaveUnderChosenName()) {
      LeavingEditor = true;
      return;
    }
  }
  RedrawMap = true;
}

void EscapeCommand() {
  if (DragMode) {
    DragMode = false;
    return;
  }
  if (BoxSelecting) {
    BoxSelecting = false;
    return;
  }
  ClearSelection(&EditorSelection);
  if (!LevelModified || AskYesNo(-1, -1, "You have unsaved changes.  Do you really want to quit?", nullptr)) {
    LeavingEditor = true;
    return;
  }
  RedrawMap = true;
}

void SaveCommand() {
  if (CheckPlayerStarts()) SaveUnderChosenName();
  RedrawMap = true;
}

char* SaveForTestInGame() {
  char* name = nullptr;
  if (CheckPlayerStarts()) SaveUnderChosenName(&name, false);
  RedrawMap = true;
  return name;
}

// Makes the level's directory entries also those of level ExMy: each of its 11 entries takes
// the file of the level being edited, and the 10 after the marker its data and names.
// False, changing nothing, when there is no such level.
static bool RenameLevelEntries(int16_t episode, int16_t mission) {
  char name[16];
  LevelNameOf(episode, mission, name);
  MasterEntry* target = LookUpEntry(MasterDirectory, name);
  MasterEntry* from = LevelEntry;
  if (target == nullptr || from == nullptr) return false;
  LevelEntry = target;
  for (int i = 0; i < 11 && from != nullptr && target != nullptr; i++) {
    target->wad = from->wad;
    if (i > 0) target->entry = from->entry;
    from = from->next;
    target = target->next;
  }
  return true;
}

void SaveAsCommand() {
  if (CheckPlayerStarts()) {
    WadFile* previous = nullptr;
    char* backup = nullptr;
    char* name = AskSaveFileName(EditorEpisode, EditorMission, &previous, &backup);
    if (name != nullptr) {
      int16_t e = EditorEpisode, m = EditorMission;
      AskLevelName(&e, &m);
      if (e > 0 && m > 0 && (e != EditorEpisode || m != EditorMission) && RenameLevelEntries(e, m)) {
        EditorEpisode = e;
        EditorMission = m;
      }
      if (SaveLevel(name, previous, backup)) {
        LevelIsNew = false;
        RememberSaveFileName(EditorEpisode, EditorMission, name);
        if (backup != nullptr) NoteBackupMade(backup, name);
      }
      if (backup != nullptr) ReleaseBlock(backup);
      ReleaseBlock(name);
    }
  }
  RedrawMap = true;
}
