/*
 * Compares fixed 8-byte entry names without regard to case and searches the Master Directory in
 * list order.
 */
#include "wad/entry_names.h"
#include <cctype>

bool EntryNameMatches(const char field[8], const char* name) {
  for (int i = 0; i < 8; i++) {
    int a = toupper((unsigned char)field[i]), b = toupper((unsigned char)name[i]);
    if (a != b) return false;
    // Both names end here, so a name shorter than 8 is not read past its NUL.
    if (a == 0) return true;
  }
  return true;
}

MasterEntry* FindEntryIgnoringCase(const char* name) {
  for (MasterEntry* m = MasterDirectory; m; m = m->next)
    if (EntryNameMatches(m->entry.name, name)) return m;
  return nullptr;
}
