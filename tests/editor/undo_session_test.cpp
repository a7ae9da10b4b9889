// Undo and redo in the real program on Freedoom's E1M1, as a new user meets
// them: edit, undo, redo, save, undo past the save, quit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor_support.h"
#include "platform/bytes.h"
#include "support/program.h"

namespace {

using editortest::EditorRun;
using editortest::ReadSavedLevel;
using editortest::RunEditorScript;
using editortest::SavedLevel;

// The ten entries after a level's marker in a WAD file, in order.
std::vector<std::vector<uint8_t>> LevelEntries(const std::string& path, const char* marker) {
  std::string wad = ReadText(path);
  std::vector<std::vector<uint8_t>> entries;
  if (wad.size() < 12) return entries;
  const uint8_t* w = (const uint8_t*)wad.data();
  int32_t count = GetLE32(w + 4), dir = GetLE32(w + 8);
  for (int i = 0; i < count; i++) {
    if (strncmp((const char*)w + dir + 16 * i + 8, marker, 8) != 0) continue;
    for (int k = 1; k <= 10 && i + k < count; k++) {
      const uint8_t* d = w + dir + 16 * (i + k);
      entries.emplace_back(w + GetLE32(d), w + GetLE32(d) + GetLE32(d + 4));
    }
    break;
  }
  return entries;
}

int16_t E1M1Things() { return ReadSavedLevel(QUARV_FREEDOOM_WAD).ThingCount(); }

TEST(UndoSession, EditUndoRedoSaveUndoPastTheSaveAndQuit) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // A thing, then vertex 100 deleted (with its linedefs), taken back, deleted again and taken
  // back; the save; then the thing taken back too: Esc now asks about the unsaved change.
  EditorRun r = RunEditorScript("undo-user",
                                "key Ins\n"
                                "key v\n"
                                "key j\ntype 100\nkey Enter\n"
                                "key Del\nkey y\n"
                                "key Ctrl+Z\n"
                                "key Ctrl+Y\n"
                                "key Ctrl+Shift+Z\n"  // nothing more to redo: a beep
                                "key Ctrl+Z\n"
                                "key F2\n"
                                "key Enter\n"
                                "key Ctrl+Z\n"
                                "key Esc\n"
                                "key y\n");
  RemoveTestDirIfAllPass(r.dir);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_EQ(r.Beeps(), 1);
  SavedLevel saved = ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), E1M1Things() + 1);
  // The deletion was taken back before the save: the nodes and map entries are the IWAD's.
  std::vector<std::vector<uint8_t>> iwad = LevelEntries(QUARV_FREEDOOM_WAD, "E1M1");
  std::vector<std::vector<uint8_t>> file = LevelEntries(r.dir + "/E1M1.WAD", "E1M1");
  ASSERT_EQ(file.size(), 10u);
  for (int k = 1; k < 10; k++) EXPECT_EQ(file[k], iwad[k]) << k;
}

TEST(UndoSession, EverythingUndoneSavesTheLevelAsLoadedAndLeavesWithoutAQuestion) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // A thing and a deleted vertex, both taken back. Esc then leaves at once (a question would
  // find the script used up).
  EditorRun r = RunEditorScript("undo-all",
                                "key Ins\n"
                                "key v\n"
                                "key j\ntype 100\nkey Enter\n"
                                "key Del\nkey y\n"
                                "key Ctrl+Z\n"
                                "key Ctrl+Z\n"
                                "key F2\n"
                                "key Enter\n"
                                "key Esc\n");
  RemoveTestDirIfAllPass(r.dir);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_EQ(r.Beeps(), 0);
  std::vector<std::vector<uint8_t>> iwad = LevelEntries(QUARV_FREEDOOM_WAD, "E1M1");
  std::vector<std::vector<uint8_t>> file = LevelEntries(r.dir + "/E1M1.WAD", "E1M1");
  ASSERT_EQ(file.size(), 10u);
  for (int k = 0; k < 10; k++) EXPECT_EQ(file[k], iwad[k]) << k;
}

TEST(UndoSession, TheEditMenuUndoesAndRedoes) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // Alt+E and U, Alt+E and R: the thing is back; Q saves it without asking for anything else.
  EditorRun r = RunEditorScript("undo-menu",
                                "key Ins\n"
                                "key Alt+E\n"
                                "key u\n"
                                "key Alt+E\n"
                                "key u\n"  // greyed now: a beep
                                "key Alt+E\n"
                                "key r\n"
                                "key q\n"
                                "key Enter\n");
  RemoveTestDirIfAllPass(r.dir);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_EQ(r.Beeps(), 1);
  EXPECT_EQ(ReadSavedLevel(r.dir + "/E1M1.WAD").ThingCount(), E1M1Things() + 1);
}

TEST(UndoSession, WithoutUndoMemoryCtrlZOnlyBeeps) {
  if (!HaveFreedoom()) GTEST_SKIP();
  EditorRun r = RunEditorScript("undo-none", "key Ins\nkey Ctrl+Z\nkey q\nkey Enter\n", "E 1 1\nQ\n", {},
                                {"-undomemory", "0"});
  RemoveTestDirIfAllPass(r.dir);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_EQ(r.Beeps(), 1);
  EXPECT_EQ(ReadSavedLevel(r.dir + "/E1M1.WAD").ThingCount(), E1M1Things() + 1);
}

}  // namespace
