// The editor tag flag of cells (byte 1 bit 3), set or toggled over squares.
#pragma once
#include <cstdint>

// Tags the cells within r of (x, y) on both axes, never in the last column
// or row of the map.
void TagCellsSquare(int32_t x, int32_t y, int32_t r);
// Inverts the tag of the cells within r of (x, y) on both axes.
void ToggleTileMarkSquare(int32_t x, int32_t y, int32_t r);
