// The pictures of the 3D view: the input opened as the main WAD (or as a
// patch WAD over the fixture main WAD), its first level loaded and drawn in
// a small frame from a few eyes (the first things, the middle of the map;
// four directions each), which composes the wall textures from TEXTURE1,
// TEXTURE2, PNAMES and the patches, reads the flats and COLORMAP. The seeds
// (make_seeds --view3d) are small levels with their textures and flats.
#include <cmath>
#include <cstdint>
#include "fuzz_support.h"
#include "level/level.h"
#include "level/swap.h"
#include "view3d/preview_render.h"
#include "wad/wadfile.h"

namespace {

void Body(void* arg) {
  FuzzInput* in = (FuzzInput*)arg;
  uint8_t mode = in->data[0];
  OpenFuzzWad(mode, in->path);
  int16_t episode = 0, mission = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr; e = e->next)
    if (LevelMarkerNumbers(e->entry.name, &episode, &mission)) break;
  if (episode == 0) return;
  LoadLevel(episode, mission);
  // Wide frames take longer; the shape matters more than the size.
  OpenPreviewRenderer((mode & 2) ? 64 : 160, (mode & 2) ? 120 : 100, episode);
  PreviewEye eyes[4];
  int eyeCount = 0;
  RequireObjects({ObjectKind::Thing, ObjectKind::Sector});
  double floor = SectorCount > 0 ? LevelSectors[0].floorHeight : 0;
  for (int16_t t = 0; t < ThingCount && eyeCount < 3; t++)
    eyes[eyeCount++] = {(double)LevelThings[t].x, (double)LevelThings[t].y, floor + 41, 0};
  eyes[eyeCount++] = {(LevelMinX + LevelMaxX) / 2.0, (LevelMinY + LevelMaxY) / 2.0, floor + 41 + (mode >> 4), 0};
  RequireObjects({});
  for (int e = 0; e < eyeCount; e++) {
    for (int turn = 0; turn < 4; turn++) {
      eyes[e].angle = turn * M_PI / 2 + e * 0.3;
      RenderPreview(eyes[e]);
    }
  }
  ClosePreviewRenderer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzInput in = FuzzInputOf(data, size);
  // A fatal error inside the view leaves its tables; they go before the next input.
  if (!RunGuarded(Body, &in)) ClosePreviewRenderer();
  return 0;
}
