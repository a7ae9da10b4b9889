// A main WAD for the Heretic engine made only of free data: Freedoom's
// entries under the names the Heretic engine asks for, small generated
// pictures and sounds where nothing fits, and copies of Freedoom's textures
// and flats under the Heretic names that QUARV's Heretic definition uses
// for new objects, doors and lifts, so that levels made with it play.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The Heretic names given to copies of Freedoom's textures (wall first, then its source).
extern const char* const HereticTextureCopies[][2];
extern const int HereticTextureCopyCount;
// The Heretic names given to copies of Freedoom's flats.
extern const char* const HereticFlatCopies[][2];
extern const int HereticFlatCopyCount;

// The IWAD's bytes made from the Freedoom Phase 1 IWAD's bytes (episodes 1 to 3, so that the
// engine runs as the registered game); empty when the Freedoom IWAD lacks an entry it needs.
std::vector<uint8_t> BuildHereticIwad(const std::vector<uint8_t>& freedoom);
// Builds the IWAD from the Freedoom IWAD file into the file; false when that failed.
bool WriteHereticIwad(const std::string& freedoomPath, const std::string& path);
