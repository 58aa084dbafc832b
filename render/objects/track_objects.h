// Bridge spans and ramps and the masts of electrified track, queued into the
// draw list for the tile being painted.
#pragma once
#include <cstdint>

void PaintBridgeParts(int32_t x, int32_t y);
void PaintElectricMasts(int32_t x, int32_t y);
