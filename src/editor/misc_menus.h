// The editor's menus that belong to no single object: the preferences for new
// objects, the ready-made shapes, and the miscellaneous operations on a selection.
#pragma once
#include <cstdint>
#include "level/objectkind.h"
#include "objects/selection.h"

// Changes the default textures and heights of new objects; x below 0 centres the menu.
void OfferPreferences(int16_t x, int16_t y);
// Inserts a rectangle or a regular polygon around the map point (a pillar inside a sector, or a
// new sector in empty space), or inside a sector a flight of stairs, plain or hidden; x below 0
// centres the menu and gives it its title.
void InsertPredefinedObject(int16_t x, int16_t y, int16_t mapX, int16_t mapY);
// Inserts the n vertexes of a regular polygon of radius r around (cx, cy).
void PlacePolygonVertices(int16_t cx, int16_t cy, int16_t n, int16_t r);
// The operations of the editing mode on the selection; x below 0 centres the menu with its title.
void OfferMiscOperations(int16_t x, int16_t y, ObjectKind mode, SelectionChain* selection);
