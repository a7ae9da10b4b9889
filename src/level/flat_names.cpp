// The sorted list of flat names: the entries between F1_START and F1_END and
// between F2_START and F2_END.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "level/level.h"
#include "level/name_lists.h"
#include "base/memory.h"
#include "wad/wadfile.h"
#include "base/fatal.h"

namespace {

constexpr int32_t MaxNames = 32767;

// The first entry after the start marker, and the number of entries up to
// the end marker (or the end of the Master Directory).
MasterEntry* FlatRange(const char* startName, const char* endName, int32_t* count) {
  *count = 0;
  MasterEntry* start = LookUpEntry(MasterDirectory, startName);
  if (start == nullptr) return nullptr;
  for (MasterEntry* e = start->next; e != nullptr && strncmp(e->entry.name, endName, 8) != 0; e = e->next) {
    (*count)++;
  }
  return start->next;
}

// Appends count names from first on to FlatNames.
void AddFlatNames(MasterEntry* first, int32_t count) {
  MasterEntry* e = first;
  for (int32_t i = 0; i < count && FlatCount < MaxNames; i++, e = e->next) FlatNames[FlatCount++] = NewName8(e->entry.name);
}

}  // namespace

void LoadFlatNames() {
  printf("Reading floor/ceiling texture names\n");
  int32_t count1 = 0, count2 = 0;
  MasterEntry* first1 = FlatRange("F1_START", "F1_END", &count1);
  MasterEntry* first2 = FlatRange("F2_START", "F2_END", &count2);
  int32_t total = count1 + count2 < MaxNames ? count1 + count2 : MaxNames;
  FlatCount = 0;
  FlatNames = nullptr;
  if (total == 0) return;
  FlatNames = (char**)AllocHugeBlock((size_t)total * sizeof(char*));
  AddFlatNames(first1, count1);
  AddFlatNames(first2, count2);
  qsort(FlatNames, (size_t)FlatCount, sizeof(char*), CompareNames);
}

void FreeFlatNames() {
  FreeNameList(FlatNames, FlatCount);
  FlatNames = nullptr;
  FlatCount = 0;
}

