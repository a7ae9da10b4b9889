// The choice of the file a level is saved in, with the backup of an open
// patch WAD that is about to be overwritten.
#include <strings.h>
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "editor/editor.h"
#include "level/level.h"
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

// The backup name of a file: its extension replaced by ".BAK", or ".BAK" appended when the
// last part of the path has none. A new block.
static char* BackupNameOf(const char* fileName) {
  size_t length = strlen(fileName);
  char* backup = (char*)AllocBlock(length + 5);
  memcpy(backup, fileName, length + 1);
  char* dot = strrchr(backup, '.');
  char* slash = strrchr(backup, '/');
  char* backslash = strrchr(backup, '\\');
  if (backslash > slash) slash = backslash;
  if (dot == nullptr || (slash != nullptr && dot < slash)) dot = backup + length;
  strcpy(dot, ".BAK");
  return backup;
}

char* AskSaveFileName(int16_t episode, int16_t mission) {
  char* name = (char*)AllocBlock(SaveNameLength + 1);
  WadFile* holder = LevelEntry != nullptr ? LevelEntry->wad : nullptr;
  if (holder != nullptr && holder != OpenWadFiles && holder->fileName != nullptr &&
      !IsMainWadName(holder->fileName) && strlen(holder->fileName) <= (size_t)SaveNameLength)
    snprintf(name, SaveNameLength + 1, "%s", holder->fileName);
  else
    snprintf(name, SaveNameLength + 1, "E%dM%d.WAD", episode, mission);
  // A name that cannot be written (a missing directory, a directory, a file closed to writing)
  // is asked again after a notice: the save would end the program and lose the level.
  for (;;) {
    AskFileName(-1, -1, "Name of the new WAD file:", SaveNameLength, name);
    if (name[0] == 0) break;
    if (IsMainWadName(name)) continue;
    if (FileCanBeWritten(name)) break;
    ShowNotice(-1, -1, "This file cannot be written:", name);
  }
  if (name[0] == 0) {
    ReleaseBlock(name);
    return nullptr;
  }
  WadFile* wad = OpenWadFiles;
  while (wad != nullptr && strcasecmp(wad->fileName, name) != 0 && !NamesSameFile(wad->fileName, name))
    wad = wad->next;
  if (wad == nullptr) return name;

  // That patch WAD is still read from: it goes on under its backup name.
  char* backup = BackupNameOf(wad->fileName);
  if (wad->handle != nullptr) fclose(wad->handle);
  wad->handle = nullptr;
  if (!RenameFile(wad->fileName, backup)) {
    if (!RemoveFile(backup)) AbortWithError("could not delete file \"%s\"", backup);
    if (!RenameFile(wad->fileName, backup)) AbortWithError("could not rename \"%s\" to \"%s\"", name, backup);
  }
  ReleaseBlock(wad->fileName);
  wad->fileName = backup;
  wad->handle = OpenFile(backup, "rb");
  if (wad->handle == nullptr) AbortWithError("could not reopen file \"%s\"", backup);
  return name;
}
