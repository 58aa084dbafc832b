// Clearing an area of the map for building.
#pragma once
#include <cstdint>

// Clears (or, with priceOnly, prices) the area of the given radius around
// (x, y) for a company; non-zero when it can be or was cleared. The cost and
// the refusal reason go to the out-values when given; showMessage shows a
// refusal in a message box.
int ClearArea(int32_t company, int32_t x, int32_t y, int32_t radius, int priceOnly, int32_t* costOut,
              int32_t* reasonOut, int showMessage, int noHighlight);
