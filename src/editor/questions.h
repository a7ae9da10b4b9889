// Number questions: the number field of the dialogs in a box that says what
// the number is for.
#pragma once
#include <cstdint>

// The value a number question gives after Esc.
constexpr int16_t QuestionCancelled = -32767;

// Asks for a number between min and max, starting at initial, in a box with the question and the
// number dialog's prompt; the box is centred across the screen and, for y below 0, also up and
// down (else its top is at y). QuestionCancelled after Esc (the field's value then), which no
// range holds.
int16_t AskNumberAbout(const char* question, int16_t min, int16_t max, int16_t initial, int16_t y = -1);
