/*
 * Turns line-based game definition texts into tables of types, menus, defaults and level naming,
 * and answers questions about the game in use. Every line is cut into words and its statement
 * fills a GameDefinition through a Reader; a fault ends the program with the source and line. The
 * built-in texts are read on first use, then the files beside the configuration file replace
 * definitions of the same key or are added. Type lookups go through the current game and use
 * binary search, so they depend on the sorting done at the end of parsing.
 */
#include "gamedata/game_definition.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "base/fatal.h"
#include "platform/directory.h"
#include "platform/files.h"

// The texts of the definitions that come with the program (games/*.game, built in).
extern const int BuiltInGameCount;
// Runs parallel to BuiltInGameTexts: the name at i is the source that error messages give for the
// text at i.
extern const char* const BuiltInGameNames[];
extern const char* const BuiltInGameTexts[];

namespace {

// Current and the pointers returned by the find functions point into this vector, so adding a
// definition can leave them dangling. LoadGameDefinitions looks Current up again for that reason.
std::vector<GameDefinition> Definitions;
bool DefinitionsRead = false;
// Null until a game is set; CurrentGame then falls back to a default.
const GameDefinition* Current = nullptr;

// Declared ahead because the inherit statement needs it, while it in turn parses texts through
// ReadStatement.
void ReadBuiltInDefinitions();

// The end is tested after the comparison, so a text that is only the beginning of the other is
// unequal. The casts keep bytes above 127 from reaching tolower as negative values, which it does
// not allow.
bool EqualIgnoringCase(const char* a, const char* b) {
  for (;; a++, b++) {
    int ca = tolower((unsigned char)*a), cb = tolower((unsigned char)*b);
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

// The reader of one definition: its source, the line being read and its words.
struct Reader {
  const char* source;
  // Counts from 1 while lines are read; 0 means a fault of the text as a whole, and Fail then
  // names no line.
  int line;
  std::vector<std::string> words;
  GameDefinition* out;
  // Rows taken from an inherited definition, which a row of the same type replaces.
  size_t inheritedThings = 0, inheritedLineDefs = 0, inheritedSectors = 0;
  // Lists taken from an inherited definition, which the first statement of their kind replaces.
  bool ownColours = false, ownDetect = false, ownSkies = false, ownBossTags = false, ownThingMenus = false, ownLineDefMenus = false;

  // Does not return, and callers build on that: KindIndex has no return value after it, and Word
  // would otherwise index past the end.
  [[noreturn]] void Fail(const char* what) const {
    if (line == 0) AbortWithError("error in game definition %s: %s", source, what);
    AbortWithError("error in game definition %s, line %d: %s", source, line, what);
  }
  // The word at i, or a fault naming what is missing.
  const std::string& Word(size_t i, const char* missing) const {
    // Word 0 is the statement's own name, so its arguments start at 1.
    if (i >= words.size()) Fail(missing);
    return words[i];
  }
  // The limits passed in must fit 16 bits, as the result is narrowed without another check.
  int16_t Number(size_t i, const char* missing, long low, long high) const {
    const std::string& w = Word(i, missing);
    char* end = nullptr;
    long v = strtol(w.c_str(), &end, 10);
    // The empty word needs its own test: strtol reads it as 0 and stops at its end, which would
    // look like a valid number. A number too large for long comes back as the largest long and
    // fails the range.
    if (w.empty() || *end != '\0' || v < low || v > high) {
      char text[160];
      snprintf(text, sizeof text, "\"%.60s\" is not a number from %ld to %ld", w.c_str(), low, high);
      Fail(text);
    }
    return (int16_t)v;
  }
  // A texture or sprite name: 1 to limit characters.
  std::string Name(size_t i, const char* missing, size_t limit) const {
    const std::string& w = Word(i, missing);
    if (w.empty() || w.size() > limit) {
      char text[160];
      snprintf(text, sizeof text, "\"%.60s\" is not a name of 1 to %zu characters", w.c_str(), limit);
      Fail(text);
    }
    // Names are kept in capitals, so a definition may write them in any letter case.
    std::string upper = w;
    for (char& c : upper) c = (char)toupper((unsigned char)c);
    return upper;
  }
  // The count includes the statement's name: NoMoreThan(3) allows two arguments.
  void NoMoreThan(size_t count) const {
    if (words.size() > count) Fail("too many words");
  }
};

// Cuts a line into words: blanks separate, a double-quoted text is one word (\" and \\ inside).
// False for an unended quote.
bool SplitWords(const char* p, const char* end, std::vector<std::string>* words) {
  // The same vector serves line after line, so the words of the line before must go, also when
  // this one is blank.
  words->clear();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) p++;
    // A # starts a comment only where a word would begin; inside a word or a quoted text it is an
    // ordinary character.
    if (p >= end || *p == '#') break;
    std::string word;
    if (*p == '"') {
      p++;
      for (;;) {
        if (p >= end) return false;
        if (*p == '"') break;
        // A backslash before any other character stands for itself. The test of p + 1 keeps the
        // look ahead within the line.
        if (*p == '\\' && p + 1 < end && (p[1] == '"' || p[1] == '\\')) p++;
        word += *p++;
      }
      p++;
    } else {
      while (p < end && *p != ' ' && *p != '\t' && *p != '\r') word += *p++;
    }
    // An empty quoted text is still pushed, so "" counts as a word and keeps the ones after it in
    // their places.
    words->push_back(word);
  }
  return true;
}

// The result stays valid while the text is read, because kinds are only appended and inherit is
// refused once there are any.
int16_t KindIndex(const Reader& r, const std::string& name) {
  const auto& kinds = r.out->kinds;
  for (size_t i = 0; i < kinds.size(); i++)
    if (EqualIgnoringCase(kinds[i].name.c_str(), name.c_str())) return (int16_t)i;
  char text[120];
  snprintf(text, sizeof text, "unknown kind \"%.60s\" (declare it with \"kind\" first)", name.c_str());
  r.Fail(text);
}

// The index + 1 of a key colour, added when new.
int16_t KeyIndex(GameDefinition* d, const std::string& colour) {
  for (size_t i = 0; i < d->keyColours.size(); i++)
    if (EqualIgnoringCase(d->keyColours[i].c_str(), colour.c_str())) return (int16_t)(i + 1);
  d->keyColours.push_back(colour);
  // The size after adding is already the index + 1: the first colour gives 1, the second 2.
  return (int16_t)d->keyColours.size();
}

// Whether the word is "name=value"; the value then goes into value.
bool Attribute(const std::string& word, const char* name, std::string* value) {
  size_t n = strlen(name);
  // The length test comes first so that word[n] exists; it also turns down "key=" with nothing
  // after it, which is then reported as an unknown attribute.
  if (word.size() <= n + 1 || word[n] != '=' || strncasecmp(word.c_str(), name, n) != 0) return false;
  *value = word.substr(n + 1);
  return true;
}

void ReadThing(Reader& r) {
  GameThingType t{};
  t.type = r.Number(1, "thing number missing", -32768, 32767);
  t.kind = KindIndex(r, r.Word(2, "thing kind missing"));
  // The kind must already be declared, as its colour is the starting value that the attributes
  // below may replace.
  t.colour = t.alternateColour = r.out->kinds[t.kind].colour;
  t.radius = r.Number(3, "thing radius missing", 1, 32767);
  std::string sprite = r.Word(4, "thing sprite missing");
  // A "-" leaves the sprite empty. The missing text can be blank here because word 4 was just
  // found to exist.
  if (sprite != "-") snprintf(t.sprite, sizeof t.sprite, "%s", r.Name(4, "", 4).c_str());
  t.name = r.Word(5, "thing name missing");
  bool alternateGiven = false;
  for (size_t i = 6; i < r.words.size(); i++) {
    const std::string& w = r.words[i];
    std::string v;
    if (Attribute(w, "start", &v)) {
      t.playerStart = (int16_t)atoi(v.c_str());
      // atoi gives 0 for a word that is no number, so this range refuses it too.
      if (t.playerStart < 1 || t.playerStart > 4) r.Fail("a player start is numbered 1 to 4");
    } else if (Attribute(w, "key", &v)) {
      t.key = KeyIndex(r.out, v);
    } else if (Attribute(w, "colour", &v) || Attribute(w, "color", &v)) {
      int c = atoi(v.c_str());
      if (c < 0 || c > 255) r.Fail("a colour is a palette index from 0 to 255");
      t.colour = (int16_t)c;
      // The alternate colour follows the main one until it is given itself, so "alternate=9
      // colour=5" and "colour=5 alternate=9" both end as 5 and 9.
      if (!alternateGiven) t.alternateColour = t.colour;
    } else if (Attribute(w, "alternate", &v)) {
      int c = atoi(v.c_str());
      if (c < 0 || c > 255) r.Fail("a colour is a palette index from 0 to 255");
      t.alternateColour = (int16_t)c;
      alternateGiven = true;
    } else if (EqualIgnoringCase(w.c_str(), "deathmatch")) {
      t.attributes |= TypeDeathmatch;
    } else if (EqualIgnoringCase(w.c_str(), "teleport")) {
      t.attributes |= TypeTeleport;
    } else if (EqualIgnoringCase(w.c_str(), "hangs")) {
      t.attributes |= TypeHangs;
    } else if (Attribute(w, "height", &v)) {
      int h = atoi(v.c_str());
      if (h < 1 || h > 32767) r.Fail("a height is from 1 to 32767");
      t.height = (int16_t)h;
    } else if (EqualIgnoringCase(w.c_str(), "bright")) {
      t.attributes |= TypeBright;
    } else {
      char text[120];
      snprintf(text, sizeof text, "unknown thing attribute \"%.60s\"", w.c_str());
      r.Fail(text);
    }
  }
  auto& things = r.out->things;
  for (size_t i = 0; i < things.size(); i++)
    if (things[i].type == t.type) {
      // Rows taken from the base stand first. With 100 of them, a match at row 40 is replaced in
      // place, which keeps the boundary at 100, while a match at row 100 or later is a repeat
      // within this text and a fault.
      if (i >= r.inheritedThings) r.Fail("thing type defined twice");
      things[i] = t;
      return;
    }
  things.push_back(t);
}

// Serves linedefs and sectors alike. With lineDef false no attribute is recognised, so a sector
// row with a fourth argument is a fault.
void ReadTypeNames(Reader& r, std::vector<GameTypeNames>* list, bool lineDef, size_t inherited) {
  GameTypeNames n{};
  n.type = r.Number(1, "type number missing", -32768, 32767);
  n.shortName = r.Word(2, "short name missing");
  n.longName = r.Word(3, "long name missing");
  for (size_t i = 4; i < r.words.size(); i++) {
    const std::string& w = r.words[i];
    std::string v;
    if (lineDef && EqualIgnoringCase(w.c_str(), "tag")) {
      n.attributes |= TypeNeedsTag;
    } else if (lineDef && EqualIgnoringCase(w.c_str(), "teleport")) {
      n.attributes |= TypeTeleport;
    } else if (lineDef && Attribute(w, "key", &v)) {
      n.key = KeyIndex(r.out, v);
    } else {
      char text[120];
      snprintf(text, sizeof text, "unknown attribute \"%.60s\"", w.c_str());
      r.Fail(text);
    }
  }
  for (size_t i = 0; i < list->size(); i++)
    if ((*list)[i].type == n.type) {
      // The same boundary as for things: rows from inherited on were added by this text.
      if (i >= inherited) r.Fail("type defined twice");
      (*list)[i] = n;
      return;
    }
  list->push_back(n);
}

// Empties a list taken from an inherited definition before the first statement of its own.
template <class T>
void OwnList(std::vector<T>* list, bool* own) {
  // Without an inherit statement the list is empty at this point, so clearing it changes nothing.
  // Later statements of the same kind find own set and append.
  if (!*own) list->clear();
  *own = true;
}

// Thing menus carry a title and linedef menus do not, so the row is word 3 or word 2; i moves
// along to allow for that, and everything after the row is a type.
void ReadMenu(Reader& r, std::vector<GameTypeMenu>* list, bool titled) {
  GameTypeMenu m;
  size_t i = 1;
  m.item = r.Word(i++, "menu item missing");
  if (titled) m.title = r.Word(i++, "menu title missing");
  m.row = r.Number(i++, "menu row missing", 0, 400);
  for (; i < r.words.size(); i++) m.types.push_back(r.Number(i, "", -32768, 32767));
  if (m.types.empty()) r.Fail("a menu without types");
  if (m.types.size() > 30) r.Fail("a menu of more than 30 types");
  list->push_back(m);
}

// The position is the GameDefault value itself, so the order must be that of the enumeration; the
// assertion below checks only the number of names.
const char* const DefaultNames[] = {"walltexture", "lowertexture", "uppertexture", "floortexture", "ceiltexture",
                                    "floorheight", "ceilheight",   "doortexture",  "doortrack",    "lifttexture"};
static_assert(sizeof DefaultNames / sizeof DefaultNames[0] == (int)GameDefault::Count);

void ReadDefault(Reader& r) {
  const std::string& name = r.Word(1, "default name missing");
  for (int i = 0; i < (int)GameDefault::Count; i++) {
    if (!EqualIgnoringCase(name.c_str(), DefaultNames[i])) continue;
    // Heights are checked as numbers but stored as text like the other defaults; going through the
    // number also tidies them, so "+024" is kept as "24".
    if (i == (int)GameDefault::FloorHeight || i == (int)GameDefault::CeilHeight)
      r.out->defaults[i] = std::to_string(r.Number(2, "default value missing", -32768, 32767));
    else
      r.out->defaults[i] = r.Name(2, "default value missing", 8);
    r.NoMoreThan(3);
    return;
  }
  char text[120];
  snprintf(text, sizeof text, "unknown default \"%.60s\"", name.c_str());
  r.Fail(text);
}

// Needs at least one word, which ParseGameDefinition makes sure of by passing over blank lines and
// comments.
void ReadStatement(Reader& r) {
  GameDefinition* d = r.out;
  const std::string& what = r.words[0];
  const char* w = what.c_str();
  if (EqualIgnoringCase(w, "game")) {
    d->key = r.Word(1, "game key missing");
    d->title = r.Word(2, "game title missing");
    r.NoMoreThan(3);
  } else if (EqualIgnoringCase(w, "inherit")) {
    const std::string& from = r.Word(1, "inherited game missing");
    r.NoMoreThan(2);
    // The copy below replaces the whole definition, so types read earlier would be lost and the
    // counts of inherited rows would be wrong.
    if (!d->things.empty() || !d->lineDefs.empty() || !d->sectors.empty() || !d->kinds.empty())
      r.Fail("inherit comes before the types and kinds");
    // When the built-in texts are themselves being read this returns at once, and only those
    // already added can be inherited from.
    ReadBuiltInDefinitions();
    const GameDefinition* base = nullptr;
    for (const GameDefinition& known : Definitions)
      if (EqualIgnoringCase(known.key.c_str(), from.c_str())) base = &known;
    if (base == nullptr) {
      char text[120];
      snprintf(text, sizeof text, "no game \"%.60s\" to inherit from (it must be read before)", from.c_str());
      r.Fail(text);
    }
    // Only these three outlive the copy. Whatever else was set before inherit, such as the engine
    // or the levels, takes the base's value, so such statements belong after it.
    std::string key = d->key, title = d->title, source = d->source;
    *d = *base;
    d->key = key;
    d->title = title;
    d->source = source;
    // Taken right after the copy, when the lists hold nothing but the base's rows.
    r.inheritedThings = d->things.size();
    r.inheritedLineDefs = d->lineDefs.size();
    r.inheritedSectors = d->sectors.size();
    r.ownColours = r.ownDetect = r.ownSkies = r.ownBossTags = r.ownThingMenus = r.ownLineDefMenus = false;
  } else if (EqualIgnoringCase(w, "detect")) {
    if (r.words.size() < 2) r.Fail("detect without entry names");
    // Several detect statements add up: the first drops the inherited names, the rest append.
    OwnList(&d->detect, &r.ownDetect);
    for (size_t i = 1; i < r.words.size(); i++) d->detect.push_back(r.Name(i, "", 8));
  } else if (EqualIgnoringCase(w, "levels")) {
    const std::string& style = r.Word(1, "level naming missing (ExMy or MAPxx)");
    if (EqualIgnoringCase(style.c_str(), "ExMy")) {
      d->naming = LevelNaming::EpisodeMission;
      d->episodes = r.Number(2, "number of episodes missing", 1, 9);
      d->missions = r.Number(3, "number of missions missing", 1, 9);
      r.NoMoreThan(4);
    } else if (EqualIgnoringCase(style.c_str(), "MAPxx")) {
      d->naming = LevelNaming::MapNumber;
      // Only the count belonging to the chosen naming is set here; ParseGameDefinition checks that
      // same one at the end.
      d->maps = r.Number(2, "number of maps missing", 1, 99);
      r.NoMoreThan(3);
    } else {
      r.Fail("level naming is ExMy or MAPxx");
    }
  } else if (EqualIgnoringCase(w, "engine")) {
    d->engine = r.Word(1, "engine missing");
    r.NoMoreThan(2);
  } else if (EqualIgnoringCase(w, "sky")) {
    GameSky s;
    s.from = r.Number(1, "sky episode or map missing", 1, 99);
    s.texture = r.Name(2, "sky texture missing", 8);
    r.NoMoreThan(3);
    OwnList(&d->skies, &r.ownSkies);
    d->skies.push_back(s);
  } else if (EqualIgnoringCase(w, "bosstag")) {
    GameBossTag b;
    b.level = r.Name(1, "boss level missing", 8);
    b.tag = r.Number(2, "boss tag missing", 1, 32767);
    r.NoMoreThan(3);
    OwnList(&d->bossTags, &r.ownBossTags);
    d->bossTags.push_back(b);
  } else if (EqualIgnoringCase(w, "colour") || EqualIgnoringCase(w, "color")) {
    GameMeantColour c;
    c.index = r.Number(1, "palette index missing", 0, 255);
    // Red, green and blue are words 2 to 4, which with the statement and the index makes the five
    // words allowed.
    for (int i = 0; i < 3; i++) c.rgb[i] = (uint8_t)r.Number(2 + i, "red, green and blue missing", 0, 255);
    r.NoMoreThan(5);
    OwnList(&d->colours, &r.ownColours);
    d->colours.push_back(c);
  } else if (EqualIgnoringCase(w, "default")) {
    ReadDefault(r);
  } else if (EqualIgnoringCase(w, "kind")) {
    GameKind k;
    k.name = r.Word(1, "kind name missing");
    k.colour = r.Number(2, "kind colour missing", 0, 255);
    r.NoMoreThan(3);
    d->kinds.push_back(k);
  } else if (EqualIgnoringCase(w, "unknownthing")) {
    d->unknownThingColour = r.Number(1, "colour missing", 0, 255);
    d->unknownThingRadius = r.Number(2, "radius missing", 1, 32767);
    r.NoMoreThan(3);
  } else if (EqualIgnoringCase(w, "thing")) {
    ReadThing(r);
  } else if (EqualIgnoringCase(w, "thingmenu")) {
    OwnList(&d->thingMenus, &r.ownThingMenus);
    ReadMenu(r, &d->thingMenus, true);
  } else if (EqualIgnoringCase(w, "linedefmenu")) {
    OwnList(&d->lineDefMenus, &r.ownLineDefMenus);
    ReadMenu(r, &d->lineDefMenus, false);
  } else if (EqualIgnoringCase(w, "unknownlinedef")) {
    d->unknownLineDefShort = r.Word(1, "short name missing");
    d->unknownLineDefLong = r.Word(2, "long name missing");
    r.NoMoreThan(3);
  } else if (EqualIgnoringCase(w, "linedef")) {
    ReadTypeNames(r, &d->lineDefs, true, r.inheritedLineDefs);
  } else if (EqualIgnoringCase(w, "unknownsector")) {
    d->unknownSectorShort = r.Word(1, "short name missing");
    d->unknownSectorLong = r.Word(2, "long name missing");
    r.NoMoreThan(3);
  } else if (EqualIgnoringCase(w, "sector")) {
    ReadTypeNames(r, &d->sectors, false, r.inheritedSectors);
  } else {
    char text[120];
    snprintf(text, sizeof text, "unknown statement \"%.60s\"", w);
    r.Fail(text);
  }
}

template <class T>
void SortByType(std::vector<T>& list) {
  // FindByType needs this ascending order.
  std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.type < b.type; });
}

