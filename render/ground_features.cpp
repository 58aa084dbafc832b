#include "render/ground_features.h"

GroundFeatureSlot GroundFeatureSlots[16];
float GroundFeatureTownLotPoints[kTownLotPlaces][8];

namespace {

constexpr float kSlotPoints[16][2] = {
    {34, 34}, {24, 6},  {10, 52}, {12, 24}, {55, 57}, {58, 6},  {26, 45}, {40, 58},
    {30, 18}, {40, 10}, {19, 32}, {49, 26}, {17, 9},  {38, 56}, {49, 32}, {8, 41},
};

// A town lot facing side 0 stands near that side; the other facings turn
// it about the centre.
constexpr float kTownLotPoint[2] = {36, 59};

// One quarter turn of a point of the cell, as the view turns.
void Turn(float* x, float* y) {
  const float t = *x;
  *x = *y;
  *y = 64.0f - t;
}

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
  for (int d = 0; d < kTownLotPlaces; ++d) {
    float x = kTownLotPoint[0], y = kTownLotPoint[1];
    for (int f = 0; f < (d & 3); ++f) Turn(&x, &y);
    for (int r = 0; r < 4; ++r) {
      GroundFeatureTownLotPoints[d][2 * r] = x;
      GroundFeatureTownLotPoints[d][2 * r + 1] = y;
      Turn(&x, &y);
    }
  }
}
