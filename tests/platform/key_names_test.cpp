// Keys by name and key chords: a chord is the same however its key's code was
// made (the window, the input script, a menu's value).
#include <gtest/gtest.h>
#include <string>
#include "platform/key_names.h"
#include "platform/keyboard.h"

namespace {

std::string NameOfChord(uint32_t chord) {
  char name[32];
  ChordName(chord, name, sizeof name);
  return name;
}

uint32_t ChordNamed(const char* name) {
  uint16_t code = 0, flags = 0;
  EXPECT_TRUE(KeyOfName(name, &code, &flags)) << name;
  return ChordOfKey(code, flags);
}

TEST(KeyNames, NamesReadAndWrittenAlike) {
  struct Case {
    const char* name;
    const char* written;  // as the chord names it
  } cases[] = {
      {"Q", "Q"},           {"q", "Q"},
      {"Shift+G", "Shift+G"}, {"Ctrl+Z", "Ctrl+Z"},
      {"ctrl+shift+z", "Ctrl+Shift+Z"}, {"Shift+Ctrl+Z", "Ctrl+Shift+Z"},
      {"F1", "F1"},         {"Shift+F1", "Shift+F1"},
      {"Ctrl+F10", "Ctrl+F10"}, {"Alt+F4", "Alt+F4"},
      {"Alt+F", "Alt+F"},   {"Alt+1", "Alt+1"},
      {"PgUp", "PgUp"},     {"Ctrl+Left", "Ctrl+Left"},
      {"Alt+Right", "Alt+Right"}, {"Shift+Tab", "Shift+Tab"},
      {"Enter", "Enter"},   {"Esc", "Esc"},
      {"Backspace", "Backspace"}, {"Space", "Space"},
      {"+", "+"},           {"#", "#"},
      {"Shift+3", "#"},     {"0", "0"},
      {",", ","},           {"Ctrl+P", "Ctrl+P"},
      {"Ins", "Ins"},       {"Shift+Ins", "Shift+Ins"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOfChord(ChordNamed(c.name)), c.written) << c.name;
  uint16_t code, flags;
  for (const char* bad : {"", "F11", "Ctrl+", "Shift+Foo", "Hyper+A", "Enterr", "é"})
    EXPECT_FALSE(KeyOfName(bad, &code, &flags)) << bad;
}

// The codes as the window and the menus give them meet the names.
TEST(KeyNames, ChordsOfTheCodesTheProgramSees) {
  struct Case {
    uint16_t code, flags;
    const char* name;
  } cases[] = {
      {KeyCodeOfCharacter('g', 0), 0, "G"},
      {KeyCodeOfCharacter('g', ShiftLeft), ShiftLeft, "Shift+G"},
      {KeyCodeOfCharacter('G', 0), 0, "G"},  // Caps Lock: a capital without Shift
      {KeyCodeOfCharacter('3', ShiftRight), ShiftRight, "#"},
      {KeyCodeOfCharacter('=', ShiftLeft), ShiftLeft, "+"},
      {0x2C1A, ShiftCtrl, "Ctrl+Z"},
      {0x2C1A, ShiftCtrl | ShiftLeft, "Ctrl+Shift+Z"},
      {0x5400, 0, "Shift+F1"},  // a menu's value for About
      {0x5700, ShiftLeft, "Shift+F4"},
      {0x1910, 0, "Ctrl+P"},
      {0x9B00, 0, "Alt+Left"},
      {0x4B00, ShiftAlt, "Alt+Left"},
      {0x2100, ShiftAlt, "Alt+F"},
      {KeyShiftTab, 0, "Shift+Tab"},
      {KeyEnter, 0, "Enter"},
      {KeySpace, 0, "Space"},
      {KeyEsc, ShiftLeft, "Shift+Esc"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOfChord(ChordOfKey(c.code, c.flags)), c.name) << std::hex << c.code;
}

}  // namespace
