// Selections: singly linked lists of object numbers, newest at the head. A
// list does not know its kind; callers pass the ObjectKind alongside.
#pragma once
#include <cstdint>

struct SelectionEntry {
  SelectionEntry* next;
  int16_t number;
};
// A list is a reference to its head entry; an empty list is null.
typedef SelectionEntry* SelectionChain;

// True when an entry of the list holds the number.
bool SelectionContains(SelectionChain list, int16_t number);
// Puts a new entry with the number at the head (no test for duplicates).
void SelectObject(SelectionChain* list, int16_t number);
// Removes and frees every entry that holds the number; the others keep their order.
void UnSelectObject(SelectionChain* list, int16_t number);
// Frees every entry; the list becomes empty.
void ClearSelection(SelectionChain* list);
