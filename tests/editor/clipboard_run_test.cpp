// Copy and paste between levels and prefabs, end to end: a sector of
// Freedoom's E1M1 copied in one run and pasted into E1M2 in the next, saved,
// checked and played in the game; and a room saved as a prefab from one
// level, inserted from the F9 menu against a corridor of another, and walked
// into in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo_lump.h"
#include "editor_support.h"
#include "fixture_wad.h"
#include "platform/bytes.h"
#include "support/engine_play.h"
#include "support/fixture_levels.h"
#include "support/program.h"

namespace {

using editortest::EditorRun;
using editortest::SavedLevel;

int16_t F(const std::vector<uint8_t>& a, int size, int n, int at) { return SavedLevel::Field(a, size, n, at); }

std::string Name(const std::vector<uint8_t>& sideDefs, int n, int at) {
  const char* p = (const char*)&sideDefs[30 * size_t(n) + at];
  return std::string(p, strnlen(p, 8));
}

// Whether linedef n of the level has a sidedef facing sector s; that sidedef in *side.
bool FacesSector(const SavedLevel& l, int n, int s, int* side) {
  for (int at : {10, 12}) {
    int sd = F(l.lineDefs, 14, n, at);
    if (sd >= 0 && sd < l.SideDefCount() && F(l.sideDefs, 30, sd, 28) == s) {
      *side = sd;
      return true;
    }
  }
  return false;
}

// Every reference of a saved level in range.
void ExpectReferencesInRange(const SavedLevel& l) {
  for (int n = 0; n < l.LineDefCount(); n++) {
    for (int at : {0, 2}) {
      EXPECT_GE(F(l.lineDefs, 14, n, at), 0) << n;
      EXPECT_LT(F(l.lineDefs, 14, n, at), l.VertexCount()) << n;
    }
    for (int at : {10, 12}) {
      EXPECT_GE(F(l.lineDefs, 14, n, at), -1) << n;
      EXPECT_LT(F(l.lineDefs, 14, n, at), l.SideDefCount()) << n;
    }
  }
  for (int n = 0; n < l.SideDefCount(); n++) {
    EXPECT_GE(F(l.sideDefs, 30, n, 28), 0) << n;
    EXPECT_LT(F(l.sideDefs, 30, n, 28), l.SectorCount()) << n;
  }
}

// The tags a level uses (linedef sector tags and sector linedef tags).
std::set<int> TagsOf(const SavedLevel& l) {
  std::set<int> tags;
  for (int n = 0; n < l.LineDefCount(); n++)
    if (F(l.lineDefs, 14, n, 8) > 0) tags.insert(F(l.lineDefs, 14, n, 8));
  for (int n = 0; n < l.SectorCount(); n++)
    if (F(l.sectors, 26, n, 24) > 0) tags.insert(F(l.sectors, 26, n, 24));
  return tags;
}

// The keys that run the checks of F10 one by one, each failure box passed with Space (a Space that
// reaches the editor only changes the pointer's step).
std::string ChecksKeys() {
  std::string passes;
  for (int i = 0; i < 12; i++) passes += "key Space\n";
  std::string keys;
  for (int check = 2; check <= 5; check++) keys += "key F10\nkey " + std::to_string(check) + "\nwait 1\n" + passes;
  return keys;
}

// The failures the checks wrote to the log (-debug) before a save, a line each.
std::multiset<std::string> LoggedFailures(const std::string& dir) {
  std::multiset<std::string> failures;
  std::string log = ReadText(dir + "/QUARV.LOG");
  log = log.substr(0, log.find("Saving data"));  // the save's statistics are no failures
  for (size_t at = log.find("\n\t"); at != std::string::npos; at = log.find("\n\t", at + 1))
    failures.insert(log.substr(at + 2, log.find('\n', at + 2) - at - 2));
  return failures;
}

class ClipboardRuns : public testing::Test {
 protected:
  std::string home;
  std::vector<std::string> env;
  void SetUp() override {
    if (!HaveFreedoom()) GTEST_SKIP() << "no Freedoom IWAD";
    home = MakeTestDir("clipboard-home");
    env = {"XDG_STATE_HOME=" + home + "/state", "XDG_DATA_HOME=" + home + "/data"};
  }
  EditorRun Run(const std::string& tag, const std::string& script, const std::string& shell,
                const std::vector<std::string>& args = {}) {
    EditorRun r = editortest::RunEditorScript(tag, script, shell, env, args);
    EXPECT_EQ(r.run.status, 0) << r.dir << "\n" << r.run.out << r.run.err;
    EXPECT_EQ(r.run.out.find("input script ended"), std::string::npos) << r.dir << "\n" << r.run.out;
    return r;
  }
  // Plays the saved level in the game with the demo's commands and a save on the last tic.
  EnginePlay Play(const std::string& name, const std::string& dir, const std::string& wad, int map,
                  std::vector<TicCommand> tics, const std::vector<std::string>& wadsBefore = {}) {
    EnginePlay play;
    play.name = name;
    play.dir = dir;
    play.wad = wad;
    play.wadsBefore = wadsBefore;
    play.demo = dir + "/PLAY.LMP";
    tics.push_back(SaveGameTic(0));
    WriteBytes(play.demo, DemoLump(SinglePlayerDemoHeader(1, map), tics));
    std::vector<EnginePlay> plays = {play};
    PlayAll(EngineProgram(), plays);
    std::string line = "timed " + std::to_string(tics.size()) + " gametics in ";
    EXPECT_TRUE(plays[0].status == 255 && plays[0].output.find(line) != std::string::npos)
        << name << ": exit status " << plays[0].status << "\n" << plays[0].output;
    return plays[0];
  }
};

// A tagged sector of E1M1 with its linedefs, copied with M and Ctrl+C in one run and pasted with
// Ctrl+V beside the map in a run on E1M2: the saved E1M2 has the sector with all its properties
// but a fresh tag, its sidedefs' textures and offsets, every reference in range; the checks find
// no more than in E1M2 as it was; the game plays it.
TEST_F(ClipboardRuns, ASectorOfE1M1PastedIntoE1M2) {
  SavedLevel e1m1 = editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD, "E1M1");
  SavedLevel e1m2 = editortest::ReadSavedLevel(QUARV_FREEDOOM_WAD, "E1M2");
  ASSERT_TRUE(e1m1.found && e1m2.found);
  // The first tagged sector, its linedefs in number order and the side of each facing it.
  int s = -1;
  for (int n = 0; n < e1m1.SectorCount() && s < 0; n++)
    if (F(e1m1.sectors, 26, n, 24) > 0) s = n;
  ASSERT_GE(s, 0);
  std::vector<int> lines, sides;
  for (int n = 0; n < e1m1.LineDefCount(); n++) {
    int side;
    if (FacesSector(e1m1, n, s, &side)) {
      lines.push_back(n);
      sides.push_back(side);
    }
  }
  ASSERT_FALSE(lines.empty());
  // The westmost vertex of E1M2: the copy lands far west of it.
  int west = 0;
  for (int v = 1; v < e1m2.VertexCount(); v++)
    if (F(e1m2.vertexes, 4, v, 0) < F(e1m2.vertexes, 4, west, 0)) west = v;

