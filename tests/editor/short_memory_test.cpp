// The editor end to end on Freedoom's E1M5 in a heap too small for its work: the save's node
// builder running short is a notice and editing goes on; an out-of-memory fatal error names a
// whole recovery copy that the next run restores, and leaves no swap file and no half-written
// copy behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_support.h"

namespace {

using namespace editortest;

// Two things inserted, a linedef deleted, a vertex inserted.
const char Edits[] =
    "key Ins\nmouse 300 200\nkey Ins\nkey l\nmouse 320 240\nkey Del\nkey v\nmouse 200 300\nkey Ins\n";

// The files of a directory whose names start with the text (the swap files: "{QUARV}").
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& start) {
  std::vector<std::string> found;
  if (!std::filesystem::exists(dir)) return found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.rfind(start, 0) == 0) found.push_back(e.path().string());
  }
  return found;
}

// The recovery copies (and anything else) in a run's state directory.
std::vector<std::string> StateFiles(const std::string& dir) {
  std::vector<std::string> found;
  std::string state = dir + "/.state/quarv";
  if (!std::filesystem::exists(state)) return found;
  for (const auto& e : std::filesystem::directory_iterator(state)) found.push_back(e.path().filename().string());
  return found;
}

std::vector<std::string> Budget(const char* bytes) { return {std::string("QUARV_HEAP_BUDGET=") + bytes}; }

}  // namespace

TEST(ShortMemory, TheNodesThatCannotBeBuiltStopTheSaveWithANoticeAndEditingGoesOn) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* budget;
    bool saved;
  } cases[] = {{"700000", false}, {"1300000", true}, {"4000000", true}};
  for (const Case& c : cases) {
    // The notice takes the Enter; the editor then takes an insert, and Esc with Y leaves it.
    std::string script = std::string(Edits) + "key F2\nkey Enter\nwait 2\nsnap notice.png\n" +
                         (c.saved ? "key q\n" : "key Enter\nkey Ins\nkey Esc\nkey y\n");
    EditorRun r = RunEditorScript("nodes-short", script, "E 1 5\nQ\n", Budget(c.budget), {"-e"});
    RemoveTestDirIfAllPass(r.dir);
    EXPECT_EQ(r.run.status, 0) << c.budget << r.run.out;
    EXPECT_EQ(r.run.out.find("Program Error"), std::string::npos) << c.budget << r.run.out;
    SavedLevel saved = ReadSavedLevel(r.dir + "/E1M5.WAD", "E1M5");
    EXPECT_EQ(saved.found, c.saved) << c.budget;
    if (c.saved) {
      // The save went through, and q left the editor.
      EXPECT_EQ(saved.ThingCount(), ReadSavedLevel(QUARV_FREEDOOM_WAD, "E1M5").ThingCount() + 2);
      EXPECT_TRUE(StateFiles(r.dir).empty()) << c.budget;
    } else {
      // Left unsaved: the changes wait in one recovery copy.
      std::vector<std::string> copies = StateFiles(r.dir);
      ASSERT_EQ(copies.size(), 1u) << c.budget;
      EXPECT_NE(copies[0].find(".E1M5.rec"), std::string::npos) << copies[0];
    }
    EXPECT_TRUE(FilesStartingWith(r.dir, "{QUARV}").empty()) << c.budget;
  }
}

TEST(ShortMemory, ASaveWhoseNodesFillTheMemoryWritesTheArraysFromTheirSwapFiles) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // In 900,000 bytes the nodes of E1M5 leave no room for its arrays to come back: they are
  // written from their swap files. The records are those of a save with room to spare.
  const std::string script =
      "wait 3\nkey t\nmouse 100 100\nkey Ins\nkey v\nmouse 600 40\nkey Ins\nkey j\ntype 10\nkey Enter\n"
      "mouse 319 239\nmouse 319 239 right\nmouse 339 229 right\nmouse 339 229\nwait 2\nkey F2\nkey Enter\nkey q\n";
  std::vector<SavedLevel> saved;
  for (const char* budget : {"900000", "64000000"}) {
    EditorRun r = RunEditorScript("save-from-swap", script, "E 1 5\nQ\n", Budget(budget), {"-e"});
    RemoveTestDirIfAllPass(r.dir);
    EXPECT_EQ(r.run.status, 0) << budget << r.run.out;
    saved.push_back(ReadSavedLevel(r.dir + "/E1M5.WAD", "E1M5"));
    ASSERT_TRUE(saved.back().found) << budget;
    EXPECT_TRUE(FilesStartingWith(r.dir, "{QUARV}").empty()) << budget;
  }
  EXPECT_TRUE(saved[0].things == saved[1].things);
  EXPECT_TRUE(saved[0].lineDefs == saved[1].lineDefs);
  EXPECT_TRUE(saved[0].sideDefs == saved[1].sideDefs);
  EXPECT_TRUE(saved[0].sectors == saved[1].sectors);
  EXPECT_EQ(saved[0].ThingCount(), ReadSavedLevel(QUARV_FREEDOOM_WAD, "E1M5").ThingCount() + 1);
}

