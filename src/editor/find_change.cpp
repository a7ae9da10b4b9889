// Find/Change: a menu of the fields of the mode, the value through the number
// box or the texture choosers, the matches selected, and the change of every
// match at once.
#include "editor/find_change.h"
#include <strings.h>
#include <cstdio>
#include <cstring>
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/mapview.h"
#include "editor/questions.h"
#include "editor/undo.h"
#include "gamedata/line_sector_names.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/highlight.h"
#include "objects/lookup.h"
#include "pictures/texture_choosers.h"
#include "screen/dialogs.h"
#include "screen/graphics.h"
#include "base/options.h"
#include "base/tones.h"

ObjectSearch LastSearch = {ObjectKind::None, 0, 0, ""};

namespace {

enum class FieldKind { Number, WallTexture, Flat };

// A field that can be searched: its menu item, how messages name it, its kind and range.
struct SearchField {
  const char* item;
  const char* what;
  FieldKind kind;
  int16_t min, max;
};

const SearchField ThingFields[] = {
    {"Type", "type", FieldKind::Number, 0, 9999},
    {"Angle", "angle", FieldKind::Number, 0, 359},
    {"Flags (when it appears)", "flags", FieldKind::Number, 0, 31},
};
const SearchField LineDefFields[] = {
    {"Type", "type", FieldKind::Number, 0, 255},
    {"Sector tag", "tag", FieldKind::Number, 0, 255},
    {"Flags", "flags", FieldKind::Number, 0, 511},
    {"Wall texture (of any of its SideDefs)", "wall texture", FieldKind::WallTexture, 0, 0},
};
const SearchField VertexFields[] = {
    {"X position", "x position", FieldKind::Number, -32000, 32000},
    {"Y position", "y position", FieldKind::Number, -32000, 32000},
};
const SearchField SectorFields[] = {
    {"Type", "type", FieldKind::Number, 0, 255},
    {"LineDef tag", "tag", FieldKind::Number, 0, 999},
    {"Floor height", "floor height", FieldKind::Number, -16384, 16383},
    {"Ceiling height", "ceiling height", FieldKind::Number, -16384, 16383},
    {"Floor texture", "floor texture", FieldKind::Flat, 0, 0},
    {"Ceiling texture", "ceiling texture", FieldKind::Flat, 0, 0},
    {"Light level", "light level", FieldKind::Number, 0, 255},
};

// The fields of a kind and their number (none for kinds without a mode).
const SearchField* FieldsOf(ObjectKind kind, int* count) {
  switch (kind) {
    case ObjectKind::Thing: *count = 3; return ThingFields;
    case ObjectKind::LineDef: *count = 4; return LineDefFields;
    case ObjectKind::Vertex: *count = 2; return VertexFields;
    case ObjectKind::Sector: *count = 7; return SectorFields;
    default: *count = 0; return nullptr;
  }
}

const SearchField& FieldOf(const ObjectSearch& search) {
  int count;
  return FieldsOf(search.kind, &count)[search.field];
}

// The kind's name for a number of objects.
const char* KindWord(ObjectKind kind, int count) {
  if (count == 1) return ObjectKindName(kind);
  switch (kind) {
    case ObjectKind::Thing: return "Things";
    case ObjectKind::LineDef: return "LineDefs";
    case ObjectKind::Vertex: return "Vertices";
    default: return "Sectors";
  }
}

bool SameName(const char* field, const char* name) { return strncasecmp(field, name, 8) == 0; }

// Writes a name of at most 8 characters into an 8-byte field, padded with zeros.
void StoreName(char* field, const char* name) {
  memset(field, 0, 8);
  memcpy(field, name, strnlen(name, 8));
}

// The 16-bit field the search names in object n (its arrays resident); null for texture fields.
int16_t* NumberField(const ObjectSearch& search, int16_t n) {
  switch (search.kind) {
    case ObjectKind::Thing: {
      Thing& t = LevelThings[n];
      return search.field == 0 ? &t.type : search.field == 1 ? &t.angle : &t.appearFlags;
    }
    case ObjectKind::LineDef: {
      LineDef& l = LevelLineDefs[n];
      return search.field == 0 ? &l.type : search.field == 1 ? &l.sectorTag : search.field == 2 ? &l.flags : nullptr;
    }
    case ObjectKind::Vertex: return search.field == 0 ? &LevelVertexes[n].x : &LevelVertexes[n].y;
    case ObjectKind::Sector: {
      Sector& s = LevelSectors[n];
      switch (search.field) {
        case 0: return &s.type;
        case 1: return &s.lineDefTag;
        case 2: return &s.floorHeight;
        case 3: return &s.ceilingHeight;
        case 6: return &s.lightLevel;
        default: return nullptr;
      }
    }
    default: return nullptr;
  }
}

// The sidedefs of linedef n that exist (-1 for a missing one); LineDefs resident.
void SideDefsOf(int16_t n, int16_t sides[2]) {
  sides[0] = LevelLineDefs[n].firstSideDef;
  sides[1] = LevelLineDefs[n].secondSideDef;
  for (int i = 0; i < 2; i++)
    if (sides[i] < 0 || sides[i] >= SideDefCount) sides[i] = -1;
}

void RequireArraysOf(ObjectKind kind) {
  if (kind == ObjectKind::LineDef)
    RequireObjects({ObjectKind::LineDef, ObjectKind::SideDef});
  else
    RequireObjects({kind});
}

// The value text of a search for messages: the number or the name.
void ValueText(const ObjectSearch& search, char* out, size_t size) {
  if (FieldOf(search).kind == FieldKind::Number)
    snprintf(out, size, "%d", search.value);
  else
    snprintf(out, size, "%s", search.name);
}

// Tells that nothing matches the search: the error tone and a notice.
void ReportNoMatch(const ObjectSearch& search) {
  char value[12], line[80];
  ValueText(search, value, sizeof value);
  snprintf(line, sizeof line, "No %s has the %s %s", ObjectKindName(search.kind), FieldOf(search).what, value);
  ErrorTone();
  ShowNotice(-1, -1, line, nullptr);
  RedrawMap = true;
}

// The name the choosers start on for a texture field: the current object's, else the default.
void InitialName(const ObjectSearch& search, char name[9]) {
  const SearchField& field = FieldOf(search);
  const char* fallback = field.kind == FieldKind::WallTexture ? walltexture
                         : search.field == 4                 ? floortexture
                                                             : ceiltexture;
  snprintf(name, 9, "%s", fallback ? fallback : "");
  if (CurrentObject < 0) return;
  RequireArraysOf(search.kind);
  if (CurrentObject >= HighestObjectNumber(search.kind) + 1) return;
  const char* from = nullptr;
  if (search.kind == ObjectKind::Sector) {
    from = search.field == 4 ? LevelSectors[CurrentObject].floorTexture : LevelSectors[CurrentObject].ceilingTexture;
  } else {
    int16_t sides[2];
    SideDefsOf(CurrentObject, sides);
    for (int i = 0; i < 2 && !from; i++) {
      if (sides[i] < 0) continue;
      const SideDef& sd = LevelSideDefs[sides[i]];
      for (const char* t : {sd.normalTexture, sd.upperTexture, sd.lowerTexture})
        if (!from && !(t[0] == '-' && t[1] == 0) && t[0] != 0) from = t;
    }
  }
  if (from) {
    memcpy(name, from, 8);
    name[8] = 0;
  }
}

// Asks the value of the field: a number (QuestionCancelled after Esc) or a name (empty after Esc).
// Low puts the number box in the lower part of the screen, clear of the object at the centre.
int16_t AskValue(const ObjectSearch& search, const char* question, int16_t initial, char name[9], bool low) {
  const SearchField& field = FieldOf(search);
  if (field.kind == FieldKind::Number)
    return AskNumberAbout(question, field.min, field.max, initial, low ? (int16_t)(ScreenBottom - 90) : (int16_t)-1);
  // The choosers may need the memory of the level arrays.
  RequireObjects({ObjectKind::None});
  if (field.kind == FieldKind::WallTexture)
    PickWallTextureName(-1, -1, question, WallTextureCount, WallTextureNames, name);
  else
    PickFlatName(-1, -1, question, FlatCount, FlatNames, name);
  return name[0] ? 0 : QuestionCancelled;
}

// The map redrawn with the selection, so that the matches show while the next question is asked.
void ShowMatches() {
  HideEditorPointer();
  PaintMapView(ActiveMode, GridStep, GridVisible);
  MarkSelection(ActiveMode, EditorSelection);
  if (CurrentObject >= 0) MarkObject(ActiveMode, CurrentObject, 156);
  ShowEditorPointer();
}

}  // namespace

