// File lookup in any letter case, and the delete and rename wrappers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include "platform/files.h"
#include "platform/pending_files.h"
#include "support/program.h"

namespace {

void Touch(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fputs(text.c_str(), f);
  fclose(f);
}

std::string FirstLine(FILE* f) {
  char buf[100] = "";
  if (!fgets(buf, sizeof buf, f)) return "";
  return buf;
}

// A directory holding: Maps/e1m1.wad, Maps/E1M2.Wad, both x.WAD and X.wad, both a.wad and A.WAD.
std::string LookupDir() {
  std::string dir = MakeTestDir("files");
  mkdir((dir + "/Maps").c_str(), 0755);
  Touch(dir + "/Maps/e1m1.wad", "e1m1");
  Touch(dir + "/Maps/E1M2.Wad", "e1m2");
  Touch(dir + "/x.WAD", "x-lower");
  Touch(dir + "/X.wad", "x-upper");
  Touch(dir + "/a.wad", "a-lower");
  Touch(dir + "/A.WAD", "a-upper");
  return dir;
}

TEST(OpenFile, ReadingFindsAFileWhateverTheCaseOfEachComponent) {
  std::string dir = LookupDir();
  const std::pair<std::string, std::string> cases[] = {
      {"/Maps/e1m1.wad", "e1m1"},   // exact
      {"/MAPS/E1M1.WAD", "e1m1"},   // every component in another case
      {"/maps/E1m1.Wad", "e1m1"},
      {"/MAPS/e1m2.wad", "e1m2"},
      {"/Maps//E1M2.WAD", "e1m2"},  // doubled separators
      {"/./MAPS/../maps/E1M1.WAD", "e1m1"},
      {"/a.wad", "a-lower"},        // the exact name wins over another case
      {"/A.WAD", "a-upper"},
      {"/X.WAD", "x-upper"},        // of several matches the first in byte order ("X.wad" < "x.WAD")
  };
  for (const auto& c : cases) {
    for (const char* mode : {"r", "rb", "r+b"}) {
      FILE* f = OpenFile((dir + c.first).c_str(), mode);
      ASSERT_NE(f, nullptr) << c.first << " " << mode;
      EXPECT_EQ(FirstLine(f), c.second) << c.first;
      fclose(f);
    }
  }
  for (const char* missing : {"/MAPS/E1M3.WAD", "/NOPE/E1M1.WAD", "/Maps/e1m1.wad/x", "/E1M1.WAD"}) {
    EXPECT_EQ(OpenFile((dir + missing).c_str(), "rb"), nullptr) << missing;
  }
}

TEST(OpenFile, ADirectoryIsNotOpenedForReading) {
  std::string dir = LookupDir();
  for (const char* name : {"/Maps", "/MAPS", "/maps/", "/."}) {
    for (const char* mode : {"r", "rb"}) {
      errno = 0;
      FILE* f = OpenFile((dir + name).c_str(), mode);
      EXPECT_EQ(f, nullptr) << name << " " << mode;
      EXPECT_EQ(errno, EISDIR) << name << " " << mode;
      if (f) fclose(f);
    }
  }
}

// A named pipe would make the open wait for a writer forever.
TEST(OpenFile, ANamedPipeIsNotOpenedForReading) {
  std::string dir = LookupDir();
  ASSERT_EQ(mkfifo((dir + "/pipe.wad").c_str(), 0644), 0);
  for (const char* name : {"/pipe.wad", "/PIPE.WAD"}) {
    errno = 0;
    FILE* f = OpenFile((dir + name).c_str(), "rb");
    EXPECT_EQ(f, nullptr) << name;
    EXPECT_EQ(errno, ENXIO) << name;
    if (f) fclose(f);
  }
}

// End to end: reading a pipe as a patch WAD or inserting it as a raw file ends at once.
TEST(OpenFile, ThePromptNeverWaitsOnANamedPipe) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  std::string dir = MakeTestDir("files-pipe");
  ASSERT_EQ(mkfifo((dir + "/PIPE.WAD").c_str(), 0644), 0);
  ProgramRun r = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "r pipe.wad\nq\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Warning: patch WAD file \"PIPE.WAD\" doesn't exist.  Ignored.\n"), std::string::npos) << r.out;
  r = RunQuarv(dir, {"-w", QUARV_FREEDOOM_WAD}, "i pipe.wad lump\nq\n");
  EXPECT_EQ(r.status, 5);
  EXPECT_NE(r.out.find("\nProgram Error: *** error opening input file \"PIPE.WAD\" ***\n"), std::string::npos) << r.out;
}

