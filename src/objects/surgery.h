// Structural operations on vertexes, linedefs and sectors, built on the
// elementary edits: joining linedefs, fusing vertexes, halving linedefs,
// dividing and joining sectors, reversing linedefs, finding a free tag, and
// the clean-up after vertexes were moved. Refusals sound the error tone and
// show a notice; they change nothing.
#pragma once
#include <cstdint>
#include "objects/selection.h"

// The smallest tag >= 1 that no linedef's sectorTag and no sector's lineDefTag uses.
int16_t FirstFreeTag();
// Exchanges the sidedefs of the listed linedefs, and with swapVertexes also their vertexes.
void ReverseLineDefs(SelectionChain list, bool swapVertexes);
// Deletes each listed vertex that ends one linedef and starts another, joining the two.
void RemoveVertexJoinLines(SelectionChain list);
// Fuses the listed vertexes into the one at the head (selected last); the list is used up.
void FuseVertices(SelectionChain* list);
// Looks at the vertexes just moved for vertexes that coincide, vertexes on linedefs and
// superimposed linedefs, and offers to fix them (the list is kept naming the moved vertexes);
// 1 when any was found, else 0.
int16_t CheckMovedVertices(SelectionChain* list);
// Splits linedef n at vertex v: n then ends at v and a copy of it, with copies of its sidedefs,
// starts there. False when the level had no room for the copy.
bool SplitLineDefAt(int16_t n, int16_t v);
// Splits each listed linedef in two at a new vertex in its middle.
void HalveLineDefs(SelectionChain list);
// Divides the sector between vertexes va and vb with a new two-sided linedef from va to vb.
void DivideSector(int16_t va, int16_t vb);
// Halves linedefs la and lb and divides their common sector from the middle of la to that of lb.
void HalveLinesAndDivideSector(int16_t la, int16_t lb);
// Merges the listed sectors into the one at the head (selected last).
void FuseSectors(SelectionChain* list);
// Removes the listed two-sided linedefs and joins the sectors on their two sides; the list is used up.
void RemoveLinesJoinSectors(SelectionChain* list);
