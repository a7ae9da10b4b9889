#include "editor/recovery_watch.h"
#include <climits>
#include <cstdio>
#include <cstring>
#include "editor/editor_state.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "level/recovery.h"
#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/state_files.h"
#include "base/fatal.h"
#include "wad/wadfile.h"

namespace {

// Copies come at most this often while edits come fast.
constexpr int64_t CopyInterval = 1000;

bool Watching = false;           // an editing run is on
char CopyName[PATH_MAX];         // the copy of the level being edited; "" without a state directory
int16_t CopyEpisode = 0, CopyMission = 0;  // the level CopyName is for
RecoveryFacts Facts;             // what the next copy says about the level's origin
bool CopyDue = false;            // a step changed the level since the last copy
bool CopyWritten = false;        // this run wrote the copy (or took it up)
int64_t LastCopy = 0;            // when (steady milliseconds); 0 never
bool WasModified = false;        // the level had unsaved changes at the last look
bool NoticeShown = false;        // the copy could not be written, and the user was told
uint64_t CopiedPrint = 0;        // LevelStateFingerprint when the copy was last written
int CopyLock = -1;               // this run's hold on CopyName (another run editing the level holds another)
int CopySlot = 1;                // which of the level's copies CopyName is: 1, or 2 and up beside other runs
char FatalLine[PATH_MAX + 100];

// The most runs that keep copies of one level side by side.
constexpr int CopySlots = 9;

// The name of the main WAD for the copy's name: its last part, with anything but letters, digits,
// "." and "-" made "_", and a fingerprint of its full name.
void MainWadPart(char* out, size_t outSize) {
  const char* name = OpenWadFiles != nullptr && OpenWadFiles->fileName != nullptr ? OpenWadFiles->fileName : "";
  char full[PATH_MAX];
  if (!AbsoluteFileName(name, full, sizeof full)) snprintf(full, sizeof full, "%s", name);
  const char* base = strrchr(full, '/');
  base = base != nullptr ? base + 1 : full;
  char clean[64];
  size_t n = 0;
  for (; base[n] != 0 && n + 1 < sizeof clean; n++) {
    char c = base[n];
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    clean[n] = plain ? c : '_';
  }
  clean[n] = 0;
  uint32_t h = 2166136261u;
  for (const char* p = full; *p; p++) h = (h ^ (uint8_t)*p) * 16777619u;
  snprintf(out, outSize, "%s.%08x", clean, h);
}

// The level name ExMy into the copy's facts.
void NameLevel(int16_t episode, int16_t mission) {
  char name[16];
  LevelNameOf(episode, mission, name);
  memset(Facts.levelName, 0, sizeof Facts.levelName);
  memcpy(Facts.levelName, name, strnlen(name, 8));
}

// The level's origin as the next copy records it.
void NoteOrigin() {
  Facts.mainWadPrint = MainWadFingerprint();
  Facts.levelPrint = LevelFingerprint(LevelEntry);
  DescribeSourceWads(Facts.sources, sizeof Facts.sources);
}

// The name of copy slot of level ExMy into out: slot 1 is RecoveryCopyName, the others have
// the slot's number before ".rec"; false when there is no state directory.
bool SlotCopyName(int16_t episode, int16_t mission, int slot, char* out, int outSize) {
  if (!RecoveryCopyName(episode, mission, out, outSize)) return false;
  if (slot == 1) return true;
  size_t length = strlen(out);
  int n = snprintf(out + length - 4, (size_t)outSize - (length - 4), ".%d.rec", slot);
  return n > 0 && (size_t)n < (size_t)outSize - (length - 4);
}

// Takes the copy of level ExMy for this run: the first of its copies no other run holds (two
// runs editing one level never write one copy). CopyName is "" when there is none.
void TakeCopyOf(int16_t episode, int16_t mission) {
  GiveUpRunLock(CopyLock);
  CopyLock = -1;
  CopySlot = 1;
  CopyName[0] = 0;
  char name[PATH_MAX];
  for (int slot = 1; slot <= CopySlots; slot++) {
    if (!SlotCopyName(episode, mission, slot, name, sizeof name)) return;
    CopyLock = TakeRunLock(name);
    if (CopyLock < 0) continue;
    CopySlot = slot;
    snprintf(CopyName, sizeof CopyName, "%s", name);
    return;
  }
}

// Without a copy of its own, this run takes up a copy of the level that another run kept and no
// run holds any more (two runs that both ended without saving), so that it is offered too.
void TakeUpLeftCopy(int16_t episode, int16_t mission) {
  RecoveryFacts facts;
  if (CopyName[0] == 0 || ReadRecoveryFacts(CopyName, &facts)) return;
  char name[PATH_MAX];
  for (int slot = 1; slot <= CopySlots; slot++) {
    if (slot == CopySlot || !SlotCopyName(episode, mission, slot, name, sizeof name)) continue;
    if (!ReadRecoveryFacts(name, &facts)) continue;
    int lock = TakeRunLock(name);
    if (lock < 0) continue;
    bool moved = RenameFile(name, CopyName);
    GiveUpRunLock(lock);
    if (moved) return;
  }
}

// The copy's name follows the level being edited (F3 saves it as another one).
void FollowLevel() {
  if (CopyEpisode == EditorEpisode && CopyMission == EditorMission) return;
  if (CopyWritten && CopyName[0]) DeleteExactFile(CopyName);
  CopyWritten = false;
  CopyEpisode = EditorEpisode;
  CopyMission = EditorMission;
  TakeCopyOf(CopyEpisode, CopyMission);
  NameLevel(CopyEpisode, CopyMission);
}

// Writes the copy now; false when it could not be written.
bool WriteCopy() {
  CopyDue = false;
  LastCopy = SteadyMilliseconds();
  if (CopyName[0] == 0 || !WriteRecoveryCopy(CopyName, &Facts)) return false;
  CopyWritten = true;
  CopiedPrint = LevelStateFingerprint();
  return true;
}

// The copy could not be written: the user is told once, and editing goes on.
void TellCopyFailed() {
  if (NoticeShown) return;
  NoticeShown = true;
  char state[PATH_MAX] = "the state directory ($XDG_STATE_HOME or ~/.local/state)";
  ProgramStateDirectory("quarv", state, sizeof state);
  ShowNotice(-1, -1, "Warning: no recovery copy of the level can be kept in", state);
  RedrawMap = true;
}

// A fatal error ends the program: the copy is brought up to date and the message names it.
const char* LineForFatalMessage() {
  if (!Watching || !LevelModified) return nullptr;
  FollowLevel();
  if (WriteCopy())
    snprintf(FatalLine, sizeof FatalLine, "The unsaved changes to %s are kept in \"%s\".", Facts.levelName, CopyName);
  else
    snprintf(FatalLine, sizeof FatalLine, "The unsaved changes to %s could not be kept in \"%s\".", Facts.levelName,
             CopyName[0] ? CopyName : "the state directory");
  return FatalLine;
}

// A signal asks the program to end: the copy is brought up to date first.
void EndOnSignal(int) {
  const char* line = LineForFatalMessage();
  Watching = false;
  CloseGraphics();
  if (line != nullptr) printf("\n%s\n", line);
  fflush(stdout);
  FreeLevel();
}


}  // namespace

