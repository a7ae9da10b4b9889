// Placeholder until the panels land.
#include "editor/panels.h"

void PaintObjectPanel(ObjectKind kind, int16_t n) {}
int16_t AskObjectNumber(int16_t x, int16_t y, ObjectKind kind, int16_t current) { return -1; }
bool InputVertexPair(int16_t x, int16_t y, const char* title, int16_t* start, int16_t* end) { return false; }
bool InputNumberPair(int16_t x, int16_t y, const char* name1, const char* name2, int16_t max1, int16_t max2,
                     int16_t* value1, int16_t* value2) { return false; }
