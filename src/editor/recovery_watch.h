// Keeping the level being edited safe while it has unsaved changes: its
// recovery copy is brought up to date after the editor's steps that changed it
// (at most once a second), when a fatal error ends the program and when the
// program is asked to end by a signal; it is offered back when the level is
// next opened. A run holds its copy: a second run editing the same level keeps
// a copy of its own beside it (and says so).
#pragma once
#include <cstdint>

// The level ExMy has just been loaded for editing: offers a recovery copy of it (Y puts the
// recovered level in place, N deletes the copy) and starts keeping the copy.
void BeginRecoveryWatch(int16_t episode, int16_t mission);
// After a command of the editor (afterCommand) and in every pass of its loop: writes the copy
// when a command changed the level since the last copy, the level has unsaved changes and the
// last copy is a second old; deletes it once the level is saved.
void KeepRecoveryCopy(bool afterCommand);
// The editing run ends: the copy is brought up to date, or deleted when nothing is unsaved.
void EndRecoveryWatch();
// The name of the recovery copy of level ExMy of the main WAD open now into out; false when
// there is no state directory.
bool RecoveryCopyName(int16_t episode, int16_t mission, char* out, int outSize);
// Makes a fatal error bring the recovery copy up to date and end its message with a line naming it.
void ConnectRecoveryToFatalErrors();
