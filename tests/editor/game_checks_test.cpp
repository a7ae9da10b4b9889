// The checks that know the game, run in the program on fixture levels over
// Freedoom: each fault found by the game's definition (Doom's, Doom II's, or
// Heretic's with -game heretic), and nothing on Freedoom levels without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor_support.h"
#include "fixture_wad.h"
#include "support/fixture_levels.h"
#include "support/program.h"

namespace {

// The lines the checks wrote into the log after their heading.
std::vector<std::string> ReportedLines(const std::string& log, const std::string& heading) {
  // The result keeps the order of the log, with the leading tab of each line cut off. Only the
  // first occurrence of the heading is read.
  std::vector<std::string> lines;
  size_t at = log.find(heading);
  // The placeholder keeps a check that never wrote its heading apart from one that ran and found
  // nothing. The latter gives an empty list, so a case expecting no faults still fails when the
  // check did not run.
  if (at == std::string::npos) return {"(no heading)"};
  at += heading.size();
  // A reported line starts with a tab, so the first line without one ends the block and later log
  // output is left out.
  while (at < log.size() && log[at] == '\t') {
    size_t end = log.find('\n', at);
    lines.push_back(log.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return lines;
}

// The newline in front ties the match to the start of a log line. The one at the end leaves the
// position on the first reported line, which ReportedLines relies on.
const char* const TagsHeading = "\nVerifying tags and teleports...\n";
const char* const KeysHeading = "\nVerifying keys, the boss's tag and the player starts...\n";
const char* const NamesHeading = "\nListing unknown texture names...\n";

// Runs check number `check` of the check menu on the level (in a patch WAD over the main WAD)
// and answers each of the faults with a key that goes on (the list of names with Esc); the
// lines it reported.
std::vector<std::string> RunCheck(const std::string& mainWad, const std::string& marker, const FixtureLevel& level,
                                  char check, int faults, const std::vector<std::string>& args = {}) {
  std::string dir = MakeTestDir("game-check-wad");
  RemoveTestDirIfAllPass(dir);
  WriteWadFile(dir + "/LEVEL.WAD", "PWAD", LevelEntries(marker, level));
  std::string script = std::string("key F10\nkey ") + check + "\n";
  // One key for each fault expected, so the count has to agree with what the check reports.
  // Otherwise the closing Esc and Y below reach the wrong prompt.
  for (int i = 0; i < faults; i++) script += check == '8' ? "key Esc\n" : "key Enter\n";
  // The fixture has no nodes, so it counts as changed: Esc and Y leave it unsaved.
  script += "key Esc\nkey y\n";
  std::vector<std::string> all = {"-w", mainWad, "-pw", dir + "/LEVEL.WAD", "-debug"};
  // The case's own arguments come last, after the fixed ones, such as "-game heretic" for the
  // Heretic cases.
  all.insert(all.end(), args.begin(), args.end());
  // The marker becomes the shell command that edits the level: "MAP07" gives "E 7", as atoi drops
  // the leading zero, and "E1M8" gives "E 1 8" from its second and fourth characters.
  std::string shell = marker[0] == 'M' ? "E " + std::to_string(atoi(marker.c_str() + 3)) + "\nQ\n"
                                       : std::string("E ") + marker[1] + " " + marker[3] + "\nQ\n";
  editortest::EditorRun r = editortest::RunEditorScript("game-check", script, shell, {}, all);
  RemoveTestDirIfAllPass(r.dir);
  // This is EXPECT and not ASSERT because gtest's ASSERT macros return without a value, which a
  // function returning lines cannot do.
  EXPECT_EQ(r.run.status, 0) << r.run.out;
  std::string log = ReadText(r.dir + "/QUARV.LOG");
  // Any check other than 6 and 7 is read under the names heading, so a further check needs its own
  // branch here and in the Freedoom test below.
  const char* heading = check == '6' ? TagsHeading : check == '7' ? KeysHeading : NamesHeading;
  return ReportedLines(log, heading);
}

using Lines = std::vector<std::string>;

TEST(GameChecks, EachFaultIsFoundByTheGamesDefinition) {
  if (!HaveFreedoom()) GTEST_SKIP();
  std::string doom2 = QUARV_FREEDOOM2_WAD;
  // DoorRooms: room A (sector 0, the player start at 128, 128), the passage (1), room B (2);
  // linedef 0 is a wall of room A.
  auto with = [](auto change) {
    // Each case changes a fresh copy of the level, so no fault carries over into the next case.
    FixtureLevel l = WithDoomWalls(DoorRooms());
    change(l);
    return l;
  };
  auto teleport = [](int16_t tag) {
    // The tag is captured by value because the inner function runs after teleport has returned.
    return [tag](FixtureLevel& l) {
      l.lineDefs[0].type = 97;
      l.lineDefs[0].sectorTag = tag;
      // Sector 2 gets tag 5 whatever the line's tag is, so teleport(5) makes a matching pair and
      // only the exit decides the result.
      l.sectors[2].lineDefTag = 5;
    };
  };
  struct Case {
    const char* what;
    FixtureLevel level;
    char check;
    // Except for check 8, a fault takes two lines here, the finding and its explanation. The loop
    // at the end halves their number to learn how many prompts to answer.
    Lines lines;
    std::string main = QUARV_FREEDOOM_WAD, marker = "E1M1";
    std::vector<std::string> args = {};
  } cases[] = {
      {"a sound level", with([](FixtureLevel&) {}), '6', {}},
      {"a teleport without an exit", with(teleport(5)), '6',
       {"Teleport LineDef #0 leads nowhere", "No teleport exit stands in a Sector of tag 5"}},
      {"a teleport whose exit is in another sector", with([&](FixtureLevel& l) {
         teleport(5)(l);
         l.things.push_back(MakeThing(200, 200, 0, 14));
       }),
       '6', {"Teleport LineDef #0 leads nowhere", "No teleport exit stands in a Sector of tag 5"}},
      {"a teleport with its exit", with([&](FixtureLevel& l) {
         teleport(5)(l);
         // At 400, 128 the exit stands in room B, the sector with tag 5. The case before puts it
         // at 200, 200, outside that sector, where it does not count.
         l.things.push_back(MakeThing(400, 128, 0, 14));
       }),
       '6', {}},
      {"a teleport without a tag", with([&](FixtureLevel& l) {
         teleport(0)(l);
         // Without this reset, tag 5 would stay on sector 2 with no linedef using it, and the
         // check would have a second fault to report.
         l.sectors[2].lineDefTag = 0;
       }),
       '6', {"LineDef #0 (WR Teleport) has no tag", "Its type acts on the Sectors of its tag"}},
      {"a lift line whose tag no sector has", with([](FixtureLevel& l) {
         l.lineDefs[0].type = 88;
         l.lineDefs[0].sectorTag = 9;
       }),
       '6', {"LineDef #0 (WR Lower lift) has tag 9", "but no Sector has that tag"}},
      {"a sector tag no linedef has, reported once", with([](FixtureLevel& l) {
         // Two sectors share the unused tag, yet one report is expected, naming the lower sector
         // number.
         l.sectors[1].lineDefTag = 3;
         l.sectors[2].lineDefTag = 3;
       }),
       '6', {"Sector #1 has tag 3", "but no LineDef has that tag"}},
      {"the boss's tag on E1M8 is no fault", with([](FixtureLevel& l) { l.sectors[2].lineDefTag = 666; }), '6', {},
       QUARV_FREEDOOM_WAD, "E1M8"},
      {"a blue door without the key at D45", with([](FixtureLevel& l) {
         l.lineDefs[3].type = 26;
         // Flags 3 place this blue key at skills 1 to 3 only. The next one has 4 for skills 4 and
         // 5, but 16 limits it to multiplayer, so a single player at D45 finds neither.
         l.things.push_back(MakeThing(64, 64, 0, 40, 3));
         l.things.push_back(MakeThing(64, 96, 0, 5, 4 | 16));
       }),
       '7', {"LineDef #3 needs the blue key", "There is no such key at skill D45"}},
      {"a blue door with its keys", with([](FixtureLevel& l) {
         l.lineDefs[3].type = 26;
         l.things.push_back(MakeThing(64, 64, 0, 40, 3));
         // Without the multiplayer bit the second key covers D45, and the two keys together cover
         // all skills.
         l.things.push_back(MakeThing(64, 96, 0, 5, 4));
       }),
       '7', {}},
      {"Doom's E1M8 without the boss's tag", with([](FixtureLevel&) {}), '7',
       {"No Sector has tag 666, which the boss of E1M8 opens", "When the boss dies, nothing happens"},
       QUARV_FREEDOOM_WAD, "E1M8"},
      {"Doom's E1M8 with it", with([](FixtureLevel& l) { l.sectors[2].lineDefTag = 666; }), '7', {},
       QUARV_FREEDOOM_WAD, "E1M8"},
      {"Doom's E2M8 needs none", with([](FixtureLevel&) {}), '7', {}, QUARV_FREEDOOM_WAD, "E2M8"},
      {"Heretic's E2M8 needs it", with([](FixtureLevel&) {}), '7',
       {"No Sector has tag 666, which the boss of E2M8 opens", "When the boss dies, nothing happens"},
       QUARV_FREEDOOM_WAD, "E2M8", {"-game", "heretic"}},
      {"Heretic's green door and key", with([](FixtureLevel& l) {
         l.lineDefs[3].type = 28;
         // Flags 6 are 2 and 4, skill 3 and skills 4 and 5, which leaves D12 as the gap to be
         // reported.
         l.things.push_back(MakeThing(64, 64, 0, 73, 6));
       }),
       '7', {"LineDef #3 needs the green key", "There is no such key at skill D12"}, QUARV_FREEDOOM_WAD, "E1M1",
       {"-game", "heretic"}},
      {"Doom II's MAP07 with 667", with([](FixtureLevel& l) { l.sectors[2].lineDefTag = 667; }), '7', {}, doom2,
       "MAP07"},
      {"Doom II's MAP07 with neither", with([](FixtureLevel&) {}), '7',
       {"No Sector has tag 666, which the boss of MAP07 opens", "When the boss dies, nothing happens"}, doom2,
       "MAP07"},
      {"no player 1 start", with([](FixtureLevel& l) { l.things[0].type = 2; }), '7',
       {"There is no Player 1 start", "The game cannot start on this level"}},
      {"two player 1 starts", with([](FixtureLevel& l) {
         l.things.push_back(MakeThing(400, 128, 0, 1));
       }),
       '7', {"There are 2 Player 1 starts (Thing #1 is the second)", "The game starts the player on the last one"}},
      {"unknown names in one list", with([](FixtureLevel& l) {
         // Texture names fill eight bytes padded with zeros, so the literals spell out the padding
         // and exactly eight bytes are copied. Both sidedefs get the same name to show that
         // repeats merge into "and 1 more".
         memcpy(l.sideDefs[0].normalTexture, "NOSUCH\0\0", 8);
         memcpy(l.sideDefs[1].normalTexture, "NOSUCH\0\0", 8);
         // GRSTNPB here and FLOOR10 below are Heretic names, unknown when the main WAD is Doom's.
         memcpy(l.sideDefs[2].upperTexture, "GRSTNPB\0", 8);
         memcpy(l.sectors[1].floorTexture, "FLOOR10\0", 8);
       }),
       '8',
       {"FLOOR10  floor of Sector #1", "NOSUCH   normal of SideDef #0 and 1 more", "GRSTNPB  upper of SideDef #2"}},
  };
  // A case with two lines answers one prompt and a case with none answers none. The names list is
  // a single prompt however many lines it holds.
  for (const Case& c : cases)
    EXPECT_EQ(RunCheck(c.main, c.marker, c.level, c.check, c.check == '8' ? 1 : (int)c.lines.size() / 2, c.args),
              c.lines)
        << c.what;
}

// Freedoom levels without such faults: nothing is reported.
TEST(GameChecks, NothingOnFreedoomLevelsWithoutFaults) {
  if (!HaveFreedoom()) GTEST_SKIP();
  struct Case {
    std::string main, shell;
    char check;
  } cases[] = {
      {QUARV_FREEDOOM_WAD, "E 1 1\nQ\n", '6'}, {QUARV_FREEDOOM_WAD, "E 1 1\nQ\n", '7'},
      {QUARV_FREEDOOM_WAD, "E 1 1\nQ\n", '8'}, {QUARV_FREEDOOM_WAD, "E 1 8\nQ\n", '7'},
      {QUARV_FREEDOOM2_WAD, "E 1\nQ\n", '7'},   {QUARV_FREEDOOM2_WAD, "E 7\nQ\n", '6'},
      {QUARV_FREEDOOM2_WAD, "E 7\nQ\n", '7'},   {QUARV_FREEDOOM2_WAD, "E 1\nQ\n", '8'},
  };
  for (const Case& c : cases) {
    // No key answers a fault here, as none is expected, and Q follows the check directly.
    std::string script = std::string("key F10\nkey ") + c.check + "\nkey q\n";
    editortest::EditorRun r = editortest::RunEditorScript("game-check-freedoom", script, c.shell, {}, {"-w", c.main, "-debug"});
    RemoveTestDirIfAllPass(r.dir);
    EXPECT_EQ(r.run.status, 0) << r.run.out;
    EXPECT_EQ(r.Beeps(), 0) << c.main << " " << c.shell << c.check;
    std::string log = ReadText(r.dir + "/QUARV.LOG");
    const char* heading = c.check == '6' ? TagsHeading : c.check == '7' ? KeysHeading : NamesHeading;
    EXPECT_EQ(ReportedLines(log, heading), Lines{}) << c.main << " " << c.shell << c.check;
  }
}

}  // namespace
