// The two-slider dialog: a Yes/No box that asks for two numbers 50..500,
// the set-up screen's width and height of a new map.
#pragma once
#include <cstdint>

struct Window;
struct ScrollBar;

// Starts both values at the map's width and height (128 without a map),
// runs the box and, whatever the answer, stores the values; 102 (Yes) or
// 103 (No).
int32_t ShowTwoSliderDialog(uint32_t* first, uint32_t* second);
void TwoSliderBoxBuild(Window* window, int x, int y, int w, int h);
void TwoSliderChanged(ScrollBar* bar, int position);
// The two values while the dialog runs.
extern uint32_t g_TwoSliderValues[2];
