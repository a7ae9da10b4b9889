/*
 * Holds the table of the editor's commands and translates typed keys by it. SetDefaults reads the
 * key list of each row into chords in Bound, ApplyKeyBindings then replaces the chords of the
 * commands that configuration lines name and refuses clashes, and FindBoundCommand turns a typed
 * key into a chord, finds its command and hands back that command's first default key. The static
 * arrays share one index, the row in KeyCommands. The functions that give key names as text read
 * the same Bound, so they show the keys in effect; like FindBoundCommand, they fill in the
 * defaults first when nothing has done so.
 */
#include "editor/key_bindings.h"
#include <strings.h>
#include <cstdio>
#include <cstring>
#include "base/fatal.h"
#include "base/options.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"

// The first key of a row is the one the dispatcher receives: Ctrl+Shift+Z typed in the map comes
// out of FindBoundCommand as Ctrl+Y, so a new first key needs a change in the dispatcher too. No
// key may stand in two rows of one place, but M can serve both mark and draw-point because their
// places differ.
const KeyCommand KeyCommands[] = {
    // The map editor.
    {"quit", KeyPlace::Map, "Q", "Quit, saving changes"},
    {"leave", KeyPlace::Map, "Esc", "Exit without saving"},
    {"help", KeyPlace::Map, "F1", "This help"},
    {"about", KeyPlace::Map, "Shift+F1", "About QUARV"},
    {"save", KeyPlace::Map, "F2", "Save the level"},
    {"save-as", KeyPlace::Map, "F3", "Save as another level"},
    {"find", KeyPlace::Map, "F4", "Find/Change"},
    {"find-again", KeyPlace::Map, "Shift+F4", "Repeat the last find"},
    {"preferences", KeyPlace::Map, "F5", "Preferences"},
    {"test", KeyPlace::Map, "F7", "Test in the game"},
    {"misc", KeyPlace::Map, "F8", "Misc. operations"},
    {"objects", KeyPlace::Map, "F9", "Pre-defined objects"},
    {"check", KeyPlace::Map, "F10", "Check the level"},
    {"print", KeyPlace::Map, "Ctrl+P", "Print the map"},
    {"undo", KeyPlace::Map, "Ctrl+Z", "Undo"},
    {"redo", KeyPlace::Map, "Ctrl+Y Ctrl+Shift+Z", "Redo"},
    {"view-3d", KeyPlace::Map, "W", "The 3D preview"},
    {"info-bar", KeyPlace::Map, "I", "Show/hide the info bar"},
    {"zoom-in", KeyPlace::Map, "+ =", "Zoom in"},
    {"zoom-out", KeyPlace::Map, "- _", "Zoom out"},
    {"scale-1", KeyPlace::Map, "1", "Scale 1/1"},
    {"scale-2", KeyPlace::Map, "2", "Scale 1/2"},
    {"scale-3", KeyPlace::Map, "3", "Scale 1/3"},
    {"scale-4", KeyPlace::Map, "4", "Scale 1/4"},
    {"scale-5", KeyPlace::Map, "5", "Scale 1/5"},
    {"scale-6", KeyPlace::Map, "6", "Scale 1/6"},
    {"scale-7", KeyPlace::Map, "7", "Scale 1/7"},
    {"scale-8", KeyPlace::Map, "8", "Scale 1/8"},
    {"scale-9", KeyPlace::Map, "9", "Scale 1/9"},
    {"scale-10", KeyPlace::Map, "0", "Scale 1/10"},
    {"pointer-up", KeyPlace::Map, "Up", "Move the pointer up"},
    {"pointer-down", KeyPlace::Map, "Down", "Move the pointer down"},
    {"pointer-left", KeyPlace::Map, "Left", "Move the pointer left"},
    {"pointer-right", KeyPlace::Map, "Right", "Move the pointer right"},
    {"scroll-up", KeyPlace::Map, "PgUp", "Scroll the map up"},
    {"scroll-down", KeyPlace::Map, "PgDn", "Scroll the map down"},
    {"scroll-left", KeyPlace::Map, "Home", "Scroll the map left"},
    {"scroll-right", KeyPlace::Map, "End", "Scroll the map right"},
    {"speed", KeyPlace::Map, "Space", "Move/scroll speed"},
    {"next-mode", KeyPlace::Map, "Tab", "Next editing mode"},
    {"previous-mode", KeyPlace::Map, "Shift+Tab", "Previous editing mode"},
    {"things", KeyPlace::Map, "T", "Things mode"},
    {"linedefs", KeyPlace::Map, "L", "LineDefs mode"},
    {"vertexes", KeyPlace::Map, "V", "Vertexes mode"},
    {"sectors", KeyPlace::Map, "S", "Sectors mode"},
    {"grid", KeyPlace::Map, "G", "Grid: 256, 128 ... 8"},
    {"grid-back", KeyPlace::Map, "Shift+G", "Grid: 8, 16 ... 256"},
    {"grid-shown", KeyPlace::Map, "H", "Hide/show the grid"},
    {"grid-off", KeyPlace::Map, "Shift+H", "Grid off"},
    {"ruler", KeyPlace::Map, "R", "Rulers or a cross"},
    {"next", KeyPlace::Map, "N >", "Next object"},
    {"previous", KeyPlace::Map, "P <", "Previous object"},
    {"jump", KeyPlace::Map, "J #", "Jump to an object"},
    {"mark", KeyPlace::Map, "M", "Mark/unmark"},
    {"select-box", KeyPlace::Map, "Shift+M", "Start a selection box"},
    {"clear", KeyPlace::Map, "C", "Clear all marks"},
    {"drag", KeyPlace::Map, "D", "Start/end dragging"},
    {"duplicate", KeyPlace::Map, "O", "Copy and drag"},
    {"cut", KeyPlace::Map, "Ctrl+X", "Cut to the clipboard"},
    {"copy", KeyPlace::Map, "Ctrl+C", "Copy to the clipboard"},
    {"paste", KeyPlace::Map, "Ctrl+V", "Paste the clipboard"},
    {"draw", KeyPlace::Map, "A", "Draw lines and sectors"},
    {"insert", KeyPlace::Map, "Ins", "Insert an object"},
    {"insert-ring", KeyPlace::Map, "Shift+Ins", "Join marked vertexes"},
    {"delete", KeyPlace::Map, "Del", "Delete the object(s)"},
    {"edit", KeyPlace::Map, "Enter", "Edit the object(s)"},
    {"menu-file", KeyPlace::Map, "Alt+F", "The File menu"},
    {"menu-edit", KeyPlace::Map, "Alt+E", "The Edit menu"},
    {"menu-search", KeyPlace::Map, "Alt+S", "The Search menu"},
    {"menu-modes", KeyPlace::Map, "Alt+M", "The Modes menu"},
    {"menu-misc", KeyPlace::Map, "Alt+I", "The Misc menu"},
    {"menu-objects", KeyPlace::Map, "Alt+O", "The Objects menu"},
    {"menu-check", KeyPlace::Map, "Alt+C", "The Check menu"},
    {"menu-help", KeyPlace::Map, "Alt+H", "The Help menu"},
    // The drawing mode (its other keys are the map editor's).
    {"draw-point", KeyPlace::Drawing, "M", "Place a point"},
    {"draw-finish", KeyPlace::Drawing, "Enter", "Finish the lines"},
    {"draw-back", KeyPlace::Drawing, "Backspace", "Take back the last point"},
    {"draw-drop", KeyPlace::Drawing, "Esc", "Drop drawing, or leave"},
    {"draw-leave", KeyPlace::Drawing, "A", "Leave the drawing mode"},
    {"draw-help", KeyPlace::Drawing, "F1", "The drawing keys"},
    // The 3D view.
    {"3d-leave", KeyPlace::View3D, "Esc", "Back to the map"},
    {"3d-help", KeyPlace::View3D, "F1", "The keys of the view"},
    {"3d-forward", KeyPlace::View3D, "Up", "Walk forward"},
    {"3d-back", KeyPlace::View3D, "Down", "Walk back"},
    {"3d-turn-left", KeyPlace::View3D, "Left", "Turn left"},
    {"3d-turn-right", KeyPlace::View3D, "Right", "Turn right"},
    {"3d-step-left", KeyPlace::View3D, "Alt+Left", "Step to the left"},
    {"3d-step-right", KeyPlace::View3D, "Alt+Right", "Step to the right"},
    {"3d-eye-up", KeyPlace::View3D, "PgUp", "Move the eye up"},
    {"3d-eye-down", KeyPlace::View3D, "PgDn", "Move the eye down"},
    {"3d-walk", KeyPlace::View3D, "G", "Walk mode (steps, walls)"},
    {"3d-things", KeyPlace::View3D, "T", "Show/hide the things"},
    {"3d-full-bright", KeyPlace::View3D, "F", "Full bright"},
    {"3d-choose", KeyPlace::View3D, "Enter", "Choose texture or flat"},
    {"3d-copy", KeyPlace::View3D, "C", "Copy texture or flat"},
    {"3d-paste", KeyPlace::View3D, "V", "Paste texture or flat"},
    {"3d-raise", KeyPlace::View3D, "= +", "Raise by 8 (Shift: 1)"},
    {"3d-lower", KeyPlace::View3D, "- _", "Lower by 8 (Shift: 1)"},
    {"3d-light-up", KeyPlace::View3D, "L", "Light up by 16"},
    {"3d-light-down", KeyPlace::View3D, "Shift+L", "Light down by 16"},
    {"3d-offset-left", KeyPlace::View3D, "Ctrl+Left", "Texture left (Shift: 8)"},
    {"3d-offset-right", KeyPlace::View3D, "Ctrl+Right", "Texture right (Shift: 8)"},
    {"3d-offset-up", KeyPlace::View3D, "Ctrl+Up", "Texture up (Shift: 8)"},
    {"3d-offset-down", KeyPlace::View3D, "Ctrl+Down", "Texture down (Shift: 8)"},
    {"3d-offsets-zero", KeyPlace::View3D, "O", "Texture offsets to 0"},
    {"3d-upper-unpegged", KeyPlace::View3D, "U", "Upper unpegged"},
    {"3d-lower-unpegged", KeyPlace::View3D, "D", "Lower unpegged"},
    {"3d-align", KeyPlace::View3D, "A", "Align X offsets onward"},
    {"3d-play", KeyPlace::View3D, "F7", "Play the level from here"},
    {"3d-undo", KeyPlace::View3D, "Ctrl+Z", "Undo"},
    {"3d-redo", KeyPlace::View3D, "Ctrl+Y Ctrl+Shift+Z", "Redo"},
};
const int KeyCommandCount = (int)(sizeof KeyCommands / sizeof KeyCommands[0]);

