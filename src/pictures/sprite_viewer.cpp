// The sprite list is built anew for each run of the viewer. Without an
// S_START entry the list is empty and the viewer shows only the name field.
#include "pictures/sprite_viewer.h"

#include <cstdlib>
#include <cstring>

#include "pictures/picture.h"
#include "pictures/texture_choosers.h"
#include "base/memory.h"
#include "wad/wadfile.h"

namespace {

int CompareNames(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

}  // namespace

void BrowseSprites(int16_t x, int16_t y, const char* title, const char* first) {
  MasterEntry* start = LookUpEntry(MasterDirectory, "S_START");
  int32_t count = 0;
  if (start != nullptr)
    for (MasterEntry* e = start->next; e != nullptr && strncmp(e->entry.name, "S_END", 8) != 0; e = e->next)
      count++;
  // The chooser counts in 16 bits.
  if (count > 32767) count = 32767;
  char** names = (char**)AllocHugeBlock((size_t)(count > 0 ? count : 1) * sizeof(char*));
  MasterEntry* e = start != nullptr ? start->next : nullptr;
  for (int32_t i = 0; i < count; i++, e = e->next) {
    names[i] = (char*)AllocBlock(9);
    EntryNameText(e->entry.name, names[i]);
  }
  qsort(names, (size_t)count, sizeof(char*), CompareNames);

  char name[9] = "";
  if (first != nullptr && first[0] != 0) {
    strncpy(name, first, 8);
    name[8] = 0;
  } else if (count > 0) {
    strcpy(name, names[0]);
  }
  ChooseWithPicturePreview(x, y, 0, title, (int16_t)count, names, 11, name, 256, 128, PaintPicture);

  for (int32_t i = 0; i < count; i++) ReleaseBlock(names[i]);
  ReleaseHugeBlock(names);
}
