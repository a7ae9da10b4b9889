// Placeholder until vertex surgery lands.
#include "objects/surgery.h"

int16_t CheckMovedVertices(SelectionChain* list) { return 0; }
