// Entering and leaving the editor end to end: the level choice, Esc and Q,
// the questions that keep unsaved work, the file name and its backup rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/dialogs_support.h"
#include "editor_support.h"
#include "level/level.h"

namespace {

using namespace editortest;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

constexpr int16_t E1M1Things = 238;  // Things of Freedoom's E1M1

TEST(EditorEntry, LeavesWithEscOrQOnAnUnchangedLevel) {
  if (!HaveFreedoom()) GTEST_SKIP();
  for (const char* script : {"key Esc\n", "key q\n", "key Q\n"}) {
    EditorRun r = RunEditorScript("leave", script, "E 1 1\nQ\n", {}, {"-d"});
    EXPECT_EQ(r.run.status, 0) << script << r.run.out;
    EXPECT_NE(r.run.out.find("Goodbye"), std::string::npos) << script;
    // No file name was asked for, nothing saved.
    EXPECT_FALSE(Exists(r.dir + "/E1M1.WAD")) << script;
    std::string log = ReadText(r.dir + "/QUARV.LOG");
    EXPECT_NE(log.find(": Editing E1M1...\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": Finished editing E1M1...\n"), std::string::npos) << log;
  }
}

TEST(EditorEntry, WithoutALevelTheListStartsAtE1M1) {
  if (!HaveFreedoom()) GTEST_SKIP();
  EditorRun r = RunEditorScript("list", "key Enter\nkey Esc\n", "E\nQ\n", {}, {"-d"});
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_NE(ReadText(r.dir + "/QUARV.LOG").find(": Editing E1M1...\n"), std::string::npos);
  // A level typed over the initial name.
  r = RunEditorScript("list", "type E2M3\nkey Enter\nkey Esc\n", "E\nQ\n", {}, {"-d"});
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_NE(ReadText(r.dir + "/QUARV.LOG").find(": Editing E2M3...\n"), std::string::npos);
  // Esc in the list leaves graphics mode without loading anything; the shell goes on.
  r = RunEditorScript("list", "key Esc\n", "E\nQ\n", {}, {"-d"});
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_EQ(ReadText(r.dir + "/QUARV.LOG").find("Editing"), std::string::npos);
  EXPECT_NE(r.run.out.find("Goodbye"), std::string::npos);
}

TEST(EditorEntry, EscOnAChangedLevelAsksAndStaysUnlessYes) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // N keeps the editor open: the second thing and the save prove it.
  EditorRun r = RunEditorScript("esc", "key Ins\nkey Esc\nkey n\nkey Ins\nkey F2\nkey Enter\nkey Esc\n");
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  SavedLevel saved = ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), E1M1Things + 2);
  // Y leaves without saving.
  r = RunEditorScript("esc", "key Ins\nkey Esc\nkey y\n");
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  EXPECT_FALSE(Exists(r.dir + "/E1M1.WAD"));
}

TEST(EditorEntry, QOnAChangedLevelSavesBeforeLeaving) {
  if (!HaveFreedoom()) GTEST_SKIP();
  EditorRun r = RunEditorScript("quit", "key Ins\nkey q\nkey Enter\n");
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  SavedLevel saved = ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), E1M1Things + 1);
  // Esc in the file name dialog keeps the editor open.
  r = RunEditorScript("quit", "key Ins\nkey q\nkey Esc\nkey Ins\nkey q\nkey Enter\n");
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  saved = ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), E1M1Things + 2);
}

