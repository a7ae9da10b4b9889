// The information panel of the object under the pointer, and the small
// number dialogs that ask for object numbers.
#pragma once
#include <cstdint>
#include "level/objectkind.h"

// Draws the panel of object n (-1 none) of the kind in the lower left corner.
void PaintObjectPanel(ObjectKind kind, int16_t n);
// Asks for an object number of the kind; below 0 when cancelled.
int16_t AskObjectNumber(int16_t x, int16_t y, ObjectKind kind, int16_t current);
// Asks for the two end vertexes of a linedef; true when left with Enter.
bool InputVertexPair(int16_t x, int16_t y, const char* title, int16_t* start, int16_t* end);
// Asks for two bounded numbers; true when left with Enter.
bool InputNumberPair(int16_t x, int16_t y, const char* name1, const char* name2, int16_t max1, int16_t max2,
                     int16_t* value1, int16_t* value2);
