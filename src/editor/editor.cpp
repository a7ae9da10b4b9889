// Placeholder until the editor lands.
#include "editor/editor.h"

void EnterLevelEditor(int16_t episode, int16_t mission, bool newLevel) {}
