// Keys of the user's own: the binding table's defaults, key.NAME lines of the
// configuration file, the menus and F1's help showing the keys as bound, and
// the real program run with its keys changed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/options.h"
#include "commands_support.h"
#include "editor/draw_mode.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "editor/key_bindings.h"
#include "editor/mapview.h"
#include "editor_support.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"
#include "screen/graphics.h"
#include "support/dialogs_support.h"
#include "support/startup_run.h"

namespace {

using dialogtest::TextShownAt;

// Binds as configuration lines would (file "QUARV.INI", lines numbered from 1); no lines: the
// defaults again.
void Bind(std::initializer_list<std::pair<const char*, const char*>> lines) {
  static KeyBindingLine kept[8];
  int n = 0;
  for (const auto& l : lines) {
    kept[n] = KeyBindingLine{(char*)l.first, (char*)l.second, (char*)"QUARV.INI", n + 1};
    n++;
  }
  KeyBindingLines = kept;
  KeyBindingLineCount = n;
  ApplyKeyBindings();
}

class KeyBindings : public commandtest::EditorCommands {
 protected:
  void TearDown() override {
    Bind({});
    KeyBindingLines = nullptr;
    commandtest::EditorCommands::TearDown();
  }
};

// A key as the window gives it, through the table of a place: the code and flags the command
// sees, or false.
bool Through(KeyPlace place, const char* name, uint16_t* code, uint16_t* flags) {
  EXPECT_TRUE(KeyOfName(name, code, flags)) << name;
  return FindBoundCommand(place, code, flags);
}

TEST_F(KeyBindings, EveryDefaultKeyRunsItsOwnCommand) {
  Bind({});
  std::set<std::string> names;
  int mapCommands = 0;
  for (int c = 0; c < KeyCommandCount; c++) {
    const KeyCommand& k = KeyCommands[c];
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_LE(strlen(k.help), 24u) << k.name;  // F1's list has room for so much
    if (k.place == KeyPlace::Map) mapCommands++;
    // Each default key becomes the command's first, as the dispatcher knows it.
    std::string keys = k.keys;
    std::string first = keys.substr(0, keys.find(' '));
    uint16_t want = 0, wantFlags = 0;
    ASSERT_TRUE(KeyOfName(first.c_str(), &want, &wantFlags)) << k.name;
    for (size_t at = 0; at < keys.size();) {
      size_t end = keys.find(' ', at);
      if (end == std::string::npos) end = keys.size();
      std::string key = keys.substr(at, end - at);
      uint16_t code, flags;
      ASSERT_TRUE(Through(k.place, key.c_str(), &code, &flags)) << k.name << " " << key;
      EXPECT_EQ(code, want) << k.name << " " << key;
      at = end + 1;
    }
  }
  EXPECT_LE(mapCommands, 84);  // two columns of F1's second page
  // The manual lists them all with their default keys.
  std::string manual = ReadText(QUARV_SOURCE_DIR "/QUARV.TXT");
  for (int c = 0; c < KeyCommandCount; c++)
    EXPECT_NE(manual.find("     " + std::string(KeyCommands[c].name) + " "), std::string::npos) << KeyCommands[c].name;
}

TEST_F(KeyBindings, ShiftReachesTheCommandOfTheKeyUnlessBoundItself) {
  Bind({});
  struct Case {
    KeyPlace place;
    const char* typed;
    uint16_t code;
    bool shift;  // the command sees Shift held
  } cases[] = {
      {KeyPlace::Map, "Shift+Q", KeyCodeOfCharacter('Q', 0), true},
      {KeyPlace::Map, "Shift+G", KeyCodeOfCharacter('G', ShiftLeft), true},  // grid-back, bound itself
      {KeyPlace::Map, "G", KeyCodeOfCharacter('G', 0), false},
      {KeyPlace::Map, "Ctrl+Shift+Z", 0x1519, false},  // redo: Ctrl+Y
      {KeyPlace::Map, "Shift+Ins", KeyIns, true},
      {KeyPlace::View3D, "Shift+Up", KeyUp, true},  // running
      {KeyPlace::View3D, "Ctrl+Shift+Left", KeyLeft, true},
      {KeyPlace::View3D, "Shift+L", KeyCodeOfCharacter('L', ShiftLeft), true},
      {KeyPlace::View3D, "Shift+=", KeyCodeOfCharacter('=', 0), true},  // "+" typed: by 1, as before
      {KeyPlace::View3D, "=", KeyCodeOfCharacter('=', 0), false},
      {KeyPlace::Drawing, "Backspace", KeyBackspace, false},
      {KeyPlace::Drawing, "F2", KeyF2, false},  // the map editor's
  };
  for (const Case& c : cases) {
    uint16_t code, flags;
    ASSERT_TRUE(Through(c.place, c.typed, &code, &flags)) << c.typed;
    EXPECT_EQ(code, c.code) << c.typed;
    EXPECT_EQ((flags & (ShiftLeft | ShiftRight)) != 0, c.shift) << c.typed;
  }
  uint16_t code, flags;
  for (const char* unbound : {"F6", "K", "Ctrl+K", "Alt+X", "Backspace"})
    EXPECT_FALSE(Through(KeyPlace::Map, unbound, &code, &flags)) << unbound;
}

TEST_F(KeyBindings, LinesReplaceTheDefaultsOfTheirCommands) {
  Bind({{"undo", "Ctrl+U"}, {"Redo", "ctrl+r, Ctrl+Shift+U"}, {"delete", "none"}, {"previous", ",  <"},
        {"3d-forward", "E Up"}});
  struct Case {
    KeyPlace place;
    const char* typed;
    uint16_t code;  // 0: no command
  } cases[] = {
      {KeyPlace::Map, "Ctrl+U", 0x2C1A},       {KeyPlace::Map, "Ctrl+Z", 0},
      {KeyPlace::Map, "Ctrl+R", 0x1519},       {KeyPlace::Map, "Ctrl+Shift+U", 0x1519},
      {KeyPlace::Map, "Ctrl+Y", 0},            {KeyPlace::Map, "Del", 0},
      {KeyPlace::Map, ",", KeyCodeOfCharacter('P', 0)}, {KeyPlace::Map, "P", 0},
      {KeyPlace::View3D, "E", KeyUp},          {KeyPlace::View3D, "Up", KeyUp},
      {KeyPlace::View3D, "Ctrl+Z", 0x2C1A},    // the view's own undo keeps its key
  };
  for (const Case& c : cases) {
    uint16_t code, flags;
    bool bound = Through(c.place, c.typed, &code, &flags);
    EXPECT_EQ(bound, c.code != 0) << c.typed;
    if (bound) {
      EXPECT_EQ(code, c.code) << c.typed;
    }
  }
  char keys[64];
  EXPECT_TRUE(BoundKeyText("redo", keys, sizeof keys));
  EXPECT_STREQ(keys, "Ctrl+R, Ctrl+Shift+U");
  EXPECT_TRUE(BoundKeyText("delete", keys, sizeof keys));
  EXPECT_STREQ(keys, "");
  EXPECT_FALSE(BoundKeyText("nothing", keys, sizeof keys));
}

TEST_F(KeyBindings, TheMenusShowTheKeysAsBound) {
  Use(TwoRooms(), "key Esc\nkey Esc\nkey Esc\n");
  ActiveMode = ObjectKind::Thing;
  // Entries from y = 19 + 8, ten pixels each, their hot letter in another colour; the Edit menu's
  // text at x = 76, the File menu's at x = 28.
  OpenMenuOfAltKey(0x1200);
  EXPECT_TRUE(TextShownAt(76 + 8, 19 + 10 * 1 + 8, "dd object        Ins", 0));
  Bind({{"undo", "Ctrl+U"}, {"insert", "Shift+F10"}, {"print", "F6"}});
  OpenMenuOfAltKey(0x1200);
  EXPECT_TRUE(TextShownAt(76 + 8, 19 + 10 * 1 + 8, "dd object  Shift+F10", 0));
  EXPECT_TRUE(TextShownAt(76, 19 + 10 * 4 + 8, "Undo           Ctrl+U", 90));  // greyed: nothing to undo
  OpenMenuOfAltKey(0x2100);
  EXPECT_TRUE(TextShownAt(28 + 8, 19 + 10 * 3 + 8, ("rint" + std::string(8, ' ') + "F6").c_str(), 0));
}

// F1 shows the keys as bound; F1 again lists every key of the map editor.
TEST_F(KeyBindings, HelpShowsTheKeysAsBoundAndF1AgainListsEveryKey) {
  Bind({{"quit", "Ctrl+Q"}, {"next", "Ctrl+N"}, {"help", "F6"}});
  Use(TwoRooms(), "key Esc\nkey F6\nkey Esc\n");
  ShowKeyHelp(ObjectKind::Thing, 0);
  EXPECT_TRUE(TextShownAt(147, 165, "Ctrl+Q - Quit, saving changes", 0));
  EXPECT_TRUE(TextShownAt(147, 225, "Ctrl+N - Jump to the next object.", 0));
  EXPECT_TRUE(TextShownAt(147, 380, "F6 again lists every key.", 14));
  // Esc closed the first page.
  EXPECT_FALSE(TextShownAt(196, 12, "Quarvel - Every key of the map editor", 11));
  ShowKeyHelp(ObjectKind::Thing, 0);
  EXPECT_TRUE(TextShownAt(196, 12, "Quarvel - Every key of the map editor", 11));
  EXPECT_TRUE(TextShownAt(12, 32, "Ctrl+Q         Quit, saving changes", 0));
  // Every command of the map editor is there with its first key, the function keys, undo and
  // the 3D view too; the keys that fit beside it (redo's Ctrl+Shift+Z does not).
  int row = 0;
  for (int c = 0; c < KeyCommandCount; c++) {
    if (KeyCommands[c].place != KeyPlace::Map) continue;
    int x = row < 42 ? 12 : 324, y = 32 + 10 * (row % 42);
    EXPECT_TRUE(TextShownAt(x, y, FirstBoundKey(KeyCommands[c].name), 0)) << KeyCommands[c].name;
    EXPECT_TRUE(TextShownAt(x + 15 * 8, y, KeyCommands[c].help, 0)) << KeyCommands[c].name;
    if (strcmp(KeyCommands[c].name, "previous") == 0) {
      EXPECT_TRUE(TextShownAt(x, y, "P, <  ", 0));
    }
    if (strcmp(KeyCommands[c].name, "redo") == 0) {
      EXPECT_TRUE(TextShownAt(x, y, "Ctrl+Y         ", 0));
    }
    row++;
  }
}

// The drawing mode's F1 names its keys as bound.
TEST_F(KeyBindings, TheDrawingHelpShowsTheKeysAsBound) {
  Use(TwoRooms(), "key Esc\nkey Esc\n");
  ShowDrawingHelp();
  EXPECT_TRUE(TextShownAt(147, 195, "Bksp  - Take back the last point", 0));
  Bind({{"draw-back", "Ctrl+B"}, {"undo", "Ctrl+U"}});
  ShowDrawingHelp();
  EXPECT_TRUE(TextShownAt(147, 195, "Ctrl+B - Take back the last point", 0));
  EXPECT_TRUE(TextShownAt(147, 305, "a line cuts off.  Ctrl+U takes it back.", 0));
}

// The real program: a key bound in the configuration file runs its command; the default it
// replaced beeps.
TEST(KeyBindingRun, TheConfigurationsKeysRunTheCommands) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string config = MakeTestDir("key-config") + "/keys.ini";
  WriteText(config, "reminder1 = no\nkey.undo = Ctrl+U\nkey.insert = K\n");
  // Two things inserted with K; Ins and Ctrl+Z beep; Ctrl+U takes one back; saved and left.
  editortest::EditorRun r = editortest::RunEditorScript(
      "key-run", "key K\nkey K\nkey Ins\nkey Ctrl+Z\nkey Ctrl+U\nkey F2\nkey Enter\nkey Esc\n", "E 1 1\nQ\n", {},
      {"-config", config});
  RemoveTestDirIfAllPass(r.dir);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_NE(r.run.out.find("Key undo: Ctrl+U.\nKey insert: K.\n"), std::string::npos) << r.run.out;
  EXPECT_EQ(r.Beeps(), 2);
  editortest::SavedLevel saved = editortest::ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD).ThingCount() + 1);
}

