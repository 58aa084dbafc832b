// State of the main map screen that the frame tick reads.
#pragma once
#include <cstdint>

// While non-zero the frame tick only pumps; raised around the main screen's
// redraw test.
extern int32_t g_TickSuppressCount;
