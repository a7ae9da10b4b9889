// The REJECT table: one bit for every ordered pair of sectors, all clear (no
// sector pair is rejected).
#pragma once
#include <cstdint>
#include <cstdio>

// The size of the table for the current level: (SectorCount * SectorCount + 7) / 8 bytes.
int32_t RejectSize();
// Writes the all-zero table to the output file, setting the second panel's gauge once per sector.
void WriteReject(FILE* out);
