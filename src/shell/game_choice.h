// Choosing the game being edited: its definition, from the game setting or
// from the entries of the main WAD, and the default settings it gives.
#pragma once

// Reads the game definitions, makes the chosen one current and gives the default texture and
// height settings the configuration file and the command line left alone the game's values.
// An unknown game setting ends the program.
void ChooseGame();
