// Placeholder until the menus and dialogs land.
#include "editor/dialogs.h"

// Gives 0 without showing a menu or waiting for a key.
int16_t RunMenu(int16_t x, int16_t y, const char* title, int16_t count, const char* hotkeys,
                const char* const* texts, const int16_t* positions) { return 0; }
void PaintMenuEntry(int16_t x, int16_t top, int16_t index, const char* text, int16_t position, bool numbered) {}
int16_t MenuOfStrings(int16_t x, int16_t y, const char* title, ...) { return 0; }
int16_t PullDownMenu(int16_t x, int16_t y, ...) { return 0; }
// Leaves the value untouched. The low byte of 0x011B is 27, the character that RunEditorCommand
// treats as escape.
uint16_t EditNumberField(int16_t x, int16_t y, int16_t* value, int16_t min, int16_t max) { return 0x011B; }
// Gives -32767 whatever the range and the initial value are.
int16_t AskNumber(int16_t x, int16_t y, int16_t min, int16_t max, int16_t initial) { return -32767; }
// The name comes back empty rather than keeping what the caller put in it; a null name is
// accepted.
void ChooseNameWithPreview(int16_t x, int16_t y, const char* prompt, int16_t count, char** names,
                           int16_t listLines, char* name, int16_t previewWidth, int16_t previewHeight,
                           PreviewCallback preview) { if (name) name[0] = 0; }
void ChooseName(int16_t x, int16_t y, const char* prompt, int16_t count, char** names, char* name) { if (name) name[0] = 0; }
void AskFileName(int16_t x, int16_t y, const char* prompt, int16_t maxLength, char* name) { if (name) name[0] = 0; }
// The answer is no, so RepairAgreed forgets its list and changes nothing unless expert is set.
bool AskYesNo(int16_t x, int16_t y, const char* line1, const char* line2) { return false; }
void ShowNotice(int16_t x, int16_t y, const char* line1, const char* line2) {}
void ShowBusyNotice(int16_t x, int16_t y, const char* format, ...) {}
void ShowNotReady() {}
