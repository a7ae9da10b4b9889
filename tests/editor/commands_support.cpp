#include "commands_support.h"

#include <algorithm>
#include <cstring>

#include "support/dialogs_support.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_state.h"
#include "screen/graphics.h"
#include "level/level.h"
#include "platform/keyboard.h"
#include "base/memory.h"

namespace commandtest {

FixtureLevel TwoRooms() {
  FixtureLevel l;
  l.vertexes = {{0, 0}, {256, 0}, {256, 256}, {0, 256}, {512, 0}, {512, 256}};
  l.sectors = {MakeSector(0, 128, "FLOOR4_8", "CEIL3_5", 160, 0, 0),
               MakeSector(16, 112, "FLAT5", "FLAT1", 200, 9, 3)};
  l.sideDefs = {MakeSideDef(0, 0, "-", "-", "STARTAN3", 0), MakeSideDef(0, 0, "-", "-", "-", 0),
                MakeSideDef(0, 0, "-", "-", "-", 1),        MakeSideDef(0, 0, "-", "-", "STARTAN3", 0),
                MakeSideDef(0, 0, "-", "-", "STARTAN3", 0), MakeSideDef(0, 0, "-", "-", "STARTAN3", 1),
                MakeSideDef(0, 0, "-", "-", "STARTAN3", 1), MakeSideDef(0, 0, "-", "-", "STARTAN3", 1)};
  l.lineDefs = {MakeLineDef(0, 1, 1, 0, 0, 0, -1), MakeLineDef(1, 2, 4, 0, 0, 1, 2),
                MakeLineDef(2, 3, 1, 0, 0, 3, -1), MakeLineDef(3, 0, 1, 0, 0, 4, -1),
                MakeLineDef(1, 4, 1, 0, 0, 5, -1), MakeLineDef(4, 5, 1, 0, 0, 6, -1),
                MakeLineDef(5, 2, 1, 0, 0, 7, -1)};
  l.things = {MakeThing(128, 128, 90, 1), MakeThing(384, 128, 0, 2001)};
  return l;
}

template <typename T>
static T* CopyArray(const std::vector<T>& v, int16_t* count) {
  *count = (int16_t)v.size();
  if (v.empty()) return nullptr;
  T* a = (T*)AllocHugeBlock(v.size() * sizeof(T));
  memcpy(a, v.data(), v.size() * sizeof(T));
  return a;
}

void InstallLevel(const FixtureLevel& level) {
  FreeLevel();
  LevelThings = CopyArray(level.things, &ThingCount);
  LevelLineDefs = CopyArray(level.lineDefs, &LineDefCount);
  LevelSideDefs = CopyArray(level.sideDefs, &SideDefCount);
  LevelVertexes = CopyArray(level.vertexes, &VertexCount);
  LevelSectors = CopyArray(level.sectors, &SectorCount);
  LevelMinX = LevelMinY = -1000;
  LevelMaxX = LevelMaxY = 1000;
  LevelModified = GeometryModified = false;
}

std::vector<int> Numbers(SelectionChain list) {
  std::vector<int> v;
  for (SelectionEntry* e = list; e != nullptr; e = e->next) v.push_back(e->number);
  return v;
}

std::vector<int> SortedNumbers(SelectionChain list) {
  std::vector<int> v = Numbers(list);
  std::sort(v.begin(), v.end());
  return v;
}

void EditorCommands::SetUp() { Use(TwoRooms()); }

void EditorCommands::TearDown() {
  ClearSelection(&EditorSelection);
  dialogtest::StopHeadless();
  FreeLevel();
}

void EditorCommands::Use(const FixtureLevel& level, const std::string& script, bool mouse) {
  ClearSelection(&EditorSelection);
  dialogtest::StopHeadless();
  dialogtest::StartHeadless(script, mouse);
  InstallLevel(level);
  ResetEditorState(1, 1);
  ViewScale = 1.0f;
  CentreViewOn(0, 0);
}

void EditorCommands::Press(uint16_t key, uint16_t shift) { RunEditorCommand(key, shift, CommandCharacter(key)); }

void EditorCommands::Type(char c, uint16_t shift) { Press((uint16_t)(unsigned char)c, shift); }

void EditorCommands::Select(std::initializer_list<int> numbers) {
  for (int n : numbers) SelectObject(&EditorSelection, (int16_t)n);
}

int EditorCommands::Beeps() { return dialogtest::BeepCount(); }

}  // namespace commandtest
