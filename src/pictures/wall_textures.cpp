// Finding and composing wall textures. A texture list is read whole and every
// count, record offset, patch placement and patch number in it is checked
// against the entry before it is used: a damaged record is passed over, a
// damaged placement is left out.
#include "pictures/wall_textures.h"

#include <cctype>
#include <cstring>

#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "pictures/picture.h"
#include "platform/bytes.h"
#include "platform/keyboard.h"
#include "base/memory.h"
#include "wad/wadfile.h"

namespace {

constexpr int32_t RecordHeaderSize = 22;  // name, width, height and patch count
constexpr int32_t PlacementSize = 10;
constexpr int32_t MaxComposedPixels = 1 << 22;

// A whole entry read into memory; a held one belongs to the lists kept by HoldTextureLists.
struct EntryData {
  uint8_t* bytes = nullptr;
  int32_t size = 0;
  bool held = false;
};

// TEXTURE1, TEXTURE2 and PNAMES while they are held.
const char* const HeldNames[3] = {"TEXTURE1", "TEXTURE2", "PNAMES"};
EntryData Held[3];
bool Holding = false;

EntryData ReadWholeEntry(const char* name) {
  EntryData data;
  if (Holding)
    for (int i = 0; i < 3; i++)
      if (strcmp(name, HeldNames[i]) == 0) {
        data = Held[i];
        data.held = true;
        return data;
      }
  MasterEntry* e = LookUpEntry(MasterDirectory, name);
  if (e == nullptr || e->entry.size <= 0) return data;
  data.size = e->entry.size;
  data.bytes = (uint8_t*)AllocHugeBlock((size_t)data.size);
  SeekWad(e->wad, e->entry.start);
  ReadWadBytes(e->wad, data.bytes, data.size);
  return data;
}

void FreeEntry(EntryData& data) {
  if (!data.held) ReleaseHugeBlock(data.bytes);
  data.bytes = nullptr;
  data.size = 0;
}

// Whether two names agree over 8 characters, ignoring case.
bool SameTextureName(const uint8_t* recordName, const char* name) {
  for (int i = 0; i < 8; i++) {
    int a = toupper(recordName[i]), b = toupper((unsigned char)name[i]);
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

// The offset of the first sound record named name in the list, or -1.
int32_t FindRecord(const EntryData& list, const char* name) {
  if (list.size < 4) return -1;
  int32_t count = GetLE32(list.bytes);
  if (count < 0) return -1;
  // A count larger than the offset table the entry holds: the table as far as it goes.
  if (count > (list.size - 4) / 4) count = (list.size - 4) / 4;
  for (int32_t i = 0; i < count; i++) {
    int32_t offset = GetLE32(list.bytes + 4 + 4 * i);
    if (offset < 0 || offset > list.size - RecordHeaderSize) continue;
    if (SameTextureName(list.bytes + offset, name)) return offset;
  }
  return -1;
}

// Reads the texture list holding name (TEXTURE1 first, then TEXTURE2) and the record's offset in it.
bool FindTexture(const char* name, EntryData* list, int32_t* record) {
  const char* const lists[] = {"TEXTURE1", "TEXTURE2"};
  for (const char* listName : lists) {
    *list = ReadWholeEntry(listName);
    *record = FindRecord(*list, name);
    if (*record >= 0) return true;
    FreeEntry(*list);
  }
  return false;
}

// The number of patch names PNAMES holds, as far as the entry goes.
int32_t PatchNameCount(const EntryData& names) {
  if (names.size < 4) return 0;
  int32_t count = GetLE32(names.bytes);
  if (count < 0) count = 0;
  if (count > (names.size - 4) / 8) count = (names.size - 4) / 8;
  return count;
}

// Calls place(x origin, y origin, patch name) for each sound placement of the record, in order.
template <class Place>
void ForEachPatch(const EntryData& list, int32_t record, const EntryData& names, Place place) {
  const uint8_t* r = list.bytes + record;
  int32_t patches = GetLE16(r + 20);
  // Placements beyond the end of the entry are left out.
  int32_t room = (list.size - record - RecordHeaderSize) / PlacementSize;
  if (patches < 0) patches = 0;
  if (patches > room) patches = room;
  int32_t nameCount = PatchNameCount(names);
  for (int32_t p = 0; p < patches; p++) {
    const uint8_t* placement = r + RecordHeaderSize + PlacementSize * p;
    int16_t xOrigin = GetLE16(placement), yOrigin = GetLE16(placement + 2);
    int16_t number = GetLE16(placement + 4);
    if (number < 0 || number >= nameCount) continue;  // no such patch name
    char patchName[9];
    memcpy(patchName, names.bytes + 4 + 8 * number, 8);
    patchName[8] = 0;
    for (char* c = patchName; *c != 0; c++) *c = (char)toupper((unsigned char)*c);
    if (!place(xOrigin, yOrigin, patchName)) return;
  }
}

}  // namespace

bool HoldTextureLists() {
  if (Holding) return true;
  for (int i = 0; i < 3; i++) {
    Held[i] = EntryData{};
    MasterEntry* e = LookUpEntry(MasterDirectory, HeldNames[i]);
    if (e == nullptr || e->entry.size <= 0) continue;
    Held[i].bytes = (uint8_t*)AllocHugeBlockOrNull((size_t)e->entry.size);
    if (Held[i].bytes == nullptr) {
      for (int k = 0; k < i; k++) FreeEntry(Held[k]);
      return false;
    }
    Held[i].size = e->entry.size;
    SeekWad(e->wad, e->entry.start);
    ReadWadBytes(e->wad, Held[i].bytes, Held[i].size);
  }
  Holding = true;
  return true;
}

void ReleaseTextureLists() {
  if (!Holding) return;
  Holding = false;
  for (EntryData& data : Held) FreeEntry(data);
}

bool ComposeWallTexture(const char* name, PictureCanvas* texture) {
  texture->pixels = texture->covered = nullptr;
  texture->width = texture->height = 0;
  EntryData list;
  int32_t record;
  if (!FindTexture(name, &list, &record)) return false;
  const uint8_t* r = list.bytes + record;
  int16_t width = GetLE16(r + 12), height = GetLE16(r + 14);
  // Sizes no game texture comes near (a damaged record) are not composed.
  if (width <= 0 || height <= 0 || (int32_t)width * height > MaxComposedPixels) {
    FreeEntry(list);
    return false;
  }
  size_t size = (size_t)width * height;
  texture->pixels = (uint8_t*)AllocHugeBlock(size);
  texture->covered = (uint8_t*)AllocHugeBlock(size);
  texture->width = width;
  texture->height = height;
  EntryData names = ReadWholeEntry("PNAMES");
  ForEachPatch(list, record, names, [&](int16_t x, int16_t y, const char* patch) {
    DrawPictureInto(texture, x, y, patch);
    return true;
  });
  FreeEntry(names);
  FreeEntry(list);
  return true;
}

void FreeComposedTexture(PictureCanvas* texture) {
  ReleaseHugeBlock(texture->pixels);
  ReleaseHugeBlock(texture->covered);
  texture->pixels = texture->covered = nullptr;
  texture->width = texture->height = 0;
}

void MeasureWallTexture(const char* name, int16_t* width, int16_t* height) {
  EntryData list;
  int32_t record;
  *width = *height = -1;
  if (!FindTexture(name, &list, &record)) return;
  *width = GetLE16(list.bytes + record + 12);
  *height = GetLE16(list.bytes + record + 14);
  FreeEntry(list);
}

void PreviewWallTexture(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name) {
  if (KeyIsWaiting()) return;
  EntryData list;
  int32_t record;
  bool found = FindTexture(name, &list, &record);
  // The size goes under the chooser's name field, whatever width its prompt gives the box.
  const int16_t sizeX = (int16_t)(NameChooserLeft() >= 0 ? NameChooserLeft() + 6 : x0 - 171);
  PickColour(7);
  PaintFilledBox(sizeX, (int16_t)(y0 + 40), (int16_t)(sizeX + 61), (int16_t)(y0 + 50));
  if (!found) return;
  const uint8_t* r = list.bytes + record;
  int16_t width = GetLE16(r + 12), height = GetLE16(r + 14);
  PickColour(0);
  PaintText(sizeX, (int16_t)(y0 + 40), "%dx%d", width, height);
  if (KeyIsWaiting()) {
    FreeEntry(list);
    return;
  }
  if (width < x1 - x0) x1 = (int16_t)(x0 + width);
  if (height < y1 - y0) y1 = (int16_t)(y0 + height);
  EntryData names = ReadWholeEntry("PNAMES");
  SetViewport(x0, y0, x1, y1);
  ForEachPatch(list, record, names, [&](int16_t xOrigin, int16_t yOrigin, const char* patch) {
    PaintPicture(xOrigin, yOrigin, (int16_t)(x1 - x0), (int16_t)(y1 - y0), patch);
    return true;
  });
  ResetViewport();
  FreeEntry(names);
  FreeEntry(list);
}
