// A sprite's frames are named by its four letters, the frame letter and the
// rotation digit: "IMPXA1" is frame A seen from the front, "IMPXA0" one
// picture for every rotation, and "IMPXA2A8" rotation 2 whose mirror image
// is rotation 8. Only frame A is used.
#include "view3d/view_sprites.h"

#include <cstring>

#include "base/memory.h"
#include "platform/bytes.h"
#include "view3d/preview_render.h"
#include "wad/wadfile.h"

namespace {

constexpr int Rotations = 8;
constexpr int32_t MaxPixels = 1 << 22;

struct SpriteSlot {
  char name[5];
  bool looked;                     // the entries were searched for it
  MasterEntry* entry[Rotations];  // the picture of each rotation, null none
  bool flipped[Rotations];
  SpriteFrame* frame[Rotations];  // composed, null until needed (or when it cannot be)
  bool tried[Rotations];
  uint32_t used[Rotations];  // the frame that used a composed one last
};

MasterEntry** Entries = nullptr;  // the sprite entries, in directory order
int32_t EntryCount = 0;
SpriteSlot* Slots = nullptr;
int32_t SlotCount = 0;

bool IsMarker(const MasterEntry* e, const char* name) {
  char text[9];
  EntryNameText(e->entry.name, text);
  return strcmp(text, name) == 0;
}

// Memory for a sprite or its frame could not be found since the sprites were opened.
bool RanShort = false;

// The slot of a sprite, its entries found; null (RanShort set) when memory for it is short.
SpriteSlot* SlotOf(const char* sprite) {
  for (int32_t i = 0; i < SlotCount; i++)
    if (strncmp(Slots[i].name, sprite, 4) == 0) return &Slots[i];
  SpriteSlot* grown = (SpriteSlot*)ReallocHugeBlockOrNull(Slots, sizeof(SpriteSlot) * (size_t)(SlotCount + 1));
  if (grown == nullptr) {
    RanShort = true;
    return nullptr;
  }
  Slots = grown;
  SpriteSlot& s = Slots[SlotCount++];
  memset(&s, 0, sizeof s);
  strncpy(s.name, sprite, 4);
  s.name[4] = 0;
  // Later entries replace earlier ones, as a patch WAD's sprites replace the main WAD's.
  for (int32_t i = 0; i < EntryCount; i++) {
    char text[9];
    EntryNameText(Entries[i]->entry.name, text);
    if (strncmp(text, s.name, 4) != 0 || strlen(text) < 6) continue;
    if (text[4] == 'A') {
      int r = text[5] - '0';
      if (r == 0) {
        for (int k = 0; k < Rotations; k++) {
          s.entry[k] = Entries[i];
          s.flipped[k] = false;
        }
      } else if (r >= 1 && r <= Rotations) {
        s.entry[r - 1] = Entries[i];
        s.flipped[r - 1] = false;
      }
    }
    if (strlen(text) == 8 && text[6] == 'A') {
      int r = text[7] - '0';
      if (r >= 1 && r <= Rotations) {
        s.entry[r - 1] = Entries[i];
        s.flipped[r - 1] = true;
      }
    }
  }
  return &s;
}

// Frees a composed frame (null is ignored).
void FreeFrame(SpriteFrame* f) {
  if (f == nullptr) return;
  ReleaseHugeBlock(f->canvas.pixels);
  ReleaseHugeBlock(f->canvas.covered);
  ReleaseBlock(f);
}

// Composes a picture entry with its offsets; null when its header cannot be sound.
SpriteFrame* Compose(MasterEntry* e, bool flipped) {
  if (e->entry.size < 8) return nullptr;
  uint8_t header[8];
  SeekWad(e->wad, e->entry.start);
  ReadWadBytes(e->wad, header, 8);
  int32_t width = GetLE16(header), height = GetLE16(header + 2);
  if (width <= 0 || height <= 0 || width * height > MaxPixels) return nullptr;
  // The frame's two planes and the drawing's scratch space are made room for first: without
  // it the sprite is not shown, and the view has run short.
  // Frames and textures not used lately are dropped for it.
  size_t room = 2 * RoundedBlockSize((size_t)width * height) + sizeof(SpriteFrame) + PictureReadingRoom;
  bool made = MakeRoomFor(room);
  while (!made && DropOldestPreviewPicture()) made = MakeRoomFor(room);
  if (!made) {
    RanShort = true;
    return nullptr;
  }
  SpriteFrame* f = (SpriteFrame*)AllocBlock(sizeof(SpriteFrame));
  f->canvas.width = (int16_t)width;
  f->canvas.height = (int16_t)height;
  f->canvas.pixels = (uint8_t*)AllocHugeBlock((size_t)width * height);
  f->canvas.covered = (uint8_t*)AllocHugeBlock((size_t)width * height);
  f->leftOffset = GetLE16(header + 4);
  f->topOffset = GetLE16(header + 6);
  f->flipped = flipped;
  char name[9];
  EntryNameText(e->entry.name, name);
  if (!DrawPictureInto(&f->canvas, 0, 0, name)) {
    FreeFrame(f);
    return nullptr;
  }
  return f;
}

// The slot and rotation of the least recently used composed frame; false when none is composed.
bool FindOldest(int32_t* slot, int* rotation) {
  bool found = false;
  for (int32_t i = 0; i < SlotCount; i++)
    for (int k = 0; k < Rotations; k++)
      if (Slots[i].frame[k] != nullptr && (!found || Slots[i].used[k] < Slots[*slot].used[*rotation])) {
        *slot = i;
        *rotation = k;
        found = true;
      }
  return found;
}

}  // namespace