  EditorRun copy = Run("clipboard-copy",
                       "key s\nkey j\ntype " + std::to_string(s) +
                           "\nkey Enter\nmouse 319 239\nkey m\nkey Ctrl+C\nsnap copied.png\nkey q\n",
                       "E 1 1\nQ\n");
  EXPECT_EQ(copy.Beeps(), 0);
  SavedLevel clip = editortest::ReadSavedLevel(home + "/state/quarv/clipboard.wad", "E1M1");
  ASSERT_TRUE(clip.found);
  ASSERT_EQ(clip.SectorCount(), 1);
  EXPECT_EQ(clip.sectors, std::vector<uint8_t>(&e1m1.sectors[26 * s], &e1m1.sectors[26 * s + 26]));
  EXPECT_EQ(clip.LineDefCount(), (int)lines.size());

  // E1M2 as it is, through the checks; then the paste, the same checks and a save.
  std::string toPlace = "key v\nkey j\ntype " + std::to_string(west) + "\nkey Enter\nmouse 319 239\nkey 0\nmouse 100 239\n";
  EditorRun plain = Run("clipboard-plain", toPlace + ChecksKeys() + "key q\n", "E 1 2\nQ\n", {"-debug"});
  EditorRun paste = Run("clipboard-paste",
                        toPlace + "key Ctrl+V\nsnap pasted.png\n" + ChecksKeys() +
                            "snap checked.png\nkey F2\nkey Enter\nkey y\nsnap saved.png\nkey q\n",
                        "E 1 2\nQ\n", {"-debug"});
  EXPECT_EQ(LoggedFailures(paste.dir), LoggedFailures(plain.dir));
  EXPECT_FALSE(LoggedFailures(plain.dir).empty());  // E1M2 has its own

