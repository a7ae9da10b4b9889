// Placeholder until the map view lands.
#include "editor/mapview.h"

void PaintMapView(ObjectKind mode, int16_t grid, bool gridShown) {}
void ShowKeyHelp(ObjectKind mode, int16_t grid) {}
