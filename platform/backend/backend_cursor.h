// The display's own (hardware) mouse cursor: one-bit pictures with a mask.
#pragma once
#include <cstdint>

// data and mask: w / 8 bytes a row, the leftmost pixel in the top bit. A
// handle above 0, or 0 when the display refuses the cursor.
int BackendCreateCursor(const uint8_t* data, const uint8_t* mask, int w, int h, int hotX, int hotY);
void BackendSetCursor(int handle);
void BackendFreeCursor(int handle);
// 1 shows the display's cursor, 0 hides it.
void BackendShowCursor(int show);
