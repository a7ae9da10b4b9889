// The program's version.
#pragma once

// The version text printed by the banner.
extern const char* const ProgramVersion;