bool RecoveryCopyName(int16_t episode, int16_t mission, char* out, int outSize) {
  char state[PATH_MAX], main[128];
  if (!ProgramStateDirectory("quarv", state, sizeof state)) return false;
  MainWadPart(main, sizeof main);
  char level[16];
  LevelNameOf(episode, mission, level);
  int n = snprintf(out, (size_t)outSize, "%s/%s.%s.rec", state, main, level);
  return n > 0 && n < outSize;
}

void BeginRecoveryWatch(int16_t episode, int16_t mission) {
  memset(&Facts, 0, sizeof Facts);
  CopyEpisode = episode;
  CopyMission = mission;
  NameLevel(episode, mission);
  TakeCopyOf(episode, mission);
  TakeUpLeftCopy(episode, mission);
  NoteOrigin();
  CopyDue = false;
  CopyWritten = false;
  CopiedPrint = 0;
  LastCopy = 0;
  WasModified = false;
  if (CopySlot > 1) {
    char line1[80];
    snprintf(line1, sizeof line1, "%s is being edited in another run of QUARV too:", Facts.levelName);
    ShowNotice(-1, -1, line1, "this run keeps its unsaved changes in a recovery copy of its own.");
  }
  RecoveryFacts found;
  if (CopyName[0] && ReadRecoveryFacts(CopyName, &found) && strncmp(found.levelName, Facts.levelName, 8) == 0) {
    char when[32], line1[120];
    TimeTextOf(found.time, when);
    snprintf(line1, sizeof line1, "Unsaved changes to %s from %s were recovered.", Facts.levelName, when);
    bool levelChanged = found.levelPrint != Facts.levelPrint;
    bool mainChanged = found.mainWadPrint != Facts.mainWadPrint;
    const char* line2 = levelChanged  ? "The level in the WADs has changed since.  Restore them? (Y/N)"
                        : mainChanged ? "The main WAD has changed since.  Restore them? (Y/N)"
                                      : "Restore them? (Y/N)";
    uint8_t answer = AskQuestion(-1, -1, line1, line2, "Press Y to restore them, or any other key to discard them") & 0xFF;
    if (answer == 'Y' || answer == 'y') {
      RecoveryLoad loaded = LoadRecoveryCopy(CopyName, &found);
      if (loaded == RecoveryLoad::Loaded) {
        // The nodes of a level that changed in the WADs are those of another level.
        StartModified = true;
        StartGeometryModified = found.geometryModified || levelChanged;
        CopyWritten = true;
        WasModified = true;
      } else if (loaded == RecoveryLoad::NoMemory) {
        // The copy stays for a run with more room; this run must not write over it.
        ShowNotice(-1, -1, "Not enough memory to restore the unsaved changes:",
                   "they stay in their recovery copy; this run keeps no copy.");
        GiveUpRunLock(CopyLock);
        CopyLock = -1;
        CopyName[0] = 0;
        NoticeShown = true;
      }
    } else {
      DeleteExactFile(CopyName);
    }
  }
  Watching = true;
  WatchEndingSignals(EndOnSignal);
}

