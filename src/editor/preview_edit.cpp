// The edits of the 3D view act on the level's arrays directly, as the
// property menus do; each ends its own undo step, since the view runs its own
// loop inside one command of the editor.
#include "editor/preview_edit.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/tones.h"
#include "editor/properties.h"
#include "editor/recovery_watch.h"
#include "editor/undo.h"
#include "gamedata/thing_types.h"
#include "level/level.h"
#include "level/swap.h"
#include "objects/align.h"
#include "objects/selection.h"
#include "pictures/texture_choosers.h"
#include "base/memory.h"
#include "platform/bytes.h"
#include "platform/keyboard.h"

namespace {

constexpr int16_t MinHeight = -16384, MaxHeight = 16383;  // the range of the sector menu
// Bounds both the walk in Align and its chain array on the stack, 1024 numbers of two bytes each;
// a longer run of walls is aligned only up to there.
constexpr int MaxChain = 1024;                             // sidedefs aligned at most

// The texture or flat copied with C.
char Clipboard[9] = "";
// Both kinds of name share the one clipboard, so this tells Paste which kind it holds; a flat is
// never pasted on a wall, nor the reverse. An empty Clipboard means nothing was copied, whatever
// this says.
bool ClipboardIsFlat = false;

const char* PartName(TargetPart part) {
  switch (part) {
    case TargetPart::Upper: return "Upper";
    case TargetPart::Middle: return "Normal";
    case TargetPart::Lower: return "Lower";
    case TargetPart::Floor: return "Floor";
    case TargetPart::Ceiling: return "Ceiling";
    default: return "";
  }
}

bool IsWall(const ViewTarget& t) {
  return t.part == TargetPart::Upper || t.part == TargetPart::Middle || t.part == TargetPart::Lower;
}

bool IsFlat(const ViewTarget& t) { return t.part == TargetPart::Floor || t.part == TargetPart::Ceiling; }

// Whether the target's objects are still in the level (the level may have changed under it).
bool Sound(const ViewTarget& t) {
  // Only the numbers are compared with the present counts. A wall's sector and back sector are not
  // looked at here, so the functions that use them check their range themselves.
  if (t.part == TargetPart::None) return false;
  if (t.part == TargetPart::Thing) return t.thing >= 0 && t.thing < ThingCount;
  if (IsWall(t) && (t.sideDef < 0 || t.sideDef >= SideDefCount || t.lineDef < 0 || t.lineDef >= LineDefCount))
    return false;
  if (IsFlat(t) && (t.sector < 0 || t.sector >= SectorCount)) return false;
  return true;
}

// The texture field of a wall part.
char* WallField(const ViewTarget& t) {
  // The pointer leads into the level's own array, so it is good only until the arrays may be
  // swapped out. Callers copy the name out or write to it at once, and Choose asks for it again
  // after its dialog.
  RequireObjects({ObjectKind::SideDef});
  SideDef& s = LevelSideDefs[t.sideDef];
  return t.part == TargetPart::Upper ? s.upperTexture : t.part == TargetPart::Lower ? s.lowerTexture : s.normalTexture;
}

// The flat field of a floor or ceiling.
char* FlatField(const ViewTarget& t) {
  RequireObjects({ObjectKind::Sector});
  Sector& s = LevelSectors[t.sector];
  return t.part == TargetPart::Floor ? s.floorTexture : s.ceilingTexture;
}

// A name of eight letters fills its field and leaves no ending zero, so the ninth byte is set here
// before the text goes to strcmp or snprintf.
void NameText(const char* field, char out[9]) {
  memcpy(out, field, 8);
  out[8] = 0;
}

// The change is made: one step of the history, the level changed, its copy kept.
void Done(const char* format, int number) {
  // Call this after the data has been written and only when something differs, or the history gets
  // a step that changes nothing. The step is named before it is ended, and the recovery copy comes
  // last.
  LevelModified = true;
  NameUndoStep(format, number);
  EndUndoStep();
  KeepRecoveryCopy(true);
}

// The sector whose floor or ceiling a target moves: a floor or ceiling itself; the higher floor
// a lower part rises to, or the lower ceiling an upper part comes down to (the sector behind).
int16_t HeightSector(const ViewTarget& t, bool* floor) {
  // With floor 0 in front and floor 24 behind, + on the lower part raises the floor behind to 32,
  // so the part grows. A middle part or a thing gives -1 and leaves floor as it was; ChangeHeight
  // takes any number outside the sectors as nothing to move.
  switch (t.part) {
    case TargetPart::Floor: *floor = true; return t.sector;
    case TargetPart::Ceiling: *floor = false; return t.sector;
    case TargetPart::Lower: *floor = true; return t.backSector;
    case TargetPart::Upper: *floor = false; return t.backSector;
    default: return -1;
  }
}

PreviewEditResult ChangeHeight(const ViewTarget& t, int delta) {
  bool floor = false;
  int16_t s = HeightSector(t, &floor);
  RequireObjects({ObjectKind::Sector});
  if (s < 0 || s >= SectorCount) return PreviewEditResult::Unchanged;
  int16_t& h = floor ? LevelSectors[s].floorHeight : LevelSectors[s].ceilingHeight;
  int to = h + delta;
  // The sum is made in int, so it cannot wrap before the test. A step over the limit is refused
  // whole and not shortened: from 16380 a step of 8 would give 16388 and does nothing, while a
  // step of 1 still works.
  if (to < MinHeight || to > MaxHeight) return PreviewEditResult::Unchanged;
  h = (int16_t)to;
  Done(floor ? "Floor height of Sector #%d" : "Ceiling height of Sector #%d", s);
  return PreviewEditResult::Changed;
}

PreviewEditResult ChangeLight(const ViewTarget& t, int delta) {
  int16_t s = t.sector;
  // A thing has no light of its own to change. For a wall it is the light of the target's sector,
  // the same one PreviewTargetText shows, and not that of the sector behind.
  if (t.part == TargetPart::Thing) s = -1;
  RequireObjects({ObjectKind::Sector});
  if (s < 0 || s >= SectorCount) return PreviewEditResult::Unchanged;
  int16_t& light = LevelSectors[s].lightLevel;
  int to = light + delta;
  // Unlike the heights, light is cut to its range: 250 + 16 gives 266 and becomes 255, which still
  // counts as a change. The next press finds 255 again and returns Unchanged, so no empty undo
  // step is made.
  if (to < 0) to = 0;
  if (to > 255) to = 255;
  if (to == light) return PreviewEditResult::Unchanged;
  light = (int16_t)to;
  Done("Light level of Sector #%d", s);
  return PreviewEditResult::Changed;
}

PreviewEditResult MoveOffsets(const ViewTarget& t, int dx, int dy) {
  if (!IsWall(t)) return PreviewEditResult::Unchanged;
  RequireObjects({ObjectKind::SideDef});
  // The offsets belong to the sidedef and not to one part, so moving them on an upper part moves
  // the lower and the normal texture of that side too.
  SideDef& s = LevelSideDefs[t.sideDef];
  int x = s.xOffset + dx, y = s.yOffset + dy;
  // Both sums are tested before either is stored, so a refused move leaves the sidedef untouched.
  // Without the test 32767 + 1 would wrap to -32768 in the 16-bit field.
  if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return PreviewEditResult::Unchanged;
  s.xOffset = (int16_t)x;
  s.yOffset = (int16_t)y;
  Done("Texture offsets of SideDef #%d", t.sideDef);
  return PreviewEditResult::Changed;
}

PreviewEditResult ResetOffsets(const ViewTarget& t) {
  if (!IsWall(t)) return PreviewEditResult::Unchanged;
  RequireObjects({ObjectKind::SideDef});
  SideDef& s = LevelSideDefs[t.sideDef];
  // Offsets that are already zero make no undo step; the caller sounds the error tone instead.
  if (s.xOffset == 0 && s.yOffset == 0) return PreviewEditResult::Unchanged;
  s.xOffset = s.yOffset = 0;
  Done("Texture offsets of SideDef #%d", t.sideDef);
  return PreviewEditResult::Changed;
}

PreviewEditResult ToggleFlag(const ViewTarget& t, int16_t bit) {
  if (!IsWall(t)) return PreviewEditResult::Unchanged;
  RequireObjects({ObjectKind::LineDef});
  // The flag sits on the linedef, so both of its sides are affected. An exclusive or changes only
  // the given bit, and the same key pressed again restores it. The step's name knows just two
  // cases: bit 8 is the upper flag, and any other value is named as the lower one.
  LevelLineDefs[t.lineDef].flags = (int16_t)(LevelLineDefs[t.lineDef].flags ^ bit);
  Done(bit == 8 ? "Upper unpegged flag of LineDef #%d" : "Lower unpegged flag of LineDef #%d", t.lineDef);
  return PreviewEditResult::Changed;
}

// Enter: the chooser of the part's texture or the flat, or the thing's property menus.
PreviewEditResult Choose(const ViewTarget& t) {
  char name[9];
  if (t.part == TargetPart::Thing) {
    // The property menus work on a selection, so the thing is wrapped in a chain of one, which is
    // freed again below.
    SelectionChain one = nullptr;
    SelectObject(&one, t.thing);
    RequireObjects({ObjectKind::Thing});
    // This is a copy and not a reference, since the menus write into the array and may swap it out
    // meanwhile. Comparing it afterwards tells a real change from a cancelled menu or the same
    // value chosen again.
    Thing before = LevelThings[t.thing];
    EditObjectProperties(0, 30, ObjectKind::Thing, one);
    ClearSelection(&one);
    RequireObjects({ObjectKind::Thing});
    if (memcmp(&before, &LevelThings[t.thing], sizeof before) == 0) return PreviewEditResult::Unchanged;
    Done("Edit Thing #%d", t.thing);
    return PreviewEditResult::Changed;
  }
  if (IsWall(t)) {
    NameText(WallField(t), name);
    // The chooser works on the local copy in name, and an empty name afterwards means nothing was
    // chosen.
    PickWallTextureName(-1, -1, "Choose a wall texture", WallTextureCount, WallTextureNames, name);
    if (name[0] == 0) return PreviewEditResult::Unchanged;
    // The field is looked up anew because the dialog may have swapped the arrays; a pointer taken
    // before it could be stale.
    char* field = WallField(t);
    if (strncmp(field, name, 8) == 0) return PreviewEditResult::Unchanged;
    SetNameField(field, name);
    Done("Texture of SideDef #%d", t.sideDef);
    return PreviewEditResult::Changed;
  }
  // Only a floor or ceiling gets here: things and walls have returned above, and Sound has turned
  // away a target without a part.
  NameText(FlatField(t), name);
  PickFlatName(-1, -1, t.part == TargetPart::Floor ? "Choose a floor texture" : "Choose a ceiling texture", FlatCount,
               FlatNames, name);
  if (name[0] == 0) return PreviewEditResult::Unchanged;
  char* field = FlatField(t);
  if (strncmp(field, name, 8) == 0) return PreviewEditResult::Unchanged;
  SetNameField(field, name);
  Done(t.part == TargetPart::Floor ? "Floor texture of Sector #%d" : "Ceiling texture of Sector #%d", t.sector);
  return PreviewEditResult::Changed;
}

PreviewEditResult Copy(const ViewTarget& t) {
  if (!IsWall(t) && !IsFlat(t)) return PreviewEditResult::Unchanged;
  char name[9];
  NameText(IsWall(t) ? WallField(t) : FlatField(t), name);
  // A "-" stands for no texture, so there is nothing to copy; the clipboard keeps what it had.
  if (name[0] == 0 || strcmp(name, "-") == 0) return PreviewEditResult::Unchanged;
  strcpy(Clipboard, name);
  ClipboardIsFlat = IsFlat(t);
  SoundTone(440, 10);
  // NotAnEdit marks a copy that worked, as against Unchanged for one that was refused.
  // RunPreviewEdit turns it into Unchanged without the error tone, because the key was used but
  // the level is the same.
  return PreviewEditResult::NotAnEdit;
}

PreviewEditResult Paste(const ViewTarget& t) {
  if (Clipboard[0] == 0 || (!IsWall(t) && !IsFlat(t)) || IsFlat(t) != ClipboardIsFlat)
    return PreviewEditResult::Unchanged;
  char* field = IsWall(t) ? WallField(t) : FlatField(t);
  // Pasting the name that is already there would only add an empty step to the history.
  if (strncmp(field, Clipboard, 8) == 0) return PreviewEditResult::Unchanged;
  SetNameField(field, Clipboard);
  if (IsWall(t))
    Done("Texture of SideDef #%d", t.sideDef);
  else
    Done(t.part == TargetPart::Floor ? "Floor texture of Sector #%d" : "Ceiling texture of Sector #%d", t.sector);
  return PreviewEditResult::Changed;
}

// A: the x offsets along the wall from the target on: the chain of linedefs each starting where
// the one before ends, with a sidedef on the same side, goes to the X alignment.
PreviewEditResult Align(const ViewTarget& t) {
  if (!IsWall(t)) return PreviewEditResult::Unchanged;
  RequireObjects({ObjectKind::LineDef});
  // The side is settled once from the target and kept for the whole chain, so the walk never
  // crosses from first to second sidedefs.
  bool second = LevelLineDefs[t.lineDef].secondSideDef == t.sideDef;
  int16_t chain[MaxChain];
  int count = 0;
  int16_t line = t.lineDef;
  // Each round adds the side of the current linedef, then looks for one that starts at its end
  // vertex. With linedefs 0, 1 and 2 forming a closed triangle and the target on 1, the chain
  // takes the sides of 1, 2 and 0, then meets that of 1 again and stops.
  while (count < MaxChain) {
    RequireObjects({ObjectKind::LineDef});
    const LineDef& l = LevelLineDefs[line];
    int16_t side = second ? l.secondSideDef : l.firstSideDef;
    if (side < 0 || side >= SideDefCount) break;
    bool seen = false;
    for (int i = 0; i < count && !seen; i++) seen = chain[i] == side;
    if (seen) break;
    chain[count++] = side;
    int16_t next = -1;
    for (int16_t n = 0; n < LineDefCount && next < 0; n++) {
      const LineDef& m = LevelLineDefs[n];
      int16_t s = second ? m.secondSideDef : m.firstSideDef;
      // Where several linedefs start at the same vertex, the one with the lowest number is
      // followed and the other branches are left alone.
      if (n != line && m.startVertex == l.endVertex && s >= 0) next = n;
    }
    if (next < 0) break;
    line = next;
  }
  // The list is taken from its head: the target's sidedef goes in last.
  SelectionChain list = nullptr;
  for (int i = count - 1; i >= 0; i--) SelectObject(&list, chain[i]);
  RequireObjects({ObjectKind::SideDef});
  SideDef* before = (SideDef*)AllocHugeBlock(sizeof(SideDef) * (size_t)count);
  // The allocation may push the level arrays out of memory, so they are asked for again before
  // they are read.
  RequireObjects({ObjectKind::SideDef});
  for (int i = 0; i < count; i++) before[i] = LevelSideDefs[chain[i]];
  // The flag is put back after the alignment, so that a run which alters no sidedef does not mark
  // the level as changed. Done sets it when the comparison finds a difference.
  bool modified = LevelModified;
  AlignSideDefsX(&list);
  ClearSelection(&list);
  RequireObjects({ObjectKind::SideDef});
  bool changed = false;
  for (int i = 0; i < count; i++) changed |= memcmp(&before[i], &LevelSideDefs[chain[i]], sizeof(SideDef)) != 0;
  ReleaseHugeBlock(before);
  LevelModified = modified;
  if (!changed) return PreviewEditResult::Unchanged;
  Done("Align textures (X offset) from SideDef #%d", t.sideDef);
  return PreviewEditResult::Changed;
}

}  // namespace

