// Pasting a copy of objects into the level: the new objects are numbered
// after the existing ones with every reference remapped, placed at a point,
// joined to the geometry they land on, and given fresh tags.
#pragma once
#include <cstdint>
#include "level/objectkind.h"
#include "objects/object_copy.h"
#include "objects/selection.h"

// Why a paste changed nothing.
enum class PasteRefusal {
  None,        // pasted
  Empty,       // the copy holds nothing
  TooMany,     // an array of the level would pass 32,767 records
  OutsideMap,  // a pasted object would lie beyond the 16-bit coordinates
  NoFreeTags,  // there are not enough unused tags for the pasted ones
};

// Pastes the copy so that the centre of its box lands on (x, y): with grid > 0 the copy moves by a
// whole number of grid steps, from its centre on the grid to the point on the grid (so geometry on
// the grid stays on it). A pasted vertex on an existing vertex becomes that vertex; a pasted
// vertex on an existing linedef (within 3 units), or an existing vertex on a pasted linedef,
// splits that linedef; then a pasted linedef between the same two vertexes as an existing one is
// joined to it: the existing one takes the pasted sidedefs on its free sides, and where it has a
// side already a pasted open side gives way (any other pasted side there leaves both linedefs
// apart). An existing linedef with no type and no tag takes the pasted one's, turned to face as the
// pasted one did. A linedef that becomes two-sided that way takes flags 4 and its middle textures
// move to the empty upper and lower ones. A sidedef that faced a sector left out of the copy (an open
// side) faces the sector it lands in; landing outside every sector it is dropped. Unless keepTags, every tag of the copy (linedef
// sector tags and sector linedef tags alike) is renumbered to an unused one, the same tag to the
// same new one. The pasted objects of the kind are put into *pasted (cleared first) when it is
// given. A refusal changes nothing.
PasteRefusal PasteObjects(const ObjectCopy* copy, int16_t x, int16_t y, int16_t grid, bool keepTags, ObjectKind kind,
                          SelectionChain* pasted);
