// cmake --install into a temporary prefix, and the program run from there: it
// finds its manual, and its man page and desktop entry are whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include "base/options.h"
#include "support/program.h"
#include "support/startup_run.h"

namespace {

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(Install, PutsEverythingUnderThePrefixAndTheProgramRunsFromThere) {
  if (!OnPath("cmake")) GTEST_SKIP() << "no cmake";
  std::string prefix = MakeTestDir("install-prefix");
  std::string out;
  ASSERT_EQ(Shell("cmake --install '" QUARV_BUILD_DIR "' --prefix '" + prefix + "' 2>&1", &out), 0) << out;
  for (const char* file : {"/bin/quarv", "/share/man/man1/quarv.1", "/share/doc/quarv/QUARV.TXT",
                           "/share/doc/quarv/README.1ST", "/share/doc/quarv/QUARV.INI.sample",
                           "/share/quarv/games/heretic.game", "/share/quarv/games/doom.game",
                           "/share/applications/quarv.desktop", "/share/icons/hicolor/scalable/apps/quarv.svg"})
    EXPECT_TRUE(IsFile(prefix + file)) << file;
  // Started from elsewhere, the program names the installed manual, and works.
  std::string dir = StartupDir("install-run", "reminder1 = no\n");
  ASSERT_EQ(Shell("cd '" + dir + "' && '" + prefix + "/bin/quarv' --help", &out), 0) << out;
  EXPECT_NE(out.find("The user's manual is " + prefix + "/share/doc/quarv/QUARV.TXT;\nwhat is new in this version is in " +
                     prefix + "/share/doc/quarv/README.1ST.\n"),
            std::string::npos)
      << out;
  ASSERT_EQ(Shell("cd '" + dir + "' && echo W | QUARV_DISPLAY=headless XDG_STATE_HOME='" + dir + "/.state' '" + prefix +
                      "/bin/quarv'",
                  &out),
            0)
      << out;
  EXPECT_NE(out.find("Goodbye..."), std::string::npos) << out;

  // The man page has every option and the environment, and renders without a warning.
  std::string man = ReadText(prefix + "/share/man/man1/quarv.1");
  for (const OptionEntry* o = OptionTable; o->kind != EndOfOptions; o++)
    EXPECT_NE(man.find("\\-" + std::string(o->longName)), std::string::npos) << o->longName;
  for (const char* name : {"QUARV_DISPLAY", "QUARV_SCRIPT", "QUARV_HEAP_BUDGET", "TMPDIR", "XDG_STATE_HOME",
                           "XDG_CONFIG_HOME", "~/.config/quarv/quarv.ini", "key.NAME"})
    EXPECT_NE(man.find(name), std::string::npos) << name;
  if (OnPath("groff")) {
    std::string rendered;
    EXPECT_EQ(Shell("groff -man -Tutf8 -ww -z '" + prefix + "/share/man/man1/quarv.1' 2>&1", &rendered), 0);
    EXPECT_EQ(rendered, "");
  }
  // The desktop entry starts QUARV in a terminal, with its icon.
  std::string entry = ReadText(prefix + "/share/applications/quarv.desktop");
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=quarv\n", "\nIcon=quarv\n",
                           "\nTerminal=true\n", "\nName=QUARV\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  if (OnPath("xmllint")) {
    EXPECT_EQ(Shell("xmllint --noout '" + prefix + "/share/icons/hicolor/scalable/apps/quarv.svg' 2>&1", &out), 0) << out;
  }
}

}  // namespace
