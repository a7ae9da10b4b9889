#include "platform/files.h"

FILE* OpenFile(const char* name, const char* mode) { return fopen(name, mode); }
