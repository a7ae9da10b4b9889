// The map view on the headless screen: the colours of each mode, the grid,
// the menu and info bars, the help screen, and snapshots of real levels.
#include <gtest/gtest.h>

#include <string>

#include "dialogs_support.h"
#include "editor/graphics.h"
#include "editor/mapview.h"
#include "level/level.h"
#include "mapview_support.h"
#include "platform/display.h"
#include "platform/heap.h"
#include "shell/options.h"
#include "support/program.h"

namespace {

using namespace dialogtest;
using namespace mapviewtest;

// Centres the view on the level at the scale.
void ViewWholeLevel(float scale) {
  ViewScale = scale;
  ViewOriginX = (int16_t)((LevelMinX + LevelMaxX) / 2);
  ViewOriginY = (int16_t)((LevelMinY + LevelMaxY) / 2);
}

TEST(MapViewSnapshots, FreedoomLevelsInEveryMode) {
  if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
  StartHeadless("");
  const struct {
    ObjectKind mode;
    const char* name;
  } modes[] = {{ObjectKind::Thing, "things"},
               {ObjectKind::LineDef, "linedefs"},
               {ObjectKind::Vertex, "vertexes"},
               {ObjectKind::Sector, "sectors"}};
  for (const char* level : {"E1M1", "E1M5"}) {
    ASSERT_TRUE(InstallFreedoomLevel(level));
    for (const auto& m : modes) {
      ViewWholeLevel(m.mode == ObjectKind::Vertex ? 0.25f : 1.0f / 6);
      PaintMapView(m.mode, 128, m.mode == ObjectKind::LineDef);
      std::string file = SnapshotDir() + "/" + level + "-" + m.name + ".png";
      EXPECT_TRUE(DisplayWriteSnapshot(file.c_str())) << file;
    }
  }
  RemoveLevel();
  StopHeadless();
}

}  // namespace
