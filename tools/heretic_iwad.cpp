/*
 * Builds a WAD image for the Heretic engine from another WAD's bytes: the source is split into
 * named lumps, output entries are appended one after another to Builder::out, and BuildWadImage
 * turns that list into the result. Pictures that need another size or crop go through
 * DecodePicture, a Pixels grid and EncodePixels; texture records are copied whole under a new
 * name. Most failed lookups do not stop the work but set Builder::missing, which is tested once
 * before the image is made. The order of the Add calls matters, since marker entries have to
 * enclose the entries of their group.
 */
#include "heretic_iwad.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include "fixture_wad.h"
#include "platform/bytes.h"
#include "screen/graphics.h"

// Each row is the new name, then the texture whose record is copied. A source found in neither
// TEXTURE1 nor TEXTURE2 makes the build return nothing. New names must fit the record's 8-byte
// name field, because the copy writes the whole name into it.
const char* const HereticTextureCopies[][2] = {
    {"GRSTNPB", "STARTAN3"}, {"WOODWL", "STEP6"},  {"CTYSTCI1", "STARTAN2"},
    {"DOORSTON", "BIGDOOR2"}, {"METL2", "PLAT1"},
    // The switch textures the engine itself names.
    {"SW1OFF", "SW1BRCOM"},  {"SW1ON", "SW2BRCOM"}, {"SW2OFF", "SW1STON1"}, {"SW2ON", "SW2STON1"},
};
// The header declares the table without a size, so other files cannot take sizeof of it and need
// this count, which follows the rows by itself.
const int HereticTextureCopyCount = sizeof HereticTextureCopies / sizeof HereticTextureCopies[0];
// New name, then source flat. The copies are added just before F_END, so they lie between the flat
// markers.
const char* const HereticFlatCopies[][2] = {
    {"FLOOR10", "FLOOR4_8"}, {"FLOOR12", "CEIL3_5"},
    // The background of the engine's statistics screen.
    {"FLOOR16", "FLOOR7_1"},
};
const int HereticFlatCopyCount = sizeof HereticFlatCopies / sizeof HereticFlatCopies[0];

namespace {

using Bytes = std::vector<uint8_t>;

// An entry with its own copy of the bytes, so that AddLevels can edit what it gets without
// changing the source list.
struct Lump {
  std::string name;
  Bytes data;
};

// The entries of a WAD image in order; empty when it is not one.
std::vector<Lump> ReadLumps(const Bytes& wad) {
  std::vector<Lump> lumps;
  // The header takes 12 bytes: a 4-byte tag, the entry count and the directory's offset. The tag
  // is not looked at, so an IWAD and a PWAD are read alike.
  if (wad.size() < 12) return lumps;
  int32_t count = GetLE32(&wad[4]), dir = GetLE32(&wad[8]);
  // Negative values are refused before the casts to size_t, which would make them huge. A
  // directory record takes 16 bytes: start, size and an 8-byte name.
  if (count < 0 || dir < 0 || (size_t)dir + 16 * (size_t)count > wad.size()) return lumps;
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* d = &wad[(size_t)dir + 16 * (size_t)i];
    int32_t start = GetLE32(d), size = GetLE32(d + 4);
    // One entry reaching past the end voids the whole list, and the caller then gives up on an
    // empty source. An entry of size 0, such as a marker, passes if its start is not past the end.
    if (start < 0 || size < 0 || (size_t)start + (size_t)size > wad.size()) return {};
    Lump l;
    // A name of full length has no terminating zero, hence strnlen. Names are upper-cased because
    // later lookups compare them exactly.
    l.name.assign((const char*)d + 8, strnlen((const char*)d + 8, 8));
    for (char& c : l.name) c = (char)toupper((unsigned char)c);
    l.data.assign(wad.begin() + start, wad.begin() + start + size);
    lumps.push_back(l);
  }
  return lumps;
}

// A picture as pixels: -1 is transparent.
struct Pixels {
  int w = 0, h = 0, left = 0, top = 0;
  // A palette index from 0 to 255, or -1; the size must be w * h.
  std::vector<int> p;  // row by row
  int& At(int x, int y) { return p[(size_t)y * w + x]; }
};

