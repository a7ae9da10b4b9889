// Reading the settings: the input as a configuration file (first byte even)
// or as a command line (odd: the rest cut into arguments at NUL bytes and
// line ends). Every setting is put back as it was after each input. A
// command line that asks for the usage text ends the program by design, so
// such inputs are passed over. The seeds: make_seeds --config.
#include <strings.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "base/options.h"
#include "fuzz_support.h"

namespace {

// The settings as they were when the target started.
struct SettingValue {
  void* setting;
  OptionKind kind;
  int16_t number;
  char* text;
  StringList list;
};
std::vector<SettingValue> StartValues;

void RememberSettings() {
  for (int row = 0; OptionTable[row].kind != EndOfOptions; row++) {
    const OptionEntry& o = OptionTable[row];
    SettingValue v = {o.setting, o.kind, 0, nullptr, {}};
    if (o.kind == FlagOption || o.kind == NumberOption) v.number = *(int16_t*)o.setting;
    else if (o.kind == TextOption) v.text = *(char**)o.setting != nullptr ? strdup(*(char**)o.setting) : nullptr;
    else v.list = *(StringList*)o.setting;
    StartValues.push_back(v);
  }
}

// Copies made while reading are left behind (the target runs without leak detection).
void RestoreSettings() {
  for (const SettingValue& v : StartValues) {
    if (v.kind == FlagOption || v.kind == NumberOption) *(int16_t*)v.setting = v.number;
    else if (v.kind == TextOption && v.text != nullptr) ReplaceTextSetting((char**)v.setting, v.text);
    else *(StringList*)v.setting = v.list;
  }
}

std::vector<std::string> Words;
std::string ConfigPath;

void ReadFile(void*) { ReadConfigFile(ConfigPath.c_str()); }

void ReadWords(void*) {
  std::vector<char*> argv;
  for (std::string& w : Words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ReadCommandLine((int)Words.size(), argv.data());
}

bool AsksForUsage(const std::string& w) {
  return w == "-?" || strcasecmp(w.c_str(), "-h") == 0 || strcasecmp(w.c_str(), "-help") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzDir();  // its own settings first, so that they are among those put back
  if (StartValues.empty()) RememberSettings();
  if ((data[0] & 1) == 0) {
    ConfigPath = WriteFuzzFile("QUARV.INI", data + 1, size - 1);
    RunGuarded(ReadFile, nullptr);
  } else {
    Words.clear();
    std::string word;
    for (size_t i = 1; i <= size; i++) {
      if (i == size || data[i] == 0 || data[i] == '\n') {
        if (!word.empty()) Words.push_back(word);
        word.clear();
      } else {
        word.push_back((char)data[i]);
      }
    }
    for (const std::string& w : Words)
      if (AsksForUsage(w)) return 0;
    RunGuarded(ReadWords, nullptr);
  }
  RestoreSettings();
  return 0;
}
