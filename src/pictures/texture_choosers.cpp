// The choosers switch a 16-colour screen to the picture mode while they run,
// so that palette indexes show the game's colours.
#include "pictures/texture_choosers.h"

#include "screen/graphics.h"
#include "screen/mouse.h"
#include "pictures/flats.h"
#include "pictures/wall_textures.h"

void ChooseWithPicturePreview(int16_t x, int16_t y, int16_t flatX, const char* title, int16_t count,
                              char** names, int16_t listLines, char* name, int16_t previewWidth,
                              int16_t previewHeight, PreviewCallback preview) {
  if (MousePresent) HideMouse();
  // The caller's position is kept only where the screen does not change mode.
  if (GraphicsState >= -1) {
    x = flatX;
    y = -1;
  }
  EnterPictureMode();
  ChooseNameWithPreview(x, y, title, count, names, listLines, name, previewWidth, previewHeight, preview);
  LeavePictureMode();
  if (MousePresent) ShowMouse();
}

void PickFlatName(int16_t x, int16_t y, const char* title, int16_t count, char** names, char* name) {
  ChooseWithPicturePreview(x, y, -1, title, count, names, 5, name, 64, 64, PreviewFlat);
}

void PickWallTextureName(int16_t x, int16_t y, const char* title, int16_t count, char** names, char* name) {
  ChooseWithPicturePreview(x, y, 0, title, count, names, 11, name, 256, 128, PreviewWallTexture);
}
