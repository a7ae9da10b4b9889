// Saving the level being edited as a patch WAD of eleven entries (the
// marker, THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES,
// SECTORS, REJECT, BLOCKMAP), rebuilding the nodes, REJECT and BLOCKMAP when
// the geometry changed and copying them from the level's existing entries
// otherwise.
#pragma once

// Writes the level to the file and opens it as a patch WAD. The file appears
// under its name only when complete; an existing file of that name is
// replaced only then. Returns false, with a notice and the level in memory
// unchanged and still marked as modified, when the rebuilt level would need
// more than 32,767 segs or vertexes.
bool SaveLevel(const char* name);
