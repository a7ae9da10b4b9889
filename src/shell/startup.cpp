/*
 * Runs the program from its first line of output to its exit status, and prints the banner, hint,
 * help and version texts. ProgramMain answers the long options first, then settles the
 * configuration file, reads the settings, opens the log, loads the WADs and hands over to the
 * command shell. Each stage uses what the earlier ones left in shared settings such as config,
 * debug and mainwad, so the order matters. After the shell returns, the WADs, the log and the
 * speaker are closed.
 */
#include "shell/startup.h"
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include "base/log.h"
#include "base/options.h"
#include "base/version.h"
#include "editor/key_bindings.h"
#include "level/swap.h"
#include "platform/config_files.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/speaker.h"
#include "shell/commands.h"
#include "shell/game_choice.h"
#include "wad/wadfile.h"

void ShowBanner(FILE* out) { fprintf(out, "\nQUARV: Quarvel, ver %s.\n", ProgramVersion); }

void ShowStartupHint(FILE* out) {
  static const char* const lines[] = {
      "\n",
      "\n",
      " Welcome to QUARV!  This is a poweful utility and, like all good tools, it  \n",
      " comes with its user's manual.  Please print and read QUARV.TXT if you want \n",
      " to discover all the features of this program. \n",
      "\n",
      "\n",
      "If you are an experienced QUARV user and want to know what has changed since\n",
      "the last version, you should read the revision history in README.1ST.       \n",
      "\n",
      " And if you have lots of suggestions for improvements, bug reports, or even \n",
      " complaints about this program, be sure to read README.1ST first.           \n",
      "\n",
      " In case of an error you may want to read the documention.  Most aspects of \n",
      " of the editor can be changed in QUARV.INI                                  \n",
      "\n",
      " WARNING: This Program requires a VESA compatable SVGA card.                \n",
      "          In case you don't have one dont think I didn't tell you!!\n",
  };
  static const char rule[] = "----------------------------------------------------------------------------\n";
  // The array holds 76 dashes, the newline and the terminating null, 78 bytes in all; a rule of
  // another length does not compile.
  static_assert(sizeof rule == 76 + 2);
  for (const char* line : lines) fputs(line, out);
  fputs(rule, out);
  fputs(" Hint: you can easily disable this message.  Read the docs carefully...     \n", out);
  fputs(rule, out);
}

void ShowLongHelp(FILE* out) {
  ShowUsage(out);
  static const char* const lines[] = {
      "   -cc   Accepted for old configurations; changes nothing (also -cirruscursor).\n",
      "   -sf   The node builder's split factor, default 8 (also -splitfactor).\n",
      "   -s0   Object 0 is current when a mode is entered (also -select0).\n",
      "   -walltexture, -lowertexture, -uppertexture <name>\n",
      "         The textures of new SideDefs (defaults GRSTNPB, WOODWL, CTYSTCI1).\n",
      "   -floortexture, -ceiltexture <name>\n",
      "         The flats of new Sectors (defaults FLOOR10, FLOOR12).\n",
      "   -floorheight, -ceilheight <n>\n",
      "         The heights of new Sectors (defaults 0, 128).\n",
      "   -reminder1   The welcome text at start-up (+reminder1: none).\n",
      "   -undomemory <n>  Megabytes the undo history may hold, default 64; 0: no undo.\n",
      "   -copythings  Ctrl+C and Ctrl+X of geometry take the Things in its Sectors along.\n",
      "   -keeptags    Pasted objects keep their tags instead of getting free ones.\n",
      "   -?, -h, -help    Prints the usage above and ends.\n",
      "   -engine      The game engine F7 plays the level in (also engine = in QUARV.INI).\n",
      "   -engineargs  More arguments for the game engine (also engineargs =).\n",
      "   -game        The game: heretic, doom, doom2 or one of your own definitions\n",
      "                (also game =); by default the main WAD's entries tell.\n",
      "   -blockmap    The BLOCKMAP a rebuild writes: normal (the default) or compact,\n",
      "                the smallest the game reads (also blockmap =).\n",
      "   --help       Prints this text.  --version prints the version.\n",
      "\n",
      "Environment:\n",
      "   QUARV_DISPLAY=headless  No window: the editor and the sprite viewer take\n",
      "                           their keys and mouse from the input script.\n",
      "   QUARV_SCRIPT=FILE       The input script (one action a line; see QUARV.TXT).\n",
      "   QUARV_HEAP_BUDGET=BYTES The memory the level may use before it is swapped\n",
      "                           to disk (default 256 MiB).\n",
      "   QUARV_MOUSE=none        Behaves as if there were no mouse.\n",
      "   QUARV_TONE_LOG=FILE     Every tone is also written to FILE.\n",
      "   TMP, TMPDIR             The directory of the swap files (default /tmp).\n",
      "   XDG_STATE_HOME          Where the prompt's history, the recovery copies and\n",
      "                           the clipboard are kept (default ~/.local/state,\n",
      "                           in quarv/).\n",
      "   XDG_DATA_HOME           Where the prefabs are kept (default ~/.local/share,\n",
      "                           in quarv/prefabs/).\n",
      "   XDG_CONFIG_HOME         Where the configuration file is looked for when the\n",
      "                           current directory has none (default ~/.config, in\n",
      "                           quarv/quarv.ini).\n",
      "   SDL_VIDEODRIVER         The SDL video driver, when the usual one will not do.\n",
      "\n",
      "Configuration file: the file given with -config, else QUARV.INI in the current\n",
      "directory, else $XDG_CONFIG_HOME/quarv/quarv.ini (~/.config/quarv/quarv.ini);\n",
      "lines of \"name = value\" with the long option names, and \"key.NAME = KEYS\"\n",
      "lines that bind keys to the editor's commands (see chapter 2 of QUARV.TXT).\n",
  };
  for (const char* line : lines) fputs(line, out);
  char manual[PATH_MAX], news[PATH_MAX];
  // When the manual is not found beside the program, its bare name is printed instead. The copy
  // replaces whatever the search left in the buffer, and the short name fits easily in PATH_MAX.
  if (!FindBesideProgram("QUARV.TXT", manual, sizeof manual)) strcpy(manual, "QUARV.TXT");
  if (!FindBesideProgram("README.1ST", news, sizeof news)) strcpy(news, "README.1ST");
  fprintf(out, "\nThe user's manual is %s;\nwhat is new in this version is in %s.\n", manual, news);
}

