// The elementary changes to the level arrays: adding one object, removing
// objects with everything bound to them (renumbering every higher object and
// the references to it), duplicating, moving, and turning and scaling a
// selection. Every change sets LevelModified; changes to vertexes and sidedefs
// also set GeometryModified.
#pragma once
#include <cstdint>
#include "level/objectkind.h"
#include "objects/selection.h"

// The point the last MoveObjectsTo call remembered (meaningful during a drag).
extern int16_t MoveReferenceX, MoveReferenceY;

// Appends an object of the kind: a copy of object source (>= 0), default values (-1), or for a
// vertex with source -2 exactly at (x, y) without snapping or widening the bounds. Refused with
// the error tone for kinds without an array and for an array of 32,767 records.
void AddObject(ObjectKind kind, int16_t source, int16_t x, int16_t y);
// Removes one object and what depends on it.
void RemoveObject(ObjectKind kind, int16_t number);
// Removes every listed object and what depends on it; the list is empty afterwards.
void RemoveObjects(ObjectKind kind, SelectionChain* list);
// Adds a copy of every listed object at the same place; the list then names the copies.
void DuplicateObjects(ObjectKind kind, SelectionChain list);
// Without a list remembers the point; with one moves the objects by the point's distance from the
// remembered one, on the grid when grid > 0. Returns 0 when nothing moved, else 1.
int16_t MoveObjectsTo(ObjectKind kind, SelectionChain list, int16_t x, int16_t y, int16_t grid);
// Turns (radians, counter-clockwise) and scales the listed objects about their centre.
void TurnAndScaleObjects(ObjectKind kind, SelectionChain list, double angle, double scale);
