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

// Fills the slots and the town lots' places from their rotation-0 points.
void GroundFeatureSlotsInit();

// Town lots (feature kind 13) stand at a place of their own by density (bits
// 4-2 the variant, bits 1-0 the side the lot faces), in rotations 0-3 as
// (x, y) pairs; a density past the table has no place and draws nothing.
constexpr int kTownLotPlaces = 24;
extern float GroundFeatureTownLotPoints[kTownLotPlaces][8];
