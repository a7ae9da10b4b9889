// Number questions: the number box of the dialogs with the question shown
// in a title panel above it.
#pragma once
#include <cstdint>

// The value a number question gives after Esc.
constexpr int16_t QuestionCancelled = -32767;

// Asks for a number between min and max, starting at initial, with the question above the number
// box, which is centred across the screen and, for y below 0, also up and down (else its top is at
// y); QuestionCancelled after Esc.
int16_t AskNumberAbout(const char* question, int16_t min, int16_t max, int16_t initial, int16_t y = -1);
