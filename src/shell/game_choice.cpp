/*
 * Settles which game the editor works for and passes that game's particulars on. ChooseGame takes
 * a definition from the game setting, or tests entry names against the first open WAD, then sets
 * the level naming, colours, default textures and heights. It needs the settings read and the main
 * WAD open, since both feed the choice.
 */
#include "shell/game_choice.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "base/fatal.h"
#include "base/options.h"
#include "gamedata/game_definition.h"
#include "wad/level_names.h"
#include "screen/graphics.h"
#include "wad/wadfile.h"

namespace {

// Whether the main WAD's own directory holds an entry of the name.
bool MainWadHolds(const char* name) {
  const WadFile* main = OpenWadFiles;
  if (main == nullptr) return false;
  for (int32_t i = 0; i < main->entryCount; i++) {
    char text[9];
    EntryNameText(main->directory[i].name, text);
    if (strcmp(text, name) == 0) return true;
  }
  return false;
}

void DefaultText(char** setting, GameDefault which) {
  if (SettingGivenByUser(setting)) return;
  const char* value = GameDefaultText(which);
  // The null test comes first because strcmp needs a text; a setting already equal to the default
  // is left as it is.
  if (*setting == nullptr || strcmp(*setting, value) != 0) ReplaceTextSetting(setting, value);
}

void DefaultNumber(int16_t* setting, GameDefault which) {
  if (!SettingGivenByUser(setting)) *setting = (int16_t)atoi(GameDefaultText(which));
}

}  // namespace

void ChooseGame() {
  LoadGameDefinitions(config);
  const GameDefinition* chosen;
  if (game != nullptr && game[0] != '\0') {
    chosen = FindGameDefinition(game);
    if (chosen == nullptr) {
      std::string known;
      // The separator is empty for the first key only: heretic and doom give "heretic, doom".
      for (const GameDefinition& d : GameDefinitions()) known += (known.empty() ? "" : ", ") + d.key;
      AbortWithError("unknown game \"%s\" (the games known are %s)", game, known.c_str());
    }
  } else {
    chosen = DetectGameDefinition(MainWadHolds);
  }
  // GameDefaultText is passed no definition, so the game is made current before the defaults below
  // are asked for.
  SetCurrentGame(chosen);
  SetLevelsNamedByMap(chosen->naming == LevelNaming::MapNumber);
  ForgetMeantColours();
  for (const GameMeantColour& c : chosen->colours) SetMeantColour(c.index, c.rgb[0], c.rgb[1], c.rgb[2]);
  DefaultText(&walltexture, GameDefault::WallTexture);
  DefaultText(&lowertexture, GameDefault::LowerTexture);
  DefaultText(&uppertexture, GameDefault::UpperTexture);
  DefaultText(&floortexture, GameDefault::FloorTexture);
  DefaultText(&ceiltexture, GameDefault::CeilTexture);
  DefaultNumber(&floorheight, GameDefault::FloorHeight);
  DefaultNumber(&ceilheight, GameDefault::CeilHeight);
}
