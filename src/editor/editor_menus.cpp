// The menu bar's titles and the pull-down menus they open; each entry stands
// for the key that does the same.
#include <cstring>
#include "screen/dialogs.h"
#include "editor/clipboard_commands.h"
#include "editor/draw_mode.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/key_bindings.h"
#include "screen/graphics.h"
#include "editor/level_checks.h"
#include "editor/undo.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "base/tones.h"
#include "wad/level_names.h"

// The Alt codes of the menu bar's titles.
constexpr uint16_t AltF = 0x2100, AltE = 0x1200, AltS = 0x1F00, AltM = 0x3200, AltI = 0x1700, AltO = 0x1800,
                   AltC = 0x2E00, AltH = 0x2300;

// Each test checks only a title's right edge, so the tests must stay in ascending order: x = 100
// fails x <= 59 and passes x <= 107, which gives AltE. The result is 0 in the left margin and in
// the gap before Help, whose place is counted from the right edge of the screen. The row is not
// looked at, so the caller must know that the pointer is on the bar.
uint16_t MenuBarKeyAt(int16_t x) {
  if (x < 12) return 0;
  if (x <= 59) return AltF;
  if (x <= 107) return AltE;
  if (x <= 171) return AltS;
  if (x <= 227) return AltM;
  if (x <= 275) return AltI;
  if (x <= 347) return AltO;
  if (x <= 405) return AltC;
  if (x <= ScreenRight - 44) return 0;
  return AltH;
}

// A pull-down result: the value of the entry, or NotImplementedKey.
static int32_t MenuValue(int16_t value) { return value == -1 ? NotImplementedKey : (int32_t)(uint16_t)value; }

// The text of an entry: the label and the key bound to the command at the right of width characters.
struct EntryText {
  // The buffer lives inside the object, so an EntryText must outlast the PullDownMenu call that
  // gets its pointer. It stays writable, which ModesMenu and HelpMenu use to put in their marks.
  char text[64];
  EntryText(const char* label, const char* command, int width) {
    MenuEntryText(text, sizeof text, label, command, width);
  }
};

static int32_t FileMenu() {
  EntryText save("Save", "save", 15), saveAs(LevelsNamedByMap() ? "Save As MAPxx" : "Save As ExMx", "save-as", 15),
      test("Test in game", "test", 16),
      print("Print", "print", 15), quit("Quit", "quit", 15);
  // Each entry takes four arguments: the text, the key it stands for, its letter, and that
  // letter's position in the text counted from 1, so the A of Save As is at 6. A null text ends
  // the list.
  return MenuValue(PullDownMenu(18, 19,                        //
                                save.text, KeyF2, 'S', 1,      //
                                saveAs.text, KeyF3, 'A', 6,    //
                                test.text, KeyF7, 'T', 1,      //
                                print.text, KeyPrint, 'P', 1,  //
                                quit.text, 'Q', 'Q', 1,        //
                                (const char*)nullptr));
}

// The keys of undo and redo (Ctrl+Z, Ctrl+Y).
constexpr uint16_t KeyUndo = 0x2C1A, KeyRedo = 0x1519;

static int32_t EditMenu() {
  EntryText duplicate("Copy object(s)", "duplicate", 21), add("Add object", "insert", 21),
      remove("Delete object(s)", "delete", 21), preferences("Preferences", "preferences", 21);
  // Undo and redo are greyed when there is nothing to undo or redo; chosen, they beep.
  EntryText undo("Undo", "undo", 21), redo("Redo", "redo", 21);
  // The clipboard, which other levels and other editors share, after undo and redo.
  EntryText cut("Cut", "cut", 21), copy("Copy", "copy", 21), paste("Paste", "paste", 21);
  // Position 1 is the U or R that starts the label; -1 in its place greys the entry. Both are
  // worked out anew each time the menu opens.
  int undoPosition = CanUndo() ? 1 : -1, redoPosition = CanRedo() ? 1 : -1;
  // Vertexes have no entry for the preferences.
  if (ActiveMode == ObjectKind::Vertex)
    return MenuValue(PullDownMenu(66, 19,                                 //
                                  duplicate.text, 'O', 'C', 1,            //
                                  add.text, KeyIns, 'A', 1,               //
                                  remove.text, KeyDel, 'D', 1,            //
                                  undo.text, KeyUndo, 'U', undoPosition,  //
                                  redo.text, KeyRedo, 'R', redoPosition,  //
                                  cut.text, KeyCut, 'T', 3,               //
                                  copy.text, KeyCopy, 'Y', 4,             //
                                  paste.text, KeyPaste, 'S', 3,           //
                                  (const char*)nullptr));
  // Preferences needs a second call, because a null text in its place would end the list there. A
  // change to any other entry must be made in both calls. Cut, Copy and Paste answer to T, Y and
  // S, since C belongs to Copy object(s) and P to Preferences.
  return MenuValue(PullDownMenu(66, 19,                                 //
                                duplicate.text, 'O', 'C', 1,            //
                                add.text, KeyIns, 'A', 1,               //
                                remove.text, KeyDel, 'D', 1,            //
                                preferences.text, KeyF5, 'P', 1,        //
                                undo.text, KeyUndo, 'U', undoPosition,  //
                                redo.text, KeyRedo, 'R', redoPosition,  //
                                cut.text, KeyCut, 'T', 3,               //
                                copy.text, KeyCopy, 'Y', 4,             //
                                paste.text, KeyPaste, 'S', 3,           //
                                (const char*)nullptr));
}

