/*
 * Turns the configuration file and the command line into values of plain global variables. Both
 * readers look an option up by name in one table, and the row's kind decides how its text is
 * converted, stored through the untyped setting pointer and reported on stdout. The row index also
 * leads to two side arrays, which remember whether a text must be freed and whether the user gave
 * a value. A number, flag or text takes the value applied last, so the order in which the readers
 * are called decides which source wins, while lists grow from both. Input that cannot be used ends
 * the program through AbortWithError, which does not return.
 */
#include "base/options.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "platform/files.h"
#include "base/memory.h"
#include "base/fatal.h"

// Flags are int16_t like the numbers because the setters store both through an int16_t pointer;
// another width here would make them write the wrong number of bytes.
int16_t debug = 0, quiet = 0, quieter = 0, expert = 0, swapbuttons = 0;
// The text defaults are string literals with the const cast away, so they must be neither written
// through nor freed. TextIsCopy starts false for their rows, which keeps ReleaseBlock away from
// them.
char* mainwad = (char*)"HERETIC.WAD";
StringList PatchWadList = {nullptr, 0};
char* config = (char*)"QUARV.INI";
int16_t zoom = 8, video = 2;
char* bgi = (char*)"VESA";
int16_t fakecursor = 1, cirruscursor = 0, color2 = 0, infobar = 1, addselbox = 0, splitfactor = 8;
char* walltexture = (char*)"GRSTNPB";
char* lowertexture = (char*)"WOODWL";
char* uppertexture = (char*)"CTYSTCI1";
char* floortexture = (char*)"FLOOR10";
char* ceiltexture = (char*)"FLOOR12";
int16_t floorheight = 0, ceilheight = 128, select0 = 1, reminder1 = 1;
char* engine = (char*)"";
char* engineargs = (char*)"";
int16_t undomemory = 64;
int16_t copythings = 0, keeptags = 0;
char* game = (char*)"";
char* blockmap = (char*)"normal";

KeyBindingLine* KeyBindingLines = nullptr;
int KeyBindingLineCount = 0;

// The kind must match the real type behind the setting pointer, since the setters cast without a
// check. Each row before the end row needs a long name, because the configuration reader compares
// it without a null test. Two rows may share one setting, as "file" and "pwad" do. A row with null
// messages, such as reminder1, is set silently.
OptionEntry OptionTable[] = {
    {"d", "debug", FlagOption, "Debug mode ON", "Debug mode OFF", &debug},
    {"q", "quiet", FlagOption, "Quiet mode ON", "Quiet mode OFF", &quiet},
    {"qq", "quieter", FlagOption, "Quieter mode ON", "Quieter mode OFF", &quieter},
    {"e", "expert", FlagOption, "Expert mode ON", "Expert mode OFF", &expert},
    {"sb", "swapbuttons", FlagOption, "Mouse buttons swapped", "Mouse buttons restored", &swapbuttons},
    {"w", "main", TextOption, "Main WAD file", nullptr, &mainwad},
    {nullptr, "file", TextListOption, "Patch WAD file", nullptr, &PatchWadList},
    {"pw", "pwad", AppendTextOption, "Patch WAD file", nullptr, &PatchWadList},
    {nullptr, "config", TextOption, "Config file", nullptr, &config},
    {"z", "zoom", NumberOption, "Initial zoom factor", nullptr, &zoom},
    {"v", "video", NumberOption, "Default video mode", nullptr, &video},
    {nullptr, "bgi", TextOption, "Default video driver", nullptr, &bgi},
    {"fc", "fakecursor", FlagOption, "Fake cursor ON", "Fake cursor OFF", &fakecursor},
    {"cc", "cirruscursor", FlagOption, "Cirrus hardware cursor ON", "Cirrus hardware cursor OFF", &cirruscursor},
    {"c", "color2", FlagOption, "Alternate Things color set", "Normal Things color set", &color2},
    {"i", "infobar", FlagOption, "Info bar shown", "Info bar hidden", &infobar},
    {"a", "addselbox", FlagOption, "Additive selection box", "Select objects in box only", &addselbox},
    {"sf", "splitfactor", NumberOption, "Split factor", nullptr, &splitfactor},
    {nullptr, "walltexture", TextOption, "Default wall texture", nullptr, &walltexture},
    {nullptr, "lowertexture", TextOption, "Default lower wall texture", nullptr, &lowertexture},
    {nullptr, "uppertexture", TextOption, "Default upper wall texture", nullptr, &uppertexture},
    {nullptr, "floortexture", TextOption, "Default floor texture", nullptr, &floortexture},
    {nullptr, "ceiltexture", TextOption, "Default ceiling texture", nullptr, &ceiltexture},
    {nullptr, "floorheight", NumberOption, "Default floor height", nullptr, &floorheight},
    {nullptr, "ceilheight", NumberOption, "Default ceiling height", nullptr, &ceilheight},
    {"s0", "select0", FlagOption, "Select 0 by default", "No default selection", &select0},
    {nullptr, "reminder1", FlagOption, nullptr, nullptr, &reminder1},
    {nullptr, "engine", TextOption, "Game engine", nullptr, &engine},
    {nullptr, "engineargs", TextOption, "Game engine arguments", nullptr, &engineargs},
    {nullptr, "undomemory", NumberOption, "Undo memory (MB)", nullptr, &undomemory},
    {nullptr, "copythings", FlagOption, "Things copied with their Sectors", "Things not copied with Sectors",
     &copythings},
    {nullptr, "keeptags", FlagOption, "Pasted tags kept", "Pasted tags renumbered", &keeptags},
    {nullptr, "game", TextOption, "Game", nullptr, &game},
    {nullptr, "blockmap", TextOption, "BLOCKMAP form", nullptr, &blockmap},
    {nullptr, nullptr, EndOfOptions, nullptr, nullptr, nullptr},
};