// Turns the column format into a grid that starts out transparent and gets the stored runs painted
// in. The result is assigned only at the end, so *out is untouched on failure.
bool DecodePicture(const Bytes& d, Pixels* out) {
  if (d.size() < 8) return false;
  Pixels px;
  px.w = (int16_t)GetLE16(&d[0]);
  px.h = (int16_t)GetLE16(&d[2]);
  px.left = (int16_t)GetLE16(&d[4]);
  px.top = (int16_t)GetLE16(&d[6]);
  // The 8-byte header is followed by one 4-byte offset for each column, so that table must fit
  // too.
  if (px.w <= 0 || px.h <= 0 || d.size() < 8 + 4 * (size_t)px.w) return false;
  px.p.assign((size_t)px.w * px.h, -1);
  for (int x = 0; x < px.w; x++) {
    size_t at = GetLE32(&d[8 + 4 * (size_t)x]);
    // 0xFF in place of a row number ends the column; so does the end of the data.
    while (at < d.size() && d[at] != 0xFF) {
      if (at + 2 > d.size()) return false;
      int top = d[at], n = d[at + 1];
      // A run is its first row, its length n, a padding byte, n pixels and another padding byte, n
      // + 4 bytes in all: 5 pixels take 9 bytes and start at offset 3. Rows below the picture's
      // height are dropped.
      if (at + 4 + (size_t)n > d.size()) return false;
      for (int i = 0; i < n; i++)
        if (top + i < px.h) px.At(x, top + i) = d[at + 3 + i];
      at += (size_t)n + 4;
    }
  }
  *out = px;
  return true;
}

// The picture format: runs of at most 128 pixels; at most 254 rows.
Bytes EncodePixels(const Pixels& px) {
  std::vector<Bytes> columns;
  for (int x = 0; x < px.w; x++) {
    Bytes c;
    for (int y = 0; y < px.h;) {
      if (px.p[(size_t)y * px.w + x] < 0) {
        y++;
        continue;
      }
      // The start row is stored in one byte, and a run ends at a transparent pixel or at 128
      // pixels. An opaque column of 200 rows becomes a run of 128 at row 0 and one of 72 at row
      // 128.
      int y0 = y;
      Bytes run;
      while (y < px.h && px.p[(size_t)y * px.w + x] >= 0 && run.size() < 128) run.push_back((uint8_t)px.p[(size_t)y++ * px.w + x]);
      c.push_back((uint8_t)y0);
      c.push_back((uint8_t)run.size());
      // The padding byte before the pixels repeats the first one, and the byte after them repeats
      // the last; DecodePicture skips both.
      c.push_back(run.front());
      c.insert(c.end(), run.begin(), run.end());
      c.push_back(run.back());
    }
    // A fully transparent column consists of this byte alone.
    c.push_back(0xFF);
    columns.push_back(c);
  }
  Bytes out(8 + 4 * (size_t)px.w);
  PutLE16(&out[0], (uint16_t)px.w);
  PutLE16(&out[2], (uint16_t)px.h);
  PutLE16(&out[4], (uint16_t)px.left);
  PutLE16(&out[6], (uint16_t)px.top);
  for (int x = 0; x < px.w; x++) {
    // The offset is taken before the column is appended, so it points at the column's first byte.
    // In a picture 8 wide the first column starts at 8 + 4 * 8 = 40.
    PutLE32(&out[8 + 4 * (size_t)x], (uint32_t)out.size());
    out.insert(out.end(), columns[x].begin(), columns[x].end());
  }
  return out;
}

