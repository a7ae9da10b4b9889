// The first-person view of the level being edited, drawn as the game draws
// it: one ray per screen column, the linedefs it crosses taken front to back,
// wall textures with their offsets and pegging, flats, the sky, and each
// sector's light dimmed with distance through COLORMAP. No nodes are needed.
#pragma once
#include <cstdint>
#include "view3d/view_target.h"

// Where the viewer stands and looks: map units, the eye's height, and the angle it faces in
// radians (0 east, counting counter-clockwise).
struct PreviewEye {
  double x, y, z;
  double angle;
};

// Reads the level as it is now and prepares frames of width x height pixels; episode chooses
// the sky texture. Textures and flats are composed as they are first needed. False (nothing
// kept) when memory for the view cannot be found.
bool OpenPreviewRenderer(int16_t width, int16_t height, int16_t episode);
// Draws the level seen from the eye into the frame.
void RenderPreview(const PreviewEye& eye);
// The frame of the last RenderPreview: width x height palette indexes, row by row.
const uint8_t* PreviewFrame();
// How many crossings of column rays with linedefs the last frame was drawn from (its work).
int32_t PreviewFrameHits();
// The number of the frame being drawn (or drawn last), counted from the view's opening.
uint32_t PreviewFrameNumber();
// Drops the least recently used composed picture (a wall texture, flat or sprite frame) that the
// frame being drawn has not used, to be composed again when needed; false when there is none.
bool DropOldestPreviewPicture();
// Whether memory ran short since the view was opened (a texture, a flat or room for the hits
// could not be had): the frames then lack them.
bool PreviewRanShort();
// Frees the frame, the tables and the textures and flats composed for the view.
void ClosePreviewRenderer();
// Reads the level again after an edit, keeping the textures and flats composed.
void ReloadPreviewLevel();
// Whether the things are drawn (they are at first).
void SetPreviewThingsShown(bool shown);
bool PreviewThingsShown();
// Full bright: every wall, flat and thing at the full light, without fading.
void SetPreviewFullBright(bool on);
bool PreviewFullBright();
// The target whose pixels the next frames tint (part None for none).
void SetPreviewHighlight(const ViewTarget& target);
// Tints the frame drawn last anew for the highlight set now (the old tint goes).
void RetintPreviewFrame();
