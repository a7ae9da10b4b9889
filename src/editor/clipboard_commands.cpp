// Copy, cut and paste, and the prefabs. The clipboard is one small PWAD in
// the state directory, written in one step, so that another running editor
// reads either the old copy or the new one; every prefab is such a PWAD in
// the prefab folder of the data directory, named after the prefab.
#include "editor/clipboard_commands.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/memory.h"
#include "base/options.h"
#include "base/tones.h"
#include "editor/editor_state.h"
#include "editor/mapview.h"
#include "editor/undo.h"
#include "gamedata/line_sector_names.h"
#include "level/level.h"
#include "objects/object_copy.h"
#include "objects/paste.h"
#include "platform/data_files.h"
#include "platform/files.h"
#include "platform/state_files.h"
#include "screen/dialog_support.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"

namespace {

bool PrefabInserted = false;

// The longest prefab name (it is also the file's name, with ".WAD").
constexpr int PrefabNameLength = 8;

// The selection, or a temporary one of the object under the pointer (*single, freed by the
// caller); null when there is neither.
SelectionChain SelectionOrCurrent(SelectionChain* single) {
  *single = nullptr;
  if (EditorSelection != nullptr) return EditorSelection;
  if (CurrentObject >= 0) SelectObject(single, CurrentObject);
  return *single;
}

// How many objects of each kind a copy holds, as a line of a notice or the info bar: "1 Sector,
// 4 LineDefs, 4 Vertices"; kinds it has none of are left out (Things alone, or geometry).
void DescribeCopy(const ObjectCopy* copy, char* out, size_t size) {
  struct Part {
    int16_t count;
    ObjectKind kind;
  } parts[] = {{copy->sectorCount, ObjectKind::Sector},
               {copy->lineDefCount, ObjectKind::LineDef},
               {copy->vertexCount, ObjectKind::Vertex},
               {copy->thingCount, ObjectKind::Thing}};
  size_t used = 0;
  out[0] = 0;
  for (const Part& p : parts) {
    bool geometry = p.kind != ObjectKind::Thing;
    if (geometry ? copy->vertexCount == 0 : p.count == 0) continue;
    const char* name = p.count == 1 ? ObjectKindName(p.kind) : PluralKindName(p.kind);
    int n = snprintf(out + used, size - used, "%s%d %s", used > 0 ? ", " : "", p.count, name);
    if (n < 0 || (size_t)n >= size - used) return;
    used += (size_t)n;
  }
}

// Copies the selection of the mode into copy; false (after the error tone) when nothing is selected
// and nothing is under the pointer, or the selection copies nothing.
bool TakeCopy(ObjectCopy* copy) {
  SelectionChain single;
  SelectionChain selection = SelectionOrCurrent(&single);
  if (selection == nullptr) {
    ErrorTone();
    return false;
  }
  CopyObjects(ActiveMode, selection, copythings != 0, copy);
  ClearSelection(&single);
  if (ObjectCopyIsEmpty(copy)) {
    ErrorTone();
    ShowNotice(-1, -1, "Nothing to copy", "These objects bring no Vertices or Things with them");
    FreeObjectCopy(copy);
    return false;
  }
  return true;
}

// Writes the copy into the clipboard file; false after a notice when it cannot be written.
bool WriteClipboard(const ObjectCopy* copy) {
  char path[4096];
  if (ClipboardFileName(path, sizeof path) && WriteObjectCopy(path, copy)) return true;
  ErrorTone();
  ShowNotice(-1, -1, "Error: cannot write the clipboard file", "(in $XDG_STATE_HOME/quarv)");
  return false;
}

// The mode that shows what a copy brings: Things for things alone; a copy with geometry in Things
// mode shows its Sectors, or its LineDefs when it has none; otherwise the mode stays.
ObjectKind ModeForPaste(const ObjectCopy* copy) {
  if (copy->vertexCount == 0) return ObjectKind::Thing;
  if (ActiveMode != ObjectKind::Thing) return ActiveMode;
  return copy->sectorCount > 0 ? ObjectKind::Sector : ObjectKind::LineDef;
}

// Pastes the copy at the pointer; the pasted objects become the selection. Refusals give a notice.
bool PasteCopy(const ObjectCopy* copy, const char* verb) {
  ObjectKind mode = ModeForPaste(copy);
  SelectionChain pasted = nullptr;
  PasteRefusal refusal =
      PasteObjects(copy, PointerMapX(), PointerMapY(), GridStep, keeptags != 0, mode, &pasted);
  const char* reason = nullptr;
  switch (refusal) {
    case PasteRefusal::None: break;
    case PasteRefusal::Empty: reason = "There are no objects to paste"; break;
    case PasteRefusal::TooMany: reason = "The level would have more than 32767 objects of a kind"; break;
    case PasteRefusal::OutsideMap: reason = "The objects would lie beyond the edge of the map"; break;
    case PasteRefusal::NoFreeTags: reason = "There are not enough free tag numbers"; break;
  }
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
  if (reason != nullptr) {
    ErrorTone();
    ShowNotice(-1, -1, "Error: cannot paste the objects", reason);
    return false;
  }
  char what[80];
  DescribeCopy(copy, what, sizeof what);
  NameUndoStep("%s %s", verb, what);
  ClearSelection(&EditorSelection);
  EditorSelection = pasted;
  ActiveMode = mode;
  CurrentObject = pasted != nullptr ? pasted->number : -1;
  HighlightedObject = -1;
  return true;
}

// Whether a prefab name is made only of letters, digits, "-" and "_" (it names a file).
bool PrefabNameIsValid(const char* name) {
  if (name[0] == 0 || strlen(name) > (size_t)PrefabNameLength) return false;
  for (const char* c = name; *c; c++)
    if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-' ||
          *c == '_'))
      return false;
  return true;
}

