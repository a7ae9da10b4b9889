// The calls by which the lower layers reach the higher ones, registered once
// when the program starts, in one fixed order.
#include "shell/startup.h"
#include "base/fatal.h"
#include "editor/recovery_watch.h"
#include "level/level.h"
#include "level/swap.h"
#include "level/undo_history.h"
#include "screen/graphics.h"
#include "wad/wadfile.h"

void ConnectLayers() {
  // The platform layer's own fatal errors end through AbortWithError.
  ConnectPlatformFailures();
  // A fatal error: the screen is closed before the message ...
  ConnectGraphicsToFatalErrors();
  // ... the message ends with a line naming the recovery copy, brought up to date ...
  ConnectRecoveryToFatalErrors();
  // ... and afterwards the undo history, the level, the name lists and the WADs are freed, in
  // this order.
  ConnectUndoHistory();
  ConnectLevelToFatalErrors();
  ConnectWadsToFatalErrors();
  // A failing allocation first has the undo history give memory back (above), then sends the
  // level arrays to disk.
  ConnectSwapping();
}