  SavedLevel saved = editortest::ReadSavedLevel(paste.dir + "/E1M2.WAD", "E1M2");
  ASSERT_TRUE(saved.found) << paste.run.out;
  ExpectReferencesInRange(saved);
  ASSERT_EQ(saved.SectorCount(), e1m2.SectorCount() + 1);
  ASSERT_EQ(saved.LineDefCount(), e1m2.LineDefCount() + (int)lines.size());
  int pasted = saved.SectorCount() - 1;
  for (int at = 0; at < 24; at += 2)
    EXPECT_EQ(F(saved.sectors, 26, pasted, at), F(e1m1.sectors, 26, s, at)) << at;
  std::set<int> oldTags = TagsOf(e1m2);
  int newTag = F(saved.sectors, 26, pasted, 24);
  EXPECT_GT(newTag, 0);
  EXPECT_EQ(oldTags.count(newTag), 0u) << newTag;
  // Every tag of the copy became one new tag, the same for the same.
  std::map<int, int> tagMap = {{F(e1m1.sectors, 26, s, 24), newTag}};
  for (size_t k = 0; k < lines.size(); k++) {
    int p = e1m2.LineDefCount() + (int)k, o = lines[k];
    int side;
    ASSERT_TRUE(FacesSector(saved, p, pasted, &side)) << k;
    EXPECT_EQ(F(saved.lineDefs, 14, p, 6), F(e1m1.lineDefs, 14, o, 6)) << k;  // type
    int oldTag = F(e1m1.lineDefs, 14, o, 8), tag = F(saved.lineDefs, 14, p, 8);
    if (oldTag == 0) {
      EXPECT_EQ(tag, 0) << k;
    } else {
      EXPECT_EQ(oldTags.count(tag), 0u) << k;
      if (tagMap.count(oldTag)) {
        EXPECT_EQ(tagMap[oldTag], tag) << k;
      }
      tagMap[oldTag] = tag;
    }
    int from = sides[k];
    EXPECT_EQ(F(saved.sideDefs, 30, side, 0), F(e1m1.sideDefs, 30, from, 0)) << k;
    EXPECT_EQ(F(saved.sideDefs, 30, side, 2), F(e1m1.sideDefs, 30, from, 2)) << k;
    EXPECT_EQ(Name(saved.sideDefs, side, 4), Name(e1m1.sideDefs, from, 4)) << k;
    EXPECT_EQ(Name(saved.sideDefs, side, 12), Name(e1m1.sideDefs, from, 12)) << k;
    // A side whose neighbour was not copied is now a wall: it has a middle texture.
    std::string middle = Name(e1m1.sideDefs, from, 20), now = Name(saved.sideDefs, side, 20);
    bool wasTwoSided = F(e1m1.lineDefs, 14, o, 12) >= 0, oneSidedNow = F(saved.lineDefs, 14, p, 12) < 0;
    if (!wasTwoSided || !oneSidedNow) {
      EXPECT_EQ(now, middle) << k;
    }
    EXPECT_NE(now, "-") << k;
  }
  std::set<int> newTags;
  for (const auto& m : tagMap) newTags.insert(m.second);
  EXPECT_EQ(newTags.size(), tagMap.size());
  printf("snapshots: %s %s\n", copy.dir.c_str(), paste.dir.c_str());

  if (EngineProgram().empty()) GTEST_SKIP() << "no chocolate-doom";
  Play("clipboard-e1m2", paste.dir, paste.dir + "/E1M2.WAD", 2, WalkAroundTics(200));
}

