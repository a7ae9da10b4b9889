// The menu bar's titles and the pull-down menus they open; each entry stands
// for the key that does the same.
#include <cstring>
#include "screen/dialogs.h"
#include "editor/clipboard_commands.h"
#include "editor/draw_mode.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "editor/level_checks.h"
#include "editor/undo.h"
#include "platform/keyboard.h"
#include "base/options.h"
#include "base/tones.h"

// The Alt codes of the menu bar's titles.
constexpr uint16_t AltF = 0x2100, AltE = 0x1200, AltS = 0x1F00, AltM = 0x3200, AltI = 0x1700, AltO = 0x1800,
                   AltC = 0x2E00, AltH = 0x2300;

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

static int32_t FileMenu() {
  return MenuValue(PullDownMenu(18, 19,                             //
                                "Save         F2", KeyF2, 'S', 1,   //
                                "Save As ExMx F3", KeyF3, 'A', 6,   //
                                "Test in game  F7", KeyF7, 'T', 1,  //
                                "Print          ", KeyPrint, 'P', 1,     //
                                "Quit          Q", 'Q', 'Q', 1,     //
                                (const char*)nullptr));
}

// The keys of undo and redo (Ctrl+Z, Ctrl+Y).
constexpr uint16_t KeyUndo = 0x2C1A, KeyRedo = 0x1519;

static int32_t EditMenu() {
  // Undo and redo are greyed when there is nothing to undo or redo; chosen, they beep.
  const char* undo = "Undo           Ctrl+Z";
  const char* redo = "Redo           Ctrl+Y";
  // The clipboard, which other levels and other editors share, after undo and redo.
  const char* cut = "Cut            Ctrl+X";
  const char* copy = "Copy           Ctrl+C";
  const char* paste = "Paste          Ctrl+V";
  int undoPosition = CanUndo() ? 1 : -1, redoPosition = CanRedo() ? 1 : -1;
  // Vertexes have no entry for the preferences.
  if (ActiveMode == ObjectKind::Vertex)
    return MenuValue(PullDownMenu(66, 19,                                            //
                                  "Copy object(s)      O", 'O', 'C', 1,              //
                                  "Add object        Ins", KeyIns, 'A', 1,           //
                                  "Delete object(s)  Del", KeyDel, 'D', 1,           //
                                  undo, KeyUndo, 'U', undoPosition,                  //
                                  redo, KeyRedo, 'R', redoPosition,                  //
                                  cut, KeyCut, 'T', 3,                               //
                                  copy, KeyCopy, 'Y', 4,                             //
                                  paste, KeyPaste, 'S', 3,                           //
                                  (const char*)nullptr));
  return MenuValue(PullDownMenu(66, 19,                                   //
                                "Copy object(s)      O", 'O', 'C', 1,     //
                                "Add object        Ins", KeyIns, 'A', 1,  //
                                "Delete object(s)  Del", KeyDel, 'D', 1,  //
                                "Preferences        F5", KeyF5, 'P', 1,   //
                                undo, KeyUndo, 'U', undoPosition,         //
                                redo, KeyRedo, 'R', redoPosition,         //
                                cut, KeyCut, 'T', 3,                      //
                                copy, KeyCopy, 'Y', 4,                    //
                                paste, KeyPaste, 'S', 3,                  //
                                (const char*)nullptr));
}

static int32_t SearchMenu() {
  return MenuValue(PullDownMenu(114, 19,                                //
                                "Find/Change       F4", KeyF4, 'F', 1,    //
                                "Repeat last find    ", KeyRepeatFind, 'R', 1,    //
                                "Next object        N", 'N', 'N', 1,    //
                                "Prev object        P", 'P', 'P', 1,    //
                                "Jump to object...  J", 'J', 'J', 1,    //
                                (const char*)nullptr));
}

static int32_t ModesMenu() {
  char texts[5][32];
  const char* const modes[4] = {"  Things              T", "  Linedefs+Sidedefs   L", "  Vertexes            V",
                                "  Sectors             S"};
  const ObjectKind kinds[4] = {ObjectKind::Thing, ObjectKind::LineDef, ObjectKind::Vertex, ObjectKind::Sector};
  for (int i = 0; i < 4; i++) {
    strcpy(texts[i], modes[i]);
    if (ActiveMode == kinds[i]) texts[i][0] = (char)0xFB;
  }
  strcpy(texts[4], "  Drawing             A");
  if (DrawingMode) texts[4][0] = (char)0xFB;
  return MenuValue(PullDownMenu(178, 19,                                      //
                                texts[0], 'T', 'T', 3,                        //
                                texts[1], 'L', 'L', 3,                        //
                                texts[2], 'V', 'V', 3,                        //
                                texts[3], 'S', 'S', 3,                        //
                                texts[4], 'A', 'D', 3,                        //
                                "  Next mode         Tab", KeyTab & 0xFF, 'N', 3,  //
                                "  Last mode   Shift+Tab", KeyShiftTab, 'L', 3,    //
                                "  3D Preview          W", 'W', 'P', 6,          //
                                (const char*)nullptr));
}

static int32_t HelpMenu() {
  char infoBar[32];
  strcpy(infoBar, "  Info bar           I");
  if (infobar) infoBar[0] = (char)0xFB;
  return MenuValue(PullDownMenu(ScreenRight, 19,                              //
                                "  Keyboard & mouse  F1", KeyF1, 'K', 3,      //
                                infoBar, 'I', 'I', 3,                         //
                                "  About QUARV... Shift+F1", KeyAbout, 'A', 3,  //
                                (const char*)nullptr));
}

int32_t OpenMenuOfAltKey(uint16_t key) {
  switch (key >> 8) {
    case AltF >> 8: return FileMenu();
    case AltE >> 8: return EditMenu();
    case AltS >> 8: return SearchMenu();
    case AltM >> 8: return ModesMenu();
    case AltH >> 8: return HelpMenu();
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