PreviewEditResult RunPreviewEdit(uint16_t key, uint16_t shift, const ViewTarget& target) {
  // The high byte of a key is its scan code and the low byte its character. Letters are raised to
  // capitals, so C and c do the same; Shift is read from the shift state instead.
  uint8_t scan = key >> 8, low = key & 0xFF;
  char ch = (low >= 32 && low <= 126) ? (char)toupper(low) : 0;
  bool shifted = (shift & (ShiftLeft | ShiftRight)) != 0, ctrl = (shift & ShiftCtrl) != 0;
  // The scan codes are up, down, left and right in this order, and count only when no character
  // comes with them.
  bool arrow = (scan == 0x48 || scan == 0x50 || scan == 0x4B || scan == 0x4D) && low == 0;
  // The key is judged before the target, so a key that is no edit goes back to the caller silently
  // even when the pointer is on nothing. A new edit key must be added here as well as in the
  // branches below.
  bool isEdit = low == 13 || ch == 'C' || ch == 'V' || ch == '=' || ch == '+' || ch == '-' || ch == '_' ||
                ch == 'L' || ch == 'O' || ch == 'U' || ch == 'D' || ch == 'A' || (ctrl && arrow);
  if (!isEdit) return PreviewEditResult::NotAnEdit;
  if (!Sound(target)) {
    ErrorTone();
    return PreviewEditResult::Unchanged;
  }
  PreviewEditResult r = PreviewEditResult::Unchanged;
  // Heights move by 8, and by 1 with Shift for fine work. The offsets below are the other way
  // round: 1, and 8 with Shift.
  int step = shifted ? 1 : 8;
  if (ctrl && arrow) {
    int by = shifted ? 8 : 1;
    if (scan == 0x4B) r = MoveOffsets(target, by, 0);
    if (scan == 0x4D) r = MoveOffsets(target, -by, 0);
    if (scan == 0x48) r = MoveOffsets(target, 0, by);
    if (scan == 0x50) r = MoveOffsets(target, 0, -by);
  } else if (low == 13) {
    r = Choose(target);
    if (r == PreviewEditResult::Unchanged) return r;  // a cancelled chooser is no fault
  } else if (ch == 'C') {
    r = Copy(target);
    if (r == PreviewEditResult::NotAnEdit) return PreviewEditResult::Unchanged;
  } else if (ch == 'V') {
    // From here on a refusal falls through to the error tone at the end; Enter and A return before
    // it.
    r = Paste(target);
  } else if (ch == '=' || ch == '+') {
    r = ChangeHeight(target, step);
  } else if (ch == '-' || ch == '_') {
    r = ChangeHeight(target, -step);
  } else if (ch == 'L') {
    r = ChangeLight(target, shifted ? -16 : 16);
  } else if (ch == 'O') {
    r = ResetOffsets(target);
  } else if (ch == 'U') {
    r = ToggleFlag(target, 8);
  } else if (ch == 'D') {
    r = ToggleFlag(target, 16);
  } else if (ch == 'A') {
    r = Align(target);
    if (r == PreviewEditResult::Unchanged) return r;  // the alignment said why itself
  }
  if (r == PreviewEditResult::Unchanged) ErrorTone();
  return r;
}