void ShowVersion(FILE* out) { fprintf(out, "QUARV (Quarvel) %s\n", ProgramVersion); }

// Answers --help and --version anywhere on the command line, before anything else is done.
static void AnswerLongOptions(int argc, char** argv) {
  // The first match in order wins, so "--version --help" prints only the version. Every argument
  // is compared, even one meant as another option's value: "-config --help" prints the help.
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--help") == 0) {
      ShowLongHelp(stdout);
    } else if (strcmp(argv[i], "--version") == 0) {
      ShowVersion(stdout);
    } else {
      continue;
    }
    fflush(stdout);
    exit(0);
  }
}

// The configuration file named on the command line: the value after the
// first argument that is exactly "-config" and has one after it.
static const char* ConfigFileArgument(int argc, char** argv) {
  // Stopping one short of the end keeps argv[i + 1] a real argument, so a final "-config" with no
  // value is passed over. With the arguments "quarv -config my.ini", argc is 3 and i = 1 returns
  // argv[2], "my.ini".
  for (int i = 1; i + 1 < argc; i++)
    if (strcmp(argv[i], "-config") == 0) return argv[i + 1];
  return nullptr;
}

// The configuration file: the one named with -config, else QUARV.INI here, else the user's own
// ($XDG_CONFIG_HOME/quarv/quarv.ini); QUARV.INI (reported missing) when there is neither.
static void ChooseConfigFile(int argc, char** argv) {
  // The command line proper is read only after the configuration file, so this one option has to
  // be picked out ahead of it. A file named this way is taken without checking that it exists, and
  // the other places are not tried.
  if (const char* name = ConfigFileArgument(argc, argv)) {
    // The setting now points into argv itself, which lasts as long as the program; no copy is
    // made.
    config = (char*)name;
    return;
  }
  // The user buffer is static because config may go on pointing to it after the return. What is
  // written to found is not used here: only whether the search succeeded counts.
  static char found[PATH_MAX], user[PATH_MAX];
  if (FindExistingFile(config, found, sizeof found)) return;
  if (UserConfigFileName("quarv", "quarv.ini", user, sizeof user) && FindExistingFile(user, found, sizeof found))
    config = user;
}

// Changes the text in place, so it must be writable. Only the letters a to z are touched, whatever
// the locale: 'q' (113) becomes 113 - 97 + 65 = 81, 'Q', while digits, dots and bytes above 127
// stay as they are.
static void UpperCase(char* text) {
  for (char* p = text; *p; p++)
    if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
}

int ProgramMain(int argc, char** argv) {
  ConnectLayers();
  AnswerLongOptions(argc, argv);
  ShowBanner(stdout);
  ResetSwapSlots();
  ChooseConfigFile(argc, argv);
  ReadConfigFile(config);
  // Coming after the configuration file, the command line replaces what the file set. The
  // program's own name, argv[0], is left out of the count and the list.
  ReadCommandLine(argc - 1, argv + 1);
  ApplyKeyBindings();
  // The debug setting can come from the file or the command line, so the log cannot be opened any
  // earlier. Append mode keeps the entries of former runs, and a log that cannot be opened costs
  // only a warning.
  if (debug) {
    LogStream = OpenFile(LogFileName, "a");
    if (!LogStream) printf("Warning: Could not open log file \"%s\"", LogFileName);
    WriteLog(": Welcome to QUARV!\n");
  }
  // This works one way only: quieter switches quiet on, but quiet alone leaves quieter unset.
  if (quieter) quiet = 1;
  if (reminder1) ShowStartupHint(stdout);
  // Sends the buffered banner and hint out before the WADs are loaded.
  fflush(stdout);
  LoadMainWad(mainwad);
  // The place between the two loads matters: without a game setting the choice is made from the
  // main WAD's entries, so that WAD must be open, and the patch WADs have not been loaded yet.
  ChooseGame();
  for (int i = 0; i < PatchWadList.count; i++) {
    // The name is changed in the list itself, so PatchWadList keeps the capitals afterwards.
    UpperCase(PatchWadList.items[i]);
    LoadPatchWad(PatchWadList.items[i]);
  }
  ReleaseOrphanWads();
  CommandShell();
  ReleaseAllWads();
  WriteLog(": The end!\n\n\n");
  // The stream is closed only after the last message is written. Setting it to null lets later
  // tests of LogStream see that there is no log, instead of finding a closed stream.
  if (LogStream) {
    fclose(LogStream);
    LogStream = nullptr;
  }
  CloseSpeaker();
  fflush(stdout);
  return 0;
}