bool OpenViewSprites() {
  CloseViewSprites();
  RanShort = false;
  MasterEntry* e = MasterDirectory;
  while (e != nullptr && !IsMarker(e, "S_START")) e = e->next;
  if (e == nullptr) return true;
  MasterEntry* first = e->next;
  for (MasterEntry* p = first; p != nullptr && !IsMarker(p, "S_END"); p = p->next) EntryCount++;
  Entries = (MasterEntry**)AllocHugeBlockOrNull(sizeof(MasterEntry*) * (size_t)(EntryCount + 1));
  if (Entries == nullptr) {
    EntryCount = 0;
    RanShort = true;
    return false;
  }
  int32_t n = 0;
  for (MasterEntry* p = first; n < EntryCount; p = p->next) Entries[n++] = p;
  return true;
}

const SpriteFrame* ViewSpriteFrame(const char* sprite, int rotation) {
  if (sprite == nullptr || rotation < 1 || rotation > Rotations) return nullptr;
  SpriteSlot* s = SlotOf(sprite);
  if (s == nullptr) return nullptr;
  int k = rotation - 1;
  // A rotation the sprite lacks is shown by the first one it has.
  for (int i = 0; i < Rotations && s->entry[k] == nullptr; i++)
    if (s->entry[i] != nullptr) k = i;
  if (!s->tried[k]) {
    s->tried[k] = true;
    // Composing may drop other frames but grows no table: the slot stays where it is.
    s->frame[k] = s->entry[k] != nullptr ? Compose(s->entry[k], s->flipped[k]) : nullptr;
  }
  s->used[k] = PreviewFrameNumber();
  return s->frame[k];
}

bool OldestViewSprite(uint32_t* used) {
  int32_t slot;
  int k;
  if (!FindOldest(&slot, &k)) return false;
  *used = Slots[slot].used[k];
  return true;
}

bool DropOldestViewSprite() {
  int32_t slot;
  int k;
  if (!FindOldest(&slot, &k)) return false;
  FreeFrame(Slots[slot].frame[k]);
  Slots[slot].frame[k] = nullptr;
  Slots[slot].tried[k] = false;
  return true;
}

void CloseViewSprites() {
  for (int32_t i = 0; i < SlotCount; i++)
    for (int k = 0; k < Rotations; k++) FreeFrame(Slots[i].frame[k]);
  ReleaseHugeBlock(Slots);
  ReleaseHugeBlock(Entries);
  Slots = nullptr;
  Entries = nullptr;
  SlotCount = EntryCount = 0;
}

bool ViewSpritesRanShort() { return RanShort; }
