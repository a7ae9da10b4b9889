// In-process helpers for the WAD utility tests: standard output caught in a
// file, keys fed to standard input, and fixture WADs opened as the program
// opens them.
#pragma once
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>
#include "support/program.h"
#include "wad/wadfile.h"
#include "wadutil_fixtures.h"

// Catches what is written to standard output between construction and Finish.
class StdoutCatcher {
 public:
  explicit StdoutCatcher(const std::string& dir) : path_(dir + "/.caught") {
    fflush(stdout);
    saved_ = dup(1);
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
  }
  ~StdoutCatcher() { Finish(); }
  std::string Finish() {
    if (saved_ >= 0) {
      fflush(stdout);
      dup2(saved_, 1);
      close(saved_);
      saved_ = -1;
      text_ = ReadText(path_);
    }
    return text_;
  }

 private:
  std::string path_, text_;
  int saved_ = -1;
};

// Makes standard input read the given keys (and then end).
inline void FeedKeys(const std::string& dir, const std::string& keys) {
  std::string path = dir + "/.keys";
  WriteBytes(path, std::vector<uint8_t>(keys.begin(), keys.end()));
  if (!freopen(path.c_str(), "rb", stdin)) perror("freopen");
}

// Writes the utility main WAD MAIN.WAD (and the patch WAD PATCH.WAD when
// asked) into the current directory and opens them.
inline void OpenUtilityWads(bool withPatch) {
  WriteWadFile("MAIN.WAD", "IWAD", UtilityMainEntries());
  StdoutCatcher quiet(".");
  LoadMainWad("MAIN.WAD");
  if (withPatch) {
    WriteWadFile("PATCH.WAD", "PWAD", UtilityPatchEntries());
    LoadPatchWad("PATCH.WAD");
    ReleaseOrphanWads();
  }
}

// The whole text written to a stream that the test opened with tmpfile.
inline std::string StreamText(FILE* f) {
  fflush(f);
  rewind(f);
  std::string s;
  int c;
  while ((c = fgetc(f)) != EOF) s.push_back((char)c);
  return s;
}
