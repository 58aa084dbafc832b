#include "render/ground_features.h"

GroundFeatureSlot GroundFeatureSlots[16];

namespace {

constexpr float kSlotPoints[16][2] = {
    {34, 34}, {24, 6},  {10, 52}, {12, 24}, {55, 57}, {58, 6},  {26, 45}, {40, 58},
    {30, 18}, {40, 10}, {19, 32}, {49, 26}, {17, 9},  {38, 56}, {49, 32}, {8, 41},
};

}  // namespace

void GroundFeatureSlotsInit() {
  for (int i = 0; i < 16; ++i) {
    const float x = kSlotPoints[i][0];
    const float y = kSlotPoints[i][1];
    float* p = GroundFeatureSlots[i].point;
    p[0] = x, p[1] = y;
    p[2] = y, p[3] = 64.0f - x;
    p[4] = 64.0f - x, p[5] = 64.0f - y;
    p[6] = 64.0f - y, p[7] = x;
    const bool north = y < 20, east = x > 44, south = y > 44, west = x < 20;
    GroundFeatureSlots[i].sides = (north ? 0x01u : 0) | (east ? 0x04u : 0) | (south ? 0x10u : 0) |
                                  (west ? 0x40u : 0) | (east && north ? 0x02u : 0) | (east && south ? 0x08u : 0) |
                                  (west && south ? 0x20u : 0) | (west && north ? 0x80u : 0);
  }
}