namespace {

// A command with four keys has no 0 after them, so the loops over Bound must test k against this
// limit before they read the element.
constexpr int MaxKeysOfCommand = 4;
constexpr int MaxCommands = 200;
static_assert(sizeof KeyCommands / sizeof KeyCommands[0] <= MaxCommands, "too many key commands");

// The chords bound to each command (0 ends), and the code and flags of its first default key.
uint32_t Bound[MaxCommands][MaxKeysOfCommand];
uint16_t DefaultCode[MaxCommands], DefaultFlags[MaxCommands];
// The configuration line that bound each command's keys, or -1 for the defaults.
int BoundByLine[MaxCommands];
// Lets the lookup functions work on the defaults before ApplyKeyBindings has run. ApplyKeyBindings
// calls SetDefaults whatever this says, so an early lookup does not keep the configuration from
// taking effect.
bool Ready = false;

// Reads a list of key names (separated by blanks or commas) into chords; false with the
// offending name in bad when one names no key. "none" is no key at all.
bool ReadKeyList(const char* text, uint32_t chords[MaxKeysOfCommand], int* count, char* bad, size_t badSize) {
  *count = 0;
  const char* p = text;
  for (;;) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) return true;
    char name[64];
    size_t n = 0;
    // A comma ends a name, except as its first character or after a "+" (the comma key).
    while (*p && *p != ' ' && *p != '\t' && (*p != ',' || n == 0 || name[n - 1] == '+')) {
      if (n + 1 < sizeof name) name[n++] = *p;
      p++;
    }
    // Steps over the comma that ended the name, so Q,Esc gives Q and Esc. Left in place, it would
    // meet the next round with n at 0 and be read as the comma key.
    if (*p == ',') p++;
    name[n] = '\0';
    // Adds no chord but goes on reading, so none by itself leaves the command without keys, while
    // none Q still binds Q.
    if (strcasecmp(name, "none") == 0) continue;
    uint16_t code, flags;
    // A fifth key fails in the same way as an unknown name, with that key in bad, which keeps the
    // write below inside chords.
    if (!KeyOfName(name, &code, &flags) || *count == MaxKeysOfCommand) {
      snprintf(bad, badSize, "%s", name);
      return false;
    }
    chords[(*count)++] = ChordOfKey(code, flags);
  }
}