// Counts the end row too, so the arrays below can be indexed by any row number a table search
// yields.
static constexpr int OptionRows = (int)(sizeof OptionTable / sizeof OptionTable[0]);

// Whether a text setting holds a copy this module made (the defaults and
// values taken from the command line are not ours to free).
static bool TextIsCopy[OptionRows];
// Whether the configuration file or the command line gave the row a value.
static bool GivenByUser[OptionRows];

// The row of a setting, or -1.
static int RowOfSetting(const void* setting) {
  for (int row = 0; OptionTable[row].kind != EndOfOptions; row++)
    if (OptionTable[row].setting == setting) return row;
  return -1;
}

// Expects the address of the global itself, such as &zoom. An address that is in no row gives
// false, as does a setting still at its default or changed only through ReplaceTextSetting.
bool SettingGivenByUser(const void* setting) {
  int row = RowOfSetting(setting);
  return row >= 0 && GivenByUser[row];
}

// Characters are compared before the end is tested, so a shorter text differs at its NUL and
// neither text is read past its end. Both arguments must be non-null.
static bool EqualIgnoringCase(const char* a, const char* b) {
  for (;; a++, b++) {
    int ca = tolower((unsigned char)*a), cb = tolower((unsigned char)*b);
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

// The cast matters: isspace is undefined for negative values other than EOF, which a signed char
// above 127 would become.
static bool IsBlank(char c) { return isspace((unsigned char)c) != 0; }

// The text as the standard atoi reads it, kept in 16 bits (wrapping rather
// than overflowing on long digit strings).
static int16_t TextToNumber(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) p++;
  bool negative = false;
  // Steps over one sign of either kind, but only "-" sets negative.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Unsigned arithmetic wraps by definition, where a signed int would overflow on a long digit
  // string. Reading stops at the first non-digit, so "12abc" gives 12 and a text without digits
  // gives 0.
  uint32_t v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10u + (uint32_t)(*p++ - '0');
  if (negative) v = 0u - v;
  // Keeps the low 16 bits: "70000" becomes 70000 - 65536 = 4464, and "-5" becomes 0xFFFFFFFB, then
  // 0xFFFB, which is -5.
  return (int16_t)(uint16_t)(v & 0xFFFFu);
}

void AppendString(StringList* list, const char* text) {
  // The list owns this copy, so callers may pass text in a buffer they are about to reuse. Growing
  // the array below may move it, so a pointer into items does not outlive the next append.
  char* copy = CopyString(text);
  list->items = (char**)ReallocBlock(list->items, (size_t)(list->count + 1) * sizeof(char*));
  list->items[list->count++] = copy;
}

// The report line of a row that has just been given a value.
static void ReportFlag(const OptionEntry& o, int16_t value) {
  // A null message, looked up for the value just set, means the change is not reported.
  const char* message = value ? o.onMessage : o.offMessage;
  if (message) printf("%s.\n", message);
}

static void ReportNumber(const OptionEntry& o, int16_t value) {
  if (o.onMessage) printf("%s: %d.\n", o.onMessage, value);
}

static void ReportText(const OptionEntry& o, const char* value) {
  if (o.onMessage) printf("%s: %s.\n", o.onMessage, value);
}

static void SetFlag(const OptionEntry& o, int16_t value) {
  *(int16_t*)o.setting = value;
  ReportFlag(o, value);
}

// Sets a number; name is the option as it was written. The zoom has a range (1 to 20) and a
// value outside it is refused.
static void SetNumber(const OptionEntry& o, const char* text, const char* name) {
  // The conversion comes first, so the zoom range is tested on the wrapped 16-bit value. The test
  // precedes the store, and the other number settings take whatever the conversion gives.
  int16_t value = TextToNumber(text);
  if (o.setting == &zoom && (value < 1 || value > 20))
    AbortWithError("invalid value for option %s: \"%s\" (1 to 20)", name, text);
  *(int16_t*)o.setting = value;
  ReportNumber(o, value);
}

// Replaces a text setting; copy tells whether to keep a copy of value or value itself.
static void SetText(int row, const char* value, bool copy) {
  const OptionEntry& o = OptionTable[row];
  char** setting = (char**)o.setting;
  // The old text is released only after the new one is in place, so value may point into the old
  // text when a copy is made.
  char* old = *setting;
  *setting = copy ? CopyString(value) : (char*)value;
  // The flag still describes the old text here and is updated only afterwards. Releasing a literal
  // or an argv string would end the program in ReleaseBlock's ownership check.
  if (TextIsCopy[row]) ReleaseBlock(old);
  TextIsCopy[row] = copy;
  ReportText(o, *setting);
}

// Works like SetText with a copy, but prints nothing and leaves GivenByUser alone, so a value the
// program picks itself does not count as the user's.
void ReplaceTextSetting(char** setting, const char* value) {
  for (int row = 0; OptionTable[row].kind != EndOfOptions; row++) {
    // Matching the kind as well as the address keeps numbers and lists from being treated as a
    // char pointer.
    if (OptionTable[row].kind != TextOption || OptionTable[row].setting != (void*)setting) continue;
    char* old = *setting;
    *setting = CopyString(value);
    if (TextIsCopy[row]) ReleaseBlock(old);
    TextIsCopy[row] = true;
    return;
  }
  AbortWithError("BUG: ReplaceTextSetting on a text that is no setting");
}

static void AddText(const OptionEntry& o, const char* value) {
  AppendString((StringList*)o.setting, value);
  ReportText(o, value);
}

// This text is written by hand and not built from OptionTable, so a new option or a changed
// default for the main WAD must be entered here as well.
void ShowUsage(FILE* out) {
  fputs("Usage:\n", out);
  fputs("QUARV [-w <main_wad_file>] [-d] [-sb] [-c] [-q] [-qq] [-e] [-a] [-i] [-z <zoom>] [-bgi <driver>] [-v <mode>] [-fc] [-config <ini_file>] [-pw <pwad_file>] [-file <pwad_files>...]\n", out);
  fputs("   -w    Gives the name of the main wad file (also -main).  Default is HERETIC.WAD\n", out);
  fputs("   -d    Enter debug mode (also -debug).\n", out);
  fputs("   -c    Use the alternate Things color set (also -color2).\n", out);
  fputs("   -q    Suppresses some sounds (also -quiet).\n", out);
  fputs("   -qq   Suppresses all sounds (also -quieter).\n", out);
  fputs("   -e    Stops prompts for confirmation (also -expert).\n", out);
  fputs("   -a    To have an additive selection box (also -addselbox).\n", out);
  fputs("   -i    Show the info bar in the editors (also -infobar).\n", out);
  fputs("   -z    Set the initial zoom factor for the editors (also -zoom).\n", out);
  fputs("   -v    Set the default video mode number (also -video).\n", out);
  fputs("   -bgi  Set the default video driver (*.BGI file).\n", out);
  fputs("   -fc   Use a \"fake\" mouse cursor (also -fakecursor).\n", out);
  fputs("   -sb   Swaps the mouse buttons (also -swapbuttons).\n", out);
  fputs("   -pw   To add one patch wad file to be loaded; may be repeated (also -pwad).\n", out);
  fputs("   -file To add a list of patch wad files to be loaded.\n", out);
  fputs("   -config Gives the name of the config file.\n", out);
  fputs("Put a '+' instead of a '-' before boolean options to reverse their effect.\n", out);
}

// Text options keep the argv pointer itself, so the argument strings must live as long as the
// settings. List entries are copied.
void ReadCommandLine(int argc, char** argv) {
  for (int i = 0; i < argc; i++) {
    const char* arg = argv[i];
    // An empty argument fails here too, since its first character is the NUL.
    if (arg[0] != '-' && arg[0] != '+') AbortWithError("options must start with '-' or '+'");
    // Help is tested before the table search and exits with status 0 at once; options to the left
    // of it have already been applied.
    if (strcmp(arg, "-?") == 0 || EqualIgnoringCase(arg, "-h") || EqualIgnoringCase(arg, "-help")) {
      ShowUsage(stdout);
      fflush(stdout);
      exit(0);
    }
    int row = 0;
    // The first matching row wins, so a name must not appear twice in the table. The sign is
    // skipped with arg + 1 and matters only to flags.
    for (; OptionTable[row].kind != EndOfOptions; row++) {
      const OptionEntry& o = OptionTable[row];
      if (o.shortName && EqualIgnoringCase(arg + 1, o.shortName)) break;
      if (o.longName && EqualIgnoringCase(arg + 1, o.longName)) break;
    }
    if (OptionTable[row].kind == EndOfOptions) AbortWithError("invalid argument: \"%s\"", arg);
    const OptionEntry& o = OptionTable[row];
    GivenByUser[row] = true;
    switch (o.kind) {
      case FlagOption:
        // "-i" stores 1 in infobar and "+i" stores 0.
        SetFlag(o, arg[0] == '-' ? 1 : 0);
        break;
      case NumberOption:
      case TextOption:
      case AppendTextOption:
        if (i + 1 >= argc) AbortWithError("missing argument after \"%s\"", arg);
        // The next argument is taken as the value whatever it starts with, which lets
        // "-floorheight -8" set a negative height.
        i++;
        if (o.kind == NumberOption) SetNumber(o, argv[i], arg);
        else if (o.kind == TextOption) SetText(row, argv[i], false);
        else AddText(o, argv[i]);
        break;
      case TextListOption:
        // A list runs up to the next argument that starts with a sign: "-file a.wad b.wad -d" adds
        // two texts and leaves i on b.wad, so the outer loop goes on with "-d".
        if (i + 1 >= argc) AbortWithError("missing argument after \"%s\"", arg);
        while (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '+') AddText(o, argv[++i]);
        break;
      default:
        AbortWithError("unknown option type (BUG!)");
    }
  }
}

// Applies the value of one configuration line to its row.
static void ApplyConfigValue(int row, const char* name, char* value) {
  const OptionEntry& o = OptionTable[row];
  GivenByUser[row] = true;
  switch (o.kind) {
    case FlagOption:
      // Unlike the command line, where the sign gives the value, a flag here needs one of these
      // words in any case. Other text is refused rather than read as off.
      if (EqualIgnoringCase(value, "yes") || EqualIgnoringCase(value, "true") || EqualIgnoringCase(value, "on") ||
          EqualIgnoringCase(value, "1"))
        SetFlag(o, 1);
      else if (EqualIgnoringCase(value, "no") || EqualIgnoringCase(value, "false") ||
               EqualIgnoringCase(value, "off") || EqualIgnoringCase(value, "0"))
        SetFlag(o, 0);
      else
        AbortWithError("invalid value for option %s: \"%s\"", name, value);
      break;
    case NumberOption:
      SetNumber(o, value, name);
      break;
    case TextOption:
      // The value lies in the line buffer, which the next line overwrites, so the setting needs
      // its own copy.
      SetText(row, value, true);
      break;
    case AppendTextOption:
      AddText(o, value);
      break;
    case TextListOption: {
      char* p = value;
      for (;;) {
        while (IsBlank(*p)) p++;
        if (!*p) break;
        char* word = p;
        while (*p && !IsBlank(*p)) p++;
        // Each word is ended in place by a temporary NUL so that AddText can copy it. Without
        // putting the character back, the scan would take that NUL for the end of the value and
        // drop the remaining words.
        char saved = *p;
        *p = '\0';
        AddText(o, word);
        *p = saved;
      }
      break;
    }
    default:
      AbortWithError("unknown option type (BUG!)");
  }
}

// Everything is copied because command and keys point into the reused line buffer. The array may
// move with each added binding, so callers should index it anew rather than hold a pointer to an
// entry.
static void KeepKeyBinding(const char* command, const char* keys, const char* fileName, int lineNumber) {
  KeyBindingLines = (KeyBindingLine*)ReallocBlock(KeyBindingLines,
                                                  (size_t)(KeyBindingLineCount + 1) * sizeof(KeyBindingLine));
  KeyBindingLine& k = KeyBindingLines[KeyBindingLineCount++];
  k.command = CopyString(command);
  k.keys = CopyString(keys);
  k.file = CopyString(fileName);
  k.line = lineNumber;
  printf("Key %s: %s.\n", k.command, k.keys);
}

// The longest configuration line read (a "file =" line may name many WADs).
static constexpr size_t LongestConfigLine = 65535;

// End means that no byte was left to read. An empty line still counts as Line, and a read error
// returns neither, since it ends the program.
enum class ConfigLine { Line, End };

// Reads the next line of the configuration file into *line (of *size bytes; a longer line
// moves it from the caller's buffer local into a block that grows as needed), with its line
// end ("\n") when it has one; CRs before the line end are dropped. A NUL byte or a line longer
// than LongestConfigLine ends the program.
static ConfigLine ReadConfigLine(FILE* f, const char* fileName, int lineNumber, char* local, char** line,
                                 size_t* size, size_t* length) {
  size_t n = 0;
  // One character is read ahead of the loop to tell the end of the file from a last line that has
  // no line end.
  int c = getc(f);
  if (c == EOF) {
    // getc returns EOF both at the end and on failure; only ferror tells them apart. The file is
    // closed first because AbortWithError never comes back.
    if (ferror(f)) {
      fclose(f);
      AbortWithError("error reading from \"%s\"", fileName);
    }
    return ConfigLine::End;
  }
  for (; c != EOF; c = getc(f)) {
    if (c == '\0') {
      fclose(f);
      AbortWithError("%s is not a text file (line %d holds a NUL byte)", fileName, lineNumber);
    }
    // Keeps room for this character and the closing NUL. With 1024 bytes, the character at n =
    // 1022 still fits and the one at n = 1023 makes the buffer grow.
    if (n + 2 > *size) {
      // From 1024 the size doubles up to 65536, where the character at n = 65535 no longer fits
      // and ends the program. The line end counts towards this limit.
      if (n >= LongestConfigLine) {
        fclose(f);
        AbortWithError("line %d of %s is too long (more than %u characters)", lineNumber, fileName,
                       (unsigned)LongestConfigLine);
      }
      *size = *size * 2 < LongestConfigLine + 2 ? *size * 2 : LongestConfigLine + 2;
      // The caller's array is not a heap block and cannot be resized, so the first growth
      // allocates a block and copies the n bytes read so far. The caller's line and size are
      // updated, so later lines reuse the larger block.
      if (*line == local) {
        *line = (char*)AllocHugeBlock(*size);
        memcpy(*line, local, n);
      } else {
        *line = (char*)ReallocHugeBlock(*line, *size);
      }
    }
    (*line)[n++] = (char)c;
    if (c == '\n') break;
  }
  // A failure in the middle of a line ends the program here, so a cut-off line is not applied as
  // if it were whole.
  if (c == EOF && ferror(f)) {
    fclose(f);
    AbortWithError("error reading from \"%s\"", fileName);
  }
  // Read as text: the CRs before the line end (or the end of the file) belong to the line end.
  bool ended = n > 0 && (*line)[n - 1] == '\n';
  // For "a=1\r\r\n", n is 6 and end goes from 5 down to 3; the line end is then put back at index
  // 3, giving length 4. CRs elsewhere in the line stay.
  size_t end = ended ? n - 1 : n;
  while (end > 0 && (*line)[end - 1] == '\r') end--;
  if (ended) (*line)[end++] = '\n';
  n = end;
  (*line)[n] = '\0';
  *length = n;
  return ConfigLine::Line;
}

// fileName is used in messages and key bindings until the last line, so it must stay valid
// throughout, even though a "config =" line may replace the config setting meanwhile.
void ReadConfigFile(const char* fileName) {
  FILE* f = OpenFile(fileName, "r");
  if (!f) {
    // A missing file is only a warning: the settings keep the values they have.
    printf("Warning: Configuration file not found (%s)\n", fileName);
    return;
  }
  // Lines are read whole, whatever their length; most fit here.
  char local[1024];
  size_t size = sizeof local, len = 0;
  char* line = local;
  for (int lineNumber = 1; ReadConfigLine(f, fileName, lineNumber, local, &line, &size, &len) == ConfigLine::Line;
       lineNumber++) {
    // Only a "#" in the very first column marks a comment. The length test skips empty lines, with
    // or without their line end.
    if (line[0] == '#' || len < 2) continue;
    // The line end must go, or it would become part of the value. Other blanks at the end of the
    // line stay in it.
    if (line[len - 1] == '\n') line[--len] = '\0';
    char* p = line;
    while (IsBlank(*p)) p++;
    char* name = p;
    while (*p && *p != '=' && !IsBlank(*p)) p++;
    // The name is not ended yet: in "zoom=8" this position is the "=" itself, and a NUL written
    // now would hide it from the checks below.
    char* nameEnd = p;
    if (!*p) {
      fclose(f);
      AbortWithError("invalid line in %s (ends prematurely)", fileName);
    }
    if (IsBlank(*p)) {
      while (IsBlank(*p)) p++;
      if (*p != '=') {
        fclose(f);
        AbortWithError("invalid line in %s (no '=')", fileName);
      }
    }
    p++;  // the "="
    while (IsBlank(*p)) p++;
    // The value is the whole rest of the line, so it may contain blanks or another "=", and it may
    // be empty.
    char* value = p;
    *nameEnd = '\0';
    // Key bindings are the editor's to check: they are kept with their line.
    if (strncasecmp(name, "key.", 4) == 0) {
      KeepKeyBinding(name + 4, value, fileName, lineNumber);
      continue;
    }
    // Only long names are valid in the file. The end row is tested before the comparison because
    // its long name is null.
    int row = 0;
    while (OptionTable[row].kind != EndOfOptions && !EqualIgnoringCase(name, OptionTable[row].longName)) row++;
    if (OptionTable[row].kind == EndOfOptions) {
      fclose(f);
      AbortWithError("Invalid option in %s: \"%s\"", fileName, name);
    }
    ApplyConfigValue(row, name, value);
  }
  // Only a line that outgrew the local array lives in a block that has to be released.
  if (line != local) ReleaseHugeBlock(line);
  fclose(f);
}
