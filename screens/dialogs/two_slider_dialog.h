// The two-slider dialog: a Yes/No box asking for two numbers 50..500 (the
// width and the height of a new map).
#pragma once
#include <cstdint>

// Stores the two numbers and returns 102 (Yes) or 103 (No). Now a least
// form: a Yes/No box (text 359) whose numbers are the current map's size
// held to 50..500 (128 without a map); the dialog with its two sliders
// replaces it.
int32_t ShowTwoSliderDialog(uint32_t* first, uint32_t* second);