TEST(EditorEntry, TheMainWadIsNeverTheOutputFile) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // A main WAD with a short name in lower case: the name typed in capitals is still refused.
  std::string dir = MakeTestDir("mainwad");
  std::filesystem::copy_file(QUARV_FREEDOOM_WAD, dir + "/main.wad");
  std::filesystem::create_symlink("main.wad", dir + "/link.wad");
  std::string before = ReadText(dir + "/main.wad");
  {
    std::ofstream f(dir + "/script.txt", std::ios::binary);
    // The dialog comes back after the main WAD's name, also under another name of the same file; a new name is
    // then taken.
    f << "key Ins\nkey F2\ntype MAIN.WAD\nkey Enter\ntype LINK.WAD\nkey Enter\ntype OUT.WAD\nkey Enter\nkey q\n";
  }
  ProgramRun r = RunQuarv(dir, {"-w", "main.wad"}, "E 1 1\nQ\n",
                          {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(ReadSavedLevel(dir + "/OUT.WAD").found);
  EXPECT_TRUE(ReadText(dir + "/main.wad") == before);
}

TEST(EditorEntry, ANameThatCannotBeWrittenIsAskedAgainAndTheLevelStays) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // Each refused name shows a notice (any key), then the dialog comes back; Esc there keeps the
  // editor open with the changes, and a later save with a good name holds them all.
  struct Case {
    const char* what;
    const char* name;
    bool quit;          // Q instead of F2
    const char* leave;  // the keys that end the run after the refusal
  } cases[] = {
      {"a missing directory, F2", "NODIR/X.WAD", false,
       "key Esc\nkey Ins\nkey F2\ntype OUT.WAD\nkey Enter\nkey Esc\n"},
      {"a directory, F2", "SUB", false, "key Esc\nkey Ins\nkey F2\ntype OUT.WAD\nkey Enter\nkey Esc\n"},
      {"a missing directory, Q", "NODIR/X.WAD", true, "type OUT.WAD\nkey Enter\n"},
  };
  for (const Case& c : cases) {
    const bool quit = c.quit;
    std::string dir = MakeTestDir("unwritable");
    std::filesystem::create_directory(dir + "/SUB");
    {
      std::ofstream f(dir + "/script.txt", std::ios::binary);
      f << "key Ins\nkey " << (quit ? "q" : "F2") << "\ntype " << c.name << "\nkey Enter\nwait 2\nsnap notice.png\n"
        << "key Enter\n" << c.leave;
    }
    ProgramRun r = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "E 1 1\nQ\n",
                            {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"});
    EXPECT_EQ(r.status, 0) << c.what << r.out;
    EXPECT_EQ(r.out.find("Unable to open file"), std::string::npos) << c.what;
    SavedLevel saved = ReadSavedLevel(dir + "/OUT.WAD");
    ASSERT_TRUE(saved.found) << c.what;
    EXPECT_EQ(saved.ThingCount(), E1M1Things + (quit ? 1 : 2)) << c.what;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/SUB")) << c.what;
    EXPECT_FALSE(Exists(dir + "/NODIR")) << c.what;
  }
}

TEST(EditorEntry, SavingOverAnOpenPatchWadKeepsItAsBackup) {
  if (!HaveFreedoom()) GTEST_SKIP();
  EditorRun first = RunEditorScript("backup", "key Ins\nkey F2\nkey Enter\nkey q\n");
  ASSERT_EQ(first.run.status, 0) << first.run.out;
  std::string dir = first.dir;
  std::string firstWad = ReadText(dir + "/E1M1.WAD");
  ASSERT_FALSE(firstWad.empty());
  // The second run reads E1M1.WAD as a patch WAD; the file proposed is that one. An older
  // backup gives way.
  std::filesystem::remove(dir + "/tones.txt");
  {
    std::ofstream f(dir + "/E1M1.BAK", std::ios::binary);
    f << "an older backup";
  }
  {
    std::ofstream f(dir + "/script.txt", std::ios::binary);
    f << "key Ins\nkey F2\nkey Enter\nkey q\n";
  }
  ProgramRun second = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD, "-file", "E1M1.WAD"}, "E 1 1\nQ\n",
                               {"QUARV_DISPLAY=headless", "QUARV_SCRIPT=" + dir + "/script.txt"});
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_TRUE(ReadText(dir + "/E1M1.BAK") == firstWad);
  SavedLevel saved = ReadSavedLevel(dir + "/E1M1.WAD");
  SavedLevel backup = ReadSavedLevel(dir + "/E1M1.BAK");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), E1M1Things + 2);
  // The unchanged entries came out of the backup file.
  EXPECT_TRUE(saved.sectors == backup.sectors);
  EXPECT_TRUE(saved.lineDefs == backup.lineDefs);
}

TEST(EditorEntry, AScriptThatForgetsToLeaveFails) {
  if (!HaveFreedoom()) GTEST_SKIP();
  EditorRun r = RunEditorScript("forget", "key Tab\n");
  EXPECT_EQ(r.run.status, 5);
  EXPECT_NE(r.run.out.find("\nProgram Error: *** input script ended ***\n"), std::string::npos) << r.run.out;
}

