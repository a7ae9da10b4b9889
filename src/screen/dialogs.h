// Modal menus and dialogs on the graphics screen. A position below 0 centres
// the box in that direction. Menus return 0 and number dialogs -32,767 when
// cancelled. Names and texts are drawn as plain text.
#pragma once
#include <cstdint>

// Draws a preview of name in the rectangle (x0, y0)-(x1, y1).
typedef void (*PreviewCallback)(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name);

// A numbered menu (hotkeys null) or a hot-key menu; 1..count for the chosen entry, 0 when cancelled.
int16_t RunMenu(int16_t x, int16_t y, const char* title, int16_t count, const char* hotkeys,
                const char* const* texts, const int16_t* positions);
// Draws one entry of a menu whose entry area starts at (x, top), in the current colour.
void PaintMenuEntry(int16_t x, int16_t top, int16_t index, const char* text, int16_t position, bool numbered);
// A numbered menu of up to 30 texts ended by a null pointer.
int16_t MenuOfStrings(int16_t x, int16_t y, const char* title, ...);
// A pull-down menu of groups (const char* text, int value, int hotkey, int position) ended by a null text;
// returns the chosen value or 0.
int16_t PullDownMenu(int x, int y, ...);
// Edits a signed number in a field at (x, y); returns the key that ended the editing.
uint16_t EditNumberField(int16_t x, int16_t y, int16_t* value, int16_t min, int16_t max);
// Asks for a number between min and max; -32,767 after Esc.
int16_t AskNumber(int16_t x, int16_t y, int16_t min, int16_t max, int16_t initial);
// The left edge of the box of the name chooser that runs, for its preview callback; -1 when none runs.
int16_t NameChooserLeft();
// Chooses a name from a sorted list with an optional preview; name is emptied after Esc.
void ChooseNameWithPreview(int16_t x, int16_t y, const char* prompt, int16_t count, char** names,
                           int16_t listLines, char* name, int16_t previewWidth, int16_t previewHeight,
                           PreviewCallback preview);
// ChooseNameWithPreview with 5 list lines and no preview.
void ChooseName(int16_t x, int16_t y, const char* prompt, int16_t count, char** names, char* name);
// Whether every part of a path (after an optional drive; parts separated by "\\" or "/") has at most 8
// characters and an extension of at most 3.
bool FileNameIsValid(const char* name);
// Asks for a file name of at most maxLength characters; name is emptied after Esc.
void AskFileName(int16_t x, int16_t y, const char* prompt, int16_t maxLength, char* name);
// A yes/no question; true when the answer is Y or y.
bool AskYesNo(int16_t x, int16_t y, const char* line1, const char* line2);
// AskYesNo's box with another last line, which says what each answer does; the key pressed.
uint16_t AskQuestion(int16_t x, int16_t y, const char* line1, const char* line2, const char* answers);
// A notice box that waits for any key.
void ShowNotice(int16_t x, int16_t y, const char* line1, const char* line2);
// A message shown while the program works (returns at once; nothing in text mode).
void ShowBusyNotice(int16_t x, int16_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The box for functions that are not implemented; waits for any key.
void ShowNotReady();