// A box of fill with an edge of another colour.
Bytes Framed(int w, int h, int fill, int edge, int left = 0, int top = 0) {
  // Fill and edge are palette indexes. A 16 by 24 sprite box passes offsets 8 and 24, which put
  // its origin at the middle of its bottom edge.
  Pixels px;
  px.w = w;
  px.h = h;
  px.left = left;
  px.top = top;
  px.p.resize((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) px.At(x, y) = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? edge : fill;
  return EncodePixels(px);
}

// The picture scaled to nw by nh (nearest pixel); its offsets scale with it.
Bytes Scaled(const Bytes& d, int nw, int nh) {
  Pixels px, out;
  if (!DecodePicture(d, &px)) return {};
  out.w = nw;
  out.h = nh;
  out.left = px.left * nw / px.w;
  out.top = px.top * nh / px.h;
  out.p.resize((size_t)nw * nh);
  // The division rounds down, so the source position stays inside the picture: going from 8 to 10
  // columns, x = 9 reads column 9 * 8 / 10 = 7.
  for (int y = 0; y < nh; y++)
    for (int x = 0; x < nw; x++) out.At(x, y) = px.At(x * px.w / nw, y * px.h / nh);
  return EncodePixels(out);
}

// The part w by h at (x0, y0) of the picture, with no offsets.
Bytes Cropped(const Bytes& d, int x0, int y0, int w, int h) {
  Pixels px, out;
  // A part that would cross the right or bottom edge gives empty bytes, as does a picture that
  // cannot be decoded.
  if (!DecodePicture(d, &px) || x0 + w > px.w || y0 + h > px.h) return {};
  out.w = w;
  out.h = h;
  out.p.resize((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) out.At(x, y) = px.At(x0 + x, y0 + y);
  return EncodePixels(out);
}

Bytes ZeroOffsets(Bytes d) {
  // Bytes 4 to 7 of a picture hold its left and top offsets; the pixels need no decoding for this.
  if (d.size() >= 8) std::fill(d.begin() + 4, d.begin() + 8, 0);
  return d;
}

// One texture of a texture list, as read.
struct Texture {
  // Upper-cased and used for searching only. The output is made from record, so a rename has to
  // change the name bytes there as well.
  std::string name;
  Bytes record;  // its whole record, name first
};

// Appends to *out, one texture for each offset in the table at the start of the lump. Offsets
// count from the start of the lump.
bool ReadTextures(const Bytes& d, std::vector<Texture>* out) {
  if (d.size() < 4) return false;
  int32_t count = GetLE32(&d[0]);
  if (count < 0 || d.size() < 4 + 4 * (size_t)count) return false;
  for (int32_t i = 0; i < count; i++) {
    size_t at = GetLE32(&d[4 + 4 * (size_t)i]);
    if (at + 22 > d.size()) return false;
    // The patch count is at byte 20 of a record, and 10 bytes follow byte 22 for each patch: two
    // patches make a record of 42 bytes. The cast keeps a count above 32767 from turning negative.
    size_t patches = (uint16_t)GetLE16(&d[at + 20]);
    if (at + 22 + 10 * patches > d.size()) return false;
    Texture t;
    t.name.assign((const char*)&d[at], strnlen((const char*)&d[at], 8));
    for (char& c : t.name) c = (char)toupper((unsigned char)c);
    t.record.assign(d.begin() + at, d.begin() + at + 22 + 10 * patches);
    out->push_back(t);
  }
  return true;
}

// The inverse of ReadTextures: the count, the offset table, then the records. Offsets are computed
// afresh, so the list may have grown in between.
Bytes EncodeTextureRecords(const std::vector<Texture>& list) {
  Bytes out(4 + 4 * list.size());
  PutLE32(&out[0], (uint32_t)list.size());
  for (size_t i = 0; i < list.size(); i++) {
    PutLE32(&out[4 + 4 * i], (uint32_t)out.size());
    out.insert(out.end(), list[i].record.begin(), list[i].record.end());
  }
  return out;
}

// Holds the source entries and the output list. Of, Section and Level answer a failed lookup with
// something empty and set missing, so a caller can go on but must test missing before it uses out.
class Builder {
 public:
  explicit Builder(const Bytes& freedoom) : source(ReadLumps(freedoom)) {
    for (size_t i = 0; i < source.size(); i++) index[source[i].name] = i;  // the last of a name
  }
  // Asks without setting missing, for entries that have a substitute.
  bool Has(const std::string& name) const { return index.count(name) != 0; }
  // The reference points into source, which does not change after construction, so it stays valid
  // as long as the Builder does.
  const Bytes& Of(const std::string& name) {
    auto it = index.find(name);
    if (it == index.end()) {
      missing = true;
      // Static, so that the returned reference outlives the call.
      static const Bytes none;
      return none;
    }
    return source[it->second].data;
  }
  // Entries keep the order of the calls, and repeated names are not merged; each level needs its
  // own THINGS, for example.
  void Add(const std::string& name, const Bytes& data) { out.push_back({name, data}); }
  // The entries between two markers, without the inner markers.
  std::vector<Lump> Section(const char* first, const char* last) {
    std::vector<Lump> found;
    size_t a = 0, b = 0;
    for (size_t i = 0; i < source.size(); i++) {
      // a is the position after the first opening marker, so 0 can stand for not found; b is the
      // position of the last closing marker.
      if (source[i].name == first && a == 0) a = i + 1;
      if (source[i].name == last) b = i;
    }
    if (a == 0 || b < a) {
      missing = true;
      return found;
    }
    for (size_t i = a; i < b; i++) {
      const std::string& n = source[i].name;
      bool marker = n.size() >= 7 && (n[0] == 'P' || n[0] == 'F') &&
                    (n.find("_START") != std::string::npos || n.find("_END") != std::string::npos);
      if (!marker) found.push_back(source[i]);
    }
    return found;
  }
  // The level's marker and its ten entries, under its own name.
  std::vector<Lump> Level(const std::string& name) {
    // Searches by position, as names like THINGS occur in every level and index keeps just one of
    // them. The bound leaves room for the marker and ten more entries.
    for (size_t i = 0; i + 10 < source.size(); i++)
      if (source[i].name == name) return std::vector<Lump>(source.begin() + i, source.begin() + i + 11);
    missing = true;
    return {};
  }

  std::vector<Lump> source;
  std::map<std::string, size_t> index;
  std::vector<FixtureEntry> out;
  // Never cleared once set, so one test at the end covers all lookups.
  bool missing = false;
};

// The Heretic name, then the Freedoom entry copied for it. A source may serve several names, but
// each must exist or the build fails.
const char* const SoundCopies[][2] = {
    {"GLDHIT", "DSPISTOL"}, {"STFHIT", "DSPUNCH"},  {"STFPOW", "DSPUNCH"},  {"STFCRK", "DSPUNCH"},
    {"GNTFUL", "DSSAWFUL"}, {"GNTHIT", "DSSAWHIT"}, {"GNTPOW", "DSSAWHIT"}, {"GNTACT", "DSSAWIDL"},
    {"GNTUSE", "DSSAWUP"},  {"BOWSHT", "DSSHOTGN"}, {"HRNSHT", "DSPLASMA"}, {"HRNHIT", "DSFIRXPL"},
    {"HRNPOW", "DSPLASMA"}, {"PHOSHT", "DSRLAUNC"}, {"PHOHIT", "DSBAREXP"}, {"LOBSHT", "DSRLAUNC"},
    {"LOBHIT", "DSBAREXP"}, {"LOBPOW", "DSBAREXP"}, {"RAMPHIT", "DSFIRXPL"}, {"RAMRAIN", "DSFIRXPL"},
    {"PLROOF", "DSNOWAY"},  {"PLRPAI", "DSPLPAIN"}, {"PLRDTH", "DSPLDETH"}, {"PLRWDTH", "DSPDIEHI"},
    {"PLRCDTH", "DSPDIEHI"}, {"GIBDTH", "DSSLOP"},  {"ITEMUP", "DSITEMUP"}, {"WPNUP", "DSWPNUP"},
    {"ARTIUP", "DSGETPOW"}, {"KEYUP", "DSITEMUP"},  {"ARTIUSE", "DSGETPOW"}, {"TELEPT", "DSTELEPT"},
    {"DOROPN", "DSDOROPN"}, {"DORCLS", "DSDORCLS"}, {"DORMOV", "DSSTNMOV"}, {"SWITCH", "DSSWTCHN"},
    {"PSTART", "DSPSTART"}, {"PSTOP", "DSPSTOP"},   {"STNMOV", "DSSTNMOV"}, {"RESPAWN", "DSITMBK"},
    {"CHAT", "DSTINK"},     {"BOUNCE", "DSTINK"},   {"BURN", "DSFIRSHT"},   {"SPLASH", "DSSLOP"},
    {"GLOOP", "DSSLOP"},    {"BLSSHT", "DSPISTOL"}, {"BLSHIT", "DSPUNCH"},  {"VOLSHT", "DSFIRSHT"},
    {"VOLHIT", "DSFIRXPL"}, {"PODEXP", "DSBAREXP"}, {"NEWPOD", "DSITMBK"},  {"RIPSLOP", "DSSLOP"},
    {"GFRAG", "DSITMBK"},   {"WATERFL", "DSSLOP"},  {"WIND", "DSSTNMOV"},
};

// Split at spaces by Words. The literals are joined by the compiler, so each line but the last
// must end in a space, or two names would run together.
const char* const SilentSounds =
    "IMPSIT IMPAT1 IMPAT2 IMPDTH IMPACT IMPPAI MUMSIT MUMAT1 MUMAT2 MUMDTH MUMACT MUMPAI MUMHED BSTSIT BSTATK "
    "BSTDTH BSTACT BSTPAI CLKSIT CLKATK CLKDTH CLKACT CLKPAI SNKSIT SNKATK SNKDTH SNKACT SNKPAI KGTSIT KGTATK "
    "KGTAT2 KGTDTH KGTACT KGTPAI WIZSIT WIZATK WIZDTH WIZACT WIZPAI MINSIT MINAT1 MINAT2 MINAT3 MINDTH MINACT "
    "MINPAI HEDSIT HEDAT1 HEDAT2 HEDAT3 HEDDTH HEDACT HEDPAI SORZAP SORRISE SORSIT SORATK SORACT SORPAI SORDSPH "
    "SORDEXP SORDBON SBTSIT SBTATK SBTDTH SBTACT SBTPAI CHICPAI CHICATK CHICDTH CHICACT CHICPK1 CHICPK2 CHICPK3 "
    "AMB1 AMB2 AMB3 AMB4 AMB5 AMB6 AMB7 AMB8 AMB9 AMB10 AMB11";

// Every sprite the engine knows; in the registered game one without pictures stops it.
const char* const HereticSprites =
    "IMPX ACLO PTN1 SHLD SHD2 BAGH SPMP INVS PTN2 SOAR INVU PWBK EGGC EGGM FX01 SPHL TRCH FBMB XPL1 ATLP PPOD "
    "AMG1 SPSH LVAS SLDG SKH1 SKH2 SKH3 SKH4 CHDL SRTC SMPL STGS STGL STCS STCL KFR1 BARL BRPL MOS1 MOS2 WTRH "
    "HCOR KGZ1 KGZB KGZG KGZY VLCO VFBL VTFB SFFI TGLT TELE STFF PUF3 PUF4 BEAK WGNT GAUN PUF1 WBLS BLSR FX18 "
    "FX17 WMCE MACE FX02 WSKL HROD FX00 FX20 FX21 FX22 FX23 GWND PUF2 WPHX PHNX FX04 FX08 FX09 WBOW CRBW FX03 "
    "BLOD PLAY FDTH BSKL CHKN MUMM FX15 BEAS FRB1 SNKE SNFX HEAD FX05 FX06 FX07 CLNK WZRD FX11 FX10 SRCR FX14 "
    "SOR2 SDTH FX16 MNTR FX12 FX13 AKYY BKYY CKYY AMG2 AMM1 AMM2 AMC1 AMC2 AMS1 AMS2 AMP1 AMP2 AMB1 AMB2 KNIG "
    "SPAX RAXE";

// The Heretic sprites drawn with Freedoom's frames of another sprite.
const char* const SpriteCopies[][2] = {
    {"PLAY", "PLAY"}, {"STFF", "PUNG"}, {"GWND", "PISG"}, {"PUF1", "PUFF"}, {"PUF2", "PUFF"},
    {"PUF3", "PUFF"}, {"PUF4", "PUFF"}, {"BLOD", "BLUD"}, {"TELE", "TFOG"}, {"BEAK", "PUNG"},
};

// The terminating zero counts as a separator too, so the last word is stored before the loop ends.
// Repeated spaces give no empty words.
std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::string w;
  for (const char* p = text;; p++) {
    if (*p == ' ' || *p == '\0') {
      if (!w.empty()) words.push_back(w);
      w.clear();
      if (*p == '\0') break;
    } else {
      w += *p;
    }
  }
  return words;
}

// Heretic's own sector types; the others of Freedoom's levels become 0.
bool IsHereticSectorType(int type) { return (type >= 0 && type <= 16 && type != 6 && type != 11) || (type >= 20 && type <= 51); }

// Copies E1M1 to E3M9 entry by entry in their order, changing just THINGS and SECTORS.
void AddLevels(Builder& b) {
  for (int e = 1; e <= 3; e++)
    for (int m = 1; m <= 9; m++) {
      std::string name = "E" + std::to_string(e) + "M" + std::to_string(m);
      for (Lump l : b.Level(name)) {
        if (l.name == "THINGS") {
          // Only the player and DeathMatch starts: Heretic's other numbers mean other things.
          Bytes kept;
          // A thing record has 10 bytes with the type at byte 6. Kept records are copied whole, so
          // position, angle and flags survive.
          for (size_t k = 0; k + 10 <= l.data.size(); k += 10) {
            int type = (int16_t)GetLE16(&l.data[k + 6]);
            if ((type >= 1 && type <= 4) || type == 11) kept.insert(kept.end(), l.data.begin() + k, l.data.begin() + k + 10);
          }
          l.data = kept;
        } else if (l.name == "SECTORS") {
          // A sector record has 26 bytes with the type at byte 22. Type 9 stays, while 6 and 17
          // become 0; the tag behind it is left alone.
          for (size_t k = 0; k + 26 <= l.data.size(); k += 26)
            if (!IsHereticSectorType((int16_t)GetLE16(&l.data[k + 22]))) PutLE16(&l.data[k + 22], 0);
        }
        b.Add(l.name, l.data);
      }
    }
}

}  // namespace