template <class T>
const T* FindByType(const std::vector<T>& list, int16_t type) {
  // Finds the first row whose type is not below the one sought, which may be a higher type or the
  // end of the list; hence both tests before the row is returned.
  auto it = std::lower_bound(list.begin(), list.end(), type, [](const T& row, int16_t t) { return row.type < t; });
  return it != list.end() && it->type == type ? &*it : nullptr;
}

// Reads a whole file into text; false when it cannot be read.
bool ReadWholeFile(const char* name, std::string* text) {
  FILE* f = OpenFile(name, "rb");
  if (f == nullptr) return false;
  char buffer[4096];
  size_t n;
  // Text is appended by length, so zero bytes survive and the caller can detect them.
  text->clear();
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

void AddDefinition(const GameDefinition& d) {
  for (GameDefinition& old : Definitions)
    if (EqualIgnoringCase(old.key.c_str(), d.key.c_str())) {
      // Replaced in place, so the definition keeps its position in the list, and with it its turn
      // in DetectGameDefinition.
      old = d;
      return;
    }
  Definitions.push_back(d);
}

void ReadBuiltInDefinitions() {
  if (DefinitionsRead) return;
  // Set before the reading starts: a built-in text with an inherit statement calls this function
  // again, and without the flag that would never end.
  DefinitionsRead = true;
  for (int i = 0; i < BuiltInGameCount; i++) {
    GameDefinition d;
    ParseGameDefinition(BuiltInGameTexts[i], BuiltInGameNames[i], &d);
    // Added one by one, so that a later text can inherit from an earlier one.
    AddDefinition(d);
  }
}

}  // namespace

