// The editor's key bindings: every command of the map editor, the 3D view and
// the drawing mode has a name, its default keys and a line of help; a
// "key.NAME = KEYS" line of the configuration file binds other keys to it.
//
// A key is looked up in the table of its place and becomes the first default key of the command
// bound to it, which the place's own dispatcher then runs as always: a new command is one row of
// KeyCommands (its name, place, default keys and help) and its key in the dispatcher.
#pragma once
#include <cstddef>
#include <cstdint>

// Where a key is typed. Keys of the drawing mode that it has no command for are the map
// editor's.
enum class KeyPlace : uint8_t { Map, View3D, Drawing };

struct KeyCommand {
  const char* name;   // the NAME of key.NAME
  KeyPlace place;
  const char* keys;   // the default keys, separated by blanks ("N >")
  const char* help;   // what it does, for F1's list
};

extern const KeyCommand KeyCommands[];
extern const int KeyCommandCount;

// Binds the keys of the configuration file's key lines, after the defaults; a line that names no
// command or no key, or a key that two commands of one place share, ends the program naming the
// file and the line.
void ApplyKeyBindings();
// Turns a key typed in a place into the default key of the command bound to it (a key bound
// without Shift also answers with Shift held, which the command then sees, unless Shift and the
// key are bound themselves); false when no command of the place has the key.
bool FindBoundCommand(KeyPlace place, uint16_t* code, uint16_t* flags);
// The keys bound to a command, by name ("N, >"), into out (empty when none); false when there is
// no such command.
bool BoundKeyText(const char* command, char* out, size_t size);
// The first key bound to a command ("" when none).
const char* FirstBoundKey(const char* command);
// A menu entry: the label, then the command's first key at the right of width characters (the
// entry widens for a long key name).
void MenuEntryText(char* out, size_t size, const char* label, const char* command, int width);
