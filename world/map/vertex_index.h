// Where a cell's top vertex sits in the per-rotation vertex arrays.
#pragma once
#include <cstdint>

// Index of cell (x, y)'s top vertex in the vertex array of a view rotation;
// rotations other than 0..2 count as 3.
int32_t VertexIndex(int32_t x, int32_t y, int32_t rotation);
