// State of the main map screen that the frame tick reads.
#pragma once
#include <cstdint>

// While non-zero the frame tick only pumps; raised around the main screen's
// redraw test.
extern int32_t g_TickSuppressCount;

// Lays the main screen out again for the main view size of the settings;
// nothing to lay out until the main screen has its layouts.
void ApplyMainViewLayout();