PreviewEditResult TurnPreviewWheel(int16_t clicks, uint16_t shift, const ViewTarget& target) {
  if (!Sound(target)) {
    ErrorTone();
    return PreviewEditResult::Unchanged;
  }
  int step = (shift & (ShiftLeft | ShiftRight)) != 0 ? 1 : 8;
  PreviewEditResult r = PreviewEditResult::Unchanged;
  // The count runs towards zero from either sign. Three clicks up from height 0 give 8, 16 and 24
  // as three undo steps; zero clicks change nothing and make no sound.
  for (; clicks != 0; clicks = (int16_t)(clicks > 0 ? clicks - 1 : clicks + 1)) {
    // The first refused click ends the loop, since the rest would hit the same limit. The clicks
    // before it stay made, and the result is still Changed if there was one.
    if (ChangeHeight(target, clicks > 0 ? step : -step) != PreviewEditResult::Changed) {
      ErrorTone();
      break;
    }
    r = PreviewEditResult::Changed;
  }
  return r;
}

void PreviewTargetText(const ViewTarget& t, char* text, int size) {
  // The text is emptied first, so a target that is gone leaves an empty bar; the buffer must hold
  // at least one character.
  text[0] = 0;
  if (!Sound(t)) return;
  char name[9];
  if (t.part == TargetPart::Thing) {
    RequireObjects({ObjectKind::Thing});
    const Thing& th = LevelThings[t.thing];
    snprintf(text, (size_t)size, "Thing #%d  %s  Angle: %d", t.thing, ThingTypeName(th.type), th.angle);
    return;
  }
  RequireObjects({ObjectKind::Sector});
  if (t.sector < 0 || t.sector >= SectorCount) return;
  // The sector is copied because the sidedefs are asked for next, which may put the sectors out of
  // memory.
  Sector s = LevelSectors[t.sector];
  if (IsFlat(t)) {
    NameText(t.part == TargetPart::Floor ? s.floorTexture : s.ceilingTexture, name);
    snprintf(text, (size_t)size, "Sector #%d  %s flat %s  Floor: %d  Ceiling: %d  Light: %d", t.sector, PartName(t.part),
             name, s.floorHeight, s.ceilingHeight, s.lightLevel);
    return;
  }
  NameText(WallField(t), name);
  RequireObjects({ObjectKind::SideDef});
  SideDef side = LevelSideDefs[t.sideDef];
  // The heights the part spans: a lower part from the floor to the floor behind, an upper part
  // from the ceiling behind to the ceiling, a middle part over the opening.
  int bottom = s.floorHeight, top = s.ceilingHeight;
  RequireObjects({ObjectKind::Sector});
  // With 0 to 128 in front and 24 to 96 behind, the lower part shows 0 to 24, the upper 96 to 128
  // and the middle 24 to 96. Without a sector behind, the wall keeps the full 0 to 128.
  if (t.backSector >= 0 && t.backSector < SectorCount) {
    const Sector& b = LevelSectors[t.backSector];
    if (t.part == TargetPart::Lower) top = b.floorHeight;
    if (t.part == TargetPart::Upper) bottom = b.ceilingHeight;
    if (t.part == TargetPart::Middle) {
      if (b.floorHeight > bottom) bottom = b.floorHeight;
      if (b.ceilingHeight < top) top = b.ceilingHeight;
    }
  }
  snprintf(text, (size_t)size, "LineDef #%d SideDef #%d  %s: %s  X: %d Y: %d  %d to %d  Light: %d", t.lineDef,
           t.sideDef, PartName(t.part), name, side.xOffset, side.yOffset, bottom, top, s.lightLevel);
}

void ForgetPreviewClipboard() {
  // The empty first character is what makes Paste refuse; the flag is reset only to match the
  // starting state.
  Clipboard[0] = 0;
  ClipboardIsFlat = false;
}
