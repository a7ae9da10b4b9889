// The map editor: entering it from the shell, choosing the level and the
// output file, the event loop, and moving the view to an object.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

struct WadFile;

// Edits level ExMy (0 for either asks the user); newLevel starts from an empty level.
void EnterLevelEditor(int16_t episode, int16_t mission, bool newLevel);
// Lets the user pick a level among the level markers; both become 0 when cancelled.
void AskLevelName(int16_t* episode, int16_t* mission);
// Asks for the name of the file to save ExMy in (never the main WAD; another existing file
// only when the user agrees). An open patch WAD of that name is given in previous (else null
// there). An existing file is to be kept as its backup when the save is written: the backup
// name goes in backup (a new block the caller releases, else null; SaveLevel makes the backup,
// and NoteBackupMade records it after the save). The name is a new block the caller releases,
// or null when cancelled (previous and backup null then).
// With askAgain false (F7), the name the level was last saved under in this run is taken without
// a question while that file is still the open patch WAD the level was saved in, or missing.
char* AskSaveFileName(int16_t episode, int16_t mission, WadFile** previous = nullptr, char** backup = nullptr,
                      bool askAgain = true);
// Notes the file level ExMy was saved in, for F7.
void RememberSaveFileName(int16_t episode, int16_t mission, const char* name);
// Records that a save kept the file of name under the backup name, so that a level then read
// from the backup is offered to be saved under the name again.
void NoteBackupMade(const char* backup, const char* name);
// The event loop on the loaded level; returns when the user leaves.
void RunEditor(int16_t episode, int16_t mission);
// Puts the map point (x, y) at the screen centre and the pointer there.
void CentreViewOn(int16_t x, int16_t y);
// Centres the view on an object and zooms in until it is the object under the pointer.
void JumpToObject(ObjectKind kind, int16_t number);
