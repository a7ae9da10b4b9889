/*
 * Prepares a directory for a start-up test and cuts the start-up part out of what the run printed.
 * StartupDir writes the files, and StartupText takes the finished ProgramRun; the strings here are
 * the texts to expect.
 */
#include "support/startup_run.h"
#include <cstdio>
#include "fixture_wad.h"

const std::string BannerText = "\nQUARV: Quarvel, ver 1.22.\n";
const std::string NoConfigText = "Warning: Configuration file not found (QUARV.INI)\n";

// Spelling and trailing blanks are part of the returned string, so tidying them changes what a
// test compares with.
std::string StartupHintText() {
  std::string rule(76, '-');
  return "\n"
         "\n"
         " Welcome to QUARV!  This is a poweful utility and, like all good tools, it  \n"
         " comes with its user's manual.  Please print and read QUARV.TXT if you want \n"
         " to discover all the features of this program. \n"
         "\n"
         "\n"
         "If you are an experienced QUARV user and want to know what has changed since\n"
         "the last version, you should read the revision history in README.1ST.       \n"
         "\n"
         " And if you have lots of suggestions for improvements, bug reports, or even \n"
         " complaints about this program, be sure to read README.1ST first.           \n"
         "\n"
         " In case of an error you may want to read the documention.  Most aspects of \n"
         " of the editor can be changed in QUARV.INI                                  \n"
         "\n"
         " WARNING: This Program requires a VESA compatable SVGA card.                \n"
         "          In case you don't have one dont think I didn't tell you!!\n" +
         rule + "\n" + " Hint: you can easily disable this message.  Read the docs carefully...     \n" + rule + "\n";
}

std::string StartupDir(const std::string& tag, const std::string& ini) {
  std::string dir = MakeTestDir(tag);
  // The single lump is 768 zero bytes, the size of one palette of 256 colours at 3 bytes each.
  WriteWadFile(dir + "/HERETIC.WAD", "IWAD", {{"PLAYPAL", std::vector<uint8_t>(768, 0)}});
  // An empty ini means no file at all, not an empty file.
  if (!ini.empty()) {
    FILE* f = fopen((dir + "/QUARV.INI").c_str(), "wb");
    fwrite(ini.data(), 1, ini.size(), f);
    fclose(f);
  }
  return dir;
}

std::string StartupText(const ProgramRun& r) {
  std::string out = r.out;
  // Removed only at the very start; a banner found elsewhere stays in the result.
  if (out.compare(0, BannerText.size(), BannerText) == 0) out.erase(0, BannerText.size());
  // The cut includes the newline before "Loading". A run that ended earlier has no such line and
  // keeps all its text.
  size_t loading = out.find("\nLoading main WAD file: ");
  if (loading != std::string::npos) out.erase(loading);
  return out;
}
