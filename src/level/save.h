// Saving the level being edited as a patch WAD of eleven entries (the
// marker, THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES,
// SECTORS, REJECT, BLOCKMAP), rebuilding the nodes, REJECT and BLOCKMAP when
// the geometry changed and copying them from the level's existing entries
// otherwise.
#pragma once

struct WadFile;

// Writes the level to the file and opens it as a patch WAD. The file appears
// under its name only when complete; an existing file of that name is
// replaced only then. Returns false, with a notice and the level in memory
// unchanged and still marked as modified, when the rebuilt level would need
// more than 32,767 segs or vertexes; the same without the notice when the user
// stops the node build with Esc, or cancels the save at the question whether to rebuild a
// changed geometry (Y rebuilds, N saves without rebuilding, any other key cancels).
// With previous (the open patch WAD the file holds now), the new file holds that file's entries
// in their order with the level's eleven put in place of its own (added at the end when it has
// none). With backup, the file the name holds now is kept under that name (an older file of
// that name goes) just before the new file takes its place, and previous goes on being read
// under it. A save that does not happen changes no file.
bool SaveLevel(const char* name, WadFile* previous = nullptr, const char* backup = nullptr);
