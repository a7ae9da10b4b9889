/*
 * Tests the built-in definitions of heretic, doom and doom2, the choice of a game from a WAD's
 * entries, and the parser for definition texts. Heretic is compared in full with reference tables,
 * while doom and doom2 are sampled by type number. The helpers find a definition by key and then a
 * row by type, so most checks don't depend on the order of the rows. The tests share one piece of
 * state, the current game, which the sky checks change and then put back. Parser faults end the
 * process, so those cases run in a child.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include "gamedata/game_definition.h"
#include "gamedata/heretic_reference.h"
#include "support/child_run.h"

namespace {

// A missing key is reported as a non-fatal failure, because a gtest ASSERT can't be used in a
// function that returns a value. The caller then gets one shared empty definition, so its
// reference stays valid and later checks fail on empty lists or missing rows.
const GameDefinition& Game(const char* key) {
  const GameDefinition* d = FindGameDefinition(key);
  if (d == nullptr) ADD_FAILURE() << "no definition " << key;
  static GameDefinition none;
  return d != nullptr ? *d : none;
}

// Searches from the front and returns the first row of that type, or null. The pointer leads into
// d.things, so it is good only while that definition lives and its list is unchanged.
const GameThingType* Thing(const GameDefinition& d, int16_t type) {
  for (const GameThingType& t : d.things)
    if (t.type == type) return &t;
  return nullptr;
}

// Does for line def and sector names what Thing does for things. The result points into the list
// passed in, so that list must outlive it.
template <class List>
const GameTypeNames* Names(const List& list, int16_t type) {
  for (const GameTypeNames& n : list)
    if (n.type == type) return &n;
  return nullptr;
}

}  // namespace

// Equal sizes together with a lookup by type let the definition list its things in another order
// than the reference table.
TEST(GameDefinition, HereticGivesEveryThingOfTheCompiledTables) {
  const GameDefinition& h = Game("heretic");
  ASSERT_EQ((int)h.things.size(), ReferenceThingCount);
  for (int i = 0; i < ReferenceThingCount; i++) {
    const ReferenceThing& r = ReferenceThings[i];
    const GameThingType* t = Thing(h, r.type);
    ASSERT_NE(t, nullptr) << r.type;
    EXPECT_EQ(t->name, r.name) << r.type;
    EXPECT_EQ(t->colour, r.colour) << r.type;
    EXPECT_EQ(t->radius, r.radius) << r.type;
    // Type 11 is the one thing whose alternate colour is checked against a value of its own, 205.
    // For the others it must equal the normal colour.
    EXPECT_EQ(t->alternateColour, r.type == 11 ? 205 : r.colour) << r.type;
  }
  EXPECT_EQ(h.unknownThingColour, 15);
  EXPECT_EQ(h.unknownThingRadius, 16);
}

TEST(GameDefinition, HereticGivesEveryLineDefAndSectorNameOfTheCompiledTables) {
  const GameDefinition& h = Game("heretic");
  // Line defs and sectors have the same row type, so one loop can check both. The reference side
  // is a bare array and needs its count beside it.
  struct Table {
    const std::vector<GameTypeNames>& got;
    const ReferenceNames* want;
    int count;
  } tables[] = {{h.lineDefs, ReferenceLineDefs, ReferenceLineDefCount},
                {h.sectors, ReferenceSectors, ReferenceSectorCount}};
  for (const Table& t : tables) {
    ASSERT_EQ((int)t.got.size(), t.count);
    for (int i = 0; i < t.count; i++) {
      const GameTypeNames* n = Names(t.got, t.want[i].type);
      ASSERT_NE(n, nullptr) << t.want[i].type;
      EXPECT_EQ(n->shortName, t.want[i].shortName) << t.want[i].type;
      EXPECT_EQ(n->longName, t.want[i].longName) << t.want[i].type;
    }
  }
  EXPECT_EQ(h.unknownLineDefShort, "?? UNKNOWN");
  EXPECT_EQ(h.unknownLineDefLong, "?? UNKNOWN ?");
  EXPECT_EQ(h.unknownSectorShort, "DO NOT USE!");
  EXPECT_EQ(h.unknownSectorLong, "DO NOT USE!");
}

TEST(GameDefinition, HereticGivesTheTypeMenusOfTheCompiledTables) {
  const GameDefinition& h = Game("heretic");
  struct Table {
    const std::vector<GameTypeMenu>& got;
    const ReferenceMenu* want;
    int count;
  } tables[] = {{h.thingMenus, ReferenceThingMenus, ReferenceThingMenuCount},
                {h.lineDefMenus, ReferenceLineDefMenus, ReferenceLineDefMenuCount}};
  // Menus are compared by position, unlike the names above: a menu's place, and the order of the
  // types in it, are part of what must match.
  for (const Table& t : tables) {
    ASSERT_EQ((int)t.got.size(), t.count);
    for (int i = 0; i < t.count; i++) {
      const GameTypeMenu& m = t.got[i];
      EXPECT_EQ(m.item, t.want[i].item);
      // The reference marks a menu without a title by a null pointer, the definition by an empty
      // text.
      EXPECT_EQ(m.title, t.want[i].title != nullptr ? t.want[i].title : "");
      EXPECT_EQ(m.row, t.want[i].row) << m.item;
      std::vector<int16_t> want;
      // Each reference type list ends with -1, which is not copied: 5, 7, -1 would give a menu of
      // 5 and 7.
      for (const int16_t* p = t.want[i].types; *p != -1; p++) want.push_back(*p);
      EXPECT_EQ(m.types, want) << m.item;
    }
  }
}

TEST(GameDefinition, LevelsDefaultsSkiesAndEnginesOfTheThreeGames) {
  struct Case {
    const char* key;
    LevelNaming naming;
    int episodes, missions, maps;
    const char* engine;
    const char* defaults[(int)GameDefault::Count];
    // The doom2 rows sit on both sides of each change of sky: map 11 still has SKY1 and map 12 has
    // SKY2, map 20 still has SKY2 and map 21 has SKY3. Heretic's go on to episodes 4 and 5, past
    // its three regular episodes.
    std::vector<std::pair<int16_t, const char*>> skies;  // episode or map, its sky
  } cases[] = {
      {"heretic", LevelNaming::EpisodeMission, 3, 9, 0, "chocolate-heretic",
       {"GRSTNPB", "WOODWL", "CTYSTCI1", "FLOOR10", "FLOOR12", "0", "128", "DOORSTON", "METL2", "METL2"},
       {{1, "SKY1"}, {2, "SKY2"}, {3, "SKY3"}, {4, "SKY1"}, {5, "SKY3"}}},
      {"doom", LevelNaming::EpisodeMission, 4, 9, 0, "chocolate-doom",
       {"STARTAN3", "STEP6", "STARTAN2", "FLOOR4_8", "CEIL3_5", "0", "128", "BIGDOOR2", "DOORTRAK", "PLAT1"},
       {{1, "SKY1"}, {2, "SKY2"}, {3, "SKY3"}, {4, "SKY4"}}},
      {"doom2", LevelNaming::MapNumber, 0, 0, 32, "chocolate-doom",
       {"STARTAN3", "STEP6", "STARTAN2", "FLOOR4_8", "CEIL3_5", "0", "128", "BIGDOOR2", "DOORTRAK", "PLAT1"},
       {{1, "SKY1"}, {11, "SKY1"}, {12, "SKY2"}, {20, "SKY2"}, {21, "SKY3"}, {32, "SKY3"}}},
  };
  for (const Case& c : cases) {
    const GameDefinition& d = Game(c.key);
    EXPECT_EQ(d.naming, c.naming) << c.key;
    // The naming decides which counts mean something, so the zeros that fill the other columns of
    // a case are not compared.
    if (c.naming == LevelNaming::EpisodeMission) {
      EXPECT_EQ(d.episodes, c.episodes) << c.key;
      EXPECT_EQ(d.missions, c.missions) << c.key;
    } else {
      EXPECT_EQ(d.maps, c.maps) << c.key;
    }
    EXPECT_EQ(d.engine, c.engine) << c.key;
    for (int i = 0; i < (int)GameDefault::Count; i++) EXPECT_EQ(d.defaults[i], c.defaults[i]) << c.key << " " << i;
    // GameSkyTexture is given only a level and answers for the current game, so the game has to be
    // set before the skies are read.
    SetCurrentGame(&d);
    for (const auto& [level, sky] : c.skies) EXPECT_STREQ(GameSkyTexture(level), sky) << c.key << " " << level;
  }
  // Null brings back the default game, heretic. This also keeps doom2, the last case, from staying
  // current for tests that run later in the same process.
  SetCurrentGame(nullptr);
  EXPECT_EQ(CurrentGame().key, "heretic");
}

TEST(GameDefinition, DoomTwoAddsItsThingsToDoomsAndKeepsDoomsLineDefs) {
  const GameDefinition& doom = Game("doom");
  const GameDefinition& doom2 = Game("doom2");
  // Each doom thing must be in doom2 under the same name. The table below then samples types from
  // both games and types that only doom2 has.
  for (const GameThingType& t : doom.things) {
    const GameThingType* same = Thing(doom2, t.type);
    ASSERT_NE(same, nullptr) << t.type;
    EXPECT_EQ(same->name, t.name);
  }
  struct Case {
    int16_t type;
    const char* inDoom;  // null: not a Doom type
    const char* inDoom2;
  } cases[] = {{3004, "Former Human", "Former Human"}, {2015, "Armour Helmet", "Armour Helmet"},
               {64, nullptr, "Arch-Vile"},            {82, nullptr, "Super Shotgun"},
               {66, nullptr, "Revenant"},             {68, nullptr, "Arachnotron"}};
  for (const Case& c : cases) {
    const GameThingType* a = Thing(doom, c.type);
    if (c.inDoom == nullptr)
      EXPECT_EQ(a, nullptr) << c.type;
    else
      EXPECT_EQ(a->name, c.inDoom);
    ASSERT_NE(Thing(doom2, c.type), nullptr) << c.type;
    EXPECT_EQ(Thing(doom2, c.type)->name, c.inDoom2);
  }
  EXPECT_EQ(doom2.lineDefs.size(), doom.lineDefs.size());
  // Every type a menu offers is one the game names.
  for (const GameDefinition* d : {&doom, &doom2, &Game("heretic")}) {
    // Types are looked up in the menu's own game, thing menus among its things and line def menus
    // among its line defs.
    for (const GameTypeMenu& m : d->thingMenus)
      for (int16_t type : m.types) EXPECT_NE(Thing(*d, type), nullptr) << d->key << " " << m.item << " " << type;
    for (const GameTypeMenu& m : d->lineDefMenus)
      for (int16_t type : m.types) EXPECT_NE(Names(d->lineDefs, type), nullptr) << d->key << " " << type;
  }
}

// E1M1 against MAP01 is all that separates the doom list from the doom2 one. With TINTTAB the
// answer is heretic whether ENDTEXT or ENDOOM is present, and PLAYPAL alone gives heretic too.
TEST(GameDefinition, TheMainWadsEntriesChooseTheGame) {
  struct Case {
    std::vector<std::string> entries;
    const char* game;
  } cases[] = {
      {{"PLAYPAL", "E1M1", "ENDOOM", "TITLEPIC"}, "doom"},
      {{"PLAYPAL", "MAP01", "ENDOOM", "TITLEPIC"}, "doom2"},
      {{"PLAYPAL", "E1M1", "TINTTAB", "ENDTEXT"}, "heretic"},
      {{"PLAYPAL", "E1M1", "TINTTAB", "ENDOOM"}, "heretic"},
      {{"PLAYPAL"}, "heretic"},
  };
  // A lambda without captures can still reach a static variable, so the callback gets its list
  // through this pointer, which must be set before each detection.
  static const std::vector<std::string>* entries;
  for (const Case& c : cases) {
    entries = &c.entries;
    const GameDefinition* d = DetectGameDefinition([](const char* name) {
      for (const std::string& e : *entries)
        if (e == name) return true;
      return false;
    });
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->key, c.game) << c.entries[1];
  }
}

TEST(GameDefinition, AttributesForTheChecks) {
  const GameDefinition& h = Game("heretic");
  const GameDefinition& doom = Game("doom");
  EXPECT_EQ(Thing(h, 1)->playerStart, 1);
  EXPECT_EQ(Thing(h, 4)->playerStart, 4);
  EXPECT_TRUE(Thing(h, 11)->attributes & TypeDeathmatch);
  EXPECT_TRUE(Thing(h, 14)->attributes & TypeTeleport);
  EXPECT_TRUE(Thing(doom, 14)->attributes & TypeTeleport);
  // What hangs from the ceiling in the 3D view: the chandelier, the hanging victims, Keen.
  EXPECT_TRUE(Thing(h, 28)->attributes & TypeHangs);
  EXPECT_FALSE(Thing(h, 27)->attributes & TypeHangs);
  EXPECT_TRUE(Thing(doom, 49)->attributes & TypeHangs);
  EXPECT_FALSE(Thing(doom, 3001)->attributes & TypeHangs);
  EXPECT_TRUE(Thing(Game("doom2"), 72)->attributes & TypeHangs);
  // The heights the game hangs things by below the ceiling.
  EXPECT_EQ(Thing(h, 28)->height, 60);
  EXPECT_EQ(Thing(h, 51)->height, 104);
  EXPECT_EQ(Thing(doom, 50)->height, 84);
  EXPECT_EQ(Thing(Game("doom2"), 72)->height, 72);
  // Type 3001 doesn't hang and has height 0, a value that a definition can't give with "height=",
  // where 1 to 32767 is accepted.
  EXPECT_EQ(Thing(doom, 3001)->height, 0);
  // What the game draws glowing: torches, lamps, the burning barrel, glowing powerups.
  for (int16_t type : {33, 50, 76, 75, 73}) EXPECT_TRUE(Thing(h, type)->attributes & TypeBright) << type;
  for (int16_t type : {66, 28, 44, 81}) EXPECT_FALSE(Thing(h, type)->attributes & TypeBright) << type;
  for (int16_t type : {34, 35, 2028, 2013, 3006}) EXPECT_TRUE(Thing(doom, type)->attributes & TypeBright) << type;
  for (int16_t type : {3001, 2035, 5, 2018}) EXPECT_FALSE(Thing(doom, type)->attributes & TypeBright) << type;
  for (int16_t type : {70, 83, 85}) EXPECT_TRUE(Thing(Game("doom2"), type)->attributes & TypeBright) << type;
  // A key thing and the door it opens name the same colour.
  EXPECT_EQ(h.keyColours[Thing(h, 79)->key - 1], "blue");
  // Key numbers count from 1, hence the "- 1" when indexing keyColours. A thing and a line def
  // belong together when their numbers are equal.
  EXPECT_EQ(Thing(h, 79)->key, Names(h.lineDefs, 26)->key);
  EXPECT_EQ(Thing(doom, 13)->key, Names(doom.lineDefs, 28)->key);
  // Two different things can carry the same key number, as 13 and 38 do here.
  EXPECT_EQ(Thing(doom, 38)->key, Thing(doom, 13)->key);
  EXPECT_TRUE(Names(doom.lineDefs, 39)->attributes & TypeTeleport);
  EXPECT_TRUE(Names(doom.lineDefs, 62)->attributes & TypeNeedsTag);
  EXPECT_FALSE(Names(doom.lineDefs, 1)->attributes & TypeNeedsTag);
  EXPECT_EQ(h.bossTags.size(), 5u);
  // Stops the test unless there is exactly one entry, since the next lines read element 0.
  ASSERT_EQ(doom.bossTags.size(), 1u);
  EXPECT_EQ(doom.bossTags[0].level, "E1M8");
  EXPECT_EQ(doom.bossTags[0].tag, 666);
}

// After "inherit doom", the single sky line leaves a list of one sky, and the detect line stands
// alone as well. Things are merged by type instead: 3004 replaces the inherited row, 3001 stays as
// it was and 9999 is added, so the total grows by one, not two.
TEST(GameDefinition, InheritingReplacesListsAndRows) {
  GameDefinition d;
  ParseGameDefinition(
      "game mine \"My Doom\"\n"
      "inherit doom\n"
      "detect E1M1 MYLUMP\n"
      "sky 1 SKY4\n"
      "thing 3004 monster 20 POSS \"Zombieman\"\n"
      "thing 9999 decoration 8 - \"My marker\" colour=40\n",
      "mine.game", &d);
  EXPECT_EQ(d.title, "My Doom");
  EXPECT_EQ(d.detect, (std::vector<std::string>{"E1M1", "MYLUMP"}));
  ASSERT_EQ(d.skies.size(), 1u);
  EXPECT_EQ(Thing(d, 3004)->name, "Zombieman");
  EXPECT_EQ(Thing(d, 3001)->name, "Imp");
  EXPECT_EQ(Thing(d, 9999)->colour, 40);
  // A "-" in the sprite column leaves the sprite name empty.
  EXPECT_EQ(Thing(d, 9999)->sprite[0], '\0');
  EXPECT_EQ(d.things.size(), Game("doom").things.size() + 1);
}

// Repeating a type within one text is a fault, although restating an inherited type, as in the
// test above, is allowed.
TEST(GameDefinition, FaultsInADefinitionAreFatal) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"levels ExMy 1 9\n", "no \"game\" statement"},
      {"game g \"G\"\nlevels ExMy 1 9\nthing 1 player 16 PLAY \"A\"\n", "line 3: unknown kind \"player\" (declare it with \"kind\" first)"},
      {"game g \"G\"\nwobble 3\n", "line 2: unknown statement \"wobble\""},
      {"game g \"G\n", "line 1: a quoted text is not ended"},
      {"game g \"G\"\nkind k 1\nthing 1 k 16 PLAY \"A\"\nthing 1 k 16 PLAY \"B\"\n", "line 4: thing type defined twice"},
      {"game g \"G\"\nkind k 1\nthing 1 k 16 PLAY \"A\" hangs height=0\n", "line 3: a height is from 1 to 32767"},
      {"game g \"G\"\nlevels ExMy 1 99\n", "line 2: \"99\" is not a number from 1 to 9"},
      {"game g \"G\"\ndefault walltexture LONGERTHAN8\n",
       "line 2: \"LONGERTHAN8\" is not a name of 1 to 8 characters"},
      {"game g \"G\"\ninherit nowhere\n", "line 2: no game \"nowhere\" to inherit from (it must be read before)"},
      {"game g \"G\"\nlevels MAPxx 32\n", "no default walltexture"},
  };
  for (const Case& c : cases) {
    // The parser doesn't return after a fault but ends the process with status 5, which would stop
    // the whole test program if it were called here directly.
    ChildRun run = RunInChild([&] {
      GameDefinition d;
      ParseGameDefinition(c.text, "bad.game", &d);
    });
    EXPECT_EQ(run.status, 5) << c.text;
    std::string line = c.message[0] == 'l' ? std::string("error in game definition bad.game, ") + c.message
                                           : std::string("error in game definition bad.game: ") + c.message;
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
  }
}
