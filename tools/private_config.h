// The configuration the test and benchmark programs give the programs they run.
#pragma once

// Points XDG_CONFIG_HOME at an empty directory of this process's own, so that
// no program run here reads the user's ~/.config/quarv/quarv.ini (and, through
// XDG_RUNTIME_DIR, the sound system's runtime files land in it); the directory
// goes when the process ends through exit or main's return (a forked child
// leaves it to its parent).
void UsePrivateConfigHome();
