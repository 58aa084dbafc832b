// The drawing state of track tiles.
#pragma once
#include <cstdint>

// Rebuilds the drawing state of the track over an inclusive cell rectangle.
void UpdateTrackTilesInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
