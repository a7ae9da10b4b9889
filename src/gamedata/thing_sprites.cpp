// Heretic's thing types and the sprites the game spawns them with.
#include "gamedata/thing_sprites.h"

namespace {

struct TypeSprite {
  int16_t type;
  const char* sprite;
  bool hangs;
};

const TypeSprite Sprites[] = {
    // Player starts.
    {1, "PLAY", false}, {2, "PLAY", false}, {3, "PLAY", false}, {4, "PLAY", false}, {11, "PLAY", false},
    // Enemies.
    {66, "IMPX", false}, {5, "IMPX", false}, {68, "MUMM", false}, {45, "MUMM", false}, {69, "MUMM", false},
    {46, "MUMM", false}, {64, "KNIG", false}, {65, "KNIG", false}, {90, "CLNK", false}, {70, "BEAS", false},
    {15, "WZRD", false}, {6, "HEAD", false}, {92, "SNKE", false}, {9, "MNTR", false}, {7, "SRCR", false},
    // Weapons and ammunition.
    {2005, "WGNT", false}, {2001, "WBOW", false}, {53, "WBLS", false}, {2003, "WPHX", false},
    {2004, "WSKL", false}, {2002, "WMCE", false}, {54, "AMB1", false}, {55, "AMB2", false},
    {19, "AMC2", false}, {18, "AMC1", false}, {10, "AMG1", false}, {12, "AMG2", false}, {8, "BAGH", false},
    {20, "AMS1", false}, {21, "AMS2", false}, {22, "AMP1", false}, {23, "AMP2", false}, {13, "AMM1", false},
    {16, "AMM2", false},
    // Bonus items, artifacts and keys.
    {85, "SHLD", false}, {31, "SHD2", false}, {86, "PWBK", false}, {32, "SPHL", false}, {36, "ATLP", false},
    {81, "PTN1", false}, {82, "PTN2", false}, {83, "SOAR", false}, {75, "INVS", false}, {30, "EGGC", false},
    {79, "BKYY", false}, {80, "CKYY", false}, {73, "AKYY", false}, {34, "FBMB", false}, {33, "TRCH", false},
    {35, "SPMP", false}, {84, "INVU", false},
    // Decorations.
    {44, "BARL", false}, {28, "CHDL", true}, {96, "KGZ1", false}, {39, "STCS", true}, {40, "STCL", true},
    {37, "STGS", false}, {38, "STGL", false}, {47, "BRPL", false}, {48, "MOS1", false}, {49, "MOS2", false},
    {87, "VLCO", false}, {29, "SMPL", false}, {76, "KFR1", false}, {50, "WTRH", false}, {27, "SRTC", false},
    {17, "SKH1", true}, {24, "SKH2", true}, {25, "SKH3", true}, {26, "SKH4", true}, {51, "HCOR", true},
    {2035, "PPOD", false},
};

const TypeSprite* Find(int16_t type) {
  for (const TypeSprite& s : Sprites)
    if (s.type == type) return &s;
  return nullptr;
}

}  // namespace

const char* ThingTypeSprite(int16_t type) {
  const TypeSprite* s = Find(type);
  return s != nullptr ? s->sprite : nullptr;
}

bool ThingTypeHangs(int16_t type) {
  const TypeSprite* s = Find(type);
  return s != nullptr && s->hangs;
}
