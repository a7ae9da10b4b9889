// What the 3D view's renderer shares with the passes drawn over its walls
// and flats (the things): the frame, its projection and the eye, and the
// rows of each column that no nearer wall covers.
#pragma once
#include <cstdint>

struct FrameProjection {
  uint8_t* pixels;  // width x height palette indexes, row by row
  int width, height;
  float centreX, centreY;  // the screen point straight ahead
  float focalX, focalY;    // pixels per unit sideways and upwards at depth 1
  float eyeX, eyeY, eyeZ;
  float forwardX, forwardY, rightX, rightY;  // the view direction and the right hand in map units
  double angle;
};

// The projection of the frame being drawn (or drawn last).
const FrameProjection& CurrentProjection();
// The rows [top, bottom] of column c left open by the walls nearer than depth; false when none.
bool OpenRowsAt(int c, float depth, int* top, int* bottom);
// Whether a masked middle texture (a grating, a window) nearer than depth shows at pixel (c, y)
// of the frame drawn: a thing behind it is hidden there.
bool MaskedCoversNearer(int c, int y, float depth);
// Whether column c of the frame drawn has a masked middle texture nearer than depth.
bool MaskedNearerInColumn(int c, float depth);
// The COLORMAP map a sector's light level (0..255) gives a thing at depth (map 0 in full bright).
const uint8_t* ThingLightMap(int16_t lightLevel, float depth);
// The first screen row whose centre lies at or below screen height y, kept within [lo, hi].
int ScreenRowAt(float y, int lo, int hi);