// A line that names no command or no key, or that gives one key to two commands of a place,
// ends the run with its line.
TEST(KeyBindingRun, FaultyLinesEndTheRunNamingTheirLine) {
  struct Case {
    const char* ini;
    const char* message;  // empty: no fault
  } cases[] = {
      {"reminder1 = no\nkey.undoo = Ctrl+U\n", "invalid key binding in QUARV.INI line 2: no command \"undoo\""},
      {"key.undo = Ctrl+Foo\n", "invalid key binding in QUARV.INI line 1: no key \"Ctrl+Foo\""},
      {"key.undo = \n", ""},  // no key at all: as none
      {"key.undo = Ctrl+Y\n", "invalid key binding in QUARV.INI line 1: Ctrl+Y is bound to redo and to undo"},
      {"key.undo = Ctrl+U\n# a comment\nkey.redo = Ctrl+U\n",
       "invalid key binding in QUARV.INI line 3: Ctrl+U is bound to undo and to redo"},
      {"key.undo = Ctrl+U\nkey.redo = Ctrl+Z\n", ""},  // the keys change places
      {"key.3d-forward = W\nkey.draw-finish = F2\n", ""},  // other places
  };
  for (const Case& c : cases) {
    std::string dir = StartupDir("key-faults", c.ini);
    ProgramRun r = RunQuarv(dir, {}, "");
    if (*c.message) {
      EXPECT_EQ(r.status, 5) << c.ini;
      EXPECT_NE(r.out.find(FatalText(c.message)), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.status, 0) << c.ini << r.out;
    }
  }
}

}  // namespace