// Whatever out held is discarded. The result is not added to the list; that is left to the caller.
void ParseGameDefinition(const char* text, const char* source, GameDefinition* out) {
  *out = GameDefinition();
  out->source = source;
  Reader r{source, 0, {}, out};
  // The definitions read so far are those before this one (inherit looks among them).
  for (const char* p = text; *p != '\0';) {
    const char* end = strchr(p, '\n');
    // The last line may lack a newline; it then ends at the closing zero byte, where the loop
    // stops.
    if (end == nullptr) end = p + strlen(p);
    // Blank and comment lines count too, so the number matches what an editor shows.
    r.line++;
    if (!SplitWords(p, end, &r.words)) r.Fail("a quoted text is not ended");
    if (!r.words.empty()) ReadStatement(r);
    p = *end == '\n' ? end + 1 : end;
  }
  // From here on faults concern the whole text, not the line read last.
  r.line = 0;
  if (out->key.empty()) r.Fail("no \"game\" statement");
  // An inherited count satisfies this as well, as long as the naming is the same; a switch of
  // naming comes with its own count.
  if (out->naming == LevelNaming::EpisodeMission ? out->episodes == 0 : out->maps == 0)
    r.Fail("no \"levels\" statement");
  for (int i = 0; i < (int)GameDefault::Count; i++)
    if (out->defaults[i].empty()) {
      char what[80];
      snprintf(what, sizeof what, "no default %s", DefaultNames[i]);
      r.Fail(what);
    }
  if (out->unknownLineDefShort.empty()) out->unknownLineDefShort = out->unknownLineDefLong = "?? UNKNOWN";
  if (out->unknownSectorShort.empty()) out->unknownSectorShort = out->unknownSectorLong = "?? UNKNOWN";
  // Sorting waits until the whole text is read, because the inherited rows are told from new ones
  // by their position.
  SortByType(out->things);
  SortByType(out->lineDefs);
  SortByType(out->sectors);
}

