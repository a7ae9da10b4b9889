/*
 * Answers whether a command can go on: MakeRoomFor is asked only once TryRequireObjects has
 * brought in the arrays.
 */
#include "editor/work_room.h"
#include "base/memory.h"
#include "base/tones.h"
#include "level/swap.h"
#include "screen/dialogs.h"

bool RoomForWork(std::initializer_list<ObjectKind> kinds, size_t size, const char* line1, const char* line2) {
  if (TryRequireObjects(kinds) && MakeRoomFor(size)) return true;
  ErrorTone();
  ShowNotice(-1, -1, line1, line2);
  return false;
}
