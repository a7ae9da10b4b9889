// The listing, dump and writer commands on the input opened as the main WAD
// (or as a patch WAD over the fixture main WAD): the master listing, every
// file's own listing, hex dumps of some entries, the raw and one-entry patch
// writers, and a main and a compound WAD built into the private directory.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "fuzz_support.h"
#include "wad/listing.h"
#include "wad/wadfile.h"
#include "wad/writers.h"

namespace {
void Body(void* arg) {
  FuzzInput* in = (FuzzInput*)arg;
  uint8_t mode = in->data[0];
  const std::string& path = in->path;
  OpenFuzzWad(mode, path);
  static FILE* sink = fopen("/dev/null", "w");
  PrintMasterListing(sink);
  for (WadFile* w = OpenWadFiles; w; w = w->next) PrintWadListing(sink, w);
  int dumped = 0;
  for (MasterEntry* e = MasterDirectory; e != nullptr && dumped < 4; e = e->next, dumped++) {
    char name[9];
    EntryNameText(e->entry.name, name);
    if (name[0] == 0) continue;
    switch ((mode >> 1) & 3) {
      case 0: HexDumpEntry(sink, name); break;
      case 1: SaveEntryAsPwad(sink, name); break;
      case 2: ExtractEntryRaw(sink, name); break;
      default: HexDumpEntry(sink, name); break;
    }
  }
  static const std::string out = FuzzDir() + "/BUILT.WAD";
  BuildWadFile(out.c_str(), (mode & 8) != 0);
  remove(out.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzInput in = FuzzInputOf(data, size);
  RunGuarded(Body, &in);
  remove((FuzzDir() + "/BUILT.WAD").c_str());
  return 0;
}
