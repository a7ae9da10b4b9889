// Copy, cut and paste through a clipboard file in the state directory (so
// that copies reach other levels, later runs and other running editors), and
// prefabs: copies kept under a name in the data directory.
#pragma once
#include <cstddef>

// The keys of copy, cut and paste (Ctrl+C, Ctrl+X, Ctrl+V).
constexpr unsigned short KeyCopy = 0x2E03, KeyCut = 0x2D18, KeyPaste = 0x2F16;

// Ctrl+C: copies the selection (or the object under the pointer) into the clipboard file.
void CopyCommand();
// Ctrl+X: copies as Ctrl+C does, then removes what was copied.
void CutCommand();
// Ctrl+V: pastes the clipboard at the pointer; the pasted objects become the selection.
void PasteCommand();
// F9 "Save selection as prefab": asks for a name and keeps a copy of the selection under it.
void SavePrefabCommand();
// F9 "Insert prefab": chooses a prefab, with a drawing of its lines, and pastes it at the pointer.
void InsertPrefabCommand();
// Whether the last insertion of a prefab pasted something (it then chose the selection and the
// mode itself); asking forgets it.
bool TakePrefabInserted();
// The clipboard file's name into out; false when the state directory cannot be made.
bool ClipboardFileName(char* out, size_t outSize);
