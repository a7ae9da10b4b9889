// The preferences menu: the default textures and heights that new sidedefs
// and sectors take.
#include <cstdio>
#include <cstring>
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "editor/misc_menus.h"
#include "level/level.h"
#include "pictures/texture_choosers.h"
#include "base/options.h"

// Lets the user pick a new name for a texture setting; an empty choice keeps the old one.
static void ChangeTextureSetting(char** setting, bool flat, int16_t x, int16_t y, const char* title) {
  // Eight characters and a closing zero; the buffer starts zeroed because strncpy adds no zero
  // after a full eight-character name. An unset setting starts the chooser with an empty name.
  char name[9] = {0};
  if (*setting) strncpy(name, *setting, 8);
  if (flat)
    PickFlatName(x, y, title, FlatCount, FlatNames, name);
  else
    PickWallTextureName(x, y, title, WallTextureCount, WallTextureNames, name);
  name[8] = 0;
  if (name[0] != 0) ReplaceTextSetting(setting, name);
}

// Asks for a new height; Esc keeps the old one.
static void ChangeHeightSetting(int16_t* setting, int16_t x, int16_t y) {
  // Any result below the lowest allowed height, -512, counts as cancelled; a plain test for below
  // 0 would throw away valid heights such as -64.
  int16_t value = AskNumber(x, y, -512, 511, *setting);
  if (value >= -512) *setting = value;
}

// Passing a null pointer to %s is undefined, so an unset name is shown as empty text.
static const char* Shown(const char* setting) { return setting ? setting : ""; }

void OfferPreferences(int16_t x, int16_t y) {
  // Only x is tested; a negative x centres the menu in both directions. With ScreenRight 639 and
  // ScreenBottom 479 it lands at 110, 200. The position is worked out here because the dialogs
  // below open at offsets from it.
  if (x < 0) {
    x = (int16_t)((ScreenRight - 419) / 2);
    y = (int16_t)((ScreenBottom - 78) / 2);
  }
  char texts[7][80];
  snprintf(texts[0], 80, "Change default wall texture    (Current: %s)", Shown(walltexture));
  snprintf(texts[1], 80, "Change default \"upper\" texture (Current: %s)", Shown(uppertexture));
  snprintf(texts[2], 80, "Change default \"lower\" texture (Current: %s)", Shown(lowertexture));
  snprintf(texts[3], 80, "Change default floor texture   (Current: %s)", Shown(floortexture));
  snprintf(texts[4], 80, "Change default ceiling texture (Current: %s)", Shown(ceiltexture));
  snprintf(texts[5], 80, "Change default floor height    (Current: %d)", floorheight);
  snprintf(texts[6], 80, "Change default ceiling height  (Current: %d)", ceilheight);
  const char* const items[7] = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
  const int16_t positions[7] = {0, 0, 0, 0, 0, 0, 0};
  // The result counts from 1, so case 1 belongs to texts[0]; a result outside 1 to 7 leaves the
  // settings as they were. At most one setting is changed per call.
  switch (RunMenu(x, y, "Preferences", 7, nullptr, items, positions)) {
    case 1: ChangeTextureSetting(&walltexture, false, (int16_t)(x + 42), (int16_t)(y + 34), "Choose a wall texture"); break;
    case 2: ChangeTextureSetting(&uppertexture, false, (int16_t)(x + 42), (int16_t)(y + 34), "Choose a wall texture"); break;
    case 3: ChangeTextureSetting(&lowertexture, false, (int16_t)(x + 42), (int16_t)(y + 34), "Choose a wall texture"); break;
    case 4: ChangeTextureSetting(&floortexture, true, (int16_t)(x + 42), (int16_t)(y + 44), "Choose a floor texture"); break;
    case 5: ChangeTextureSetting(&ceiltexture, true, (int16_t)(x + 42), (int16_t)(y + 54), "Choose a ceiling texture"); break;
    case 6: ChangeHeightSetting(&floorheight, (int16_t)(x + 42), (int16_t)(y + 64)); break;
    case 7: ChangeHeightSetting(&ceilheight, (int16_t)(x + 42), (int16_t)(y + 74)); break;
    default: break;
  }
}
