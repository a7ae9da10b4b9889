// The check of the player starts made before every save.
#pragma once

// Warns about missing player and DeathMatch starts; true when the save may go on.
bool CheckPlayerStarts();