TEST(OpenFile, RelativeNamesAreFoundFromTheCurrentDirectory) {
  std::string dir = LookupDir();
  std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
  FILE* f = OpenFile("MAPS/E1M1.WAD", "rb");
  char found[256];
  bool ok = FindExistingFile("maps/e1m2.wad", found, sizeof found);
  std::filesystem::current_path(here);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(FirstLine(f), "e1m1");
  fclose(f);
  ASSERT_TRUE(ok);
  EXPECT_STREQ(found, "Maps/E1M2.Wad");
  EXPECT_FALSE(FindExistingFile("maps/e1m2.wad", found, 5));  // does not fit
}

TEST(OpenFile, WritingCreatesTheFileUnderTheNameAsGiven) {
  std::string dir = LookupDir();
  FILE* f = OpenFile((dir + "/MAPS/NEW.WAD").c_str(), "wb");
  EXPECT_EQ(f, nullptr);  // the directory is not looked up for a new file
  f = OpenFile((dir + "/Maps/E1M1.WAD").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("new", f);
  fclose(f);
  EXPECT_EQ(ReadText(dir + "/Maps/E1M1.WAD"), "new");
  EXPECT_EQ(ReadText(dir + "/Maps/e1m1.wad"), "e1m1");  // the other case is left alone
  f = OpenFile((dir + "/LOG.TXT").c_str(), "a");
  ASSERT_NE(f, nullptr);
  fclose(f);
  struct stat st;
  EXPECT_EQ(stat((dir + "/LOG.TXT").c_str(), &st), 0);
}

TEST(Files, RemoveAndRenameFindTheOldNameInAnyCase) {
  std::string dir = LookupDir();
  EXPECT_TRUE(RenameFile((dir + "/MAPS/E1M2.WAD").c_str(), (dir + "/Maps/E1M2.BAK").c_str()));
  EXPECT_EQ(ReadText(dir + "/Maps/E1M2.BAK"), "e1m2");
  EXPECT_FALSE(RenameFile((dir + "/MAPS/E1M2.WAD").c_str(), (dir + "/Maps/E1M2.BAK").c_str()));
  EXPECT_TRUE(RemoveFile((dir + "/maps/e1m2.bak").c_str()));
  struct stat st;
  EXPECT_NE(stat((dir + "/Maps/E1M2.BAK").c_str(), &st), 0);
  EXPECT_FALSE(RemoveFile((dir + "/maps/e1m2.bak").c_str()));
}

TEST(Files, WritingAFileThatExistsInAnotherCaseKeepsItsName) {
  std::string dir = LookupDir();
  char out[4096];
  struct Case {
    const char* given;
    const char* written;
  } cases[] = {
      {"/MAPS/E1M1.WAD", "/Maps/e1m1.wad"},  // exists in another case
      {"/Maps/e1m1.wad", "/Maps/e1m1.wad"},  // exists as given
      {"/MAPS/NEW.WAD", "/Maps/NEW.WAD"},    // new: its directory found, its name as given
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(OutputFileName((dir + c.given).c_str(), out, sizeof out)) << c.given;
    EXPECT_EQ(std::string(out), dir + c.written) << c.given;
  }
  // A rename over a file in another case replaces it under its own name.
  EXPECT_TRUE(RenameFile((dir + "/maps/e1m2.wad").c_str(), (dir + "/MAPS/E1M1.WAD").c_str()));
  EXPECT_EQ(ReadText(dir + "/Maps/e1m1.wad"), "e1m2");
  EXPECT_FALSE(std::filesystem::exists(dir + "/Maps/E1M1.WAD"));
  std::filesystem::remove_all(dir);
}

TEST(Files, ABackupKeepsTheFileInPlaceAndReplacesAnOlderBackup) {
  std::string dir = LookupDir();
  Touch(dir + "/Maps/e1m1.bak", "older");
  EXPECT_TRUE(BackUpFile((dir + "/MAPS/E1M1.WAD").c_str(), (dir + "/MAPS/E1M1.BAK").c_str()));
  EXPECT_EQ(ReadText(dir + "/Maps/e1m1.bak"), "e1m1");
  EXPECT_EQ(ReadText(dir + "/Maps/e1m1.wad"), "e1m1");
  EXPECT_FALSE(std::filesystem::exists(dir + "/Maps/E1M1.BAK"));
  EXPECT_FALSE(BackUpFile((dir + "/Maps/none.wad").c_str(), (dir + "/Maps/none.bak").c_str()));
  std::filesystem::remove_all(dir);
}

}  // namespace