bool PrefabDirectory(char* out, size_t size) { return ProgramDataDirectory("quarv/prefabs", out, size); }

// The file of a prefab into out; false when the folder cannot be made.
bool PrefabFileName(const char* name, char* out, size_t size) {
  char dir[4096];
  if (!PrefabDirectory(dir, sizeof dir)) return false;
  return snprintf(out, size, "%s/%s.WAD", dir, name) < (int)size;
}

// The prefab names found in the folder: files ending in ".wad" in any case, named by the rest in
// upper case.
struct PrefabList {
  char** names;
  int16_t count;
};

void AddPrefabName(const char* file, void* data) {
  PrefabList* list = (PrefabList*)data;
  size_t length = strlen(file);
  if (length < 5 || length > (size_t)PrefabNameLength + 4 || list->count >= 1000) return;
  const char* dot = file + length - 4;
  if (dot[0] != '.' || (dot[1] | 0x20) != 'w' || (dot[2] | 0x20) != 'a' || (dot[3] | 0x20) != 'd') return;
  char name[PrefabNameLength + 1];
  memcpy(name, file, length - 4);
  name[length - 4] = 0;
  for (char* c = name; *c; c++)
    if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
  if (!PrefabNameIsValid(name)) return;
  for (int16_t i = 0; i < list->count; i++)
    if (strcmp(list->names[i], name) == 0) return;
  list->names = (char**)ReallocBlock(list->names, sizeof(char*) * (size_t)(list->count + 1));
  list->names[list->count++] = CopyString(name);
}

void FreePrefabList(PrefabList* list) {
  for (int16_t i = 0; i < list->count; i++) ReleaseBlock(list->names[i]);
  ReleaseBlock(list->names);
  list->names = nullptr;
  list->count = 0;
}

int CompareNameEntries(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

// The chooser's drawing of a prefab: its linedefs fitted into the rectangle, two-sided ones grey,
// and its things as dots.
void PaintPrefabPreview(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name) {
  char path[4096];
  ObjectCopy copy;
  memset(&copy, 0, sizeof copy);
  if (!PrefabNameIsValid(name) || !PrefabFileName(name, path, sizeof path) ||
      ReadObjectCopy(path, &copy) != CopyFileResult::Read)
    return;
  int16_t minX, minY, maxX, maxY;
  if (ObjectCopyBox(&copy, &minX, &minY, &maxX, &maxY)) {
    double width = (double)maxX - minX + 1, height = (double)maxY - minY + 1;
    double room = (double)(x1 - x0 - 8), roomY = (double)(y1 - y0 - 8);
    double scale = room / width < roomY / height ? room / width : roomY / height;
    double midX = ((double)minX + maxX) / 2, midY = ((double)minY + maxY) / 2;
    double sx = (x0 + x1) / 2.0, sy = (y0 + y1) / 2.0;
    auto px = [&](int16_t x) { return (int16_t)(sx + (x - midX) * scale); };
    auto py = [&](int16_t y) { return (int16_t)(sy - (y - midY) * scale); };
    for (int16_t i = 0; i < copy.lineDefCount; i++) {
      const LineDef& l = copy.lineDefs[i];
      const Vertex &a = copy.vertexes[l.startVertex], &b = copy.vertexes[l.endVertex];
      PickColour(l.secondSideDef >= 0 ? 8 : 15);
      PaintLine(px(a.x), py(a.y), px(b.x), py(b.y));
    }
    PickColour(10);
    for (int16_t i = 0; i < copy.thingCount; i++)
      PaintFilledBox(px(copy.things[i].x), py(copy.things[i].y), (int16_t)(px(copy.things[i].x) + 1),
                     (int16_t)(py(copy.things[i].y) + 1));
  }
  FreeObjectCopy(&copy);
}

}  // namespace

bool ClipboardFileName(char* out, size_t outSize) {
  char dir[4096];
  if (!ProgramStateDirectory("quarv", dir, sizeof dir)) return false;
  return snprintf(out, outSize, "%s/clipboard.wad", dir) < (int)outSize;
}

