// The choice of the file a level is saved in, with the backup of an open
// patch WAD that is about to be overwritten.
#include <strings.h>
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "editor/editor.h"
#include "level/level.h"
#include "wad/level_names.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "base/memory.h"
#include "base/options.h"
#include "base/fatal.h"
#include "wad/wadfile.h"

constexpr int16_t SaveNameLength = 79;

// Whether the name is the main WAD's, in any letter case or any other spelling of its path.
static bool IsMainWadName(const char* name) {
  if (mainwad != nullptr && (strcasecmp(name, mainwad) == 0 || NamesSameFile(name, mainwad))) return true;
  return OpenWadFiles != nullptr && OpenWadFiles->fileName != nullptr &&
         (strcasecmp(name, OpenWadFiles->fileName) == 0 || NamesSameFile(name, OpenWadFiles->fileName));
}

// Whether the text is upper case nowhere (it has letters in lower case only, or none).
static bool HasNoCapitals(const char* text) {
  for (; *text; text++)
    if (*text >= 'A' && *text <= 'Z') return false;
  return true;
}

// The backup name of a file: its extension replaced by ".BAK", or ".BAK" appended when the
// last part of the path has none; ".bak" for a name written in lower case. A new block.
static char* BackupNameOf(const char* fileName) {
  size_t length = strlen(fileName);
  char* backup = (char*)AllocBlock(length + 5);
  memcpy(backup, fileName, length + 1);
  char* dot = strrchr(backup, '.');
  char* slash = strrchr(backup, '/');
  char* backslash = strrchr(backup, '\\');
  if (backslash > slash) slash = backslash;
  if (dot == nullptr || (slash != nullptr && dot < slash)) dot = backup + length;
  bool lower = *dot ? HasNoCapitals(dot) : HasNoCapitals(slash != nullptr ? slash + 1 : backup);
  strcpy(dot, lower ? ".bak" : ".BAK");
  return backup;
}

// The files backed up in this run: the backup names and the names they were made from.
constexpr int MaxBackups = 32;
static char* BackupNames[MaxBackups];
static char* BackedUpFrom[MaxBackups];
static int BackupCount = 0;

static void RememberBackup(const char* backup, const char* from) {
  for (int i = 0; i < BackupCount; i++) {
    if (strcasecmp(BackupNames[i], backup) == 0) {
      ReleaseBlock(BackedUpFrom[i]);
      BackedUpFrom[i] = CopyString(from);
      return;
    }
  }
  if (BackupCount == MaxBackups) return;
  BackupNames[BackupCount] = CopyString(backup);
  BackedUpFrom[BackupCount++] = CopyString(from);
}

// Whether a file name ends in ".BAK" in any letter case.
static bool IsBackupName(const char* name) {
  size_t length = strlen(name);
  return length >= 4 && strcasecmp(name + length - 4, ".BAK") == 0;
}

// The name to propose for saving a level held by the file: never a backup file, but the name it
// was backed up from (or, for one this run did not make, the same name ending in ".WAD").
static void ProposedNameOf(const char* fileName, char* name, size_t size) {
  if (!IsBackupName(fileName)) {
    snprintf(name, size, "%s", fileName);
    return;
  }
  for (int i = 0; i < BackupCount; i++) {
    if (strcasecmp(BackupNames[i], fileName) == 0) {
      snprintf(name, size, "%s", BackedUpFrom[i]);
      return;
    }
  }
  size_t length = strlen(fileName);
  snprintf(name, size, "%.*s%s", (int)(length - 4), fileName, HasNoCapitals(fileName + length - 4) ? ".wad" : ".WAD");
}

// The backup name for the file (found in any letter case); a new block.
static char* BackupNameFor(const char* fileName) {
  char existing[1024];
  if (!FindExistingFile(fileName, existing, sizeof existing)) snprintf(existing, sizeof existing, "%s", fileName);
  return BackupNameOf(existing);
}

void NoteBackupMade(const char* backup, const char* name) { RememberBackup(backup, name); }

// The name of the file the level was last saved in during this run, and the level's numbers.
static char RememberedName[SaveNameLength + 1];
static int16_t RememberedEpisode = -1, RememberedMission = -1;

void RememberSaveFileName(int16_t episode, int16_t mission, const char* name) {
  snprintf(RememberedName, sizeof RememberedName, "%s", name);
  RememberedEpisode = episode;
  RememberedMission = mission;
}

char* AskSaveFileName(int16_t episode, int16_t mission, WadFile** previous, char** backup, bool askAgain) {
  if (previous != nullptr) *previous = nullptr;
  if (backup != nullptr) *backup = nullptr;
  char* backupName = nullptr;
  char* name = (char*)AllocBlock(SaveNameLength + 1);
  WadFile* holder = LevelEntry != nullptr ? LevelEntry->wad : nullptr;
  if (holder != nullptr && holder != OpenWadFiles && holder->fileName != nullptr &&
      !IsMainWadName(holder->fileName) && strlen(holder->fileName) <= (size_t)SaveNameLength)
    ProposedNameOf(holder->fileName, name, SaveNameLength + 1);
  else {
    char level[16];
    LevelNameOf(episode, mission, level);
    snprintf(name, SaveNameLength + 1, "%s.WAD", level);
  }
  // A name that cannot be written (a missing directory, a directory, a file closed to writing)
  // is asked again after a notice: the save would end the program and lose the level. Any
  // other existing file than an open patch WAD is overwritten only when the user agrees.
  WadFile* wad = nullptr;
  bool ask = true;
  // F7 takes the name the level was last saved under in this run, without a question, while that
  // file is still the open patch WAD it was saved in or is still missing.
  if (!askAgain && RememberedName[0] != 0 && RememberedEpisode == episode && RememberedMission == mission &&
      !IsMainWadName(RememberedName) && FileCanBeWritten(RememberedName)) {
    char existing[1024];
    WadFile* open = OpenWadFiles;
    while (open != nullptr && strcasecmp(open->fileName, RememberedName) != 0 &&
           !NamesSameFile(open->fileName, RememberedName))
      open = open->next;
    if (open != nullptr || !FindExistingFile(RememberedName, existing, sizeof existing)) {
      snprintf(name, SaveNameLength + 1, "%s", RememberedName);
      wad = open;
      ask = false;
    }
  }
  while (ask) {
    AskFileName(-1, -1, "Name of the new WAD file:", SaveNameLength, name);
    if (name[0] == 0) break;
    if (IsMainWadName(name)) continue;
    if (!FileCanBeWritten(name)) {
      ShowNotice(-1, -1, "This file cannot be written:", name);
      continue;
    }
    wad = OpenWadFiles;
    while (wad != nullptr && strcasecmp(wad->fileName, name) != 0 && !NamesSameFile(wad->fileName, name))
      wad = wad->next;
    char existing[1024];
    if (wad != nullptr || !FindExistingFile(name, existing, sizeof existing)) break;
    char question[1100];
    snprintf(question, sizeof question, "File %s exists. Overwrite it?", existing);
    if (AskYesNo(-1, -1, question, nullptr)) {
      backupName = BackupNameFor(existing);
      break;
    }
  }
  if (name[0] == 0) {
    ReleaseBlock(name);
    return nullptr;
  }
  // That patch WAD is still read from: the save keeps it under its backup name, where it goes
  // on being read, and the new file keeps its other entries.
  if (wad != nullptr) {
    backupName = BackupNameFor(wad->fileName);
    if (previous != nullptr) *previous = wad;
  }
  if (backup != nullptr) *backup = backupName;
  else if (backupName != nullptr) ReleaseBlock(backupName);
  return name;
}
