/*
 * Holds the one definition behind the header's extern version text.
 */
#include "base/version.h"

const char* const ProgramVersion = "1.22";
