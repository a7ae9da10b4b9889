// The headless input: the script's actions, taken one per poll.
#include "platform/script.h"
#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/failure.h"

namespace {

enum ActionKind : int16_t { KeyAction, MouseAction, WheelAction, ScrollLockAction, SnapAction, WaitAction, SleepAction };

// One record serves all kinds, so fields are shared: for the wheel, buttons holds the direction (1
// or -1) and count the clicks; for a sleep, count holds milliseconds.
struct Action {
  ActionKind kind;
  uint16_t code;   // key
  uint16_t flags;  // key, mouse: the shift flags
  int16_t x, y, buttons;
  int32_t count;  // wait; scroll lock on (1) or off (0)
  bool busy;      // key: pressed while the program is busy
  bool space;     // mouse: the space bar held
  std::string file;
};

std::vector<Action> Actions;
// Index of the first action not yet taken; it equals the size of Actions when the script is used
// up.
size_t Next = 0;
bool Loaded = false;
bool MouseUnseen = false;  // the last mouse state has not been read yet
int OtherPolls = 0;        // key polls since that mouse state came
int WaitLeft = 0;
int64_t SleepUntil = 0;  // the end of a sleep (steady milliseconds); 0 when none
std::string PendingSnap;
// Polls still to let pass before PendingSnap is written.
int SnapHold = 0;

[[noreturn]] void BadLine(int line, const std::string& text) {
  PlatformFailure("bad input script line %d: \"%s\"", line, text.c_str());
}

// The next blank-separated word from p on; p moves past it.
std::string Word(const char*& p) {
  while (*p == ' ' || *p == '\t') p++;
  const char* start = p;
  while (*p && *p != ' ' && *p != '\t') p++;
  return std::string(start, p);
}

// A '#' begins a comment only where a word could start: in "Enter#x" it belongs to the word.
bool RestIsEmpty(const char* p) {
  while (*p == ' ' || *p == '\t') p++;
  return *p == 0 || *p == '#';
}

// The next word of a line, or an empty one where the line ends or its comment begins.
std::string OptionalWord(const char*& p) { return RestIsEmpty(p) ? std::string() : Word(p); }

// The limits are those of int16_t, so mouse coordinates can be narrowed without loss. "12x" is
// refused because the conversion stops before the end of the word.
bool ParseNumber(const std::string& w, int32_t* value) {
  if (w.empty()) return false;
  char* end = nullptr;
  long v = strtol(w.c_str(), &end, 10);
  if (*end || v < -32768 || v > 32767) return false;
  *value = (int32_t)v;
  return true;
}

// "left+right" gives 1 | 2 = 3. The loop also runs with start at the end of the word, so the empty
// part after the plus in "left+" is seen and refused.
bool ParseButtons(const std::string& w, int16_t* buttons) {
  *buttons = 0;
  if (strcasecmp(w.c_str(), "none") == 0) return true;
  size_t start = 0;
  while (start <= w.size()) {
    size_t plus = w.find('+', start);
    std::string part = w.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (strcasecmp(part.c_str(), "left") == 0) *buttons |= 1;
    else if (strcasecmp(part.c_str(), "right") == 0) *buttons |= 2;
    else if (strcasecmp(part.c_str(), "middle") == 0) *buttons |= 4;
    else return false;
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return true;
}

// Splits at plus signs as ParseButtons does, but the space bar has its own result because it is
// not one of the shift flags.
bool ParseModifiers(const std::string& w, uint16_t* flags, bool* space) {
  *flags = 0;
  *space = false;
  size_t start = 0;
  while (start <= w.size()) {
    size_t plus = w.find('+', start);
    std::string part = w.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (strcasecmp(part.c_str(), "shift") == 0) *flags |= ShiftLeft;
    else if (strcasecmp(part.c_str(), "alt") == 0) *flags |= ShiftAlt;
    else if (strcasecmp(part.c_str(), "ctrl") == 0) *flags |= ShiftCtrl;
    else if (strcasecmp(part.c_str(), "space") == 0) *space = true;
    else return false;
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return true;
}

// Appends the actions of one line to Actions; a blank or comment line adds none. Verbs must be
// lower case, while button, modifier and on/off words match in either case. Whatever cannot be
// read ends in BadLine, which does not return, so the code after each check can rely on the parsed
// values.
void ParseLine(const std::string& text, int line) {
  const char* p = text.c_str();
  std::string verb = Word(p);
  if (verb.empty() || verb[0] == '#') return;
  Action a = {};
  if (verb == "key" || verb == "busykey") {
    std::string name = Word(p);
    a.kind = KeyAction;
    a.busy = verb == "busykey";
    if (!KeyOfName(name.c_str(), &a.code, &a.flags) || !RestIsEmpty(p)) BadLine(line, text);
    Actions.push_back(a);
  } else if (verb == "type") {
    // Only the one blank after the verb is skipped; further blanks and any '#' are taken as
    // characters to type.
    if (*p == ' ' || *p == '\t') p++;
    for (; *p; p++) {
      a.kind = KeyAction;
      a.code = KeyCodeOfCharacter(*p, 0);
      if (!a.code) BadLine(line, text);
      a.flags = 0;
      if (isupper((unsigned char)*p) || strchr("!@#$%^&*()_+{}:\"~|<>?", *p)) a.flags = ShiftLeft;
      Actions.push_back(a);
    }
  } else if (verb == "mouse") {
    int32_t x, y;
    // The operands of || run left to right and each Word moves p on, so X is read before Y.
    if (!ParseNumber(Word(p), &x) || !ParseNumber(Word(p), &y)) BadLine(line, text);
    a.kind = MouseAction;
    a.x = (int16_t)x;
    a.y = (int16_t)y;
    std::string w = OptionalWord(p);
    if (!w.empty()) {
      if (!ParseButtons(w, &a.buttons)) {
        // The word may be modifiers with the buttons left out, as in "mouse 10 20 shift". No word
        // is both a button and a modifier, so buttons is still 0 when this succeeds.
        if (!ParseModifiers(w, &a.flags, &a.space)) BadLine(line, text);
      } else {
        w = OptionalWord(p);
        if (!w.empty() && !ParseModifiers(w, &a.flags, &a.space)) BadLine(line, text);
      }
    }
    if (!RestIsEmpty(p)) BadLine(line, text);
    Actions.push_back(a);
  } else if (verb == "wheel") {
    std::string w = Word(p);
    a.kind = WheelAction;
    a.count = 1;
    if (strcasecmp(w.c_str(), "up") == 0) a.buttons = 1;
    else if (strcasecmp(w.c_str(), "down") == 0) a.buttons = -1;
    else BadLine(line, text);
    w = OptionalWord(p);
    if (!w.empty() && (!ParseNumber(w, &a.count) || a.count < 1 || a.count > 100)) BadLine(line, text);
    if (!RestIsEmpty(p)) BadLine(line, text);
    Actions.push_back(a);
  } else if (verb == "scrolllock") {
    std::string w = Word(p);
    a.kind = ScrollLockAction;
    if (strcasecmp(w.c_str(), "on") == 0) a.count = 1;
    else if (strcasecmp(w.c_str(), "off") == 0) a.count = 0;
    else BadLine(line, text);
    if (!RestIsEmpty(p)) BadLine(line, text);
    Actions.push_back(a);
  } else if (verb == "snap") {
    a.kind = SnapAction;
    a.file = Word(p);
    if (a.file.empty() || !RestIsEmpty(p)) BadLine(line, text);
    Actions.push_back(a);
  } else if (verb == "sleep") {
    std::string w = Word(p);
    char* end = nullptr;
    // An empty word becomes -1, and the test for ms < 0 comes first below, so end is not read
    // while it is null. The upper limit is 24 hours, which fits count.
    long long ms = w.empty() ? -1 : strtoll(w.c_str(), &end, 10);
    if (ms < 0 || ms > 86400000 || *end || !RestIsEmpty(p)) BadLine(line, text);
    a.kind = SleepAction;
    a.count = (int32_t)ms;
    Actions.push_back(a);
  } else if (verb == "wait") {
    a.kind = WaitAction;
    if (!ParseNumber(Word(p), &a.count) || a.count < 0 || !RestIsEmpty(p)) BadLine(line, text);
    Actions.push_back(a);
  } else {
    BadLine(line, text);
  }
}

// Leaves Loaded alone: each caller sets it to say whether the next ScriptStart may read the
// environment.
void Reset() {
  Actions.clear();
  Next = 0;
  MouseUnseen = false;
  OtherPolls = 0;
  WaitLeft = 0;
  SleepUntil = 0;
  PendingSnap.clear();
  SnapHold = 0;
}

// Blank lines are counted too, so the number in a failure message matches the text. A last line
// without a newline is parsed like the others.
void ParseText(const char* text) {
  int line = 0;
  const char* p = text;
  while (*p) {
    const char* end = strchr(p, '\n');
    if (!end) end = p + strlen(p);
    std::string s(p, end);
    while (!s.empty() && (s.back() == '\r')) s.pop_back();
    ParseLine(s, ++line);
    p = *end ? end + 1 : end;
  }
}

// The name is cleared before the write, so a snapshot is attempted once only.
void WritePendingSnap() {
  if (PendingSnap.empty()) return;
  std::string file = PendingSnap;
  PendingSnap.clear();
  if (!DisplayWriteSnapshot(file.c_str())) PlatformFailure("could not write snapshot \"%s\"", file.c_str());
}

}  // namespace

// Loaded is set before the environment is looked at, so later calls return at once even when no
// script is named.
void ScriptStart() {
  if (Loaded) return;
  Loaded = true;
  Reset();
  const char* name = getenv("QUARV_SCRIPT");
  if (!name || !*name) return;
  FILE* f = fopen(name, "rb");
  if (!f) PlatformFailure("could not open input script \"%s\"", name);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  ParseText(text.c_str());
}

void ScriptRestart() {
  Loaded = false;
  Reset();
}

// Setting Loaded keeps a later ScriptStart from replacing this text with the script of the
// environment.
void ScriptLoadText(const char* text) {
  Loaded = true;
  Reset();
  ParseText(text);
}

// A snapshot still waiting to be written already counts as taken.
int ScriptActionsLeft() { return (int)(Actions.size() - Next); }

// The checks before the loop are gates in a fixed order: an unread key, an unseen mouse state, a
// wait, a sleep, then a pending snapshot. A gate that holds uses up the poll; one that opens lets
// the same poll go on to the next action.
void ScriptPoll(DisplayPoll kind) {
  if (KeyboardHasKey()) return;  // a key waits until it is read
  if (kind == PollDuringWork) {
    // Long work looking for keys takes only a key meant to come while it runs.
    if (Next < Actions.size() && Actions[Next].kind == KeyAction && Actions[Next].busy) {
      KeyboardEndKeyFlags();
      KeyboardPush(Actions[Next].code, Actions[Next].flags);
      Next++;
    }
    return;
  }
  // A poll for the mouse sees the state and is used up by that. If the program polls only for
  // keys, the first such poll is held back and the second goes on, so a script cannot stall on a
  // mouse state nobody reads.
  if (MouseUnseen) {
    if (kind == PollForMouse) {
      MouseUnseen = false;
      return;
    }
    if (++OtherPolls < 2) return;
    MouseUnseen = false;
  }
  if (WaitLeft > 0) {
    WaitLeft--;
    return;
  }
  if (SleepUntil != 0) {
    // Real time passes while the program polls; each poll waits a little so that it does not spin.
    int64_t left = SleepUntil - SteadyMilliseconds();
    if (left > 0) {
      WaitMilliseconds(left < 2 ? (int)left : 2);
      return;
    }
    SleepUntil = 0;
  }
  if (!PendingSnap.empty()) {
    // The snapshot is taken after the program has had a few quiet polls to
    // finish drawing, just before the next action arrives.
    if (SnapHold > 0) {
      SnapHold--;
      return;
    }
    WritePendingSnap();
  }
  // Goes round again only for a wait or sleep of 0, which costs no poll.
  for (;;) {
    if (Next >= Actions.size()) PlatformFailure("input script ended");
    const Action& a = Actions[Next++];
    switch (a.kind) {
      case SnapAction:
        PendingSnap = a.file;
        // The poll taking the snap and the next two return; the third after it writes the picture
        // and then takes the next action. A snap at the end of the script is thus written before
        // the failure for its end.
        SnapHold = 2;
        return;
      case KeyAction:
        KeyboardEndKeyFlags();
        KeyboardPush(a.code, a.flags);
        return;
      case MouseAction:
        KeyboardEndKeyFlags();
        MouseDriverMoved(a.x, a.y);
        MouseDriverSetButtons(a.buttons);
        KeyboardSetHeldFlags(a.flags);
        KeyboardSetSpaceHeld(a.space);
        // A poll for the mouse that takes this action has already seen the new state.
        MouseUnseen = kind != PollForMouse;
        OtherPolls = 0;
        return;
      case WheelAction:
        KeyboardEndKeyFlags();
        // "wheel down 3" gives -1 * 3 = -3.
        MouseDriverWheelTurned(a.buttons * a.count);
        MouseUnseen = kind != PollForMouse;
        OtherPolls = 0;
        return;
      case ScrollLockAction:
        KeyboardEndKeyFlags();
        KeyboardSetScrollLock(a.count != 0);
        return;
      case SleepAction:
        if (a.count == 0) continue;
        KeyboardEndKeyFlags();
        SleepUntil = SteadyMilliseconds() + a.count;
        return;
      case WaitAction:
        if (a.count == 0) continue;
        KeyboardEndKeyFlags();
        // This poll is the first of the wait: "wait 3" leaves 2, the next two polls use those up,
        // and the fourth takes the next action.
        WaitLeft = a.count - 1;
        return;
    }
  }
}

// Writes at once, whatever is left of SnapHold, as no later poll could find this screen.
void ScriptScreenClosing() { WritePendingSnap(); }