TEST(EditorEntry, ANewLevelStartsEmpty) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // One thing (a player 1 start by default); the warning about player 2 lets the save go on with N.
  // A new level's first save rebuilds its nodes (Y to the question).
  EditorRun r = RunEditorScript("new", "key Ins\nkey F2\nkey n\nkey Enter\nkey y\nkey q\nkey n\n", "C 1 1\nQ\n");
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  SavedLevel saved = ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  ASSERT_EQ(saved.ThingCount(), 1);
  EXPECT_EQ(saved.LineDefCount(), 0);
  // The view was centred on (0, 0): the thing stands at the pointer there.
  EXPECT_EQ(SavedLevel::Field(saved.things, 10, 0, 0), 0);
  EXPECT_EQ(SavedLevel::Field(saved.things, 10, 0, 2), 0);
}

TEST(EditorEntry, SaveAsAnotherLevel) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // F3: the file name, then the level name; the saved file holds E1M1's things as E1M2.
  EditorRun r = RunEditorScript("saveas", "key Ins\nkey F3\nkey Enter\ntype E1M2\nkey Enter\nkey q\n", "E 1 1\nQ\n",
                                {}, {"-d"});
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  SavedLevel saved = ReadSavedLevel(r.dir + "/E1M1.WAD", "E1M2");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.entryNames.size(), 11u);
  EXPECT_EQ(saved.ThingCount(), E1M1Things + 1);
  // The log still names the level the editor was entered with.
  EXPECT_NE(ReadText(r.dir + "/QUARV.LOG").find(": Finished editing E1M1...\n"), std::string::npos);
}

TEST(EditorEntry, ADraggedVertexIsSavedWithNewNodes) {
  if (!HaveFreedoom()) GTEST_SKIP();
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  Vertex before = LevelVertexes[100];
  int16_t lineDefs = LineDefCount;
  FreeLevel();
  dialogtest::StopHeadless();
  // Vertex mode, jump to vertex 100, scale 1, drag it with the right button by (40, -20) pixels,
  // save with the rebuild; a snapshot of the screen after the drag is kept.
  EditorRun r = RunEditorScript("dragsave",
                                "key v\nkey j\ntype 100\nkey Enter\nkey 1\nmouse 319 239\nmouse 319 239 right\n"
                                "mouse 339 249 right\nmouse 359 259 right\nmouse 359 259\nsnap dragged.png\n"
                                "key F2\nkey Enter\nkey y\nkey q\n");
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  SavedLevel saved = ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  ASSERT_GT(saved.VertexCount(), 100);
  EXPECT_EQ(SavedLevel::Field(saved.vertexes, 4, 100, 0), before.x + 40);
  EXPECT_EQ(SavedLevel::Field(saved.vertexes, 4, 100, 2), before.y - 20);
  EXPECT_EQ(saved.LineDefCount(), lineDefs);
  EXPECT_TRUE(Exists(r.dir + "/dragged.png"));
}

TEST(EditorEntry, TheKeyboardAloneMovesThePointerAndInserts) {
  if (!HaveFreedoom()) GTEST_SKIP();
  dialogtest::StartHeadless("", true);
  LoadLevel(1, 1);
  int16_t cx = (int16_t)((int16_t)(LevelMinX + LevelMaxX) / 2), cy = (int16_t)((int16_t)(LevelMinY + LevelMaxY) / 2);
  FreeLevel();
  dialogtest::StopHeadless();
  // Without a mouse: three steps right and two up at scale 1/8, then a thing there, saved with F2.
  EditorRun r = RunEditorScript("keyboard", "key Right\nkey Right\nkey Right\nkey Up\nkey Up\nkey Ins\nsnap keys.png\n"
                                            "key F2\nkey Enter\nkey Esc\n",
                                "E 1 1\nQ\n", {"QUARV_MOUSE=none"});
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  SavedLevel saved = ReadSavedLevel(r.dir + "/E1M1.WAD");
  ASSERT_TRUE(saved.found);
  ASSERT_EQ(saved.ThingCount(), E1M1Things + 1);
  EXPECT_EQ(SavedLevel::Field(saved.things, 10, E1M1Things, 0), cx + 60 * 8);
  EXPECT_EQ(SavedLevel::Field(saved.things, 10, E1M1Things, 2), cy + 40 * 8);
}

}  // namespace