bool ObjectMatchesSearch(const ObjectSearch& search, int16_t n) {
  RequireArraysOf(search.kind);
  if (n < 0 || n > HighestObjectNumber(search.kind)) return false;
  const SearchField& field = FieldOf(search);
  if (field.kind == FieldKind::Number) return *NumberField(search, n) == search.value;
  if (search.kind == ObjectKind::Sector)
    return SameName(search.field == 4 ? LevelSectors[n].floorTexture : LevelSectors[n].ceilingTexture, search.name);
  int16_t sides[2];
  SideDefsOf(n, sides);
  for (int16_t sd : sides) {
    if (sd < 0) continue;
    const SideDef& s = LevelSideDefs[sd];
    if (SameName(s.upperTexture, search.name) || SameName(s.lowerTexture, search.name) ||
        SameName(s.normalTexture, search.name))
      return true;
  }
  return false;
}

bool ChangeSearchedField(const ObjectSearch& search, int16_t n, int16_t value, const char* name) {
  RequireArraysOf(search.kind);
  if (n < 0 || n > HighestObjectNumber(search.kind)) return false;
  const SearchField& field = FieldOf(search);
  bool changed = false;
  if (field.kind == FieldKind::Number) {
    int16_t* p = NumberField(search, n);
    changed = *p != value;
    *p = value;
  } else if (search.kind == ObjectKind::Sector) {
    char* p = search.field == 4 ? LevelSectors[n].floorTexture : LevelSectors[n].ceilingTexture;
    if (SameName(p, search.name) && strncmp(p, name, 8) != 0) {
      StoreName(p, name);
      changed = true;
    }
  } else {
    int16_t sides[2];
    SideDefsOf(n, sides);
    for (int16_t sd : sides) {
      if (sd < 0) continue;
      SideDef& s = LevelSideDefs[sd];
      for (char* p : {s.upperTexture, s.lowerTexture, s.normalTexture}) {
        if (!SameName(p, search.name) || strncmp(p, name, 8) == 0) continue;
        StoreName(p, name);
        changed = true;
      }
    }
  }
  if (changed) {
    LevelModified = true;
    if (search.kind == ObjectKind::Vertex) GeometryModified = true;
  }
  return changed;
}

