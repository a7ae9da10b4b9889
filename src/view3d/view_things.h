// The things of the level in the 3D view: the first frame of each type's
// sprite, in the rotation that faces the viewer, scaled with its depth, lit
// by its sector, standing on the floor (or hanging from the ceiling) and
// hidden behind nearer walls. A type without a sprite is a marker box.
#pragma once
#include <cstdint>

// Reads the things of the level as it is now, with the floor, ceiling and light of the sector
// each stands in. False (no things) when memory for them cannot be found beside the level.
bool ReadViewThings();
// Draws the things into the frame just drawn, farthest first.
void DrawViewThings();
// The thing drawn at pixel (x, y) of the last frame, -1 none; its depth in *depth.
int16_t ViewThingAt(int x, int y, float* depth);
// Forgets the things drawn in the last frame (their sprite frames may be dropped from now on).
void ForgetDrawnThings();
// Per pixel of the last frame, row by row, which drawn thing shows there (-1 none); null when
// no thing was drawn.
const int16_t* ViewThingOwners();
// Frees the things and the frames of their sprites.
void FreeViewThings();
// Replaces the pixels of the thing (by its number) drawn in the last frame through the table.
void TintViewThing(int16_t number, const uint8_t* tint);
