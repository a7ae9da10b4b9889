// Placeholder until the settings land: the settings with their defaults.
#include "shell/options.h"

// The table holds just its closing row, so a scan that stops at EndOfOptions finds no option.
OptionEntry OptionTable[] = {{nullptr, nullptr, EndOfOptions, nullptr, nullptr, nullptr}};

int16_t debug = 0, quiet = 0, quieter = 0, expert = 0, swapbuttons = 0;
// The text defaults are literals behind a cast: point the variable at another string, but do not
// write into it or free it.
char* mainwad = (char*)"HERETIC.WAD";
StringList PatchWadList = {nullptr, 0};
// ProgramMain may repoint this into argv when -config is given.
char* config = (char*)"QUARV.INI";
int16_t zoom = 8, video = 2;
char* bgi = (char*)"VESA";
int16_t fakecursor = 1, cirruscursor = 0, color2 = 0, infobar = 1, addselbox = 0, splitfactor = 8;
char* walltexture = (char*)"GRSTNPB";
char* lowertexture = (char*)"WOODWL";
char* uppertexture = (char*)"CTYSTCI1";
char* floortexture = (char*)"FLOOR10";
char* ceiltexture = (char*)"FLOOR12";
int16_t floorheight = 0, ceilheight = 128, select0 = 1, reminder1 = 1;

void ReadConfigFile(const char* fileName) {}
void ReadCommandLine(int argc, char** argv) {}
void ShowUsage(FILE* out) {}
void AppendString(StringList* list, const char* text) {}
