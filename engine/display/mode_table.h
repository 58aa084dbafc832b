// Which display modes (0 window, 1 full 1024x768, 2 full 800x600, 3 full
// 640x480) each colour depth offers, as the backend's mode lists tell.
#pragma once
#include <cstdint>

// Clears the table and fills it from the backend's lists of window and
// full-screen sizes for each depth.
void ModeTableBuild();
// Classifies one listed size for the depth being listed: a window entry sets
// mode 0; a full-screen size sets every mode it is at least as large as.
void ModeTableAddSdlMode(int width, int height, int windowFlag);
// Stores an entry and makes it available; a negative mode is ignored.
void ModeTableSet(int mode, int depth, uint32_t formatCode, uint16_t redMask, uint16_t greenMask, uint16_t blueMask);
// The first available of the alternatives for (depth, mode): the same mode in
// the other depth; then the window (or, asked for the window, mode 1); then
// modes 1 and 2; each in this depth before the other. 0 when none is.
int ModeTableSettle(int* depth, int* mode);
