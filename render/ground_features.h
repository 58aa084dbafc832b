// Where ground features (trees, scrub) stand inside a cell.
#pragma once
#include <cstdint>

// One of 16 slots: its point (0-63 each) in rotations 0-3 as (x, y) pairs, and
// the tile sides it lies next to: north 0x01, east 0x04, south 0x10, west 0x40,
// with the corners between them 0x02, 0x08, 0x20 and 0x80.
struct GroundFeatureSlot {
  float point[8];
  uint32_t sides;
};
extern GroundFeatureSlot GroundFeatureSlots[16];

// Fills the slots from their rotation-0 points.
void GroundFeatureSlotsInit();