// Parses the whole table and keeps the first key of each row apart from Bound, since
// FindBoundCommand must return that key even after a configuration line has replaced the chords. A
// default key that cannot be read ends the program.
void SetDefaults() {
  for (int c = 0; c < KeyCommandCount; c++) {
    int count = 0;
    char bad[64];
    if (!ReadKeyList(KeyCommands[c].keys, Bound[c], &count, bad, sizeof bad) || count == 0)
      AbortWithError("BUG: the default key \"%s\" of %s", bad, KeyCommands[c].name);
    const char* first = KeyCommands[c].keys;
    char name[64];
    // Cuts at the first blank, so the list N > gives N. Commas are not looked for here, so default
    // lists must be separated by blanks.
    size_t n = strcspn(first, " ");
    snprintf(name, sizeof name, "%.*s", (int)n, first);
    KeyOfName(name, &DefaultCode[c], &DefaultFlags[c]);
    BoundByLine[c] = -1;
  }
  Ready = true;
}

// Whether the drawing mode's keys reach the map editor's commands.
bool PlaceSees(KeyPlace typed, KeyPlace commands) {
  return typed == commands || (typed == KeyPlace::Drawing && commands == KeyPlace::Map);
}

// The command of a place bound to a chord, or -1; the drawing mode's own come first.
int CommandOfChord(KeyPlace place, uint32_t chord) {
  // The first pass takes the place's own commands, the second those it borrows. In the drawing
  // mode M is found as draw-point in the first pass, before mark can be reached, while Ctrl+Z
  // matches nothing until the second pass and gives the map's undo.
  for (int pass = 0; pass < 2; pass++) {
    for (int c = 0; c < KeyCommandCount; c++) {
      bool own = KeyCommands[c].place == place;
      if ((pass == 0) != own || !PlaceSees(place, KeyCommands[c].place)) continue;
      for (int k = 0; k < MaxKeysOfCommand && Bound[c][k]; k++)
        if (Bound[c][k] == chord) return c;
    }
  }
  return -1;
}