void FindChangeCommand() {
  NameUndoStep("Find/Change");
  DragMode = false;
  BoxSelecting = false;
  RedrawMap = true;
  ObjectKind mode = ActiveMode;
  int count;
  const SearchField* fields = FieldsOf(mode, &count);
  if (!fields) {
    ErrorTone();
    return;
  }
  char title[48];
  snprintf(title, sizeof title, "Find/Change %s:", EditModeName(mode));
  const char* items[7];
  for (int i = 0; i < 7; i++) items[i] = i < count ? fields[i].item : nullptr;
  int16_t choice = MenuOfStrings(-1, -1, title, items[0], items[1], items[2], items[3], items[4], items[5],
                                 items[6], (const char*)nullptr);
  if (choice < 1 || choice > count) return;
  ObjectSearch search = {mode, (int16_t)(choice - 1), 0, ""};
  const SearchField& field = fields[choice - 1];
  const char* plural = KindWord(mode, 2);

  // The value to look for starts at the current object's.
  char question[80];
  int16_t initial = 0;
  if (field.kind == FieldKind::Number) {
    RequireArraysOf(mode);
    if (CurrentObject >= 0 && CurrentObject <= HighestObjectNumber(mode)) initial = *NumberField(search, CurrentObject);
    if (initial < field.min || initial > field.max) initial = field.min > 0 ? field.min : 0;
  } else {
    InitialName(search, search.name);
  }
  // The choosers widen with their prompts: those stay short.
  if (field.kind == FieldKind::Number)
    snprintf(question, sizeof question, "Find the %s with the %s:", plural, field.what);
  else
    snprintf(question, sizeof question, "Find %s with the %s:", plural, field.what);
  search.value = AskValue(search, question, initial, search.name, false);
  if (search.value == QuestionCancelled) return;

  // Every match becomes the selection, the lowest-numbered at its head.
  int16_t found = 0, first = -1;
  for (int16_t n = HighestObjectNumber(mode); n >= 0; n--)
    if (ObjectMatchesSearch(search, n)) {
      if (found == 0) ClearSelection(&EditorSelection);
      SelectObject(&EditorSelection, n);
      found++;
      first = n;
    }
  LastSearch = search;
  if (found == 0) {
    ReportNoMatch(search);
    return;
  }
  char note[48];
  snprintf(note, sizeof note, "Found %d %s", found, KindWord(mode, found));
  SetInfoBarNote(note);
  CurrentObject = first;
  HighlightedObject = -1;
  JumpToObject(mode, first);
  ShowMatches();

  // The value to change them to; Esc keeps what was found.
  char name[9];
  memcpy(name, search.name, 9);
  if (field.kind != FieldKind::Number)
    snprintf(question, sizeof question, "Change the %s to:", field.what);
  else if (found == 1)
    snprintf(question, sizeof question, "Change the %s of the %s found to:", field.what, KindWord(mode, 1));
  else
    snprintf(question, sizeof question, "Change the %s of the %d %s found to:", field.what, found, plural);
  int16_t value = AskValue(search, question, search.value, name, true);
  if (value == QuestionCancelled) return;
  int16_t changed = 0;
  for (SelectionEntry* e = EditorSelection; e; e = e->next)
    if (ChangeSearchedField(search, e->number, value, name)) changed++;
  snprintf(note, sizeof note, "Changed %d %s", changed, KindWord(mode, changed));
  if (changed > 0) NameUndoStep("Change the %s of %d %s", field.what, changed, KindWord(mode, changed));
  SetInfoBarNote(note);
  // Repeating the search now looks for the new value.
  if (field.kind == FieldKind::Number)
    LastSearch.value = value;
  else
    snprintf(LastSearch.name, sizeof LastSearch.name, "%s", name);
}

