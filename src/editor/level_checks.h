// The check menu and the level checks: statistics, closed sectors,
// cross-references, missing textures and texture names, with the repairs
// they offer, and the checks that know the game. Each check stops at the first fault the user wants to see and
// shows that object on the map; one that ends says so in the info bar.
#pragma once
#include <cstdint>

// The check menu at (x, y); x of -1 centres it with a title. Runs the chosen check.
void OfferLevelChecks(int16_t x, int16_t y);
// The box with the number and size of the level's objects at (x, y) (-1 centres); waits for a key.
void ShowLevelStatistics(int16_t x, int16_t y);
// Draws the please-wait box of the checks.
void ShowCheckingObjects();
// Reports a fault with one or two lines (line2 may be null) and waits for a key; true when it was Esc.
bool ReportVerificationFailure(const char* line1, const char* line2, bool fatal);
// What the user answered to a fault that the check offers to repair.
enum class RepairAnswer { Repair, Skip, Show };
// Reports a fault whose second line asks whether to repair it: Y repairs and goes on, Esc shows the
// object (the check stops), any other key goes on without the repair.
RepairAnswer AskVerificationRepair(const char* line1, const char* line2);
// The faults reported since the check began (failure boxes and repair questions).
extern int ReportedFaults;
// Whether the check stopped at a fault to show its object.
extern bool CheckShowedObject;
// Reports a reference of the linedef to a vertex, sidedef or sector that does not exist (a fatal
// failure, after which the linedef is shown); true when there was one.
bool ReportDamagedLineDef(int16_t lineDef);
// ReportDamagedLineDef for every linedef up to the first damaged one; true when one was found.
bool ReportDamagedReferences();
// Checks that every sector is closed by its sides.
void VerifySectorsClosed();
// Checks the references between linedefs, sidedefs, vertexes and sectors; offers to repair flags and
// to delete redundant linedefs and unused objects.
void VerifyCrossReferences();
// Checks the sector heights and textures and the wall textures that the game needs; offers names.
void VerifyMissingTextures();
// Checks that every texture name is a known wall texture or flat.
void VerifyTextureNames();
// Checks the tags by the game's linedef types: a linedef that needs a tag and has none or one no
// sector has, a teleport line without a teleport exit in its sectors, a sector tag no linedef has.
void VerifyTagsAndTeleports();
// Checks the keys that locked doors need in every skill, the boss's tag where the game's
// definition asks for one, and the Player 1 start (none, or more than one).
void VerifyKeysBossAndStarts();
// Lists every unknown wall texture and flat name of the level in one menu; the chosen one's
// first object is shown.
void ListUnknownTextureNames();
// True when the name (at most 8 characters, case ignored) is one of the count names of the list.
bool IsNameInList(const char* name, char** list, int16_t count);
