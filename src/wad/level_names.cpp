/*
 * Converts between level numbers and marker names under one shared naming flag, so a name made
 * under one setting is refused by ReadLevelName under the other.
 */
#include "wad/level_names.h"
#include <cstdio>
#include <cstring>

static bool ByMap = false;

void SetLevelsNamedByMap(bool byMap) { ByMap = byMap; }

bool LevelsNamedByMap() { return ByMap; }

void LevelNameOf(int16_t episode, int16_t mission, char* out) {
  if (ByMap)
    snprintf(out, 16, "MAP%02d", mission);
  else
    snprintf(out, 16, "E%dM%d", episode, mission);
}

bool ReadLevelName(const char* name, int16_t* episode, int16_t* mission) {
  *episode = *mission = 0;
  if (ByMap) {
    // The tests stop at the first mismatch, so a shorter name is not read past its terminator.
    if (strncmp(name, "MAP", 3) != 0 || name[3] < '0' || name[3] > '9' || name[4] < '0' || name[4] > '9' ||
        name[5] != '\0')
      return false;
    int m = (name[3] - '0') * 10 + (name[4] - '0');
    // "MAP07" gives 0 * 10 + 7 = 7; "MAP00" is refused with both outputs still 0.
    if (m < 1) return false;
    *episode = 1;
    *mission = (int16_t)m;
    return true;
  }
  if (name[0] != 'E' || name[1] < '1' || name[1] > '9' || name[2] != 'M' || name[3] < '1' || name[3] > '9' ||
      name[4] != '\0')
    return false;
  *episode = (int16_t)(name[1] - '0');
  *mission = (int16_t)(name[3] - '0');
  return true;
}

bool IsLevelMarkerName(const char name[8]) {
  // Accepted under either naming and with any characters at 1 and 3, so ReadLevelName may still
  // refuse such a marker.
  if (name[0] == 'E' && name[2] == 'M' && name[4] == '\0') return true;
  return ByMap && name[0] == 'M' && name[1] == 'A' && name[2] == 'P' && name[3] >= '0' && name[3] <= '9' &&
         name[4] >= '0' && name[4] <= '9' && name[5] == '\0';
}
