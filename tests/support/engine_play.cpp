#include "support/engine_play.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "fixture_wad.h"
#include "heretic_iwad.h"
#include "platform/bytes.h"
#include "support/program.h"

namespace {

constexpr int EngineSeconds = 90;   // the time limit of one engine run
constexpr int EnginesAtOnce = 8;    // the engine mostly waits (the screen wipe at the start)

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string IwadOf(const EnginePlay& play) { return play.iwad.empty() ? QUARV_FREEDOOM_WAD : play.iwad; }

// Where the engine keeps the game saved in slot 0 under the play's home: the engines share
// their folder, and name the Heretic game's after the game, the others' after the main WAD.
std::string SaveGameFile(const std::string& engine, const EnginePlay& play) {
  bool heretic = BaseName(engine).find("heretic") != std::string::npos;
  return "/.local/share/chocolate-doom/savegames/" +
         (heretic ? std::string("heretic.wad/hticsav0.hsg") : BaseName(IwadOf(play)) + "/doomsav0.dsg");
}

pid_t StartEngine(const std::string& engine, const EnginePlay& play) {
  std::vector<std::string> args = {"timeout", "-k", "5", std::to_string(EngineSeconds), engine,
                                   "-iwad", IwadOf(play)};
  if (!play.wad.empty() || !play.wadsBefore.empty()) args.push_back("-file");
  for (const std::string& w : play.wadsBefore) args.push_back(w);
  if (!play.wad.empty()) args.push_back(play.wad);
  std::string config = play.dir + "/engine.cfg";
  for (const char* a : {"-timedemo", play.demo.c_str(), "-nosound", "-nomusic", "-nogui", "-extraconfig", config.c_str()})
    args.push_back(a);
  std::string outPath = play.dir + "/engine.out";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(play.dir.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("HOME", play.dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (play.dir + "/.local/share").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    execvp("timeout", argv.data());
    _exit(127);
  }
  return pid;
}

}  // namespace

std::string EngineProgram() { return EngineProgram("chocolate-doom"); }

std::string EngineProgram(const char* name) {
  std::vector<std::string> dirs = {"/usr/games"};
  if (const char* path = getenv("PATH")) {
    std::string p = path;
    for (size_t at = 0; at <= p.size();) {
      size_t end = p.find(':', at);
      if (end == std::string::npos) end = p.size();
      if (end > at) dirs.push_back(p.substr(at, end - at));
      at = end + 1;
    }
  }
  for (const std::string& d : dirs) {
    std::string program = d + "/" + name;
    if (access(program.c_str(), X_OK) == 0) return program;
  }
  return "";
}

void PlayAll(const std::string& engine, std::vector<EnginePlay>& plays) {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  fflush(stdout);
  fflush(stderr);
  while (next < plays.size() || !running.empty()) {
    while (next < plays.size() && running.size() < EnginesAtOnce) {
      pid_t pid = StartEngine(engine, plays[next]);
      if (pid < 0) {
        plays[next].status = -1;
        plays[next].output = "fork failed";
      } else {
        running[pid] = next;
      }
      next++;
    }
    if (running.empty()) continue;
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    EnginePlay& play = plays[it->second];
    running.erase(it);
    play.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    play.output = ReadText(play.dir + "/engine.out");
    play.savegame = ReadBytes(play.dir + SaveGameFile(engine, play));
  }
}

bool ReadPlayerState(const std::vector<uint8_t>& save, int32_t sectorCount, const std::vector<uint8_t>& lineDefs,
                     std::vector<int32_t>* state) {
  constexpr size_t PlayerAt = 52, PlayerSize = 280, ThingSize = 154;
  constexpr int DrawnForTheMap = 0x100;
  state->clear();
  // The 12 bytes compared include the terminating zero of the version text.
  if (save.size() < PlayerAt + PlayerSize || memcmp(&save[24], "version 109", 12) != 0) return false;
  // Player one's record, without its thing (0), message (216) and attacker (228) addresses.
  for (size_t at = 4; at < PlayerSize; at += 4)
    if (at != 216 && at != 228) state->push_back(GetLE32(&save[PlayerAt + at]));
  // Seven words per sector; per linedef its flags, type and tag, then five words per sidedef.
  size_t at = PlayerAt + PlayerSize;
  // Reads count 16-bit words at the shared position at and moves it on; firstMask applies to the
  // first word only. It returns false when the file ends too early, which leaves state partly
  // filled.
  auto words = [&](int count, int firstMask) {
    for (int w = 0; w < count; w++, at += 2) {
      if (at + 2 > save.size()) return false;
      state->push_back(GetLE16(&save[at]) & (w == 0 ? firstMask : 0xFFFF));
    }
    return true;
  };
  for (int32_t k = 0; k < sectorCount; k++)
    if (!words(7, 0xFFFF)) return false;
  // A LINEDEFS record has 14 bytes with its sidedef numbers at 10 and 12, where -1 means no
  // sidedef. A one-sided linedef therefore takes 3 + 5 = 8 words in the saved game, a two-sided
  // one 13.
  for (size_t k = 0; k + 14 <= lineDefs.size(); k += 14) {
    if (!words(3, 0xFFFF & ~DrawnForTheMap)) return false;
    for (size_t side = 10; side <= 12; side += 2)
      if ((int16_t)GetLE16(&lineDefs[k + side]) != -1 && !words(5, 0xFFFF)) return false;
  }
  // The things: a byte 1 each, then the record at the next multiple of four; a byte 0 ends them.
  while (at < save.size() && save[at] == 1) {
    // Skips the marker byte and rounds up: a marker at 332 or at 335 is followed by a record at
    // 336.
    at = (at + 1 + 3) & ~(size_t)3;
    if (at + ThingSize > save.size()) return false;
    const uint8_t* t = &save[at];
    if (GetLE32(t + 132) == 1) {  // the thing of player one: position, angle, floor, ceiling, speed
      for (int field : {12, 16, 20, 32, 56, 60, 72, 76, 80, 104, 108}) state->push_back(GetLE32(t + field));
      return true;
    }
    at += ThingSize;
  }
  return false;
}

bool ReadHereticPlayerPosition(const std::vector<uint8_t>& save, int32_t sectorCount,
                               const std::vector<uint8_t>& lineDefs, int32_t position[3]) {
  // The header (50 bytes), player one's record, the sectors' seven words, per linedef three
  // words and five per sidedef; then the things, each a byte 1 and its record, packed.
  constexpr size_t PlayerAt = 50, PlayerSize = 458;
  if (save.size() < PlayerAt + PlayerSize || memcmp(&save[24], "version 130", 12) != 0) return false;
  size_t at = PlayerAt + PlayerSize + 14 * (size_t)sectorCount;
  for (size_t k = 0; k + 14 <= lineDefs.size(); k += 14) {
    at += 6;
    for (size_t side = 10; side <= 12; side += 2)
      if ((int16_t)GetLE16(&lineDefs[k + side]) != -1) at += 10;
  }
  // The first thing is the player's, the only one of the levels played.
  if (at + 1 + 24 > save.size() || save[at] != 1) return false;
  for (int i = 0; i < 3; i++) position[i] = (int32_t)GetLE32(&save[at + 1 + 12 + 4 * (size_t)i]);
  return true;
}

std::string HereticTestIwad() {
  static std::string path = [] {
    std::string dir = MakeTestDir("heretic-iwad");
    RemoveTestDirIfAllPass(dir);
    std::string file = dir + "/HERETIC.WAD";
    return WriteHereticIwad(QUARV_FREEDOOM_WAD, file) ? file : std::string();
  }();
  return path;
}
