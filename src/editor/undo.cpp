// The editor's side of the undo history: the names of the steps and the info
// bar's texts; the history itself is level/undo_history.
#include "editor/undo.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "editor/editor_state.h"
#include "gamedata/line_sector_names.h"
#include "level/level.h"
#include "screen/dialogs.h"

namespace {

constexpr size_t NameSize = 64;
// Emptied by each EndUndoStep, even one where nothing changed, so a name given by a command
// without effect does not label a later step.
char PendingName[NameSize];
char InfoText[80];

// A name from what changed: the objects of the editing mode, else the first kind that changed.
void DefaultName(char* out, size_t size, const UndoArrayChange* c) {
  // An index into both LevelArrays and c, so at least one array must have changed when this is
  // called.
  int k = -1;
  for (int i = 0; i < LevelArrayCount; i++)
    if (c[i].changed && LevelArrays[i].kind == ActiveMode) k = i;
  // With sidedefs last, a step that adds a linedef and its sidedefs is named after the linedef.
  const int order[LevelArrayCount] = {0, 1, 3, 4, 2};  // things, linedefs, vertexes, sectors, sidedefs
  for (int i = 0; i < LevelArrayCount && k < 0; i++)
    if (c[order[i]].changed) k = order[i];
  ObjectKind kind = LevelArrays[k].kind;
  // Going from 12 to 13 records gives 1 and "Insert ... #12", the index of the new last record.
  int d = c[k].newCount - c[k].oldCount;
  if (d == 1) {
    snprintf(out, size, "Insert %s #%d", ObjectKindName(kind), c[k].newCount - 1);
  } else if (d > 1) {
    snprintf(out, size, "Insert %d %s", d, PluralKindName(kind));
  } else if (d == -1) {
    // The counts cannot tell which record went, so its number comes from firstRecord.
    snprintf(out, size, "Delete %s #%d", ObjectKindName(kind), c[k].firstRecord);
  } else if (d < -1) {
    snprintf(out, size, "Delete %d %s", -d, PluralKindName(kind));
  } else {
    if (c[k].changedRecords == 1)
      snprintf(out, size, "Change %s #%d", ObjectKindName(kind), c[k].firstRecord);
    else
      snprintf(out, size, "Change %d %s", c[k].changedRecords, PluralKindName(kind));
  }
}

}  // namespace

void StartUndoHistory() {
  PendingName[0] = 0;
  InfoText[0] = 0;
  StartLevelHistory();
}

void EndUndoHistory() {
  EndLevelHistory();
  PendingName[0] = 0;
  InfoText[0] = 0;
}

void NameUndoStep(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(PendingName, sizeof PendingName, format, args);
  va_end(args);
}

void EndUndoStep() {
  // The outcome is a set of bits, hence two separate tests below. DefaultName is passed along for
  // a step whose PendingName is empty.
  int outcome = RecordLevelChange(PendingName, DefaultName);
  if (outcome & UndoStepTooLarge) {
    ShowNotice(-1, -1, "This change is too large for the undo memory:", "the undo history has been cleared.");
    RedrawMap = true;
  }
  if (outcome & UndoHistoryDropped) {
    // This stays in the info bar until ForgetUndoInfoText or another text replaces it.
    snprintf(InfoText, sizeof InfoText, "%s", "Memory is short: the undo history is dropped");
    RedrawMap = true;
  }
  PendingName[0] = 0;
}

const char* UndoInfoText() { return InfoText; }

bool ForgetUndoInfoText() {
  if (!InfoText[0]) return false;
  InfoText[0] = 0;
  return true;
}

void SetUndoInfoText(const char* prefix, const char* name) {
  snprintf(InfoText, sizeof InfoText, "%s: %s", prefix, name);
}