static int32_t SearchMenu() {
  EntryText find("Find/Change", "find", 20), again("Repeat last find", "find-again", 20),
      next("Next object", "next", 20), previous("Prev object", "previous", 20),
      jump("Jump to object...", "jump", 20);
  return MenuValue(PullDownMenu(114, 19,                            //
                                find.text, KeyF4, 'F', 1,           //
                                again.text, KeyRepeatFind, 'R', 1,  //
                                next.text, 'N', 'N', 1,             //
                                previous.text, 'P', 'P', 1,         //
                                jump.text, 'J', 'J', 1,             //
                                (const char*)nullptr));
}

static int32_t ModesMenu() {
  // The labels start with two blanks so that a mark can overwrite the first one without moving the
  // text: the letters stay at position 3, or 6 for the P of 3D Preview.
  EntryText things("  Things", "things", 23), linedefs("  Linedefs+Sidedefs", "linedefs", 23),
      vertexes("  Vertexes", "vertexes", 23), sectors("  Sectors", "sectors", 23),
      drawing("  Drawing", "draw", 23), next("  Next mode", "next-mode", 23),
      last("  Last mode", "previous-mode", 23), preview("  3D Preview", "view-3d", 23);
  // The two arrays run in parallel: with ActiveMode at Sector, i is 3 and the mark goes into
  // sectors.text, the buffer that the menu is then given.
  char* texts[4] = {things.text, linedefs.text, vertexes.text, sectors.text};
  const ObjectKind kinds[4] = {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::Sector};
  for (int i = 0; i < 4; i++)
    if (ActiveMode == kinds[i]) texts[i][0] = (char)0xFB;
  if (DrawingMode) drawing.text[0] = (char)0xFB;
  // T, L and V are the letters ChangeMode compares, and S falls to its last case. For the next
  // mode the low byte of KeyTab is enough, as ChangeMode tests key & 0xFF against 9.
  return MenuValue(PullDownMenu(178, 19,                           //
                                texts[0], 'T', 'T', 3,             //
                                texts[1], 'L', 'L', 3,             //
                                texts[2], 'V', 'V', 3,             //
                                texts[3], 'S', 'S', 3,             //
                                drawing.text, 'A', 'D', 3,         //
                                next.text, KeyTab & 0xFF, 'N', 3,  //
                                last.text, KeyShiftTab, 'L', 3,    //
                                preview.text, 'W', 'P', 6,         //
                                (const char*)nullptr));
}

static int32_t HelpMenu() {
  EntryText keys("  Keyboard & mouse", "help", 22), infoBar("  Info bar", "info-bar", 22),
      about("  About QUARV...", "about", 25);
  if (infobar) infoBar.text[0] = (char)0xFB;
  // The title sits at the right end of the bar, so the menu gets the screen's right edge instead
  // of a fixed column.
  return MenuValue(PullDownMenu(ScreenRight, 19,               //
                                keys.text, KeyF1, 'K', 3,      //
                                infoBar.text, 'I', 'I', 3,     //
                                about.text, KeyAbout, 'A', 3,  //
                                (const char*)nullptr));
}

// Only the high byte of the key counts, so 0x2100 opens the File menu whatever its low byte is.
// The pull-down menus return the chosen entry's key for the caller to carry out, or
// NotImplementedKey. A 0 from MenuBarKeyAt matches no title and would sound the error tone.
int32_t OpenMenuOfAltKey(uint16_t key) {
  switch (key >> 8) {
    case AltF >> 8: return FileMenu();
    case AltE >> 8: return EditMenu();
    case AltS >> 8: return SearchMenu();
    case AltM >> 8: return ModesMenu();
    case AltH >> 8: return HelpMenu();
    // This title and the next two run their command at once and return 0, which leaves the caller
    // no key to handle. Their columns lie 6 pixels right of where the title begins in
    // MenuBarKeyAt: 228 + 6 = 234.
    case AltI >> 8:
      MiscOperationsCommand(234, 19);
      return 0;
    case AltO >> 8:
      PredefinedObjectCommand(282, 19, true);
      return 0;
    case AltC >> 8:
      OfferLevelChecks(354, 19);
      return 0;
    default:
      ErrorTone();
      return 0;
  }
}