int CommandNamed(const char* name) {
  for (int c = 0; c < KeyCommandCount; c++)
    if (strcasecmp(KeyCommands[c].name, name) == 0) return c;
  return -1;
}

}  // namespace

void ApplyKeyBindings() {
  SetDefaults();
  for (int i = 0; i < KeyBindingLineCount; i++) {
    const KeyBindingLine& b = KeyBindingLines[i];
    int c = CommandNamed(b.command);
    if (c < 0) AbortWithError("invalid key binding in %s line %d: no command \"%s\"", b.file, b.line, b.command);
    // Zeroed because the whole array is copied over Bound: unused elements must hold the 0 that
    // ends the list, and default keys beyond the new ones must disappear.
    uint32_t chords[MaxKeysOfCommand] = {};
    int count = 0;
    char bad[64];
    if (!ReadKeyList(b.keys, chords, &count, bad, sizeof bad))
      AbortWithError("invalid key binding in %s line %d: no key \"%s\"", b.file, b.line, bad);
    memcpy(Bound[c], chords, sizeof chords);
    // This is the index in KeyBindingLines, not the line number in the file. A later line for the
    // same command replaces both its keys and this index.
    BoundByLine[c] = i;
  }
  // No key of a place may run two commands.
  for (int c = 0; c < KeyCommandCount; c++) {
    // The test waits until all the lines are applied, so two commands can trade keys: things on L
    // clashes with linedefs only until linedefs moves to T.
    for (int k = 0; k < MaxKeysOfCommand && Bound[c][k]; k++) {
      for (int d = 0; d < KeyCommandCount; d++) {
        if (d == c || KeyCommands[d].place != KeyCommands[c].place) continue;
        bool shared = false;
        for (int j = 0; j < MaxKeysOfCommand && Bound[d][j]; j++) shared = shared || Bound[d][j] == Bound[c][k];
        if (!shared) continue;
        // The line named is the one that made the clash (of two, the later).
        int line = BoundByLine[c] > BoundByLine[d] ? BoundByLine[c] : BoundByLine[d];
        char key[32];
        ChordName(Bound[c][k], key, sizeof key);
        if (line < 0) AbortWithError("BUG: the default keys of %s and %s share %s", KeyCommands[c].name,
                                     KeyCommands[d].name, key);
        // Suppose entry 0 binds quit to T and things keeps its default. BoundByLine is 0 for quit
        // and -1 for things, so line is 0, later is quit and other is things, and the message says
        // that T is bound to things and to quit.
        int later = BoundByLine[c] == line ? c : d, other = later == c ? d : c;
        AbortWithError("invalid key binding in %s line %d: %s is bound to %s and to %s", KeyBindingLines[line].file,
                       KeyBindingLines[line].line, key, KeyCommands[other].name, KeyCommands[later].name);
      }
    }
  }
}

