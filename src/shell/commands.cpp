// The command shell: the text prompt loop, help, W, R, Q, E and C; the
// listing, dumping and writing commands are run by RunFileCommand.
#include "shell/commands.h"
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "wad/level_names.h"
#include "gamedata/game_definition.h"
#include "editor/editor.h"
#include "screen/graphics.h"
#include "pictures/sprite_viewer.h"
#include "platform/display.h"
#include "platform/line_editor.h"
#include "shell/file_commands.h"
#include "wad/wadfile.h"

namespace {

// A line of at most MaxCommandLine characters cuts into at most this many tokens.
constexpr int MaxTokens = MaxCommandLine / 2 + 2;

enum class LineRead { Line, TooLong, Dropped, End };

// Reads one line of standard input into line (without its line end; a
// carriage return before the line end is dropped). A line longer than
// MaxCommandLine characters is read to its end and reported as too long.
LineRead ReadInputLine(char line[MaxCommandLine + 2]) {
  int stored = 0;
  long total = 0;
  int c = getchar();
  if (c == EOF) return LineRead::End;
  while (c != EOF && c != '\n') {
    if (stored <= MaxCommandLine) line[stored++] = (char)c;
    total++;
    c = getchar();
  }
  if (total == stored && stored > 0 && line[stored - 1] == '\r') {
    stored--;
    total--;
  }
  line[stored] = '\0';
  return total > MaxCommandLine ? LineRead::TooLong : LineRead::Line;
}

// Shows the prompt and reads the next command line: on a terminal through the line editor, with
// the history of earlier runs; otherwise as typed, from a pipe or a file.
LineRead ReadPromptLine(char line[MaxCommandLine + 2]) {
  if (!LineEditingAvailable()) {
    printf("\n[? for help]> ");
    fflush(stdout);
    return ReadInputLine(line);
  }
  printf("\n");
  fflush(stdout);
  size_t typed = 0;
  // Ctrl+C drops the line, as shells do; a second one on an empty line ends the program.
  static bool emptyDropped = false;
  EditedLine got = ReadEditedLine("[? for help]> ", line, MaxCommandLine + 2, &typed);
  if (got == EditedLine::End) return LineRead::End;
  if (got == EditedLine::Line) {
    emptyDropped = false;
    return typed > MaxCommandLine ? LineRead::TooLong : LineRead::Line;
  }
  printf("^C");
  if (got == EditedLine::DroppedEmpty && emptyDropped) return LineRead::End;
  if (got == EditedLine::DroppedEmpty) {
    emptyDropped = true;
    printf("\n[Ctrl+C again, Ctrl+D or Q ends QUARV.]");
  } else {
    emptyDropped = false;
  }
  return LineRead::Dropped;
}

// Cuts the line at blanks into tokens (tabs belong to the tokens); returns their count.
int CutTokens(char* line, char* tokens[MaxTokens]) {
  int count = 0;
  char* p = line;
  while (*p != '\0') {
    while (*p == ' ') p++;
    if (*p == '\0') break;
    if (count < MaxTokens) tokens[count++] = p;
    while (*p != '\0' && *p != ' ') p++;
    if (*p == ' ') *p++ = '\0';
  }
  return count;
}

// A number from a token, converted like atoi (clamped instead of overflowing).
int TokenNumber(const char* token) {
  long n = strtol(token, nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return (int)n;
}

void ShowHelp() {
  static const char* const lines[] = {
      "?                                 -- to display this text\n",
      "B[uild] <WadFile>                 -- to build a new main WAD file\n",
      "C[reate] [episode [level]]        -- to create and edit a new (empty) level\n",
      "D[ump] <DirEntry> [outfile]       -- to dump a directory entry in hex\n",
      "E[dit] [episode [level]]          -- to edit a game level saving results to\n",
      "                                          a patch wad file\n",
      "G[roup] <WadFile>                 -- to group all patch wads in a file\n",
      "I[nsert] <RawFile> <DirEntry>     -- to insert a raw file in a patch wad file\n",
      "L[ist] <WadFile> [outfile]        -- to list the directory of a wadfile\n",
      "M[aster] [outfile]                -- to list the master directory\n",
      "Q[uit]                            -- to quit\n",
      "R[ead] <WadFile>                  -- to read a new wad patch file\n",
      "S[ave] <DirEntry> <WadFile>       -- to save one object to a separate file\n",
      "V[iew] [SpriteName]               -- to display the sprites\n",
      "W[ads]                            -- to display the open wads\n",
      "X[tract] <DirEntry> <RawFile>     -- to save (extract) one object to a raw file\n",
  };
  for (const char* line : lines) {
    // Where levels are numbered MAPxx, C and E take one map number.
    if (LevelsNamedByMap() && strncmp(line, "C[reate]", 8) == 0)
      line = "C[reate] [map]                    -- to create and edit a new (empty) level\n";
    else if (LevelsNamedByMap() && strncmp(line, "E[dit]", 6) == 0)
      line = "E[dit] [map]                      -- to edit a game level saving results to\n";
    fputs(line, stdout);
  }
}

void ShowOpenWads() {
  WadFile* wad = OpenWadFiles;
  if (wad == nullptr) return;
  printf("%-20s  IWAD  (Main wad file)\n", wad->fileName);
  for (wad = wad->next; wad != nullptr; wad = wad->next) {
    char name[9] = "";
    if (wad->entryCount > 0) EntryNameText(wad->directory[0].name, name);
    if (name[0] == 'E' && name[2] == 'M') {
      printf("%-20s  PWAD  (Patch wad file for episode %c level %c)\n", wad->fileName, name[1], name[3]);
    } else {
      printf("%-20s  PWAD  (Patch wad file for %s)\n", wad->fileName, name);
    }
  }
}

void ReadPatchWad(char* const* tokens, int count) {
  if (count < 2) {
    printf("[Wad file name argument missing.]\n");
    return;
  }
  // The WAD layer keeps its own copy of the name while the file stays open.
  LoadPatchWad(tokens[1]);
  ReleaseOrphanWads();
}

void EditLevel(char* const* tokens, int count, bool newLevel) {
  int episode = 0, mission = 0;
  // Where levels are numbered MAPxx, one number names the map.
  if (LevelsNamedByMap()) {
    // An episode and a level given out of habit name no map here: refused, not half read.
    if (count >= 3) {
      printf("[Levels are numbered MAP01 to MAP%02d here: give one map number.]\n", CurrentGame().maps);
      return;
    }
    if (count >= 2) {
      episode = 1;
      mission = TokenNumber(tokens[1]);
      if (mission < 1 || mission > CurrentGame().maps) {
        printf("[Invalid map number (%s).]\n", tokens[1]);
        return;
      }
    }
    EnterLevelEditor((int16_t)episode, (int16_t)mission, newLevel);
    return;
  }
  if (count >= 2) {
    episode = TokenNumber(tokens[1]);
    if (episode < 1 || episode > CurrentGame().episodes) {
      printf("[Invalid game episode number (%s).]\n", tokens[1]);
      return;
    }
  }
  if (count >= 3) {
    mission = TokenNumber(tokens[2]);
    if (mission < 1 || mission > CurrentGame().missions) {
      printf("[Invalid game level number (%s).]\n", tokens[2]);
      return;
    }
  }
  EnterLevelEditor((int16_t)episode, (int16_t)mission, newLevel);
}

bool Is(const char* token, const char* longWord, const char* shortWord) {
  return strcmp(token, longWord) == 0 || strcmp(token, shortWord) == 0;
}

}  // namespace

void CommandShell() {
  char line[MaxCommandLine + 2];
  char* tokens[MaxTokens];
  for (;;) {
    LineRead got = ReadPromptLine(line);
    printf("\n");
    if (got == LineRead::End) break;
    if (got == LineRead::Dropped) continue;
    if (got == LineRead::TooLong) {
      printf("[Command line too long (more than %d characters); ignored.]\n", MaxCommandLine);
      continue;
    }
    for (char* p = line; *p != '\0'; p++) *p = (char)toupper((unsigned char)*p);
    int count = CutTokens(line, tokens);
    if (count == 0) {
      printf("[Please enter a command or ? for help.]\n");
      continue;
    }
    const char* word = tokens[0];
    if (strcmp(word, "?") == 0) {
      ShowHelp();
    } else if (Is(word, "QUIT", "Q")) {
      break;
    } else if (Is(word, "WADS", "W")) {
      ShowOpenWads();
    } else if (Is(word, "READ", "R")) {
      ReadPatchWad(tokens, count);
    } else if (Is(word, "EDIT", "E")) {
      EditLevel(tokens, count, false);
    } else if (Is(word, "CREATE", "C")) {
      EditLevel(tokens, count, true);
    } else if (Is(word, "VIEW", "V")) {
      OpenGraphics();
      DisplaySetTitle("QUARV - Sprite viewer");
      BrowseSprites(-1, -1, "Sprite viewer", count >= 2 ? tokens[1] : nullptr);
      CloseGraphics();
    } else if (!RunFileCommand(tokens, count)) {
      printf("[Unknown command \"%s\"!]\n", word);
    }
    fflush(stdout);
  }
  if (GraphicsState != 0) CloseGraphics();
  printf("Goodbye...\n");
  fflush(stdout);
}
