// Placeholder until the display lands.
#include "editor/graphics.h"

int16_t GraphicsState = 0;
void CloseGraphics() { GraphicsState = 0; }
