// The About box of the Help menu.
#pragma once

// Shows the program's name and version, the main WAD and the patch WADs the data comes from and
// the help key, and waits for any key.
void ShowAboutBox();