void RepeatFindCommand() {
  RedrawMap = true;
  DragMode = false;
  BoxSelecting = false;
  if (LastSearch.kind == ObjectKind::None) {
    ErrorTone();
    ShowNotice(-1, -1, "There is no search to repeat", "Use Find/Change (F4) first");
    return;
  }
  ObjectKind kind = LastSearch.kind;
  if (ActiveMode != kind) {
    // The search goes on in its own mode.
    ClearSelection(&EditorSelection);
    ActiveMode = kind;
    CurrentObject = -1;
    HighlightedObject = -1;
  }
  int16_t last = HighestObjectNumber(kind);
  int16_t start = CurrentObject, next = -1, matches = 0, place = 0;
  for (int16_t n = 0; n <= last; n++) {
    if (!ObjectMatchesSearch(LastSearch, n)) continue;
    matches++;
    if (next < 0 && n > start) {
      next = n;
      place = matches;
    }
  }
  if (matches == 0) {
    ReportNoMatch(LastSearch);
    return;
  }
  if (next < 0) {  // past the last match: round to the first
    for (int16_t n = 0; n <= last && next < 0; n++)
      if (ObjectMatchesSearch(LastSearch, n)) next = n;
    place = 1;
  }
  ClearSelection(&EditorSelection);
  SelectObject(&EditorSelection, next);
  CurrentObject = next;
  HighlightedObject = -1;
  JumpToObject(kind, next);
  char note[48];
  snprintf(note, sizeof note, "Found %d of %d", place, matches);
  SetInfoBarNote(note);
}
