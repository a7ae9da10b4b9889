// The pictures the 3D view draws things with: the first frame of a sprite,
// in the rotation that faces the viewer, found among the entries between
// S_START and S_END and composed the first time it is needed.
#pragma once
#include <cstdint>
#include "pictures/picture.h"

// One rotation of a sprite's first frame: the picture and where it hangs from the thing's
// point (the left offset is the column over the point, the top offset the row at its height).
struct SpriteFrame {
  PictureCanvas canvas;
  int16_t leftOffset, topOffset;
  bool flipped;  // drawn mirrored (a rotation that shares the picture of its opposite)
};

// Notes the sprite entries of the Master Directory as it is now.
// False (no sprites shown) when memory for the list cannot be found.
bool OpenViewSprites();
// The frame of the four-letter sprite seen from rotation 1..8 (1: the thing faces the viewer,
// counting counter-clockwise round the thing), or null when the sprite has none.
const SpriteFrame* ViewSpriteFrame(const char* sprite, int rotation);
// The frame (PreviewFrameNumber) that last used the least recently used composed frame; false
// when none is composed.
bool OldestViewSprite(uint32_t* used);
// Drops that least recently used frame, to be composed again when needed; false when there is none.
bool DropOldestViewSprite();
// Frees every frame composed and the list of entries.
void CloseViewSprites();
// Whether a frame was left out since OpenViewSprites because memory for it could not be found.
bool ViewSpritesRanShort();
