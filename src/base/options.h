// The settings: plain globals named by their long option names, described by
// one table that drives the configuration-file and command-line readers.
#pragma once
#include <cstdint>
#include <cstdio>

// A list of texts in the order they were added.
struct StringList {
  char** items;
  int count;
};

enum OptionKind : int16_t {
  FlagOption = 0,
  NumberOption = 1,
  TextOption = 2,
  AppendTextOption = 3,
  TextListOption = 4,
  EndOfOptions = 5,
};

struct OptionEntry {
  const char* shortName;   // command line only, or null
  const char* longName;
  OptionKind kind;
  const char* onMessage;   // or null
  const char* offMessage;  // or null
  void* setting;           // int16_t*, char**, or StringList*
};

extern OptionEntry OptionTable[];

extern int16_t debug, quiet, quieter, expert, swapbuttons;
extern char* mainwad;  // the "main" setting (main cannot name a variable)
extern StringList PatchWadList;  // the "file" and "pwad" settings
extern char* config;
extern int16_t zoom, video;
extern char* bgi;
extern int16_t fakecursor, cirruscursor, color2, infobar, addselbox, splitfactor;
extern char* walltexture;
extern char* lowertexture;
extern char* uppertexture;
extern char* floortexture;
extern char* ceiltexture;
extern int16_t floorheight, ceilheight, select0, reminder1;
extern char* engine;      // the game engine F7 starts; empty: the one for the main WAD's game
extern char* engineargs;  // more arguments for it, separated by blanks
extern int16_t undomemory;  // megabytes the editor's undo history may hold; 0 or less: no undo
extern int16_t copythings;  // a copy of geometry takes the things standing in its sectors along
extern int16_t keeptags;    // pasted objects keep their tags instead of getting free ones
extern char* game;  // the game definition to use; empty: the one the main WAD's entries choose
extern char* blockmap;  // the form of the BLOCKMAP saves build: "compact" for the smallest, else the plain one

// A "key.NAME = KEYS" line of the configuration file: the editor binds the keys to its command
// NAME (a list of keys, or "none").
struct KeyBindingLine {
  char* command;
  char* keys;
  char* file;  // the configuration file's name
  int line;    // the line's number in it
};
extern KeyBindingLine* KeyBindingLines;
extern int KeyBindingLineCount;

// Whether the configuration file or the command line gave the setting (a setting's address) a value.
bool SettingGivenByUser(const void* setting);
// Applies every line of the configuration file to the settings.
void ReadConfigFile(const char* fileName);
// Applies the command-line arguments (program name excluded) to the settings.
void ReadCommandLine(int argc, char** argv);
// Prints the usage text.
void ShowUsage(FILE* out);
// Appends a copy of a text to a list.
void AppendString(StringList* list, const char* text);
// Gives a text setting (one of the char* settings above) a copy of value,
// freeing the previous value when it was such a copy. Text settings may point
// to constant texts: never write through them, replace them with this.
void ReplaceTextSetting(char** setting, const char* value);