void LoadGameDefinitions(const char* configFileName) {
  const GameDefinition* wasCurrent = Current;
  // A copy of the key, not the pointer, is what carries the current game over: files read below
  // may overwrite its definition or move the list.
  std::string currentKey = wasCurrent != nullptr ? wasCurrent->key : "";
  ReadBuiltInDefinitions();
  std::string dir = configFileName != nullptr ? configFileName : "";
  size_t slash = dir.rfind('/');
  // "/etc/quarv.ini" gives "/etc/", while a bare file name or none at all gives the current
  // directory.
  dir = slash == std::string::npos ? "." : dir.substr(0, slash + 1);
  std::vector<std::string> files = ListFilesEndingWith(dir.c_str(), ".game");
  for (const std::string& file : files) {
    std::string path = dir == "." ? file : dir + (dir.back() == '/' ? "" : "/") + file;
    std::string text;
    if (!ReadWholeFile(path.c_str(), &text)) AbortWithError("error reading game definition %s", path.c_str());
    // The parser stops at the first zero byte, so the rest of such a file would be dropped without
    // a word.
    if (text.find('\0') != std::string::npos) AbortWithError("game definition %s is not a text", path.c_str());
    GameDefinition d;
    ParseGameDefinition(text.c_str(), path.c_str(), &d);
    // Added before the next file is parsed, so a file can inherit from the built-in definitions
    // and from files earlier in the list.
    AddDefinition(d);
  }
  // The current game may now be the user's version of the same key. If none was chosen before,
  // none is chosen now.
  Current = currentKey.empty() ? nullptr : FindGameDefinition(currentKey.c_str());
}