void CopyCommand() {
  ObjectCopy copy;
  memset(&copy, 0, sizeof copy);
  if (!TakeCopy(&copy)) return;
  if (WriteClipboard(&copy)) {
    char what[80], note[100];
    DescribeCopy(&copy, what, sizeof what);
    snprintf(note, sizeof note, "Copied: %s", what);
    SetInfoBarNote(note);
    RedrawMap = true;
  }
  FreeObjectCopy(&copy);
}

void CutCommand() {
  ObjectCopy copy;
  memset(&copy, 0, sizeof copy);
  if (!TakeCopy(&copy)) return;
  if (WriteClipboard(&copy)) {
    char what[80];
    DescribeCopy(&copy, what, sizeof what);
    NameUndoStep("Cut %s", what);
    SelectionChain single;
    SelectionChain selection = SelectionOrCurrent(&single);
    RemoveCopiedObjects(ActiveMode, selection, copythings != 0);
    ClearSelection(&single);
    ClearSelection(&EditorSelection);
    CurrentObject = -1;
    HighlightedObject = -1;
  }
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
  FreeObjectCopy(&copy);
}

void PasteCommand() {
  char path[4096];
  ObjectCopy copy;
  memset(&copy, 0, sizeof copy);
  CopyFileResult read = ClipboardFileName(path, sizeof path) ? ReadObjectCopy(path, &copy) : CopyFileResult::Missing;
  if (read == CopyFileResult::Missing) {
    ErrorTone();
    ShowNotice(-1, -1, "The clipboard is empty", "Copy objects with Ctrl+C first");
  } else if (read == CopyFileResult::Damaged) {
    ErrorTone();
    ShowNotice(-1, -1, "Error: the clipboard file is damaged", "(clipboard.wad in $XDG_STATE_HOME/quarv)");
  } else {
    PasteCopy(&copy, "Paste");
  }
  FreeObjectCopy(&copy);
  RedrawMap = true;
}

void SavePrefabCommand() {
  ObjectCopy copy;
  memset(&copy, 0, sizeof copy);
  if (!TakeCopy(&copy)) return;
  char name[PrefabNameLength + 1] = "";
  AskFileName(-1, -1, "Name of the prefab (letters, digits, - and _):", PrefabNameLength, name);
  char path[4096];
  if (name[0] == 0) {
    // cancelled
  } else if (!PrefabNameIsValid(name)) {
    ErrorTone();
    ShowNotice(-1, -1, "Error: invalid prefab name", "Use up to 8 letters, digits, - and _");
  } else if (!PrefabFileName(name, path, sizeof path)) {
    ErrorTone();
    ShowNotice(-1, -1, "Error: cannot make the prefab folder", "(quarv/prefabs in $XDG_DATA_HOME)");
  } else {
    FILE* existing = OpenFile(path, "rb");
    bool write = true;
    if (existing != nullptr) {
      fclose(existing);
      char line[60];
      snprintf(line, sizeof line, "There is already a prefab named %s", name);
      write = AskYesNo(-1, -1, line, "Do you want to replace it?");
    }
    if (write && !WriteObjectCopy(path, &copy)) {
      ErrorTone();
      ShowNotice(-1, -1, "Error: cannot write the prefab", "(quarv/prefabs in $XDG_DATA_HOME)");
    } else if (write) {
      char note[60];
      snprintf(note, sizeof note, "Prefab %s saved", name);
      SetInfoBarNote(note);
    }
  }
  FreeObjectCopy(&copy);
  RedrawMap = true;
}

void InsertPrefabCommand() {
  PrefabInserted = false;
  char dir[4096];
  PrefabList list = {nullptr, 0};
  if (PrefabDirectory(dir, sizeof dir)) VisitFilesIn(dir, AddPrefabName, &list);
  RedrawMap = true;
  if (list.count == 0) {
    ErrorTone();
    ShowNotice(-1, -1, "There are no prefabs yet", "F9 saves the selection as a prefab");
    return;
  }
  qsort(list.names, (size_t)list.count, sizeof(char*), CompareNameEntries);
  char name[PrefabNameLength + 1];
  strcpy(name, list.names[0]);
  HidePointer();
  ChooseNameWithPreview(-1, -1, "Insert the prefab:", list.count, list.names, 8, name, 160, 120,
                        PaintPrefabPreview);
  ShowPointer();
  FreePrefabList(&list);
  if (name[0] == 0) return;
  char path[4096];
  ObjectCopy copy;
  memset(&copy, 0, sizeof copy);
  if (!PrefabFileName(name, path, sizeof path) || ReadObjectCopy(path, &copy) != CopyFileResult::Read) {
    ErrorTone();
    ShowNotice(-1, -1, "Error: cannot read the prefab", "The file is missing or damaged");
  } else {
    char verb[40];
    snprintf(verb, sizeof verb, "Insert prefab %s:", name);
    PrefabInserted = PasteCopy(&copy, verb);
  }
  FreeObjectCopy(&copy);
}

bool TakePrefabInserted() {
  bool inserted = PrefabInserted;
  PrefabInserted = false;
  return inserted;
}
