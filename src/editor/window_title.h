// The window's title names the level being edited and its file.
#pragma once
#include <cstddef>

// The title for the level being edited: "QUARV - E1M1 (E1M1.WAD)", "*" after the level's name
// while it has unsaved changes.
void ComposeEditorTitle(char* out, size_t size);
// Gives the window that title (nothing is done when it has it already).
void ShowEditorTitle();