const std::vector<GameDefinition>& GameDefinitions() {
  ReadBuiltInDefinitions();
  return Definitions;
}

const GameDefinition* FindGameDefinition(const char* key) {
  ReadBuiltInDefinitions();
  for (const GameDefinition& d : Definitions)
    if (EqualIgnoringCase(d.key.c_str(), key)) return &d;
  return nullptr;
}

const GameDefinition* DetectGameDefinition(bool (*hasEntry)(const char* name)) {
  ReadBuiltInDefinitions();
  // The last read first: a user's own definition before the program's.
  for (auto it = Definitions.rbegin(); it != Definitions.rend(); ++it) {
    const GameDefinition& d = *it;
    // An empty list would match any WAD, so a definition without detect names is left out of the
    // search.
    if (d.detect.empty()) continue;
    bool all = true;
    // After the first missing entry hasEntry is not asked again for this definition.
    for (const std::string& e : d.detect) all = all && hasEntry(e.c_str());
    if (all) return &d;
  }
  return FindGameDefinition("heretic");
}

void SetCurrentGame(const GameDefinition* game) { Current = game; }

const GameDefinition& CurrentGame() {
  if (Current == nullptr) {
    // The choice is stored, so later calls return the same game until SetCurrentGame or a new load
    // changes it.
    Current = FindGameDefinition("heretic");
    if (Current == nullptr) AbortWithError("the game definition \"heretic\" is missing (this is a BUG!)");
  }
  return *Current;
}

