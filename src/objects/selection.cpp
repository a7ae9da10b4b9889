/*
 * Keeps object numbers in heap-allocated linked lists that callers own through a head pointer:
 * selecting pushes at the head, unselecting unlinks and frees, and both abort on a negative
 * number.
 */
#include "objects/selection.h"
#include "base/memory.h"
#include "base/fatal.h"

bool SelectionContains(SelectionChain list, int16_t number) {
  for (SelectionEntry* cur = list; cur != nullptr; cur = cur->next)
    if (cur->number == number) return true;
  return false;
}

void SelectObject(SelectionChain* list, int16_t number) {
  if (number < 0) AbortWithError("BUG: SelectObject called with %d", number);
  SelectionEntry* entry = (SelectionEntry*)AllocBlock(sizeof(SelectionEntry));
  entry->number = number;
  entry->next = *list;
  *list = entry;
}

void UnSelectObject(SelectionChain* list, int16_t number) {
  if (number < 0) AbortWithError("BUG: UnSelectObject called with %d", number);
  // link addresses the pointer that leads to cur, so the head is unlinked like any other entry; it
  // stays put after a removal because the next entry may match too.
  SelectionEntry** link = list;
  while (*link != nullptr) {
    SelectionEntry* cur = *link;
    if (cur->number == number) {
      *link = cur->next;
      ReleaseBlock(cur);
    } else {
      link = &cur->next;
    }
  }
}

void ClearSelection(SelectionChain* list) {
  SelectionEntry* cur = *list;
  while (cur != nullptr) {
    SelectionEntry* next = cur->next;
    ReleaseBlock(cur);
    cur = next;
  }
  *list = nullptr;
}