// A square room over a corridor's end: the corridor x 0..256 at y 64..192 with the player
// looking east at its west end (E1M1), and a room 256 square with a marker thing at its middle
// (E1M2); the marker stands where the room is to go in E1M1.
std::vector<FixtureEntry> CorridorAndRoom() {
  FixtureLevel corridor;
  corridor.vertexes = {{0, 64}, {0, 192}, {256, 192}, {256, 64}};
  for (int i = 0; i < 4; i++) {
    corridor.lineDefs.push_back(MakeLineDef(i, (i + 1) % 4, 1, 0, 0, i, -1));
    corridor.sideDefs.push_back(MakeSideDef(0, 0, "-", "-", "GRSTNPB", 0));
  }
  corridor.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 192, 0, 0)};
  corridor.things = {MakeThing(48, 128, 0, 1), MakeThing(384, 128, 0, 2014)};
  FixtureLevel room = SquareRoom(1000, 1000, 256);
  room.sectors[0] = MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0);
  std::vector<FixtureEntry> entries = LevelEntries("E1M1", corridor);
  for (const FixtureEntry& e : LevelEntries("E1M2", room)) entries.push_back(e);
  for (const FixtureEntry& e : FreedoomPatchTextures()) entries.push_back(e);
  return entries;
}

// The room saved as a prefab from the F9 menu of one run, inserted from it in another with the
// pointer on the marker: the room shares the corridor's end and the linedef between, saved and
// sound; in the game the player walks out of the corridor into the room.
TEST_F(ClipboardRuns, APrefabRoomInsertedAgainstACorridorOpensIntoIt) {
  std::string fixture = MakeTestDir("clipboard-fixture") + "/ROOMS.WAD";
  WriteWadFile(fixture, "PWAD", CorridorAndRoom());
  std::vector<std::string> args = {"-pw", fixture};
  EditorRun save = Run("prefab-save",
                       "key s\nkey j\ntype 0\nkey Enter\nmouse 319 239\nkey m\nkey F9\nsnap menu.png\nkey 6\n"
                       "type room\nsnap name.png\nkey Enter\nsnap saved.png\nkey Esc\nkey y\n",
                       "E 1 2\nQ\n", args);
  EXPECT_EQ(save.Beeps(), 0);
  EXPECT_EQ(FilesIn(home + "/data/quarv/prefabs"), std::vector<std::string>{"ROOM.WAD"});
  // Shift+H takes the grid away, so that the room's middle lands on the marker itself.
  EditorRun insert = Run("prefab-insert",
                         "key t\nkey j\ntype 1\nkey Enter\nmouse 319 239\nkey Shift+H\nkey F9\nkey 3\n"
                         "snap chooser.png\nkey Enter\nsnap inserted.png\nkey F2\nkey n\ntype E1M1.WAD\nkey Enter\n"
                         "key y\nkey Esc\n",
                         "E 1 1\nQ\n", args);
  EXPECT_EQ(insert.Beeps(), 0);
  SavedLevel l = editortest::ReadSavedLevel(insert.dir + "/E1M1.WAD", "E1M1");
  ASSERT_TRUE(l.found) << insert.run.out;
  ExpectReferencesInRange(l);
  // The room's west wall was split where the corridor's corners meet it, and its middle piece
  // and the corridor's end became one linedef: 4 + 4 vertexes, 4 + 4 + 2 - 1 linedefs.
  EXPECT_EQ(l.SectorCount(), 2);
  EXPECT_EQ(l.VertexCount(), 8);
  ASSERT_EQ(l.LineDefCount(), 9);
  int twoSided = 0;
  for (int n = 0; n < l.LineDefCount(); n++) {
    if (F(l.lineDefs, 14, n, 12) < 0) continue;
    twoSided++;
    EXPECT_EQ(F(l.lineDefs, 14, n, 4), 4);
    EXPECT_EQ(n, 2);  // the corridor's own end, from (256, 192) to (256, 64)
    std::set<int> sectors = {F(l.sideDefs, 30, F(l.lineDefs, 14, n, 10), 28),
                             F(l.sideDefs, 30, F(l.lineDefs, 14, n, 12), 28)};
    EXPECT_EQ(sectors, std::set<int>({0, 1}));
  }
  EXPECT_EQ(twoSided, 1);
  printf("snapshots: %s %s\n", save.dir.c_str(), insert.dir.c_str());

  if (EngineProgram().empty()) GTEST_SKIP() << "no chocolate-doom";
  std::vector<TicCommand> walk(60, TicCommand{25, 0, 0, 0});
  EnginePlay play = Play("prefab-walk", insert.dir, insert.dir + "/E1M1.WAD", 1, walk, {fixture});
  std::vector<int32_t> state;
  ASSERT_TRUE(ReadPlayerState(play.savegame, l.SectorCount(), l.lineDefs, &state));
  int x = state[state.size() - 11] >> 16;
  EXPECT_GT(x, 300) << "the player stayed in the corridor";
}

}  // namespace