TEST(ShortMemory, AnOutOfMemoryErrorNamesAWholeCopyAndLeavesNoSwapOrHalfWrittenFile) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // In 500,000 bytes E1M5's 9,831 sidedefs (294,930 bytes) cannot come back for the delete.
  EditorRun r = RunEditorScript("fatal-short", Edits, "E 1 5\nQ\n", Budget("500000"), {"-e"});
  RemoveTestDirIfAllPass(r.dir);
  EXPECT_EQ(r.run.status, 5) << r.run.out;
  std::vector<std::string> copies = StateFiles(r.dir);
  ASSERT_EQ(copies.size(), 1u) << r.run.out;  // no ".rec.new" beside it
  std::string copy = r.dir + "/.state/quarv/" + copies[0];
  std::string line = "The unsaved changes to E1M5 are kept in \"" + copy + "\".\n";
  EXPECT_NE(r.run.out.find(FatalText("out of memory (cannot allocate 299008 far bytes)") + line), std::string::npos)
      << r.run.out;
  EXPECT_TRUE(FilesStartingWith(r.dir, "{QUARV}").empty());

  // The next run, with room, offers the copy: Y and a save give the two things inserted.
  EditorRun next = RunEditorScript("fatal-short-next", "wait 2\nkey y\nkey F2\nkey Enter\nkey q\n", "E 1 5\nQ\n",
                                   {"XDG_STATE_HOME=" + r.dir + "/.state"}, {"-e"});
  RemoveTestDirIfAllPass(next.dir);
  EXPECT_EQ(next.run.status, 0) << next.run.out;
  SavedLevel saved = ReadSavedLevel(next.dir + "/E1M5.WAD", "E1M5");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.ThingCount(), ReadSavedLevel(QUARV_FREEDOOM_WAD, "E1M5").ThingCount() + 2);
  EXPECT_TRUE(StateFiles(r.dir).empty());  // the save took the copy away
}

TEST(ShortMemory, TheThreeDPreviewWithoutRoomIsANoticeAndTheMapComesBack) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    const char* level;
    const char* budget;
    bool shown;
  } cases[] = {{"E 1 1\nQ\n", "1000000", false}, {"E 1 5\nQ\n", "2000000", false}, {"E 1 1\nQ\n", "4000000", true}};
  for (const Case& c : cases) {
    // The notice takes the Enter; Esc leaves a view that was shown.
    std::string script = std::string(Edits) + "key w\nwait 2\nsnap notice.png\n" +
                         (c.shown ? "key Esc\n" : "key Enter\n") + "key Ins\nkey Esc\nkey y\n";
    EditorRun r = RunEditorScript("preview-short", script, c.level, Budget(c.budget), {"-e"});
    RemoveTestDirIfAllPass(r.dir);
    EXPECT_EQ(r.run.status, 0) << c.budget << r.run.out;
    EXPECT_EQ(r.run.out.find("Program Error"), std::string::npos) << c.budget << r.run.out;
    EXPECT_TRUE(FilesStartingWith(r.dir, "{QUARV}").empty()) << c.budget;
  }
}

TEST(ShortMemory, TheThreeDPreviewDropsPicturesItNoLongerShowsAndGoesOn) {
  if (!HaveFreedoom()) GTEST_SKIP();
  // Budgets where keeping every picture composed once left no room for the next one: the view
  // now lets the pictures of earlier frames go, opens and turns without a notice.
  struct Case {
    const char* level;
    const char* budget;
  } cases[] = {{"E 1 1\nQ\n", "3000000"}, {"E 1 5\nQ\n", "2500000"}, {"E 1 5\nQ\n", "3400000"}};
  const std::string script =
      "wait 3\nkey W\nwait 3\nkey Up\nkey Up\nkey Up\nkey Left\nkey Left\nkey Left\nkey Left\nkey Right\nwait 3\n"
      "snap preview.png\nkey Esc\nwait 2\nkey Esc\n";
  for (const Case& c : cases) {
    EditorRun r = RunEditorScript("preview-drops", script, c.level, Budget(c.budget), {"-e", "-debug"});
    std::string log = ReadText(r.dir + "/QUARV.LOG");
    RemoveTestDirIfAllPass(r.dir);
    EXPECT_EQ(r.run.status, 0) << c.budget << r.run.out;
    EXPECT_EQ(log.find(": Notice: "), std::string::npos) << c.budget << log;
    EXPECT_TRUE(FilesStartingWith(r.dir, "{QUARV}").empty()) << c.budget;
  }
}