void KeepRecoveryCopy(bool afterCommand) {
  if (!Watching) return;
  FollowLevel();
  if (!LevelModified) {
    // Saved (or never changed): nothing is left to keep.
    if (CopyWritten && CopyName[0]) DeleteExactFile(CopyName);
    CopyWritten = false;
    CopyDue = false;
    if (WasModified) NoteOrigin();  // the level's entries now come from the saved file
    WasModified = false;
    return;
  }
  WasModified = true;
  // Only a command that changed the level makes a copy due (not one that moved the view).
  if (afterCommand && !CopyDue && LevelStateFingerprint() != CopiedPrint) CopyDue = true;
  if (!CopyDue || (LastCopy != 0 && SteadyMilliseconds() - LastCopy < CopyInterval)) return;
  if (!WriteCopy()) TellCopyFailed();
}

void EndRecoveryWatch() {
  if (!Watching) return;
  if (LevelModified) {
    // Left without saving: the copy holds the last state, to be offered next time.
    FollowLevel();
    if (CopyDue || !CopyWritten) WriteCopy();
  } else {
    FollowLevel();
    if (CopyWritten && CopyName[0]) DeleteExactFile(CopyName);
    CopyWritten = false;
  }
  Watching = false;
  GiveUpRunLock(CopyLock);
  CopyLock = -1;
  StopWatchingEndingSignals();
}

void ConnectRecoveryToFatalErrors() { CallForFatalMessageLine(LineForFatalMessage); }