// Null for a type the game does not define, as with the two lookups below.
const GameThingType* FindGameThingType(int16_t type) { return FindByType(CurrentGame().things, type); }

const GameTypeNames* FindGameLineDefType(int16_t type) { return FindByType(CurrentGame().lineDefs, type); }

const GameTypeNames* FindGameSectorType(int16_t type) { return FindByType(CurrentGame().sectors, type); }

// The text belongs to the definition and must not be kept across a load of definitions.
const char* GameDefaultText(GameDefault which) { return CurrentGame().defaults[(int)which].c_str(); }

// Picks the sky with the highest starting number not above the one given, in whatever order they
// are listed. With skies from 1, 12 and 21, map 15 gets the one from 12; a number below them all
// gets "SKY1".
const char* GameSkyTexture(int16_t episodeOrMap) {
  const GameDefinition& g = CurrentGame();
  const char* sky = "SKY1";
  int16_t best = -1;
  for (const GameSky& s : g.skies)
    if (s.from <= episodeOrMap && s.from > best) {
      best = s.from;
      sky = s.texture.c_str();
    }
  return sky;
}

bool GameUsesMapNumbers() { return CurrentGame().naming == LevelNaming::MapNumber; }

void GameTitleInCapitals(char* out, size_t size) {
  if (size == 0) return;
  const std::string& title = CurrentGame().title;
  size_t n = 0;
  // One byte is held back for the closing zero, so a long title is cut: a size of 5 leaves four
  // letters.
  for (; n + 1 < size && n < title.size(); n++) out[n] = (char)toupper((unsigned char)title[n]);
  out[n] = 0;
}
