// The window's title while a level is edited: "QUARV - E1M1 (E1M1.WAD)", with
// a "*" after the level's name while there are unsaved changes; "(new level)"
// for a level made with C until it is saved.
#include "editor/window_title.h"
#include <cstdio>
#include <cstring>
#include "editor/editor_state.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "platform/display.h"
#include "wad/wadfile.h"

void ComposeEditorTitle(char* out, size_t size) {
  char name[16];
  if (LevelEntry != nullptr) EntryNameText(LevelEntry->entry.name, name);
  else if (LevelsNamedByMap()) LevelNameOf(EditorEpisode, EditorMission, name);
  else snprintf(name, 9, "E%dM%d", EditorEpisode % 10, EditorMission % 10);
  const char* file = LevelEntry != nullptr && LevelEntry->wad != nullptr ? LevelEntry->wad->fileName : nullptr;
  const char* mark = LevelModified ? "*" : "";
  // A level made anew comes from no file until it is saved.
  if (LevelIsNew) {
    snprintf(out, size, "QUARV - %s%s (new level)", name, mark);
    return;
  }
  if (file == nullptr) {
    snprintf(out, size, "QUARV - %s%s", name, mark);
    return;
  }
  // The file's own name, without its directory.
  const char* slash = strrchr(file, '/');
  snprintf(out, size, "QUARV - %s%s (%s)", name, mark, slash ? slash + 1 : file);
}

void ShowEditorTitle() {
  char title[160];
  ComposeEditorTitle(title, sizeof title);
  DisplaySetTitle(title);
}