// Data that is indexed directly here, such as the palette and the flat, is checked on the spot
// with an early return; plain copies rely on the test of b.missing at the end.
std::vector<uint8_t> BuildHereticIwad(const std::vector<uint8_t>& freedoom) {
  Builder b(freedoom);
  if (b.source.empty()) return {};
  // The palette, the light maps, the blend of every two colours, the sound's fall-off.
  const Bytes& palette = b.Of("PLAYPAL");
  // 256 colours of 3 bytes each; the loops below read up to index 767.
  if (palette.size() < 768) return {};
  b.Add("PLAYPAL", palette);
  b.Add("COLORMAP", b.Of("COLORMAP"));
  Bytes tint(65536);
  for (int x = 0; x < 256; x++)
    for (int y = 0; y < 256; y++) {
      int r = (palette[3 * x] + palette[3 * y]) / 2, g = (palette[3 * x + 1] + palette[3 * y + 1]) / 2,
          bl = (palette[3 * x + 2] + palette[3 * y + 2]) / 2;
      // The entry for a pair is the palette colour nearest to the average of the two, so swapping
      // x and y gives the same result.
      tint[(size_t)x * 256 + y] = NearestPaletteIndex(palette.data(), r, g, bl);
    }
  b.Add("TINTTAB", tint);
  Bytes curve(1600);
  // Falls in a line from 127 at 0 over 64 at 800 to 1 at 1599, and never reaches 0.
  for (int i = 0; i < 1600; i++) curve[i] = (uint8_t)std::max(1, 127 - i * 127 / 1600);
  b.Add("SNDCURVE", curve);
  // The small and the big font, characters 33 to 91 between markers.
  for (int big = 0; big <= 1; big++) {
    std::string prefix = big ? "FONTB" : "FONTA";
    b.Add(prefix + "_S", {});
    for (int i = 1; i < 60; i++) {
      char name[16];
      snprintf(name, sizeof name, "STCFN%03d", 32 + i);
      // A character without a glyph gets the question mark, number 63. Has comes first so that its
      // absence does not fail the build.
      Bytes glyph = b.Has(name) ? b.Of(name) : b.Of("STCFN063");
      if (big && glyph.size() >= 4)
        glyph = Scaled(glyph, (int16_t)GetLE16(&glyph[0]) * 5 / 4, (int16_t)GetLE16(&glyph[2]) * 2);
      // Glyphs are numbered from 1 in the output: STCFN033 becomes FONTA01 and STCFN091 becomes
      // FONTA59.
      snprintf(name, sizeof name, "%s%02d", prefix.c_str(), i);
      b.Add(name, glyph);
    }
    b.Add(prefix + "_E", {});
  }
  // The menus, the status bar and its pieces.
  b.Add("LOADING", b.Of("STDISK"));
  b.Add("M_HTIC", ZeroOffsets(b.Of("M_DOOM")));
  b.Add("M_SLCTR1", Framed(8, 8, 0, 4));
  b.Add("M_SLCTR2", Framed(8, 8, 0, 4));
  // Each of the two skulls is held for three frames in turn: 0 to 2 show the first, 3 to 5 the
  // second, and so on up to 17.
  for (int i = 0; i < 18; i++) {
    char name[16];
    snprintf(name, sizeof name, "M_SKL%02d", i);
    b.Add(name, b.Of((i / 3) % 2 == 0 ? "M_SKULL1" : "M_SKULL2"));
  }
  // With 42 rows ending at screen row 200, screen row 190 is row 32 of the bar. The two pieces
  // cropped below therefore start at row 32 and have 10 rows.
  Bytes barBack = Scaled(b.Of("STBAR"), 320, 42);
  b.Add("BARBACK", barBack);
  // The engine draws these at (0, 190) and (276, 190): no taller than 10.
  b.Add("LTFACE", Cropped(barBack, 0, 32, 16, 10));
  b.Add("RTFACE", Cropped(barBack, 276, 32, 44, 10));
  for (const char* n : {"INAMGLD", "INAMBOW", "INAMBST", "INAMRAM", "INAMPNX", "INAMLOB"}) b.Add(n, Framed(8, 8, 0, 112));
  for (const char* n : {"INVBAR", "CHAIN", "LIFEBAR", "LIFEGEM2", "LTFCTOP", "RTFCTOP", "SELECTBO", "BLACKSQ",
                        "ARMCLEAR", "CHAINBAC"})
    b.Add(n, Framed(8, 8, 0, 4));
  for (const char* n : {"INVGEML1", "INVGEML2", "INVGEMR1", "INVGEMR2"}) b.Add(n, Framed(4, 4, 0, 4));
  b.Add("NEGNUM", Framed(4, 7, 0, 4));
  for (int i = 0; i < 10; i++) {
    b.Add("IN" + std::to_string(i), b.Of("STTNUM" + std::to_string(i)));
  }
  for (int i = 0; i < 10; i++) b.Add("SMALLIN" + std::to_string(i), b.Of("STYSNUM" + std::to_string(i)));
  // Every frame gets its own fill colour, 160 to 175 here and 200 to 215 for the next set, so no
  // two frames of a set are alike.
  for (int i = 0; i < 16; i++) b.Add("SPINBK" + std::to_string(i), Framed(8, 8, 0, 160 + i));
  for (int i = 0; i < 16; i++) b.Add("SPFLY" + std::to_string(i), Framed(8, 8, 0, 200 + i));
  // The map's background is a raw screen.
  const Bytes& flat = b.Of("FLOOR7_1");
  // A flat is 64 by 64 bytes. Tiling repeats it five times across 320 columns, and three times
  // plus 8 rows down.
  if (flat.size() < 4096) return {};
  Bytes page(320 * 200);
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) page[(size_t)y * 320 + x] = flat[(size_t)(y % 64) * 64 + (x % 64)];
  b.Add("AUTOPAGE", page);
  b.Add("GENMIDI", b.Of("GENMIDI"));
  // Sounds: Freedoom's where one fits, silence for the rest.
  for (const auto& s : SoundCopies) b.Add(s[0], b.Of(s[1]));
  // The sound header: format 3, rate 0x2B11 = 11025 and a count of 64 samples, low byte first. The
  // samples added below are 128, the middle of the unsigned range and so silence.
  Bytes silence = {3, 0, 0x11, 0x2B, 64, 0, 0, 0};
  silence.resize(8 + 64, 128);
  for (const std::string& n : Words(SilentSounds)) b.Add(n, silence);
  // The intermission.
  b.Add("FACEA0", ZeroOffsets(b.Of("STFST01")));
  b.Add("FACEB0", ZeroOffsets(b.Of("STFST01")));
  // The source maps count from 0 and the new names from 1: MAPE1 comes from WIMAP0.
  for (int e = 1; e <= 3; e++) b.Add("MAPE" + std::to_string(e), b.Of("WIMAP" + std::to_string(e - 1)));
  Pixels mark;
  mark.w = mark.h = 9;
  // A cross on a transparent 9 by 9 grid: pixels within one step of either diagonal are set.
  mark.p.assign(81, -1);
  for (int y = 0; y < 9; y++)
    for (int x = 0; x < 9; x++)
      if (std::abs(x - y) < 2 || std::abs(x + y - 8) < 2) mark.At(x, y) = 176;
  b.Add("IN_X", EncodePixels(mark));
  // The grid is reused, so the cross must be wiped first. The new shape is a triangle pointing up,
  // from one pixel in row 0 to all nine in row 8.
  mark.p.assign(81, -1);
  for (int y = 0; y < 9; y++)
    for (int x = 0; x < 9; x++)
      if (std::abs(x - 4) <= y / 2) mark.At(x, y) = 231;
  b.Add("IN_YAH", EncodePixels(mark));
  b.Add("MUS_INTR", b.Of("D_INTER"));
  for (int e = 1; e <= 3; e++)
    for (int m = 1; m <= 9; m++) {
      std::string level = "E" + std::to_string(e) + "M" + std::to_string(m);
      b.Add("MUS_" + level, b.Of("D_" + level));
    }
  AddLevels(b);
  // Freedoom's textures, with copies under the names Heretic's levels and QUARV's Heretic
  // definition use.
  std::vector<Texture> textures, second;
  if (!ReadTextures(b.Of("TEXTURE1"), &textures) || !ReadTextures(b.Of("TEXTURE2"), &second)) return {};
  // Sources are searched in both lists, TEXTURE1 first, but the copies go into textures alone, so
  // TEXTURE2 can be passed on unchanged.
  std::vector<Texture> all = textures;
  all.insert(all.end(), second.begin(), second.end());
  for (int i = 0; i < HereticTextureCopyCount; i++) {
    auto it = std::find_if(all.begin(), all.end(), [&](const Texture& t) { return t.name == HereticTextureCopies[i][1]; });
    if (it == all.end()) return {};
    Texture copy = *it;
    copy.name = HereticTextureCopies[i][0];
    // The old name is cleared first because a shorter one would keep its tail: GRSTNPB written
    // over STARTAN3 would read GRSTNPB3.
    std::fill(copy.record.begin(), copy.record.begin() + 8, 0);
    memcpy(copy.record.data(), copy.name.c_str(), copy.name.size());
    textures.push_back(copy);
  }
  // Texture records refer to patches by their number in this list, so it must stay as it is for
  // the copied records to hold.
  b.Add("PNAMES", b.Of("PNAMES"));
  b.Add("TEXTURE1", EncodeTextureRecords(textures));
  b.Add("TEXTURE2", b.Of("TEXTURE2"));
  // Sprites: Freedoom's frames for a few, with the last frame standing in for the missing ones;
  // a box for every frame of the others.
  std::vector<Lump> sprites = b.Section("S_START", "S_END");
  b.Add("S_START", {});
  std::set<std::string> done;
  int k = 0;
  for (const std::string& sprite : Words(HereticSprites)) {
    // A name listed twice is handled once, which avoids duplicate frames.
    if (!done.insert(sprite).second) continue;
    const char* from = nullptr;
    for (const auto& c : SpriteCopies)
      if (sprite == c[0]) from = c[1];
    std::set<char> have;
    Bytes last;
    char lastFrame = 0;
    if (from != nullptr)
      for (const Lump& l : sprites) {
        // A usable name has the four letters of the sprite, a frame letter and a rotation digit.
        if (l.name.compare(0, 4, from) != 0 || l.name.size() < 6) continue;
        // The part after the sprite's name is kept, so PUNGA0 becomes STFFA0 and the rotations
        // carry over.
        b.Add(sprite + l.name.substr(4), l.data);
        have.insert(l.name[4]);
        // Entries may come in any order, so the highest frame letter is tracked; among its
        // rotations the last one read is kept.
        if (l.name[4] >= lastFrame) {
          lastFrame = l.name[4];
          last = l.data;
        }
      }
    // The fill runs through 96 to 223 in steps of 7, so neighbouring sprites in the list differ: k
    // = 1 gives 103, k = 20 gives 96 + 140 % 128 = 108.
    Bytes box = from != nullptr && !last.empty() ? last : Framed(16, 24, 96 + (k * 7) % 128, 4, 8, 24);
    // Rotation 0 serves all viewing angles. Frames that were copied are skipped, since a frame
    // must not have both a rotation 0 and separate rotations.
    for (char f = 'A'; f <= 'Z'; f++)
      if (!have.count(f)) b.Add(sprite + f + "0", box);
    k++;
  }
  b.Add("S_END", {});
  // Patches (Freedoom's list names two sprites as patches too) and flats, with the copies.
  b.Add("P_START", {});
  for (const Lump& l : b.Section("P_START", "P_END")) b.Add(l.name, l.data);
  for (const char* n : {"TFOGF0", "TFOGI0"}) b.Add(n, b.Of(n));
  b.Add("P_END", {});
  b.Add("F_START", {});
  for (const Lump& l : b.Section("F_START", "F_END")) b.Add(l.name, l.data);
  for (int i = 0; i < HereticFlatCopyCount; i++) b.Add(HereticFlatCopies[i][0], b.Of(HereticFlatCopies[i][1]));
  b.Add("F_END", {});
  // Must come after the last lookup; any entry not found above turns the whole result into an
  // empty one.
  if (b.missing) return {};
  return BuildWadImage("IWAD", b.out);
}

// Nothing is written when the build fails, so a file already at path stays as it was.
bool WriteHereticIwad(const std::string& freedoomPath, const std::string& path) {
  std::vector<uint8_t> image = BuildHereticIwad(ReadBytes(freedoomPath));
  if (image.empty()) return false;
  WriteBytes(path, image);
  return true;
}
