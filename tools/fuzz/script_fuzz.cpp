// The input script of the headless display: the input read as a script that
// drives the editor on E1M1 of the fixture main WAD (first byte bit 0: as a
// new level; bit 1: through the level chooser), until the editor is left or
// the script is used up. Everything the editor writes (saved WADs, printed
// maps, snapshots, recovery copies) goes to the private directory, which is
// the working directory and the state directory: every "/" of the input is
// read as "_", so no name reaches outside it. The game engine named for F7
// does not exist. Inputs with a "sleep" (real time) are passed over. The
// seeds: make_seeds --script.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "base/options.h"
#include "editor/editor.h"
#include "editor/recovery_watch.h"
#include "fuzz_support.h"
#include "level/level.h"
#include "level/undo_history.h"
#include "platform/script.h"
#include "wad/wadfile.h"

namespace {

std::string Script;
uint8_t Mode;

void Body(void*) {
  LoadMainWad(FixtureMainWad().c_str());
  ScriptLoadText(Script.c_str());
  if (Mode & 2) EnterLevelEditor(0, 0, false);
  else EnterLevelEditor(1, 1, (Mode & 1) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool prepared = false;
  if (!prepared) {
    prepared = true;
    FixtureMainWad();
    if (chdir(FuzzDir().c_str()) != 0) abort();
    setenv("XDG_STATE_HOME", FuzzDir().c_str(), 1);
    ReplaceTextSetting(&engine, "/nonexistent/quarv-fuzz-engine");
  }
  Mode = data[0];
  Script.assign((const char*)data + 1, size - 1);
  if (Script.find("sleep") != std::string::npos) return 0;
  for (char& c : Script) {
    if (c == '/') c = '_';
    if (c == 0) c = '\n';
  }
  if (!RunGuarded(Body, nullptr)) {
    // Cut short inside the editor: what it keeps between runs goes as leaving it would take it.
    LevelModified = false;
    EndRecoveryWatch();
    EndLevelHistory();
  }
  RemoveFuzzFilesBut("MAIN.WAD");
  return 0;
}
