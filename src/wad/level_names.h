// The names of levels: ExMy (episode x, mission y) or, for the games that
// number their maps, MAPxx (then a level's episode is 1 and its mission the
// map number).
#pragma once
#include <cstdint>

// Makes levels named MAPxx (true) or ExMy (false, the start).
void SetLevelsNamedByMap(bool byMap);
// Whether levels are named MAPxx.
bool LevelsNamedByMap();
// The marker name of the level ("E1M1", "MAP01") into out (at least 16 bytes).
void LevelNameOf(int16_t episode, int16_t mission, char* out);
// Reads a level name of the current naming; false (and both 0) when it is none.
bool ReadLevelName(const char* name, int16_t* episode, int16_t* mission);
// Whether an entry name (8 bytes, zero-padded) is a level marker: "E", any, "M", any and
// nothing more; or, where levels are named MAPxx, "MAP" and two digits.
bool IsLevelMarkerName(const char name[8]);
