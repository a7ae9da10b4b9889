// The WAD and raw file writers of the command shell: a new main WAD or a
// compound patch WAD from everything open, a one-entry patch WAD, and the
// transfer of one entry's bytes to and from a raw file. Entry data are copied
// straight from the open WAD files, never held in memory as a whole.
#pragma once
#include <cstdio>

// Writes the file: a main WAD of the whole Master Directory, or (compound) a patch WAD of the patch WADs' entries.
void BuildWadFile(const char* fileName, bool compound);
// Writes a one-entry patch WAD of the first entry of the name (ignoring case) to out.
void SaveEntryAsPwad(FILE* out, const char* name);
// Writes the data bytes of the first entry of the name (ignoring case) to out.
void ExtractEntryRaw(FILE* out, const char* name);
// Writes a one-entry patch WAD to out whose entry, of the given name, holds the whole raw file.
void InsertRawAsPwad(FILE* out, FILE* raw, const char* name);
