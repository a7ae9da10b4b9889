// The prompt's line editing on a terminal: the line can be edited with the
// cursor keys and the lines typed before are recalled, also those of earlier
// runs (kept in $XDG_STATE_HOME/quarv/history, by default
// ~/.local/state/quarv/history, readable by the user alone). Through libedit.
#pragma once
#include <cstddef>

// Whether lines are read through the line editor: standard input and output are a terminal.
bool LineEditingAvailable();
// How reading an edited line ended.
enum class EditedLine {
  Line,         // a line was entered
  Dropped,      // Ctrl+C dropped the line being typed
  DroppedEmpty, // Ctrl+C with nothing typed since the prompt
  End,          // the end of the input (Ctrl+D on an empty line)
};
// Shows the prompt and reads one edited line into line (without its line end, cut to size - 1
// characters); *typed is the length typed. The line joins the history unless it is blank or
// repeats the one before. Ctrl+C (SIGINT) while the line is typed drops it, as shells do.
EditedLine ReadEditedLine(const char* prompt, char* line, size_t size, size_t* typed);
// The file the history is kept in (empty when no home is known).
const char* HistoryFileName();