bool FindBoundCommand(KeyPlace place, uint16_t* code, uint16_t* flags) {
  if (!Ready) SetDefaults();
  uint32_t chord = ChordOfKey(*code, *flags);
  int c = CommandOfChord(place, chord);
  // The exact chord goes first, so with the default keys Shift+L in the 3D view is 3d-light-down
  // and not L with Shift. Ctrl+Shift+Left has no command there, so Shift is taken off and
  // Ctrl+Left finds 3d-offset-left, which still gets the Shift flags below.
  if (c < 0 && (chord & ChordShift)) {
    chord &= ~ChordShift;
    c = CommandOfChord(place, chord);
  }
  // Up to here code and flags are unchanged, so on false the caller still has the key as it was
  // typed.
  if (c < 0) return false;
  // Shift held reaches a command whose key was matched without it (a character typed with Shift,
  // such as "+", counts as typed without).
  uint16_t shift = (chord & ChordShift) ? 0 : (uint16_t)(*flags & (ShiftLeft | ShiftRight));
  *code = DefaultCode[c];
  *flags = (uint16_t)(DefaultFlags[c] | shift | (*flags & ShiftScrollLock));
  return true;
}

bool BoundKeyText(const char* command, char* out, size_t size) {
  if (!Ready) SetDefaults();
  if (size > 0) out[0] = '\0';
  int c = CommandNamed(command);
  if (c < 0) return false;
  size_t used = 0;
  for (int k = 0; k < MaxKeysOfCommand && Bound[c][k]; k++) {
    char name[32];
    ChordName(Bound[c][k], name, sizeof name);
    int n = snprintf(out + used, size - used, "%s%s", k ? ", " : "", name);
    // A name that does not fit is cut by snprintf, which still ends the text, and the loop stops.
    // So used stays below size and the subtraction cannot wrap.
    if (n < 0 || (size_t)n >= size - used) break;
    used += (size_t)n;
  }
  return true;
}

const char* FirstBoundKey(const char* command) {
  // One buffer serves all calls, so a returned name lasts only until the next call and must be
  // copied to be kept longer.
  static char name[32];
  if (!Ready) SetDefaults();
  name[0] = '\0';
  int c = CommandNamed(command);
  if (c >= 0 && Bound[c][0]) ChordName(Bound[c][0], name, sizeof name);
  return name;
}

void MenuEntryText(char* out, size_t size, const char* label, const char* command, int width) {
  const char* key = FirstBoundKey(command);
  int labelLength = (int)strlen(label), keyLength = (int)strlen(key);
  int gap = width - labelLength - keyLength;
  // A label of 10 characters and a key of 2 in a width of 20 leave a gap of 8. When they do not
  // fit, one blank still parts them. The gap must not go negative, because printf pads to the
  // absolute value of a negative width.
  if (gap < 1) gap = keyLength ? 1 : 0;
  snprintf(out, size, "%s%*s%s", label, gap, "", key);
}
