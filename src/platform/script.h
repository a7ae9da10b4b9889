// The input script of the headless display: one action a line, '#' starts a
// comment.
//   key [Shift+|Ctrl+|Alt+]NAME   one key press (NAME: one character, F1..F10,
//                                 Enter, Esc, Tab, Backspace, Space, Up, Down,
//                                 Left, Right, PgUp, PgDn, Home, End, Ins, Del)
//   busykey [Shift+|Ctrl+|Alt+]NAME
//                                 a key pressed while the program is busy: the
//                                 first look for keys during long work takes it
//                                 (which takes no other action), and so does
//                                 any other poll
//   type TEXT                     one key press per character of the rest of the line
//                                 (capitals and shifted signs typed with Shift held)
//   mouse X Y [none|left|right|middle|left+right] [shift|alt|ctrl|space, joined by +]
//                                 the pointer state from now on (space: the space
//                                 bar held down)
//   wheel up|down [N]             the mouse wheel turned N clicks (default 1) away
//                                 from the user (up) or towards the user (down)
//   scrolllock on|off
//   snap FILE.png                 the screen once the program waits for the next action
//   wait N                        N polls of the input with nothing new
//   sleep MS                      MS milliseconds of real time, the program polling meanwhile
// A key stays waiting until it is read; a mouse state is seen by at least one
// poll before the next action. The program ends with "input script ended"
// when it waits for input after the last action.
#pragma once
#include <cstdint>
#include "platform/display.h"

// Reads the script named by QUARV_SCRIPT on the first call (none: an empty script).
void ScriptStart();
// One poll of the input: takes the next action when the last one has been seen.
void ScriptPoll(DisplayPoll kind);
// The screen is about to close: a snapshot still waiting is written now.
void ScriptScreenClosing();
// Forgets the script: the next ScriptStart reads QUARV_SCRIPT again.
void ScriptRestart();
// Reads a script from text (for tests); the position goes back to its start.
void ScriptLoadText(const char* text);
// The number of actions not yet taken.
int ScriptActionsLeft();
