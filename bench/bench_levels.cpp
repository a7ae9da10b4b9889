/*
 * Caches WAD bytes by path and loads a level from them, whose bounds then centre the headless
 * view, so the level must be loaded first.
 */
#include "bench_levels.h"
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "fixture_wad.h"
#include "freedoom_fixtures.h"
#include "level/level.h"
#include "screen/graphics.h"

bool StartOnRealLevel(benchmark::State& state, const char* wadPath, const char* marker) {
  static std::map<std::string, std::vector<uint8_t>> wads;
  auto found = wads.find(wadPath);
  // An empty read is cached too, so that path is not tried again.
  if (found == wads.end()) found = wads.emplace(wadPath, ReadBytes(wadPath)).first;
  if (found->second.empty() || !UseRealLevel(found->second, marker)) {
    state.SkipWithError(strcmp(wadPath, QUARV_FREEDOOM2_WAD) == 0 ? "Freedoom 2 is not installed"
                                                                  : "the Freedoom IWAD is not installed");
    return false;
  }
  return true;
}

void OpenHeadlessOnWholeLevel() {
  setenv("QUARV_DISPLAY", "headless", 1);
  OpenGraphics();
  ViewScale = 0.125f;
  // The midpoint of the bounds: -1000 and 3000 give 1000.
  ViewOriginX = (int16_t)((LevelMinX + LevelMaxX) / 2);
  ViewOriginY = (int16_t)((LevelMinY + LevelMaxY) / 2);
}
