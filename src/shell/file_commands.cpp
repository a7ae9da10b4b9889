// The shell commands that list, dump and write files: M, L, D, B, G, S, X, I.
#include "shell/file_commands.h"
#include <climits>
#include <cstring>
#include <strings.h>
#include "platform/files.h"
#include "platform/pending_files.h"
#include "base/memory.h"
#include "base/fatal.h"
#include "wad/listing.h"
#include "wad/wadfile.h"
#include "wad/writers.h"
#include "shell/startup.h"

namespace {

bool IsWord(const char* token, const char* longWord, const char* shortWord) {
  return strcmp(token, longWord) == 0 || strcmp(token, shortWord) == 0;
}

// The open WAD file whose name equals name ignoring case, or null.
WadFile* FindOpenWad(const char* name) {
  for (WadFile* w = OpenWadFiles; w; w = w->next)
    if (strcasecmp(w->fileName, name) == 0) return w;
  return nullptr;
}

// Whether an output file of the name would be written over an open WAD file:
// one of the same name ignoring case, or the same file under another path.
bool WouldOverwriteOpenWad(const char* name) {
  if (FindOpenWad(name)) return true;
  for (WadFile* w = OpenWadFiles; w; w = w->next)
    if (OutputReplacesOpenFile(name, w->handle)) return true;
  return false;
}

// An entry name is valid when it has at most 8 characters and no ".".
bool IsValidEntryName(const char* name) { return strlen(name) <= 8 && !strchr(name, '.'); }

// Opens a listing or dump file; a file that cannot be opened is fatal.
FILE* OpenReportFile(const char* name) {
  char fileName[PATH_MAX];
  FILE* out = OutputFileName(name, fileName, sizeof fileName) ? OpenFile(fileName, "w") : nullptr;
  if (!out) AbortWithError("error opening output file \"%s\"", name);
  return out;
}

// Opens the output file of save, insert or extract: it appears under its name
// when complete. Without mayWriteInPlace it is never written in place, not even
// in a directory closed to writing.
FILE* OpenBinaryOutput(const char* name, bool mayWriteInPlace = true) {
  FILE* out = OpenPendingFile(name, "wb", mayWriteInPlace);
  if (!out) AbortWithError("error opening output file \"%s\"", name);
  return out;
}

// Closes the output file of save, insert or extract and puts it in place.
void CloseBinaryOutput(FILE* out) {
  if (!CommitPendingFile(out)) AbortWithError("error writing to file");
}

// A listing or dump must not be written over an open WAD file; true (after the reply) if it would be.
bool RefuseOpenReportFile(const char* name) {
  if (!WouldOverwriteOpenWad(name)) return false;
  printf("[File \"%s\" is opened and cannot be overwritten.]\n", name);
  return true;
}

// Ends a listing or dump file and closes it; a report that could not be
// written whole (a full disk) is a fatal error, not a success.
void CloseReportFile(FILE* out) {
  fputs("\nEnd of file.\n", out);
  bool good = fflush(out) == 0 && !ferror(out);
  if (fclose(out) != 0 || !good) AbortWithError("error writing to file");
}

void BuildCommand(char* const* tokens, int count, bool compound) {
  if (compound && (!OpenWadFiles || !OpenWadFiles->next)) {
    printf("[You need at least two open wad files if you want to group them.]\n");
    return;
  }
  if (count < 2) {
    printf("[Wad file name argument missing.]\n");
    return;
  }
  if (WouldOverwriteOpenWad(tokens[1])) {
    printf("[File \"%s\" is opened and cannot be overwritten.]\n", tokens[1]);
    return;
  }
  BuildWadFile(tokens[1], compound);
}

void ListCommand(char* const* tokens, int count) {
  if (count < 2) {
    printf("[Wad file name argument missing.]\n");
    return;
  }
  WadFile* wad = FindOpenWad(tokens[1]);
  if (!wad) {
    printf("[Wad file \"%s\" is not open.]\n", tokens[1]);
    return;
  }
  if (count < 3) {
    PrintWadListing(stdout, wad);
    return;
  }
  if (RefuseOpenReportFile(tokens[2])) return;
  printf("Outputting directory of \"%s\" to \"%s\".\n", wad->fileName, tokens[2]);
  FILE* out = OpenReportFile(tokens[2]);
  ShowBanner(out);
  PrintWadListing(out, wad);
  CloseReportFile(out);
}

void MasterCommand(char* const* tokens, int count) {
  if (count < 2) {
    PrintMasterListing(stdout);
    return;
  }
  if (RefuseOpenReportFile(tokens[1])) return;
  printf("Outputting master directory to \"%s\".\n", tokens[1]);
  FILE* out = OpenReportFile(tokens[1]);
  ShowBanner(out);
  PrintMasterListing(out);
  CloseReportFile(out);
}

void DumpCommand(char* const* tokens, int count) {
  if (count < 2) {
    printf("[Object name argument missing.]\n");
    return;
  }
  if (count < 3) {
    HexDumpEntry(stdout, tokens[1]);
    return;
  }
  if (RefuseOpenReportFile(tokens[2])) return;
  printf("Outputting directory entry data to \"%s\".\n", tokens[2]);
  FILE* out = OpenReportFile(tokens[2]);
  ShowBanner(out);
  HexDumpEntry(out, tokens[1]);
  CloseReportFile(out);
}

// Save and extract: an entry name, then the file to write it to.
void EntryToFileCommand(char* const* tokens, int count, const char* missingFileReply, const char* openFileReply,
                        void (*write)(FILE*, const char*)) {
  if (count < 2) {
    printf("[Object name argument missing.]\n");
    return;
  }
  if (!IsValidEntryName(tokens[1])) {
    printf("[Invalid object name.]\n");
    return;
  }
  if (count < 3) {
    fputs(missingFileReply, stdout);
    return;
  }
  if (WouldOverwriteOpenWad(tokens[2])) {
    fputs(openFileReply, stdout);
    return;
  }
  printf("Saving directory entry data to \"%s\".\n", tokens[2]);
  FILE* out = OpenBinaryOutput(tokens[2]);
  write(out, tokens[1]);
  CloseBinaryOutput(out);
}

void SaveCommand(char* const* tokens, int count) {
  EntryToFileCommand(tokens, count, "[Wad file name argument missing.]\n",
                     "[This Wad file is already in use.  You may not overwrite it.]\n", SaveEntryAsPwad);
}

void InsertCommand(char* const* tokens, int count) {
  if (count < 2) {
    printf("[Raw file name argument missing.]\n");
    return;
  }
  if (count < 3) {
    printf("[Object name argument missing.]\n");
    return;
  }
  if (!IsValidEntryName(tokens[2])) {
    printf("[Invalid object name.]\n");
    return;
  }
  FILE* raw = OpenFile(tokens[1], "rb");
  if (!raw) AbortWithError("error opening input file \"%s\"", tokens[1]);
  size_t length = strlen(tokens[2]);
  char* wadName = (char*)AllocBlock(length + 5);
  memcpy(wadName, tokens[2], length);
  memcpy(wadName + length, ".WAD", 5);
  if (WouldOverwriteOpenWad(wadName)) {
    printf("[This Wad file is already in use (%s).  You may not overwrite it.]\n", wadName);
  } else {
    printf("Including new object %s in \"%s\".\n", tokens[2], wadName);
    // A raw file inserted into itself is read while its new contents are
    // written: writing it in place would empty it first.
    FILE* out = OpenBinaryOutput(wadName, !OutputReplacesOpenFile(wadName, raw));
    InsertRawAsPwad(out, raw, tokens[2]);
    CloseBinaryOutput(out);
  }
  fclose(raw);
  ReleaseBlock(wadName);
}

void ExtractCommand(char* const* tokens, int count) {
  EntryToFileCommand(tokens, count, "[Raw file name argument missing.]\n",
                     "[You may not overwrite an opened Wad file with raw data.]\n", ExtractEntryRaw);
}

}  // namespace

bool RunFileCommand(char* const* tokens, int count) {
  if (count < 1) return false;
  const char* word = tokens[0];
  if (IsWord(word, "BUILD", "B"))
    BuildCommand(tokens, count, false);
  else if (IsWord(word, "GROUP", "G"))
    BuildCommand(tokens, count, true);
  else if (IsWord(word, "LIST", "L"))
    ListCommand(tokens, count);
  else if (IsWord(word, "MASTER", "M"))
    MasterCommand(tokens, count);
  else if (IsWord(word, "DUMP", "D"))
    DumpCommand(tokens, count);
  else if (IsWord(word, "SAVE", "S"))
    SaveCommand(tokens, count);
  else if (IsWord(word, "INSERT", "I"))
    InsertCommand(tokens, count);
  else if (IsWord(word, "XTRACT", "X") || strcmp(word, "EXTRACT") == 0)
    ExtractCommand(tokens, count);
  else
    return false;
  return true;
}
