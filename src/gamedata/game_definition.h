// Game definitions: what the editor knows of one game (its thing types,
// linedef and sector type names, level names, defaults, skies and engine),
// read from plain text files. Heretic, Doom and Doom II come with the
// program; a user's own (*.game files beside the configuration file) are
// read after them and replace one of the same key. The definition of the
// game being edited is the current one; until one is chosen it is Heretic.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How a game names its levels: ExMy (episode and mission) or MAPxx (one map number).
enum class LevelNaming : int16_t { EpisodeMission = 0, MapNumber = 1 };

// The attribute bits of thing and linedef types that the level checks use.
enum : uint16_t {
  TypeNeedsTag = 1,     // a linedef type that acts on the sectors of its tag
  TypeTeleport = 2,     // a teleporting linedef type, or the teleport destination thing
  TypeDeathmatch = 4,   // the deathmatch start thing
  TypeHangs = 8,        // a thing that hangs from the ceiling (the 3D view draws it there)
  TypeBright = 16,      // a thing whose first picture the game draws at full light
};

struct GameThingType {
  int16_t type;
  int16_t kind;             // index into the kinds
  int16_t colour;           // palette index on the map
  int16_t alternateColour;  // with the color2 setting
  int16_t radius;
  int16_t playerStart;      // 1 to 4 for a player start, else 0
  int16_t key;              // index into the key colours + 1, or 0
  uint16_t attributes;
  int16_t height;           // a hanging thing's height below the ceiling, 0 when not given
  char sprite[5];           // "" for none
  std::string name;
};

struct GameTypeNames {
  int16_t type;
  int16_t key;  // the key a locked linedef type asks for (key colour index + 1), or 0
  uint16_t attributes;
  std::string shortName, longName;
};

struct GameKind {
  std::string name;
  int16_t colour;
};

// One list of a type menu: its item in the first menu, its title, its row and its types.
struct GameTypeMenu {
  std::string item, title;
  int16_t row;
  std::vector<int16_t> types;
};

struct GameSky {
  int16_t from;  // the first episode (ExMy) or map (MAPxx) it is the sky of
  std::string texture;
};

// A colour the game means by a palette index of the program's (red, green, blue).
struct GameMeantColour {
  int16_t index;
  uint8_t rgb[3];
};

struct GameBossTag {
  std::string level;
  int16_t tag;
};

// The defaults a definition gives by name (the first seven are also settings).
enum class GameDefault : int16_t {
  WallTexture, LowerTexture, UpperTexture, FloorTexture, CeilTexture, FloorHeight, CeilHeight,
  DoorTexture, DoorTrack, LiftTexture, Count
};

struct GameDefinition {
  std::string key, title, source;
  std::vector<std::string> detect;  // the main WAD holds every one of these entries
  LevelNaming naming = LevelNaming::EpisodeMission;
  int16_t episodes = 0, missions = 0;  // ExMy: episodes 1..episodes, missions 1..missions
  int16_t maps = 0;                    // MAPxx: maps 1..maps
  std::string engine;
  std::vector<GameSky> skies;
  std::vector<GameBossTag> bossTags;
  std::vector<GameMeantColour> colours;
  std::string defaults[(int)GameDefault::Count];
  std::vector<GameKind> kinds;
  std::vector<std::string> keyColours;
  std::vector<GameThingType> things;  // sorted by type
  int16_t unknownThingColour = 15, unknownThingRadius = 16;
  std::vector<GameTypeMenu> thingMenus, lineDefMenus;
  std::vector<GameTypeNames> lineDefs, sectors;  // sorted by type
  std::string unknownLineDefShort, unknownLineDefLong, unknownSectorShort, unknownSectorLong;
};

// Reads a definition from its text; source names it in error messages. A fault in the text
// ends the program ("error in game definition %s, line %d: %s").
void ParseGameDefinition(const char* text, const char* source, GameDefinition* out);
// Reads the definitions that come with the program and then the user's (*.game files in the
// directory of the configuration file); a later one replaces an earlier one of the same key.
void LoadGameDefinitions(const char* configFileName);
// The known definitions, in the order read (the program's first).
const std::vector<GameDefinition>& GameDefinitions();
// The definition of the key (ignoring case), or null.
const GameDefinition* FindGameDefinition(const char* key);
// The definition whose detect entries are all in the main WAD (hasEntry tells), the last read
// first (a user's own before the program's); Heretic when none matches.
const GameDefinition* DetectGameDefinition(bool (*hasEntry)(const char* name));
// Makes a definition the current one.
void SetCurrentGame(const GameDefinition* game);
// The current definition (Heretic until another is chosen).
const GameDefinition& CurrentGame();

// The thing type's row in the current definition, or null for an unknown type.
const GameThingType* FindGameThingType(int16_t type);
// The linedef type's row in the current definition, or null for an unknown type.
const GameTypeNames* FindGameLineDefType(int16_t type);
// The sector type's row in the current definition, or null for an unknown type.
const GameTypeNames* FindGameSectorType(int16_t type);
// A default of the current definition as text (heights as decimal text).
const char* GameDefaultText(GameDefault which);
// The sky texture of a level of the current game (episode, or map number for MAPxx).
const char* GameSkyTexture(int16_t episodeOrMap);
// Whether the current game names its levels MAPxx.
bool GameUsesMapNumbers();
// The current game's title in capitals ("HERETIC", "DOOM II"), as the warnings name the game
// that would crash; cut to fit size.
void GameTitleInCapitals(char* out, size_t size);
