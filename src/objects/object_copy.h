// A copy of objects taken out of the level for pasting elsewhere (another
// level, another run, another running editor): the selected things, or the
// selected geometry with everything it needs, as records of the level's own
// layout numbered from 0 among themselves. A sidedef whose sector was not
// copied faces OutsideSector; it takes the sector it lands in when pasted.
// Copies travel as small PWADs (the clipboard file and the prefabs).
#pragma once
#include <cstdint>
#include "level/level.h"
#include "level/objectkind.h"
#include "objects/selection.h"

// The sector of a copied sidedef that faced a sector left out of the copy.
constexpr int16_t OutsideSector = -1;

struct ObjectCopy {
  Thing* things;
  LineDef* lineDefs;
  SideDef* sideDefs;
  Vertex* vertexes;
  Sector* sectors;
  int16_t thingCount, lineDefCount, sideDefCount, vertexCount, sectorCount;
};

// Copies the selection of the mode: in Things mode the things; in Vertexes mode the linedefs
// between the selected vertexes, in LineDefs mode the selected linedefs, in Sectors mode every
// linedef that bounds a selected sector, each with its vertexes and sidedefs, and the sectors
// that are wholly bounded by the copied linedefs (in Sectors mode the selected ones); with
// withThings also the things that stand in a copied sector. The copy is emptied first.
void CopyObjects(ObjectKind mode, SelectionChain selection, bool withThings, ObjectCopy* copy);
// Frees the copy's records; it is then empty.
void FreeObjectCopy(ObjectCopy* copy);
// Whether the copy holds nothing to paste (no things and no vertexes).
bool ObjectCopyIsEmpty(const ObjectCopy* copy);
// Whether every reference of the copy names a record of it (sidedef sectors may be OutsideSector,
// linedef sidedefs -1).
bool ObjectCopyIsSound(const ObjectCopy* copy);
// The smallest box around the copy's vertexes and things; false when it has none.
bool ObjectCopyBox(const ObjectCopy* copy, int16_t* minX, int16_t* minY, int16_t* maxX, int16_t* maxY);

// Writes the copy as a PWAD (a level marker and its THINGS, LINEDEFS, SIDEDEFS, VERTEXES and
// SECTORS) over the file path, replaced in one step; false when it cannot be written.
bool WriteObjectCopy(const char* path, const ObjectCopy* copy);
// What came of reading a copy.
enum class CopyFileResult { Read, Missing, Damaged };
// Reads a copy written by WriteObjectCopy (or any PWAD holding those entries) into copy (emptied
// first); Damaged, with the copy empty, when the file is not such a WAD or a reference of its
// records is out of range.
CopyFileResult ReadObjectCopy(const char* path, ObjectCopy* copy);

// Gives the sidedef of a linedef that has become one-sided a middle texture when it has none: its
// upper texture, else its lower one, else a texture of the sidedef that went (gone, when given:
// middle, upper, lower), else the default wall texture.
void GiveWallTexture(SideDef* s, const SideDef* gone = nullptr);
// Removes what CopyObjects copies from the same selection: the things, the copied sectors with
// their sidedefs, the copied linedefs (in Sectors mode a linedef that also bounds a sector left
// in place stays as its wall, one-sided) and the vertexes no linedef uses any more.
void RemoveCopiedObjects(ObjectKind mode, SelectionChain selection, bool withThings);
